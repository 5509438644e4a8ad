/*
 * Sets up the level chosen by GlobalScripts::CurrLevelIndex and runs its infrared view. awake
 * reads the target count and time from per-level tables; start then collects the spots before
 * Target_Instantiater places the animals, which depends on them. EnemyGenerator copies one
 * template per call, marks its spot as taken and refreshes the organ lists that the infrared view
 * uses. Infra_Active starts that view and update ends it when infraTime runs out; both set
 * isInfrared first and then call Infrared, which applies whichever state the flag holds.
 */
#include "game/hunt/KQ_LevelsContoller.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorTint.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hunt/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"

using namespace hunt;

Ref<KQ_LevelsContoller> KQ_LevelsContoller::instance;

namespace {

// Bounds-checked read: a negative index or one past the end gives the fallback, so a table shorter
// than the level list does no harm.
template <class T>
T at(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : fallback;
}

std::vector<Ref<GameObject>> activeWithTag(const char* tag) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : Engine::current().findGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}

// Direct children only, in hierarchy order. A missing parent gives an empty list.
std::vector<Ref<GameObject>> childrenOf(const Ref<GameObject>& parent) {
    std::vector<Ref<GameObject>> out;
    if (parent)
        for (Transform* c : parent->transform()->children()) out.emplace_back(c->gameObject());
    return out;
}

// The marker is the organ's first child. An index past the list, an empty entry or an organ
// without children is ignored.
void showMarker(const std::vector<Ref<GameObject>>& organs, size_t i) {
    if (i < organs.size() && organs[i])
        if (Transform* marker = organs[i]->transform()->getChild(0)) marker->gameObject()->setActive(true);
}

}  // namespace

void KQ_LevelsContoller::awake() {
    instance = Ref<KQ_LevelsContoller>(this);
    const int level = GlobalScripts::CurrLevelIndex;
    // A level missing from the table gets 0 targets, and Target_Instantiater then places nothing.
    Total_TargetCount = at(TargetCount, level, 0);
    // The timer's own value is the fallback, so a level without an entry keeps the time already
    // set there.
    if (Timer::timemanager) Timer::timemanager->time = at(TimeCount, level, Timer::timemanager->time);
    Log::info("The Current Level is " + std::to_string(level));
    Log::info("The Current Level Target is" + std::to_string(Total_TargetCount));
}

void KQ_LevelsContoller::start() {
    // The hint animation is enabled only until the button has been used once; Infra_Active stores
    // Pressed as 1.
    if (Prefs::GetInt(PrefKeys::Pressed) == 0 && infraimg)
        if (auto* hint = infraimg->getComponentInParent<Animator>()) hint->setEnabled(true);
    // Must come before Target_Instantiater, which takes its number of spots from these lists. The
    // argument is ignored in both calls.
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
}

void KQ_LevelsContoller::AssignedTarget_RandomPostion(int) {
    RandomPostions = childrenOf(Targets_Root);
    // Clears every flag, so calling this again makes occupied spots count as free.
    isallocated.assign(RandomPostions.size(), 0);
}

void KQ_LevelsContoller::AssignedPlayer_RandomPostion(int) { PlayerPostions = childrenOf(Player_Root); }

void KQ_LevelsContoller::Target_Instantiater() {
    if (Total_TargetCount <= 0) return;
    // No more animals than the scene has spots for: a damaged table asks for billions.
    const int spots = static_cast<int>(std::min(RandomPostions.size(), isallocated.size()));
    int count = Total_TargetCount;
    if (count > spots) {
        Log::error("level " + std::to_string(GlobalScripts::CurrLevelIndex) + " asks for " +
                   std::to_string(count) + " animals but the scene has " + std::to_string(spots) +
                   " spots; placing " + std::to_string(spots));
        count = spots;
    }
    // Sized in advance because EnemyGenerator writes by index. A placement that fails leaves an
    // empty entry, which swapMaterials skips.
    Animals.assign(count, Ref<GameObject>());
    for (int i = 0; i < count; ++i) EnemyGenerator(i);
}

namespace {
// Levels 3 and 4 reuse the templates of levels 0 and 1; any other level uses the child with its
// own number.
int templateIndexOf(int level) { return level == 3 ? 0 : (level == 4 ? 1 : level); }
}  // namespace

