/*
 * Steps the registered components in each animate phase, Animations before Animators, through
 * plain pointers it does not own, so Animator joins in onEnable() and has to leave in onDisable().
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipFile.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerFile.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"

namespace hunt {
namespace {
// A second entry would advance the component twice a frame.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

AnimationSystem& AnimationSystem::install(Engine& engine) {
    // Later calls, such as those from Animator::onEnable(), end here and do not install the
    // loaders again.
    if (auto* s = engine.system<AnimationSystem>()) return *s;
    AnimationClipFile::installLoader(engine.assets());
    AnimatorControllerFile::installLoader(engine.assets());
    return *static_cast<AnimationSystem*>(engine.addSystem(std::make_unique<AnimationSystem>()));
}

void AnimationSystem::add(Animation* a) {
    addOnce(animations_, a);
}
void AnimationSystem::remove(Animation* a) {
    removeFrom(animations_, a);
}
void AnimationSystem::add(Animator* a) {
    addOnce(animators_, a);
}
void AnimationSystem::remove(Animator* a) {
    removeFrom(animators_, a);
}

void AnimationSystem::animate(Engine&, float dt) {
    // Indexing with size() read on each turn keeps the loop valid if a component is added
    // meanwhile, and reaches it this frame.
    for (size_t i = 0; i < animations_.size(); ++i) animations_[i]->animate(dt);
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->animate(dt);
}

}  // namespace hunt
