/*
 * Runs the frame loop and the life of every component. Activation calls awake and onEnable, then
 * addBehaviour() queues the component until flushStarts() calls start() and puts it in the lists
 * that dispatch() walks for each hook. Disabling takes it off those lists, and destroy() only
 * queues a target, which processDestroys() removes at the end of the frame. Callbacks may create,
 * disable or destroy almost anything at any moment, so the loops hold ObjectRefs, check state
 * again after callbacks, and blank list entries that compactBehaviours() closes up later.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"

namespace hunt {
namespace {
// The one engine that Engine::current() returns; set by the constructor and cleared at the end of
// the destructor.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine()
    : assets_(std::make_unique<AssetRegistry>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    // Throwing from a constructor skips the destructor, so the engine that is already running
    // stays the current one.
    if (g_current) throw EngineError("an engine is already running: one engine at a time");
    g_current = this;
    for (auto& list : behaviours_) list.reserve(1024);
    pendingStart_.reserve(256);
    startScratch_.reserve(256);
    destroys_.reserve(128);
    destroyScratch_.reserve(128);
}

Engine::~Engine() {
    // Scenes go first, while systems, routines, the invoker, the assets and the current-engine
    // pointer still exist, because onDisable and onDestroy run in here and may use them.
    scenes_->unloadAll();
    unloadScene(*persistent_);
    routines_.clear();
    invoker_.clear();
    // Newest first: a system may hold on to one added before it.
    while (!systems_.empty()) systems_.pop_back();
    assets_.reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

EngineSystem* Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

Scene* Engine::activeScene() const { return scenes_->active(); }

std::vector<Scene*> Engine::runningScenes() const {
    std::vector<Scene*> out;
    // The active scene comes before the persistent one, so the searches below prefer its objects.
    if (Scene* s = scenes_->active()) out.push_back(s);
    out.push_back(persistent_.get());
    return out;
}

// ---------------------------------------------------------------- frame

void Engine::frame(float realDeltaTime) {
    TimeState& t = time_;
    float real = std::clamp(realDeltaTime, 0.f, t.maximumDeltaTime);
    // Clamping lets NaN through, since its comparisons are both false. Once added to the running
    // times it would never leave them.
    if (!(real == real)) real = 0;  // NaN
    t.unscaledDeltaTime = real;
    t.deltaTime = real * t.timeScale;
    t.realtimeSinceStartup += real;
    ++t.frameCount;

    for (auto& s : systems_) s->input(*this);
    flushStarts();

    // Physics steps while accumulated game time covers them.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and a frame of 0.05 two steps run and about 0.01 is carried to the
    // next frame. A fixed step of zero would never use up the accumulator, hence the second test.
    while (fixedAccumulator_ >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        // With a limit of 5, five steps run and the sixth attempt drops the backlog, so that a
        // slow frame does not cause ever more steps in the next ones.
        if (steps++ >= t.maxStepsPerFrame) {
            Log::warning("physics is falling behind; dropping the rest of this frame's steps");
            fixedAccumulator_ = 0;
            break;
        }
        // Components that the previous step enabled get their start() before their first
        // fixedUpdate.
        flushStarts();
        t.inFixedStep = true;
        dispatch<&Component::fixedUpdate>(FixedHook);
        for (auto& s : systems_) s->physicsStep(*this, t.fixedDeltaTime);
        t.inFixedStep = false;
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
    }

    // Advanced after the physics steps, so fixedUpdate still reads the previous frame's time and
    // update reads the new one.
    t.time += t.deltaTime;
    flushStarts();
    dispatch<&Component::update>(UpdateHook);

    // Delayed calls and routines run after every update and before lateUpdate, so lateUpdate sees
    // what they changed.
    invoker_.tick(t.time, t.frameCount);
    routines_.tick({t.time, t.realtimeSinceStartup, t.frameCount});

    for (auto& s : systems_) s->animate(*this, t.deltaTime);

    dispatch<&Component::lateUpdate>(LateHook);

    for (auto& s : systems_) s->draw(*this);

    // End of frame: destruction, then scene changes.
    processDestroys(false);
    // Compaction moves entries, so it waits until no dispatch() is walking a list by index.
    compactBehaviours();
    scenes_->endOfFrame();
    // A scene that started this frame may already have destroyed some of its objects (a second
    // copy of a kept object): they go before they ever run.
    processDestroys(false);
    compactBehaviours();
    for (auto& s : systems_) s->endOfFrame(*this);
}

// Calls start() on waiting components and moves them to the frame lists. The outer loop repeats
// because start() may enable further components, and those start within the same flush.
void Engine::flushStarts() {
    while (!pendingStart_.empty()) {
        // Swapping lets callbacks append to pendingStart_ while this batch is walked.
        startScratch_.swap(pendingStart_);
        for (ObjectRef& ref : startScratch_) {
            auto* c = static_cast<Component*>(ref.get());
            if (!c) continue;
            Component::State& st = c->engineState();
            if (!st.pendingStart) continue;  // taken off the list since
            st.pendingStart = false;
            // One that was disabled in the meantime is dropped here; addBehaviour() queues it
            // again when it is next enabled.
            if (st.started || !st.enabledCalled || st.destroying) continue;
            if (st.destroyPending) {
                st.pendingStart = true;  // stays waiting until its destruction at the end of the frame
                // Kept in a separate list, because putting it back in pendingStart_ now would keep
                // the outer loop running forever.
                deferredStart_.emplace_back(c);
                continue;
            }
            st.started = true;
            c->start();
            // start() may have disabled or destroyed it.
            if (c->engineState().enabledCalled && !c->engineState().destroying) addBehaviour(c);
        }
        startScratch_.clear();
    }
    if (!deferredStart_.empty()) {
        pendingStart_.swap(deferredStart_);
        deferredStart_.clear();
    }
}

// Calls one hook on every component in that hook's list. The loop goes by index and reads the size
// each time, because a callback may grow the list and move its storage; null entries are
// components removed since the last compaction.
template <void (Component::*Fn)()>
void Engine::dispatch(Hook hook) {
    // The list may grow while it runs (a component enabled again); new entries run this frame,
    // unless they have already had this hook in this run: one that takes its own object down and
    // up again in its update would otherwise be called again and again within the frame.
    const uint64_t pass = ++dispatchPass_;
    std::vector<Component*>& list = behaviours_[hook];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        uint64_t& called = c->engineState().calledInPass[hook];
        if (called == pass) continue;
        called = pass;
        (c->*Fn)();
    }
}

// Takes an enabled component to its next stage: one that has not started joins the start queue,
// and one that has started joins the frame lists. flushStarts() calls this again after start(),
// and a component enabled for a second time goes straight to the lists.
void Engine::addBehaviour(Component* c) {
    Component::State& st = c->engineState();
    if (st.running) return;
    if (!st.started) {
        if (!st.pendingStart) {
            st.pendingStart = true;
            pendingStart_.emplace_back(c);
        }
        return;
    }
    st.running = true;
    const TypeInfo* type = c->typeInfo();
    // Only hooks that the type has get a list entry, so empty virtual calls cost nothing per
    // frame.
    const bool wants[4] = {type->hasFixedUpdate, type->hasUpdate, type->hasLateUpdate, type->hasVisibilityHooks};
    for (int h = 0; h < 4; ++h) {
        if (!wants[h]) continue;
        // Remembering the index lets removeBehaviour() clear the entry without a search.
        st.slot[h] = static_cast<int>(behaviours_[h].size());
        behaviours_[h].push_back(c);
    }
}

// Blanks the entries instead of erasing them, because it may run inside dispatch(), where a shift
// would make the loop skip a component.
void Engine::removeBehaviour(Component* c) {
    Component::State& st = c->engineState();
    if (st.running) {
        for (int h = 0; h < 4; ++h) {
            if (st.slot[h] >= 0) behaviours_[h][st.slot[h]] = nullptr;
            st.slot[h] = -1;
        }
        st.running = false;
        st.seenByCamera = false;  // enabled again, it starts unseen
        behavioursDirty_ = true;
    }
    // The queued ref stays in pendingStart_ and flushStarts() skips it by this flag. If the
    // component is queued again, the first ref starts it and the second finds the flag cleared.
    st.pendingStart = false;
}

// Closes the gaps and keeps the order: A, null, B becomes A, B, and B's slot changes from 2 to 1.
// The slots must change along with the entries, or a later removal would blank another component.
void Engine::compactBehaviours() {
    if (!behavioursDirty_) return;
    for (int h = 0; h < 4; ++h) {
        std::vector<Component*>& list = behaviours_[h];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->engineState().slot[h] = static_cast<int>(w);
                list[w++] = c;
            }
        }
        list.resize(w);
    }
    behavioursDirty_ = false;
}

size_t Engine::behaviourCount() const {
    size_t n = 0;
    for (Scene* s : runningScenes())
        for (const auto& o : s->objects())
            for (const auto& c : o->components())
                if (c->engineState().running) ++n;
    return n;
}

// ---------------------------------------------------------------- lifecycle

void Engine::collectActive(GameObject* root, std::vector<GameObject*>& out) const {
    // An inactive object cuts off its whole subtree. Parents are listed before their children, and
    // so wake before them.
    if (!root->activeInHierarchy()) return;
    out.push_back(root);
    for (Transform* c : root->transform()->children()) collectActive(c->gameObject(), out);
}

// Hands out a used list to save an allocation. Activation can nest, when an awake creates objects,
// so each level takes a list of its own instead of sharing one.
template <class T>
std::vector<T> Engine::SpareLists<T>::take() {
    if (spare.empty()) return {};
    std::vector<T> list = std::move(spare.back());
    spare.pop_back();
    return list;
}

template <class T>
void Engine::SpareLists<T>::give(std::vector<T>&& list) {
    // Clearing keeps the capacity, which is what makes the list worth saving.
    list.clear();
    spare.push_back(std::move(list));
}

void Engine::runAwakeAndEnable(const std::vector<GameObject*>& objects) {
    // Every creation call first, then every enable call, so that components can find each other.
    std::vector<Component*> comps = componentLists_.take();
    for (GameObject* o : objects)
        for (const auto& c : o->components()) comps.push_back(c.get());
    // From here on components are reached through refs, since an awake or onEnable may destroy
    // others in the batch; comps only supplies the count.
    std::vector<ObjectRef> alive = refLists_.take();
    alive.reserve(comps.size());
    for (Component* c : comps) alive.emplace_back(c);
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = static_cast<Component*>(alive[i].get());
        // Tested for each component, because an earlier awake may have woken this one already or
        // switched its object off.
        if (!c || c->engineState().awoken || !c->gameObject()->activeInHierarchy()) continue;
        c->engineState().awoken = true;
        c->awake();
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = static_cast<Component*>(alive[i].get());
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        componentEnabled(c);
    }
    componentLists_.give(std::move(comps));
    refLists_.give(std::move(alive));
}

void Engine::objectActivated(GameObject* root) {
    // In a scene that is not running nothing wakes yet; startScene() collects its active objects
    // later.
    if (!root->scene() || !root->scene()->running()) return;
    std::vector<GameObject*> objects = objectLists_.take();
    collectActive(root, objects);
    runAwakeAndEnable(objects);
    objectLists_.give(std::move(objects));
}

// Must be called while the hierarchy still counts as active, since collectActive() returns nothing
// for an inactive root. Delayed calls are not cancelled here, only routines.
void Engine::objectDeactivating(GameObject* root) {
    if (!root->scene() || !root->scene()->running()) return;
    std::vector<GameObject*> objects = objectLists_.take();
    collectActive(root, objects);
    std::vector<ObjectRef> comps = refLists_.take();
    for (GameObject* o : objects)
        for (const auto& c : o->components()) comps.emplace_back(c.get());
    objectLists_.give(std::move(objects));
    // onDisable may add or destroy components: walk a copy.
    for (ObjectRef& r : comps) {
        if (auto* c = static_cast<Component*>(r.get())) {
            componentDisabled(c);
            routines_.stopAll(c);
        }
    }
    refLists_.give(std::move(comps));
}

// Brings a component to the enabled state, whoever asks: activation, setEnabled() or
// componentAdded(). It does nothing when onEnable already ran, so overlapping requests are
// harmless.
void Engine::componentEnabled(Component* c) {
    Component::State& st = c->engineState();
    if (!c->enabled() || st.enabledCalled || st.destroying) return;
    GameObject* o = c->gameObject();
    if (!o->scene() || !o->scene()->running() || !o->activeInHierarchy()) return;
    // Reached when another component's awake enables this one before its own turn; the awake loop
    // then passes over it.
    if (!st.awoken) {
        st.awoken = true;
        c->awake();
        if (!c->enabled() || st.destroying || !o->activeInHierarchy()) return;
    }
    // Set before the call, so that a component disabling itself in onEnable gets its onDisable.
    // The test below then keeps it off the lists.
    st.enabledCalled = true;
    c->onEnable();
    if (st.enabledCalled && !st.destroying) addBehaviour(c);
}

// Runs onDisable only as the counterpart of an earlier onEnable. The flag is cleared first, so a
// nested disable returns at once. Routines and delayed calls go on: objectDeactivating() stops the
// former, tearDown() both.
void Engine::componentDisabled(Component* c) {
    Component::State& st = c->engineState();
    if (!st.enabledCalled) return;
    st.enabledCalled = false;
    removeBehaviour(c);
    c->onDisable();
}

void Engine::componentAdded(Component* c) {
    GameObject* o = c->gameObject();
    if (!o->scene() || !o->scene()->running() || !o->activeInHierarchy()) return;
    // A component added to an active object wakes even when it is disabled; componentEnabled()
    // then leaves it without onEnable.
    c->engineState().awoken = true;
    c->awake();
    componentEnabled(c);
}

void Engine::startScene(Scene& scene) {
    std::vector<GameObject*> objects;
    // All roots are collected before anything wakes, so every awake in this batch precedes the
    // batch's first onEnable, across separate hierarchies too.
    for (GameObject* root : scene.rootObjects()) collectActive(root, objects);
    runAwakeAndEnable(objects);
}

void Engine::unloadScene(Scene& scene) {
    // Disable everything, then destroy everything, then free. The scene stops running first, so
    // nothing its callbacks activate or create starts in it.
    scene.setRunningInternal(false);
    std::vector<ObjectRef> comps;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components()) comps.emplace_back(c.get());
    tearDown(comps);
    // Whatever the callbacks enabled again is taken off the lists before the memory goes.
    for (const auto& o : scene.objects())
        for (const auto& c : o->components()) {
            removeBehaviour(c.get());
            // Also covers components that callbacks added during the teardown: they were not in
            // comps, and the flag keeps them from being enabled.
            c->engineState().destroying = true;
            GameObject::structureChanged();
        }
    // Systems are told while the scene's objects still exist, so they can let go of them before
    // clearInternal().
    for (auto& s : systems_) s->sceneUnloading(*this, scene);
    compactBehaviours();
    scene.clearInternal();
}

void Engine::tearDown(std::span<ObjectRef> comps) {
    // Every disable call first, then for each component not already going: its routines and
    // delayed calls stop, its destroy call runs if it ever woke, and it leaves the frame lists.
    // Callbacks may destroy components of the list: it holds refs, which then read null.
    for (ObjectRef& r : comps) {
        auto* c = static_cast<Component*>(r.get());
        if (c && !c->engineState().destroying) componentDisabled(c);
    }
    for (ObjectRef& r : comps) {
        auto* c = static_cast<Component*>(r.get());
        // Tested again in this loop, because an earlier onDestroy may have torn this one down
        // already.
        if (!c || c->engineState().destroying) continue;
        // Set before onDestroy, so that a nested destroy of the same component returns early and a
        // late enable is refused.
        c->engineState().destroying = true;
        GameObject::structureChanged();
        routines_.stopAll(c);
        invoker_.cancel(c);
        if (c->engineState().awoken) c->onDestroy();
        // A callback may have enabled it again after the first loop, which would have put it back
        // on the lists.
        removeBehaviour(c);
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Transform* parent) {
    // destroyNow() has already listed the members of that hierarchy, so a child added now would
    // not be torn down with it.
    if (parent && parent->gameObject()->destroyingInternal()) {
        Log::warning("'" + name + "' made at the top level: its parent is being destroyed");
        parent = nullptr;
    }
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene();
    if (!scene) scene = persistent_.get();
    GameObject* obj = scene->createObjectInternal(std::move(name), parent);
    objectActivated(obj);
    return obj;
}

// Moves the whole hierarchy up to its root, even when obj is a child deep inside it. An object
// already in the persistent scene stays as it is.
void Engine::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* rootT = obj->transform()->root();
    GameObject* root = rootT->gameObject();
    Scene* from = root->scene();
    if (!from || from == persistent_.get()) return;
    persistent_->adoptInternal(from->releaseHierarchyInternal(root));
}

void Engine::destroy(Object* target, float delay) {
    if (!target) return;
    if (delay <= 0) {
        // Marked at once, so that flushStarts() does not start something that goes at the end of
        // this frame. A delayed destroy leaves no mark, and its target runs normally until then.
        auto mark = [](Component* c) { c->engineState().destroyPending = true; };
        if (auto* c = dynamic_cast<Component*>(target)) {
            mark(c);
        } else if (auto* o = dynamic_cast<GameObject*>(target)) {
            std::vector<Transform*> stack{o->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                for (const auto& c : t->gameObject()->components()) mark(c.get());
                // Children that detach when their parent is destroyed survive it, so neither they
                // nor what hangs below them are marked.
                for (Transform* ch : t->children())
                    if (!ch->detachesOnParentDestroy()) stack.push_back(ch);
            }
        }
    }
    // At time 10 a delay of 2 gives 12, and the target goes at the end of the first frame whose
    // time has reached that.
    destroys_.push_back({ObjectRef(target), time_.time + std::max(delay, 0.f)});
}

void Engine::processDestroys(bool all) {
    if (destroys_.empty()) return;
    // Destroy requests made by the callbacks land in the emptied destroys_ and wait for the next
    // call. The frame calls this twice, so many of them still go in the same frame.
    destroyScratch_.swap(destroys_);
    for (PendingDestroy& d : destroyScratch_) {
        // Already gone, for instance because it was queued twice or went along with its parent.
        if (!d.target) continue;
        if (all || d.due <= time_.time)
            destroyNow(d.target.get());
        else
            destroys_.push_back(std::move(d));
    }
    destroyScratch_.clear();
}

// Runs the teardown and frees the target inside this call, where destroy() would wait for the end
// of the frame.
void Engine::destroyImmediate(Object* target) { destroyNow(target); }

void Engine::destroyNow(Object* target) {
    if (!target) return;
    if (auto* comp = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(comp)) {
            Log::error("a transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        if (comp->engineState().destroying) return;
        ObjectRef ref(comp);
        tearDown(std::span<ObjectRef>(&ref, 1));
        // Its destroy call may have taken the whole object with it.
        if (ref) comp->gameObject()->removeComponentInternal(comp);
        return;
    }
    auto* obj = dynamic_cast<GameObject*>(target);
    if (!obj) return;
    Scene* scene = obj->scene();
    if (!scene) return;
    // The whole hierarchy goes, but for its riders, which get off first.
    std::vector<GameObject*> members;
    std::vector<Transform*> riders;
    std::vector<Transform*> stack{obj->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        members.push_back(t->gameObject());
        // Only the topmost riders are collected. Their own children are not visited and leave
        // together with them.
        for (Transform* c : t->children()) (c->detachesOnParentDestroy() ? riders : stack).push_back(c);
    }
    // Done after the walk, because setParent() changes the child lists that the walk goes through.
    for (Transform* r : riders) r->setParent(nullptr);
    // The hierarchy is fixed from here on: its callbacks cannot move objects out of it or hang
    // new ones under it.
    for (GameObject* m : members) m->setDestroyingInternal();
    std::vector<ObjectRef> comps;
    for (GameObject* m : members)
        for (const auto& c : m->components()) comps.emplace_back(c.get());
    tearDown(comps);
    // A parent outside the destroyed hierarchy lives on and must not keep a pointer to a freed
    // child.
    if (Transform* p = obj->transform()->parent()) p->detachChildInternal(obj->transform());
    obj->scene()->eraseInternal(members);
}

// ---------------------------------------------------------------- finding

GameObject* Engine::find(std::string_view nameOrPath) const {
    for (Scene* s : runningScenes()) {
        // A slash makes the text a path. If a scene's match for the path is missing or inactive,
        // the search moves on to the next scene.
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (GameObject* o = s->findByPath(nameOrPath); o && o->activeInHierarchy()) return o;
            continue;
        }
        for (const auto& o : s->objects())
            if (o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

// Returns the first active match in the scene's object order, the active scene before the
// persistent one; null when there is none.
GameObject* Engine::findWithTag(std::string_view tag) const {
    for (Scene* s : runningScenes())
        for (const auto& o : s->objects())
            if (o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : runningScenes())
        for (const auto& o : s->objects())
            if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

Component* Engine::findObjectOfType(const TypeInfo& type) const {
    for (Scene* s : runningScenes())
        for (const auto& o : s->objects()) {
            if (!o->activeInHierarchy()) continue;
            // Only the object has to be active; the component's own enabled flag is not tested
            // here.
            if (Component* c = o->getComponent(type)) return c;
        }
    return nullptr;
}

}  // namespace hunt
