#include "engine/render/gl/FramePacer.h"

#include <epoxy/gl.h>

namespace hunt {

namespace {

GLsync sync(void* p) { return static_cast<GLsync>(p); }

bool signalled(void* fence) {
    GLint status = GL_UNSIGNALED;
    glGetSynciv(sync(fence), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

}  // namespace

FramePacer::~FramePacer() {
    for (int i = 0; i < count_; ++i) glDeleteSync(sync(fences_[i]));
}

void FramePacer::beginFrame() {
    // Frames N-2 and older must be done before frame N starts, so that N-1 and N are all that
    // the GL may still be working on.
    while (count_ >= kMaxFramesInFlight) {
        void* oldest = fences_[0];
        if (!signalled(oldest)) {
            ++waits_;
            // The fence went out with a flush at endFrame; wait in slices so a lost context
            // cannot hang the loop for ever.
            for (int tries = 0; tries < 100; ++tries) {
                const GLenum r = glClientWaitSync(sync(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
                if (r != GL_TIMEOUT_EXPIRED) break;
            }
        }
        glDeleteSync(sync(oldest));
        for (int i = 1; i < count_; ++i) fences_[i - 1] = fences_[i];
        fences_[--count_] = nullptr;
    }
}

void FramePacer::endFrame() {
    if (count_ == kMaxFramesInFlight + 1) {  // endFrame twice without beginFrame: drop the oldest
        glDeleteSync(sync(fences_[0]));
        for (int i = 1; i < count_; ++i) fences_[i - 1] = fences_[i];
        --count_;
    }
    fences_[count_++] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

int FramePacer::framesInFlight() const {
    int n = 0;
    for (int i = 0; i < count_; ++i) n += signalled(fences_[i]) ? 0 : 1;
    return n;
}

}  // namespace hunt
