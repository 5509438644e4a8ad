/*
 * Reads any clip piece by piece, whether it is held whole or made as it plays. openStream() picks
 * the source: the clip's own opener if it has one, otherwise a reader over its samples.
 * ClipStreamPlay opens that stream on the first read, drops it at the end and opens another when
 * looping.
 */
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/core/Log.h"

namespace hunt {

namespace {
// A clip held whole, read as a stream.
class SamplesStream : public ClipStream {
public:
    explicit SamplesStream(const AudioClip& clip) : clip_(clip) {}
    size_t read(float* out, size_t frames) override {
        const size_t channels = size_t(clip_.channels());
        // With 1000 frames in the clip and at_ at 900, a request for 256 gives 100 and the next
        // one 0.
        const size_t n = std::min(frames, clip_.frames() - at_);
        if (n) std::memcpy(out, clip_.samples().data() + at_ * channels, n * channels * sizeof(float));
        at_ += n;
        return n;
    }

private:
    // Not owned, so the clip must outlive the stream. ClipStreamPlay declares clip_ before
    // stream_, which destroys the stream first.
    const AudioClip& clip_;
    size_t at_ = 0;
};
}  // namespace

std::unique_ptr<ClipStream> AudioClip::openStream() const {
    if (open_) return open_();
    return std::make_unique<SamplesStream>(*this);
}

ClipStreamPlay::ClipStreamPlay(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    // A null or empty clip is over from the start, so read() never opens a stream for it.
    ended_ = !clip_ || clip_->empty();
}

ClipStreamPlay::~ClipStreamPlay() = default;

size_t ClipStreamPlay::read(float* out, size_t frames, bool loop) {
    const size_t channels = clip_ ? size_t(clip_->channels()) : 1;
    size_t done = 0;
    bool startedOver = false;
    while (done < frames && !ended_) {
        try {
            if (!stream_) {
                stream_ = clip_->openStream();
                position_ = 0;
            }
            const size_t got = stream_->read(out + done * channels, frames - done);
            done += got;
            position_ += got;
            if (got > 0) startedOver = false;
            if (got == 0) {
                if (position_ < clip_->frames())
                    throw AudioError(clip_->name() + ": the sound stops at " +
                                     std::to_string(double(position_) / clip_->sampleRate()) + " s of " +
                                     std::to_string(clip_->lengthSeconds()) + " s");
                // The next turn opens a fresh stream within the same call, so a loop fills the
                // rest of the piece without a gap.
                stream_.reset();
                // A stream that gives nothing at all from its start is no loop.
                if (!loop || startedOver) ended_ = true;
                startedOver = true;
            }
        } catch (const std::exception& e) {
            Log::error(std::string("sound: ") + e.what() + "; '" + clip_->name() + "' is silent from there");
            stream_.reset();
            // Frames read before the damage still count: done is returned as it stands.
            ended_ = true;
        }
    }
    return done;
}

}  // namespace hunt