// Null when TargetsObject is unassigned or has no such child; EnemyGenerator logs this and places
// nothing.
GameObject* KQ_LevelsContoller::levelTemplate() const {
    Transform* holder = TargetsObject ? TargetsObject->transform() : nullptr;
    Transform* tmpl = holder ? holder->getChild(templateIndexOf(GlobalScripts::CurrLevelIndex)) : nullptr;
    return tmpl ? tmpl->gameObject() : nullptr;
}

void KQ_LevelsContoller::EnemyGenerator(int animalCount) {
    const int level = GlobalScripts::CurrLevelIndex;
    GameObject* tmpl = levelTemplate();
    if (!tmpl) {
        Log::error("no animal template " + std::to_string(templateIndexOf(level)) + " under TargetsObject");
        return;
    }
    // The spot list and its allocation flags are made together; never read past either.
    const int spots = static_cast<int>(std::min(RandomPostions.size(), isallocated.size()));
    // The search below ends only on a free spot, so without this check a full list would loop
    // forever.
    bool anyFree = false;
    for (int s = 0; s < spots; ++s) anyFree |= (isallocated[s] == 0);
    if (!anyFree) {
        // More animals than spots: the placement cannot finish, so this one stays out.
        Log::error("level " + std::to_string(level) + ": no free spot for animal " + std::to_string(animalCount));
        return;
    }
    int chosen = -1;
    while (chosen < 0) {
        // Levels 0 and 1 draw their starting point from the first three spots at most, which
        // favours the front of the list. The scan from there may still run to the end.
        int n = (level == 0 || level == 1) ? std::min(3, spots) : spots;
        int r = Random::Range(0, n);
        // Looks forward from r without wrapping. With five spots and only spot 1 free, r = 3 finds
        // nothing and a new number is drawn, while r = 0 or 1 settles on spot 1.
        for (int s = r; s < spots; ++s)
            if (isallocated[s] == 0) {
                chosen = s;
                break;
            }
    }
    isallocated[chosen] = 1;

    Transform* spot = RandomPostions[chosen]->transform();
    GameObject* copy = Engine::current().instantiate(*tmpl, spot->position(), spot->rotation());
    if (animalCount >= 0 && animalCount < static_cast<int>(Animals.size())) Animals[animalCount] = Ref<GameObject>(copy);
    // The lists are looked up again after each copy so that they include the new animal's organs.
    AnimalLungs = activeWithTag("Lungs");
    AnimalBrain = activeWithTag("Brain");
    AnimalHeart = activeWithTag("Heart");
}

// Changes the skin on the first child of each animal. Entry 0 serves levels 0, 2 and 3, entry 1
// serves level 4, and other levels keep their materials.
void KQ_LevelsContoller::swapMaterials(const std::vector<Ref<Material>>& set) {
    const int level = GlobalScripts::CurrLevelIndex;
    int entry = (level == 0 || level == 2 || level == 3) ? 0 : (level == 4 ? 1 : -1);
    if (entry < 0) return;
    Material* material = at(set, entry, Ref<Material>()).get();
    for (auto& animal : Animals) {
        if (!animal) continue;
        Transform* child = animal->transform()->getChild(0);
        if (!child) continue;
        if (auto* skin = child->gameObject()->getComponent<SkinnedMeshRenderer>()) skin->setSharedMaterial(material);
    }
}

// Applies the state in isInfrared and does not toggle it, so callers set the flag first.
void KQ_LevelsContoller::Infrared() {
    Engine& engine = Engine::current();
    GameObject* fps = engine.find("FPSCamera");
    GameObject* animalCam = engine.find("AnimalCamera");
    // Switches the tint and the second camera together; either may be absent from the scene.
    auto setFilters = [&](bool on) {
        if (fps)
            if (auto* tint = fps->getComponent<ColorTint>()) tint->setEnabled(on);
        if (animalCam)
            if (auto* cam = animalCam->getComponent<Camera>()) cam->setEnabled(on);
    };
    if (isInfrared) {
        // With no animals placed, the camera, fog and materials are left alone.
        if (Animals.empty()) return;
        setFilters(true);
        RenderSettings::setFog(false);
        swapMaterials(DummyMaterials);
        for (size_t i = 0; i < Animals.size(); ++i) {
            showMarker(AnimalBrain, i);
            showMarker(AnimalHeart, i);
            showMarker(AnimalLungs, i);
        }
    } else {
        setFilters(false);
        RenderSettings::setFog(true);
        swapMaterials(StandredMaterial);
    }
}

