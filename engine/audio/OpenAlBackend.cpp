#define AL_ALEXT_PROTOTYPES
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace hunt {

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
    std::map<const AudioClip*, Buffer> buffers;
    std::map<Voice, ALuint> sources;  // our voice ids are the AL source names
    bool reportedVoiceLimit = false;

    // Every AL call goes to this back end's context, whichever was current before.
    void bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ~Impl() {
        if (context) {
            bind();
            for (auto& [v, s] : sources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
                alDeleteSources(1, &s);
            }
            for (auto& [c, b] : buffers) alDeleteBuffers(1, &b.id);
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
    const ALCint attrs[] = {ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
    impl->rate = sampleRate;
    if (!impl->createContext(attrs, error)) return nullptr;
    impl->rate = sampleRate;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

const char* OpenAlBackend::name() const { return impl_->loopback ? "openal-loopback" : "openal"; }

AudioBackend::Voice OpenAlBackend::createVoice() {
    impl_->bind();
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
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    impl_->sources.erase(v);
}

void OpenAlBackend::setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) {
    ALuint s = impl_->source(v);
    if (!s) return;
    impl_->bind();
    alSourceStop(s);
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
    }
}

void OpenAlBackend::setLooping(Voice v, bool loop) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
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
        ALint b = 0;
        alGetSourcei(s, AL_BUFFER, &b);
        if (b) alSourcePlay(s);
    }
}

void OpenAlBackend::pause(Voice v) {
    if (impl_->state(v) == AL_PLAYING) alSourcePause(impl_->source(v));
}

void OpenAlBackend::resume(Voice v) {
    if (impl_->state(v) == AL_PAUSED) alSourcePlay(impl_->source(v));
}

void OpenAlBackend::stop(Voice v) {
    if (ALuint s = impl_->source(v)) {
        impl_->bind();
        alSourceStop(s);
    }
}

bool OpenAlBackend::isActive(Voice v) const {
    const ALint st = impl_->state(v);
    return st == AL_PLAYING || st == AL_PAUSED;
}

bool OpenAlBackend::isPaused(Voice v) const { return impl_->state(v) == AL_PAUSED; }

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
        alcRenderSamplesSOFT(impl_->device, stereo, ALCsizei(n));
        stereo += n * 2;
        frames -= n;
    }
}

int OpenAlBackend::sampleRate() const { return impl_->rate; }

size_t OpenAlBackend::bufferCount() const { return impl_->buffers.size(); }

}  // namespace hunt
