/*
 * Plays sources and one-shots on a fixed pool of back-end voices. A source takes a voice when
 * created, if one is free, and keeps it until destroyed; a one-shot borrows one, which reclaim
 * gives back once it has ended. Settings are stored in the Source and passed on to its voice and,
 * where they apply, to its one-shots. While paused, running voices wait in heldByPause_ and newly
 * started ones in pending_, and setPaused(false) sets both going. Regular calls of update move
 * time on, free voices and write the WAV recording.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace hunt {

namespace {
constexpr size_t kMixBlock = 4096;  // frames written to a WAV file at a time
bool contains(const std::vector<uint32_t>& v, uint32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
void erase(std::vector<uint32_t>& v, uint32_t x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }
}  // namespace

// A failure to open the wanted output ends in the null back end, so backend_ is set when the
// constructor returns and the other methods use it unchecked.
AudioDevice::AudioDevice(const AudioDeviceOptions& options)
    : maxVoices_(std::max<size_t>(options.maxVoices, 1)), logCapacity_(std::max<size_t>(options.playLogCapacity, 1)) {
    std::string error;
    switch (options.output) {
    case AudioOutput::Null:
        break;
    case AudioOutput::Device:
        if ((backend_ = OpenAlBackend::openDevice(options.deviceName, error))) output_ = AudioOutput::Device;
        break;
    case AudioOutput::Loopback:
        if ((backend_ = OpenAlBackend::openLoopback(options.sampleRate, error))) output_ = AudioOutput::Loopback;
        break;
    case AudioOutput::WavFile:
        if ((backend_ = OpenAlBackend::openLoopback(options.sampleRate, error))) {
            try {
                writer_ = std::make_unique<WavWriter>(options.wavPath, backend_->sampleRate(), 2);
                output_ = AudioOutput::WavFile;
            } catch (const AudioError& e) {
                error = e.what();
                backend_.reset();
            }
        }
        break;
    }
    if (!backend_) {
        if (options.output != AudioOutput::Null) Log::warning("sound: " + error + "; going on without sound");
        backend_ = std::make_unique<NullAudioBackend>();
        output_ = AudioOutput::Null;
        keepPlayLog(true);
    }
    // The voice pool, handed out first made first; no list that tracks voices holds more of them.
    freeVoices_.reserve(maxVoices_);
    heldByPause_.reserve(maxVoices_);
    pending_.reserve(maxVoices_);
    oneShots_.reserve(maxVoices_);
    // The back end may run out first; voicesMade_ then stays below maxVoices_ and the pool is
    // simply smaller.
    while (voicesMade_ < maxVoices_) {
        const uint32_t v = backend_->createVoice();
        if (!v) break;
        freeVoices_.push_back(v);
        ++voicesMade_;
    }
    // takeVoice takes from the end: voices made as 1, 2, 3 are stored as 3, 2, 1, so 1 goes out
    // first.
    std::reverse(freeVoices_.begin(), freeVoices_.end());
    if (writer_) mix_.resize(kMixBlock * 2);
}

void AudioDevice::keepPlayLog(bool keep) {
    keepLog_ = keep;
    // Replaces the log only when it is too small, so switching it off and on again keeps the
    // entries.
    if (keep && playLog_.capacity() < logCapacity_) playLog_ = PlayLog(logCapacity_);
}

// An exception leaving a destructor would end the program, so a failed close is only logged.
AudioDevice::~AudioDevice() {
    try {
        finishRecording();
    } catch (const AudioError& e) {
        Log::error(e.what());
    }
}

const char* AudioDevice::backendName() const { return backend_->name(); }
int AudioDevice::sampleRate() const { return backend_->sampleRate(); }

AudioDevice::Source* AudioDevice::find(AudioSourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}
const AudioDevice::Source* AudioDevice::find(AudioSourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

uint32_t AudioDevice::takeVoice() {
    if (freeVoices_.empty()) return 0;
    uint32_t v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
}

// The voice must leave both pause lists before it is free, or the end of a pause would start it
// for its next owner. Call this once per voice held, since a second call would put it on the free
// list twice.
void AudioDevice::releaseVoice(uint32_t v) {
    if (!v) return;
    backend_->stop(v);
    backend_->setClip(v, nullptr);
    erase(heldByPause_, v);
    erase(pending_, v);
    freeVoices_.push_back(v);
}

// Turns the world position into the listener's axes and then shrinks it by the blend. With blend
// 0.5 a source 10 ahead is placed 5 ahead; with 0 it sits on the listener, at full volume and with
// no direction.
void AudioDevice::place(const Source& s, uint32_t voice) const {
    const Vector3 local = Quaternion::inverse(listenerRot_) * (s.position - listenerPos_);
    backend_->setPosition(voice, local * std::clamp(s.blend, 0.0f, 1.0f));
    backend_->setDistances(voice, s.minDistance, s.maxDistance);
}

void AudioDevice::placeOneShots(const Source& s, AudioSourceId id) const {
    for (const OneShot& o : oneShots_)
        if (o.source == id) place(s, o.voice);
}

void AudioDevice::reclaim() {
    for (size_t i = 0; i < oneShots_.size();) {
        const uint32_t v = oneShots_[i].voice;
        // A one-shot started during a pause is not active yet but still waits in pending_, so it
        // must not be taken back.
        if (!backend_->isActive(v) && !contains(pending_, v)) {
            releaseVoice(v);
            oneShots_.erase(oneShots_.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void AudioDevice::dropOneShots(AudioSourceId id) {
    for (const OneShot& o : oneShots_)
        if (o.source == id) releaseVoice(o.voice);
    std::erase_if(oneShots_, [id](const OneShot& o) { return o.source == id; });
}

void AudioDevice::record(const std::string& clip, const Source& s, float volume, bool oneShot, AudioSourceId id) {
    if (!keepLog_) return;
    playLog_.add(clip, time_, s.pitch, volume, oneShot, oneShot ? false : s.loop, id);
}

AudioSourceId AudioDevice::createSource() {
    const AudioSourceId id = nextId_++;
    Source& s = sources_[id];
    // With the pool empty the voice is 0: the source keeps its settings and can still play
    // one-shots when voices free up, but play does nothing for it.
    s.voice = takeVoice();
    if (s.voice) {
        backend_->setGain(s.voice, s.volume);
        backend_->setPitch(s.voice, s.pitch);
        backend_->setLooping(s.voice, false);
        place(s, s.voice);
    }
    return id;
}

void AudioDevice::destroySource(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    releaseVoice(s->voice);
    dropOneShots(id);
    sources_.erase(id);
}

void AudioDevice::setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
    Source* s = find(id);
    if (!s) return;
    s->clip = std::move(clip);
    if (s->voice) {
        // The back end stops a voice given a new clip; a start waiting for the end of a pause is
        // dropped as well.
        erase(pending_, s->voice);
        backend_->setClip(s->voice, s->clip);
    }
}

std::shared_ptr<const AudioClip> AudioDevice::clip(AudioSourceId id) const {
    const Source* s = find(id);
    return s ? s->clip : nullptr;
}

// Volume 0.5 with a one-shot scale of 3 would be 1.5 and is held to 1.
void AudioDevice::setVolume(AudioSourceId id, float volume) {
    Source* s = find(id);
    if (!s) return;
    s->volume = std::clamp(volume, 0.0f, 1.0f);
    if (s->voice) backend_->setGain(s->voice, s->volume);
    // One-shots keep their own scale on top of the source's volume.
    for (const OneShot& o : oneShots_)
        if (o.source == id) backend_->setGain(o.voice, std::min(1.0f, s->volume * o.scale));
}

void AudioDevice::setPitch(AudioSourceId id, float pitch) {
    Source* s = find(id);
    if (!s) return;
    s->pitch = std::max(0.0f, pitch);
    if (s->voice) backend_->setPitch(s->voice, s->pitch);
    for (const OneShot& o : oneShots_)
        if (o.source == id) backend_->setPitch(o.voice, s->pitch);
}

void AudioDevice::setLoop(AudioSourceId id, bool loop) {
    Source* s = find(id);
    if (!s) return;
    s->loop = loop;
    if (s->voice) backend_->setLooping(s->voice, loop);
}

void AudioDevice::setPosition(AudioSourceId id, Vector3 worldPosition) {
    Source* s = find(id);
    if (!s) return;
    s->position = worldPosition;
    if (s->voice) place(*s, s->voice);
    placeOneShots(*s, id);
}

void AudioDevice::setSpatialBlend(AudioSourceId id, float blend) {
    Source* s = find(id);
    if (!s) return;
    s->blend = std::clamp(blend, 0.0f, 1.0f);
    if (s->voice) place(*s, s->voice);
    placeOneShots(*s, id);
}

void AudioDevice::setDistances(AudioSourceId id, float minDistance, float maxDistance) {
    Source* s = find(id);
    if (!s) return;
    // The minimum is settled first, because the maximum is raised to it: 5 and 2 become 5 and 5.
    s->minDistance = std::max(minDistance, 0.001f);
    s->maxDistance = std::max(maxDistance, s->minDistance);
    if (s->voice) place(*s, s->voice);
    placeOneShots(*s, id);
}

void AudioDevice::play(AudioSourceId id) {
    Source* s = find(id);
    if (!s || !s->clip || !s->voice) return;
    record(s->clip->name(), *s, s->volume, false, id);
    // A restart during a pause gives up the held position: the voice leaves heldByPause_, so it is
    // not resumed as well, and joins pending_ once, to play from the start later.
    if (paused_) {
        backend_->stop(s->voice);
        erase(heldByPause_, s->voice);
        if (!contains(pending_, s->voice)) pending_.push_back(s->voice);
        return;
    }
    backend_->play(s->voice);
}

void AudioDevice::playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Source* s = find(id);
    if (!s || !clip) return;
    const float scale = std::max(0.0f, volumeScale);
    const float volume = std::min(1.0f, s->volume * scale);
    // Logged before a voice is sought, so a dropped one-shot appears in the log too.
    record(clip->name(), *s, volume, true, id);
    reclaim();
    uint32_t v = takeVoice();
    if (!v) {
        Log::warning("sound: every voice is busy; one-shot '" + clip->name() + "' is dropped");
        return;
    }
    oneShots_.push_back({id, v, scale});
    backend_->setClip(v, clip);
    backend_->setGain(v, volume);
    backend_->setPitch(v, s->pitch);
    backend_->setLooping(v, false);
    place(*s, v);
    if (paused_)
        pending_.push_back(v);
    else
        backend_->play(v);
}

void AudioDevice::stop(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    if (s->voice) {
        backend_->stop(s->voice);
        erase(pending_, s->voice);
        erase(heldByPause_, s->voice);
    }
    dropOneShots(id);
}

// Held and pending voices count as playing; one-shots do not, and isSounding adds them.
bool AudioDevice::isPlaying(AudioSourceId id) const {
    const Source* s = find(id);
    return s && s->voice && (backend_->isActive(s->voice) || contains(pending_, s->voice));
}

bool AudioDevice::isSounding(AudioSourceId id) const {
    const Source* s = find(id);
    if (!s) return false;
    if (isPlaying(id)) return true;
    for (const OneShot& o : oneShots_)
        if (o.source == id && (backend_->isActive(o.voice) || contains(pending_, o.voice))) return true;
    return false;
}

// Voice positions are relative to the listener, so the voices of sources and one-shots are all
// placed anew.
void AudioDevice::setListener(Vector3 position, Quaternion rotation) {
    listenerPos_ = position;
    listenerRot_ = rotation.normalized();
    for (auto& [id, s] : sources_)
        if (s.voice) place(s, s.voice);
    for (const OneShot& o : oneShots_)
        if (const Source* s = find(o.source)) place(*s, o.voice);
}

void AudioDevice::setMasterVolume(float volume) { backend_->setMasterGain(std::clamp(volume, 0.0f, 1.0f)); }

void AudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        auto hold = [this](uint32_t v) {
            if (v && backend_->isActive(v) && !backend_->isPaused(v)) {
                backend_->pause(v);
                heldByPause_.push_back(v);
            }
        };
        for (const OneShot& o : oneShots_) hold(o.voice);
        for (auto& [id, s] : sources_) hold(s.voice);
        return;
    }
    // A voice is in one list at most, since play takes it off the held list when it adds it to
    // pending_.
    for (uint32_t v : heldByPause_) backend_->resume(v);
    heldByPause_.clear();
    for (uint32_t v : pending_) backend_->play(v);
    pending_.clear();
}

void AudioDevice::update(double realSeconds) {
    // Negative and NaN steps count as no time.
    if (!(realSeconds > 0)) realSeconds = 0;
    time_ += realSeconds;
    backend_->advance(realSeconds);
    reclaim();
    if (writer_) {
        // Frames follow from the total time, so rounding does not add up: at 1000 Hz, steps of
        // 0.0104 s reach 10, 21, 31, 42 and 52 frames, where rounding each step would give 50.
        // Time runs on during a pause, so the recording does too.
        const auto target = uint64_t(std::llround(time_ * double(backend_->sampleRate())));
        while (framesWritten_ < target) {
            // 10000 frames go out as 4096, 4096 and 1808.
            const size_t n = size_t(std::min<uint64_t>(target - framesWritten_, kMixBlock));
            backend_->render(mix_.data(), n);
            writer_->append(mix_.data(), n);
            framesWritten_ += n;
        }
    }
}

std::vector<float> AudioDevice::render(size_t frames) {
    if (!backend_->canRender()) return {};
    std::vector<float> out(frames * 2);
    backend_->render(out.data(), frames);
    return out;
}

void AudioDevice::finishRecording() {
    if (!writer_) return;
    // writer_ is emptied before close, which may throw; the destructor then has nothing left to
    // close, and update writes no more.
    auto w = std::move(writer_);
    w->close();
    Log::info("sound: wrote " + std::to_string(w->framesWritten()) + " frames to " + w->path());
}

// Counts the voices that silent sources hold as well.
size_t AudioDevice::voicesInUse() const { return voicesMade_ - freeVoices_.size(); }

}  // namespace hunt
