/*
 * Turns voice calls into OpenAL source calls, with two paths behind the same voice ids. A whole
 * clip goes through buffer(), which uploads it once, and OpenAL then does the looping. A streamed
 * clip gets an entry in Impl::streams instead: play() starts a decoder, topUp() moves decoded
 * pieces into queued buffers, and unqueuePlayed() and clear() hand used buffers back through
 * spareBuffers. A streamed voice needs advance() or render() called steadily after play(), since
 * its queue is refilled there. Calls with an unknown voice id do nothing or report the voice as
 * inactive.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/ClipStream.h"
#include "engine/core/Log.h"

namespace hunt {

// Owns the device, the context and the AL objects made in it. The factories fill it in before the
// back end exists, so when opening fails halfway its destructor releases what was opened so far.
struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 48000;
    bool floatBuffers = false;
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    // Keyed by the clip's address. The entry's shared_ptr keeps the clip alive, so no later clip
    // can be allocated at the same address and be mistaken for this one.
    std::map<const AudioClip*, Buffer> buffers;
    std::map<Voice, ALuint> sources;  // our voice ids are the AL source names
    bool reportedVoiceLimit = false;

    // A voice given a streamed clip plays a queue of pieces, topped up as the mixer plays them: at
    // every advance() and before every render, so the mixer never runs dry between them. It loops
    // by reading the clip from its start again, so the queue runs on across the loop point.
    struct Stream {
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<ClipStreamPlay> play;  // while a play is under way
        // Mirrors the AL queue in the same order; unqueuePlayed() relies on that when it erases
        // the front entry for the buffer AL hands back.
        std::vector<std::pair<ALuint, size_t>> queued;  // buffers with their frames, oldest first
        bool loop = false;
        // Kept apart from the AL state because a voice whose queue ran dry reads as stopped, not
        // paused, and must still count as paused. advance() and render() skip held voices.
        bool held = false;  // paused
        // A copy of the source's AL_PITCH, from which render() works out how fast the voice eats
        // its queue.
        float pitch = 1;
    };
    std::map<Voice, Stream> streams;
    std::vector<ALuint> spareBuffers;
    // Scratch for one decoded piece, shared by the voices; alBufferData copies the samples, so it
    // may be overwritten once upload() returns.
    std::vector<float> piece;
    std::vector<int16_t> pcm;

    // Every AL call goes to this back end's context, whichever was current before.
    void bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Order matters: AL refuses to delete a buffer that a source still holds, so the sources are
    // stopped, detached and deleted first. Then the buffers go, the context is made non-current
    // and destroyed, and the device is closed last. A null context or device means opening failed
    // before that step.
    ~Impl() {
        if (context) {
            bind();
            for (auto& [v, s] : sources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
                alDeleteSources(1, &s);
            }
            for (auto& [c, b] : buffers) alDeleteBuffers(1, &b.id);
            for (auto& [v, st] : streams)
                for (auto& [b, n] : st.queued) alDeleteBuffers(1, &b);
            if (!spareBuffers.empty()) alDeleteBuffers(ALsizei(spareBuffers.size()), spareBuffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    bool createContext(const ALCint* attrs, std::string& error) {
        context = alcCreateContext(device, attrs);
        if (!context) {
            error = "cannot create a sound context";
            return false;
        }
        bind();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        ALCint r = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &r);
        if (r > 0) rate = r;
        return true;
    }

    ALuint source(Voice v) const {
        auto it = sources.find(v);
        return it == sources.end() ? 0 : it->second;
    }

    // Finds the clip's buffer or uploads the whole clip now. Returns 0 when the upload fails;
    // nothing is cached then, so the next setClip() with this clip tries again.
    ALuint buffer(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        const bool stereo = clip->channels() == 2;
        const auto& s = clip->samples();
        if (floatBuffers) {
            alBufferData(id, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, s.data(),
                         ALsizei(s.size() * sizeof(float)), clip->sampleRate());
        } else {
            std::vector<int16_t> pcm(s.size());
            // Clamping first keeps the product inside int16_t: 0.5 gives 16383.5, rounded to
            // 16384, while 1.7 is held at 1 and gives 32767.
            for (size_t i = 0; i < s.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
            alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         ALsizei(pcm.size() * sizeof(int16_t)), clip->sampleRate());
        }
        if (alGetError() != AL_NO_ERROR) {
            Log::error("sound clip '" + clip->name() + "' could not be uploaded");
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id};
        return id;
    }

    // Fills one queue buffer with `count` samples, counted over all channels, so 100 stereo frames
    // are 200. On failure it returns false and leaves the buffer for the caller to delete.
    bool upload(ALuint id, const float* samples, size_t count, int channels, int rate) {
        const bool stereo = channels == 2;
        if (floatBuffers) {
            alBufferData(id, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples,
                         ALsizei(count * sizeof(float)), rate);
        } else {
            pcm.resize(count);
            for (size_t i = 0; i < count; ++i) pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
            alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         ALsizei(count * sizeof(int16_t)), rate);
        }
        return alGetError() == AL_NO_ERROR;
    }

    // The pointer stays good while other voices come and go, as std::map does not move its
    // entries; it dies when this voice's entry is erased.
    Stream* stream(Voice v) {
        auto it = streams.find(v);
        return it == streams.end() ? nullptr : &it->second;
    }

    // Takes the pieces the mixer has played off the voice's queue.
    void unqueuePlayed(ALuint src, Stream& st) {
        ALint processed = 0;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed && !st.queued.empty(); ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(src, 1, &b);
            st.queued.erase(st.queued.begin());
            spareBuffers.push_back(b);
        }
    }

    // Stops the voice and empties its queue.
    void clear(ALuint src, Stream& st) {
        // AL_BUFFER can only be changed on a stopped source, and setting it to 0 drops the whole
        // queue at once, so the buffers can then be reused. `held`, `loop` and `pitch` outlive
        // this call.
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        for (auto& [b, n] : st.queued) spareBuffers.push_back(b);
        st.queued.clear();
        st.play.reset();
    }

    // Queues pieces until at least `frames` frames wait to be played beyond the one playing now.
    void topUp(ALuint src, Stream& st, size_t frames) {
        // No play is under way: it was never started, or clear() ended it through stop() or
        // setClip().
        if (!st.play) return;
        unqueuePlayed(src, st);
        // The front piece may be partly played, so it is not counted. With pieces of 1000, 1000
        // and 400 frames queued, `ahead` is 1400.
        size_t ahead = 0;
        for (size_t i = 1; i < st.queued.size(); ++i) ahead += st.queued[i].second;
        const size_t channels = size_t(st.clip->channels());
        piece.resize(ClipStreamPlay::kPieceFrames * channels);
        while (ahead < frames && !st.play->ended()) {
            const size_t n = st.play->read(piece.data(), ClipStreamPlay::kPieceFrames, st.loop);
            // A read that gives nothing without reporting the end would otherwise spin here
            // forever.
            if (n == 0) break;
            ALuint b = 0;
            if (!spareBuffers.empty()) {
                b = spareBuffers.back();
                spareBuffers.pop_back();
            } else {
                alGenBuffers(1, &b);
            }
            if (!upload(b, piece.data(), n * channels, int(channels), st.clip->sampleRate())) {
                Log::error("sound clip '" + st.clip->name() + "': a piece could not be uploaded");
                alDeleteBuffers(1, &b);
                break;
            }
            alSourceQueueBuffers(src, 1, &b);
            // The first piece put into an empty queue becomes the playing one and adds nothing:
            // with P frames to a piece and twice P asked for, an empty queue receives three
            // pieces.
            if (st.queued.empty()) ahead = 0; else ahead += n;
            st.queued.emplace_back(b, n);
        }
        // A voice the mixer ran dry under (a long frame) starts again where its queue is.
        ALint state = AL_STOPPED;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED && !st.held && !st.queued.empty()) {
            ALint processed = 0;
            alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
            if (size_t(processed) < st.queued.size()) alSourcePlay(src);
        }
    }

    // A streaming voice is playing while its play has pieces left to read or to sound.
    bool streaming(Voice v) const {
        auto it = streams.find(v);
        if (it == streams.end() || !it->second.play) return false;
        const Stream& st = it->second;
        // Pieces are still to be decoded, so the voice counts as playing even if the mixer has run
        // dry for the moment.
        if (!st.play->ended()) return true;
        ALuint src = source(v);
        ALint state = AL_STOPPED, processed = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return true;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
        return size_t(processed) < st.queued.size();
    }

    ALint state(Voice v) const {
        ALuint s = source(v);
        if (!s) return AL_STOPPED;
        bind();
        ALint st = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        return st;
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const std::string& deviceName, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        error = deviceName.empty() ? "the default sound device did not open"
                                   : "the sound device '" + deviceName + "' did not open";
        return nullptr;
    }
    if (!impl->createContext(nullptr, error)) return nullptr;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "the sound library has no loopback device";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!impl->device) {
        error = "the loopback sound device did not open";
        return nullptr;
    }
    if (alcIsRenderFormatSupportedSOFT(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error = "the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // The list is pairs ended by 0. The format must match what render() hands out, two floats per
    // frame, and head-related filtering is switched off so the output is a plain stereo mix.
    const ALCint attrs[] = {ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
    impl->rate = sampleRate;
    if (!impl->createContext(attrs, error)) return nullptr;
    // createContext() may have overwritten the rate with what the device reports; the caller's
    // rate is put back, as render() and sampleRate() go by it.
    impl->rate = sampleRate;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

const char* OpenAlBackend::name() const { return impl_->loopback ? "openal-loopback" : "openal"; }

AudioBackend::Voice OpenAlBackend::createVoice() {
    impl_->bind();
    // Clears an error left by an earlier call, which would otherwise be taken for a failure to
    // make this source.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        if (!impl_->reportedVoiceLimit) Log::warning("no more sound voices can be made; some sounds are dropped");
        impl_->reportedVoiceLimit = true;
        return 0;
    }
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    impl_->sources[s] = s;
    return s;
}

void OpenAlBackend::destroyVoice(Voice v) {
    ALuint s = impl_->source(v);
    if (!s) return;
    impl_->bind();
    if (auto* st = impl_->stream(v)) {
        impl_->clear(s, *st);
        impl_->streams.erase(v);
    }
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    impl_->sources.erase(v);
}

// Stops the voice and swaps its clip, moving it between the whole-buffer and the streamed path
// when needed. Looping has two homes, AL_LOOPING for a whole clip and Stream::loop for a streamed
// one, so it is carried across on a change of path. A null or empty clip leaves the voice with no
// buffer, and play() then does nothing.
void OpenAlBackend::setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) {
    ALuint s = impl_->source(v);
    if (!s) return;
    impl_->bind();
    Impl::Stream* st = impl_->stream(v);
    if (st) impl_->clear(s, *st);
    // AL refuses to change AL_BUFFER on a playing or paused source.
    alSourceStop(s);
    if (clip && clip->streamed() && !clip->empty()) {
        alSourcei(s, AL_BUFFER, 0);
        Impl::Stream& fresh = impl_->streams[v];
        fresh.clip = clip;
        if (!st) {
            // It takes the voice's looping and pitch over; the queue itself never loops.
            ALint loop = AL_FALSE;
            alGetSourcei(s, AL_LOOPING, &loop);
            ALfloat pitch = 1;
            alGetSourcef(s, AL_PITCH, &pitch);
            fresh.loop = loop == AL_TRUE;
            fresh.pitch = pitch;
        }
        // A looping source never marks its buffers processed, so nothing could be taken off the
        // queue; topUp() loops by reading from the start instead.
        alSourcei(s, AL_LOOPING, AL_FALSE);
        return;
    }
    if (st) {
        // Must come before the erase, which destroys what `st` points to.
        alSourcei(s, AL_LOOPING, st->loop ? AL_TRUE : AL_FALSE);
        impl_->streams.erase(v);
    }
    ALuint b = clip && !clip->empty() ? impl_->buffer(clip) : 0;
    alSourcei(s, AL_BUFFER, ALint(b));
}

void OpenAlBackend::setGain(Voice v, float gain) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        alSourcef(s, AL_GAIN, std::max(0.0f, gain));
    }
}

void OpenAlBackend::setPitch(Voice v, float pitch) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        alSourcef(s, AL_PITCH, std::clamp(pitch, 0.0f, 10.0f));
        if (auto* st = impl_->stream(v)) st->pitch = std::clamp(pitch, 0.0f, 10.0f);
    }
}

void OpenAlBackend::setLooping(Voice v, bool loop) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        if (auto* st = impl_->stream(v))
            st->loop = loop;
        else
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlBackend::setPosition(Voice v, Vector3 p) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        // The engine's z points forward; OpenAL's listener looks down -z.
        alSource3f(s, AL_POSITION, p.x, p.y, -p.z);
    }
}

void OpenAlBackend::setDistances(Voice v, float minDistance, float maxDistance) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(minDistance, 0.001f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(maxDistance, minDistance));
    }
}

void OpenAlBackend::play(Voice v) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        if (auto* st = impl_->stream(v)) {
            impl_->clear(s, *st);
            st->held = false;
            st->play = std::make_unique<ClipStreamPlay>(st->clip);
            // Together with the piece about to play, this queues kReadAheadPieces full pieces
            // unless the clip ends sooner; advance() later asks for one more.
            impl_->topUp(s, *st, (ClipStreamPlay::kReadAheadPieces - 1) * ClipStreamPlay::kPieceFrames);
            if (!st->queued.empty()) alSourcePlay(s);
            return;
        }
        ALint b = 0;
        alGetSourcei(s, AL_BUFFER, &b);
        if (b) alSourcePlay(s);
    }
}

void OpenAlBackend::pause(Voice v) {
    if (auto* st = impl_->stream(v); st && impl_->streaming(v)) st->held = true;
    if (impl_->state(v) == AL_PLAYING) alSourcePause(impl_->source(v));
}

void OpenAlBackend::resume(Voice v) {
    auto* st = impl_->stream(v);
    if (st && st->held) {
        st->held = false;
        impl_->bind();
        // Refills before the source is restarted, because advance() and render() left the queue
        // alone while the voice was held.
        impl_->topUp(impl_->source(v), *st, ClipStreamPlay::kPieceFrames);
    }
    if (impl_->state(v) == AL_PAUSED) alSourcePlay(impl_->source(v));
}

void OpenAlBackend::stop(Voice v) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        if (auto* st = impl_->stream(v)) impl_->clear(s, *st);
        alSourceStop(s);
    }
}

bool OpenAlBackend::isActive(Voice v) const {
    if (impl_->streams.count(v)) {
        impl_->bind();
        return impl_->streaming(v);
    }
    const ALint st = impl_->state(v);
    return st == AL_PLAYING || st == AL_PAUSED;
}

bool OpenAlBackend::isPaused(Voice v) const {
    if (auto it = impl_->streams.find(v); it != impl_->streams.end()) {
        impl_->bind();
        return it->second.held && impl_->streaming(v);
    }
    return impl_->state(v) == AL_PAUSED;
}

// The elapsed time is not used: topUp() asks AL what has been played.
void OpenAlBackend::advance(double) {
    if (impl_->streams.empty()) return;
    impl_->bind();
    for (auto& [v, st] : impl_->streams)
        if (st.play && !st.held)
            impl_->topUp(impl_->source(v), st, ClipStreamPlay::kReadAheadPieces * ClipStreamPlay::kPieceFrames);
}

void OpenAlBackend::setMasterGain(float gain) {
    impl_->bind();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

bool OpenAlBackend::canRender() const { return impl_->loopback; }

void OpenAlBackend::render(float* stereo, size_t frames) {
    if (!impl_->loopback) return;
    impl_->bind();
    constexpr size_t kChunk = 4096;
    while (frames > 0) {
        const size_t n = std::min(frames, kChunk);
        // Every streaming voice holds more than this chunk takes from it.
        for (auto& [v, st] : impl_->streams)
            if (st.play && !st.held) {
                // Clip frames this chunk uses up: 4096 output frames at 48000 Hz, with pitch 1 and
                // a 44100 Hz clip, take 3763.2, so 3764 plus one spare piece are kept ahead.
                const double taken = double(n) * st.pitch * st.clip->sampleRate() / impl_->rate;
                impl_->topUp(impl_->source(v), st, size_t(std::ceil(taken)) + ClipStreamPlay::kPieceFrames);
            }
        alcRenderSamplesSOFT(impl_->device, stereo, ALCsizei(n));
        stereo += n * 2;
        frames -= n;
    }
}

int OpenAlBackend::sampleRate() const { return impl_->rate; }

size_t OpenAlBackend::bufferCount() const { return impl_->buffers.size(); }

}  // namespace hunt
