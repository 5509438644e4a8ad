/*
 * Carries the state of the enabled components to the AudioDevice. Sources and listeners enlist
 * themselves and are held as raw pointers until they delist. sync() compares a source's fields
 * with what the device was last given and sends the differences; it runs on enlisting, before each
 * play and in every draw(). The pause sent is the background pause or the listener's pause flag.
 * Separately, a scene's activation starts a short countdown in draw(), after which the clips its
 * components hold go to the preparer.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace hunt {

namespace {
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Whether a field of this type can hold a clip, at any depth of arrays and records.
bool mayHoldClips(const FieldType& t, int depth = 0) {
    // Bounds the walk for record types that contain themselves through arrays, which would
    // otherwise recurse without end. Clips nested deeper than this are not reported, so they are
    // not prepared ahead.
    if (depth > 8) return false;
    switch (t.kind) {
    case FieldKind::AssetRef: return t.assetKind && std::string_view(t.assetKind) == AudioClipAsset::assetKindName();
    case FieldKind::Array: return t.element && mayHoldClips(*t.element, depth + 1);
    case FieldKind::Record:
        if (const TypeInfo* r = t.type ? t.type() : nullptr)
            for (const FieldInfo& f : r->fields)
                if (f.type && mayHoldClips(*f.type, depth + 1)) return true;
        return false;
    default: return false;
    }
}

// Walks the value at `at` alongside its type description and appends the clips still to be made.
// `seen` spans the whole scene, so a clip held by several components is handed over once; clips
// that are already ready are skipped.
void collectClips(const FieldType& t, void* at, std::set<DeferredClip*>& seen,
                  std::vector<std::shared_ptr<DeferredClip>>& out) {
    switch (t.kind) {
    case FieldKind::AssetRef:
        if (auto* clip = t.getRef ? dynamic_cast<AudioClipAsset*>(t.getRef(at)) : nullptr) {
            const auto& d = clip->deferred();
            if (d && !d->ready() && seen.insert(d.get()).second) out.push_back(d);
        }
        return;
    case FieldKind::Array:
        for (size_t i = 0, n = t.size(at); i < n; ++i) collectClips(*t.element, t.at(at, i), seen, out);
        return;
    case FieldKind::Record:
        for (const FieldInfo& f : t.type()->fields)
            if (f.type && mayHoldClips(*f.type)) collectClips(*f.type, f.address(at), seen, out);
        return;
    default: return;
    }
}
}  // namespace

AudioSystem::AudioSystem(const AudioDeviceOptions& options)
    : device_(std::make_unique<AudioDevice>(options)), sounds_(std::make_shared<SoundLibrary>()) {}

// Sources may outlive the system. An id of 0 makes their later calls and destructors treat them as
// not enlisted.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->deviceId_ = 0;
}

AudioSystem& AudioSystem::install(Engine& engine, const AudioDeviceOptions& options) {
    // An installed system is returned as it is and `options` is ignored, so the first install
    // decides the output.
    if (AudioSystem* s = find(engine)) return *s;
    auto system = std::make_unique<AudioSystem>(options);
    // Comes before the move below, which empties `system`. The loader is given the same
    // SoundLibrary that sounds() returns.
    AudioClipAsset::installLoader(engine.assets(), system->sounds_, options.streamFromSeconds);
    return *static_cast<AudioSystem*>(engine.addSystem(std::move(system)));
}

AudioSystem& AudioSystem::of(Engine& engine) {
    if (AudioSystem* s = find(engine)) return *s;
    AudioDeviceOptions null;
    null.output = AudioOutput::Null;
    return install(engine, null);
}

AudioSystem* AudioSystem::find(const Engine& engine) {
    return engine.system<AudioSystem>();
}

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? find(*e) : nullptr;
}

std::vector<AudioPlayRecord> AudioSystem::playsOf(const AudioSource& source) const {
    std::vector<AudioPlayRecord> out;
    if (!source.deviceId_) return out;
    // Matches the source's present device id, so a disabled source, whose id is 0, gets an empty
    // list.
    for (const AudioPlayRecord& r : playLog())
        if (r.source == source.deviceId_) out.push_back(r);
    return out;
}

void AudioSystem::setBackgroundPause(bool paused) {
    backgroundPause_ = paused;
    applyPause();
}

void AudioSystem::applyPause() {
    device_->setPaused(backgroundPause_ || AudioListener::pause());
}

// Walks from the back, where enlist() puts the newest. With A then B enabled B is heard, and once
// B is disabled A takes over again.
AudioListener* AudioSystem::listener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

void AudioSystem::enlist(AudioSource* source) {
    if (source->deviceId_) return;
    source->deviceId_ = device_->createSource();
    // Resets the record to values that settings do not normally have, such as volume -1, so the
    // sync() below sends the new device source its settings. Without this, settings unchanged
    // since the last enabling would not be sent.
    source->applied_ = {};
    sources_.push_back(source);
    sync(*source);
}

void AudioSystem::delist(AudioSource* source) {
    if (!source->deviceId_) return;
    device_->destroySource(source->deviceId_);
    source->deviceId_ = 0;
    removeFrom(sources_, source);
}

void AudioSystem::enlist(AudioListener* l) {
    // Taking it out first avoids a duplicate entry and moves a listener that is enabled again to
    // the back, where listener() looks first.
    removeFrom(listeners_, l);
    listeners_.push_back(l);
}

void AudioSystem::delist(AudioListener* l) {
    removeFrom(listeners_, l);
}

void AudioSystem::sync(AudioSource& s) {
    const AudioSourceId id = s.deviceId_;
    auto& a = s.applied_;
    const AudioClipAsset* clip = s.clip.get();
    // Sent only on a change, because setClip() stops the source: sending it every frame would cut
    // off a playing clip.
    if (clip != a.clip) {
        device_->setClip(id, clip ? clip->clip() : nullptr);
        a.clip = clip;
    }
    // Mute is sent as volume 0 and not as a stop. A source at 0.8 goes to 0 when muted and back to
    // 0.8 afterwards, without play() being called again.
    const float volume = s.mute ? 0.f : s.volume;
    if (volume != a.volume) device_->setVolume(id, a.volume = volume);
    if (s.pitch != a.pitch) device_->setPitch(id, a.pitch = s.pitch);
    if (int(s.loop) != a.loop) device_->setLoop(id, (a.loop = int(s.loop)) != 0);
    if (s.spatialBlend != a.blend) device_->setSpatialBlend(id, a.blend = s.spatialBlend);
    // The device takes both distances in one call, so a change in either sends the pair.
    if (s.minDistance != a.minDistance || s.maxDistance != a.maxDistance)
        device_->setDistances(id, a.minDistance = s.minDistance, a.maxDistance = s.maxDistance);
    if (Transform* t = s.transform()) {
        const Vector3 p = t->position();
        if (!(p == a.position)) device_->setPosition(id, a.position = p);
    }
}

void AudioSystem::play(AudioSource& source) {
    if (!source.deviceId_) return;
    // The pause and the settings may have changed since the last draw(). Both are brought up to
    // date before the device plays, so that the clip starts with the current pitch and volume, or
    // is held if the game has just been paused.
    applyPause();
    sync(source);
    device_->play(source.deviceId_);
}

void AudioSystem::playOneShot(AudioSource& source, const AudioClipAsset& clip, float volumeScale) {
    if (!source.deviceId_) return;
    applyPause();
    sync(source);
    device_->playOneShot(source.deviceId_, clip.clip(), volumeScale);
}

void AudioSystem::applyListener() {
    AudioListener* l = listener();
    // Without an active listener the device keeps the last pose and master volume it was given.
    if (!l) return;
    if (Transform* t = l->transform()) {
        const Vector3 p = t->position();
        const Quaternion r = t->rotation();
        // listenerPlaced_ forces the first send, even when the pose happens to equal the initial
        // values of the stored members.
        if (!listenerPlaced_ || !(p == listenerPosition_) || !(r == listenerRotation_)) {
            device_->setListener(p, r);
            listenerPlaced_ = true;
            listenerPosition_ = p;
            listenerRotation_ = r;
        }
    }
    device_->setMasterVolume(l->volume);
}

// Settings and pause go to the device before update(), so the time it advances is mixed with this
// frame's state. The unscaled frame time keeps the sound clock independent of the game's time
// scale.
void AudioSystem::draw(Engine& engine) {
    applyListener();
    for (AudioSource* s : sources_) sync(*s);
    applyPause();
    device_->update(engine.time().unscaledDeltaTime);
    // The count starts at 2: the first draw after activation lowers it to 1, the second to 0, and
    // then the clips are collected. Clearing toPrepare_ makes this happen once per activation.
    if (toPrepare_ && --framesToPrepare_ <= 0) {
        preparer_.prepare(clipsHeldBy(*toPrepare_));
        toPrepare_ = nullptr;
    }
}

void AudioSystem::sceneActivated(Engine&, Scene& scene) {
    // After the first frame, which makes what it plays itself.
    toPrepare_ = &scene;
    framesToPrepare_ = 2;
}

void AudioSystem::sceneUnloading(Engine&, Scene& scene) {
    // toPrepare_ does not own the scene, so it must be dropped here or draw() could walk a scene
    // that is gone. Another scene's pending preparation is left alone.
    if (toPrepare_ == &scene) toPrepare_ = nullptr;
}

std::vector<std::shared_ptr<DeferredClip>> AudioSystem::clipsHeldBy(const Scene& scene) {
    std::vector<std::shared_ptr<DeferredClip>> out;
    std::set<DeferredClip*> seen;
    // The fields of each type that may hold clips, found once a type.
    std::map<const TypeInfo*, std::vector<const FieldInfo*>> clipFields;
    const TypeInfo* source = &AudioSource::staticType();
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            const TypeInfo* type = component->typeInfo();
            // `added` is true the first time a type is met. A type without clip fields keeps an
            // empty list, so its fields are not examined again for later components.
            auto [it, added] = clipFields.try_emplace(type);
            if (added)
                for (const FieldInfo& f : type->fields)
                    // A source's own clip is made when the source is enabled.
                    if (f.type && mayHoldClips(*f.type) && !(type == source && f.name == "clip"))
                        it->second.push_back(&f);
            for (const FieldInfo* f : it->second)
                collectClips(*f->type, f->address(static_cast<Component*>(component.get())), seen, out);
        }
    }
    return out;
}

}  // namespace hunt