void KQ_LevelsContoller::Infra_Active(Button* btn) {
    infra_btn = Ref<Button>(btn);
    if (btn) {
        // Read before isInfrared is set below: on a first press it is still false, which disables
        // the button until update enables it again.
        btn->interactable = isInfrared;
        if (auto* hint = btn->getComponent<Animator>()) hint->setEnabled(false);
    }
    Prefs::SetInt(PrefKeys::Pressed, 1);
    isInfrared = true;
    Infrared();
    // Starts the gauge full, to match the 15 seconds in infraTime.
    if (infraimg) infraimg->setFillAmount(1);
}

void KQ_LevelsContoller::update() {
    if (isInfrared) {
        const float dt = Time::deltaTime();
        infraTime -= dt;
        // The gauge loses a fifteenth per second, in step with infraTime: after 3 seconds it shows
        // 0.8 and 12 seconds remain. A different duration must be changed here, in update's reset
        // and in the header.
        if (infraimg) infraimg->setFillAmount(infraimg->fillAmount() + dt / -15.f);
    }
    if (infraTime <= 0 && isInfrared) {
        // Cleared before the call so that Infrared takes its switch-off branch. The time is
        // refilled for the next use.
        isInfrared = false;
        infraTime = 15;
        Infrared();
        if (infra_btn) infra_btn->interactable = true;
    }
}

void KQ_LevelsContoller::ActiveMainPlayer(GameObject* player) {
    MainPlayer = Ref<GameObject>(player);
    if (!player) return;
    // The player is moved before being activated, so it first appears at its spot. If PlayerPosNo
    // is out of range it is activated where it stands.
    if (GameObject* spot = at(PlayerPostions, PlayerPosNo, Ref<GameObject>()).get()) {
        player->transform()->setPosition(spot->transform()->position());
        player->transform()->setRotation(spot->transform()->rotation());
    }
    player->setActive(true);
}

void KQ_LevelsContoller::describe(TypeBuilder<KQ_LevelsContoller>& t) {
    using L = KQ_LevelsContoller;
    t.field("isallocated", &L::isallocated)
        .field("Targets_Root", &L::Targets_Root)
        .field("Player_Root", &L::Player_Root)
        .field("Total_TargetCount", &L::Total_TargetCount)
        .field("MainPlayer", &L::MainPlayer)
        .field("TimeCount", &L::TimeCount)
        .field("TargetCount", &L::TargetCount)
        .field("DummyMaterials", &L::DummyMaterials)
        .field("StandredMaterial", &L::StandredMaterial)
        .field("Animals", &L::Animals)
        .field("AnimalLungs", &L::AnimalLungs)
        .field("AnimalBrain", &L::AnimalBrain)
        .field("AnimalHeart", &L::AnimalHeart)
        .field("TargetsObject", &L::TargetsObject)
        .field("RandomPostions", &L::RandomPostions)
        .field("PlayerPostions", &L::PlayerPostions)
        .field("PlayerPosNo", &L::PlayerPosNo)
        .field("infraimg", &L::infraimg)
        .field("isInfrared", &L::isInfrared)
        .field("infraTime", &L::infraTime)
        .field("infra_btn", &L::infra_btn);
    // Methods are registered by name here, separately from the fields.
    t.op("Infra_Active", &L::Infra_Active)
        .op("Infrared", &L::Infrared)
        .op("ActiveMainPlayer", &L::ActiveMainPlayer)
        .op("Target_Instantiater", &L::Target_Instantiater)
        .op("EnemyGenerator", &L::EnemyGenerator)
        .op("AssignedTarget_RandomPostion", &L::AssignedTarget_RandomPostion)
        .op("AssignedPlayer_RandomPostion", &L::AssignedPlayer_RandomPostion);
    t.staticField("instance", &L::instance);
}
