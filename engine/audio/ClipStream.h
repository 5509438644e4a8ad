#pragma once
#include <cstddef>
#include <memory>

namespace hunt {

class AudioClip;

// A long sound made a piece at a time, in order from its start, as a player needs it: a recording
// decoded as it plays rather than whole before.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Up to `frames` frames of interleaved samples into `out`; fewer only at the sound's end (0
    // there). Throws AudioError where the sound turns out damaged.
    virtual size_t read(float* out, size_t frames) = 0;
};

// One play of a clip through its stream: pieces in order, starting over at the end while it
// loops. Where the sound turns out damaged (the stream throws, or ends before the length its
// headers gave) one line is logged, naming the clip, and the play goes silent from there.
class ClipStreamPlay {
public:
    // Frames in a piece the back ends read and hand on at a time, and pieces read ahead of the
    // playhead (a play reads that many when it starts).
    static constexpr size_t kPieceFrames = 4096;
    static constexpr size_t kReadAheadPieces = 4;

    explicit ClipStreamPlay(std::shared_ptr<const AudioClip> clip);
    ~ClipStreamPlay();
    ClipStreamPlay(const ClipStreamPlay&) = delete;
    ClipStreamPlay& operator=(const ClipStreamPlay&) = delete;

    // Up to `frames` frames into `out` (the clip's channels, interleaved); fewer only when the
    // play has ended: at the end of a clip that does not loop, or at damage.
    size_t read(float* out, size_t frames, bool loop);
    bool ended() const { return ended_; }
    const AudioClip& clip() const { return *clip_; }

private:
    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<ClipStream> stream_;
    size_t position_ = 0;  // frames read since the stream opened
    bool ended_ = false;
};

}  // namespace hunt
