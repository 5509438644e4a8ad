/*
 * Moves records from a pair of log files into the database on a background thread. run() wakes at
 * intervals and calls step(), which folds new records through foldUpTo(), checkpoints when due and
 * then empties a log file that has been read to its end. The reading place, the buffer and the
 * durable mark belong to that thread without a lock; finish() joins it before using them itself.
 * The mutex covers just the stop and wake flags, while idle_ and failed_ are atomics shared with
 * the writing side. The first failure is final.
 */
#include "engine/prefs/PrefFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefLogWriter.h"

namespace hunt {
namespace {
constexpr size_t kReadChunk = 64 << 10;
}

// Records up to log_.written() count as already in the database and durable, and reading starts in
// slot 0 right behind the header. The thread starts last, once the members it uses are set.
PrefFolder::PrefFolder(PrefFile& file, PrefLogWriter& log) : file_(file), log_(log) {
    next_ = log_.written() + 1;
    durableThrough_ = log_.written();
    offset_ = static_cast<off_t>(PrefLog::kHeaderBytes);
    lastDurable_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { run(); });
}

PrefFolder::~PrefFolder() {
    finish();
}

// Read this after failed() has returned true: error_ is set before that flag is released, and the
// thread may be writing it until then.
const std::string& PrefFolder::error() const {
    return error_;
}

void PrefFolder::noteWrite() {
    // Against the thread's going to sleep: it marks itself idle, then looks at the log once more.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // While the thread is awake a write costs a fence and a load here, with no lock. With the
    // matching fence in run(), either this load sees the idle mark or the thread sees the new
    // record.
    if (!idle_.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the wake cannot fall between the thread's test of the flag
        // and its going to sleep.
        woken_ = true;
    }
    wake_.notify_one();
}

bool PrefFolder::finish() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        if (failed()) return false;
        // After the join this thread alone uses the reading state, so the last step can run here.
        // A later call finds nothing to join and just reports whether every written record is
        // durable.
        return step(true);
    }
    return !failed() && durableThrough_ == log_.written();
}

void PrefFolder::run() {
    auto lastWrite = std::chrono::steady_clock::now();
    uint64_t seen = log_.written();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (idle_.load(std::memory_order_relaxed)) {
            wake_.wait(lock, [this] { return stopping_ || woken_; });
            woken_ = false;
            idle_.store(false, std::memory_order_relaxed);
            lastWrite = std::chrono::steady_clock::now();
        } else {
            wake_.wait_for(lock, kPoll, [this] { return stopping_; });
        }
        // After a failure the loop folds no more and merely waits for stopping_.
        if (stopping_ || failed()) continue;
        // The lock is released for the folding, so noteWrite() and finish() never wait for the
        // database.
        lock.unlock();
        const uint64_t written = log_.written();
        const auto now = std::chrono::steady_clock::now();
        if (written != seen) {
            seen = written;
            lastWrite = now;
        }
        // Sleep needs a quiet period, everything written made durable and no slot waiting to be
        // emptied, because nothing would wake the thread for leftover work.
        if (step(false) && now - lastWrite >= kIdleAfter && durableThrough_ == written &&
            retiring_ < 0) {
            // Against a write coming meanwhile: the writer looks at idle_ after its fence.
            idle_.store(true, std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (log_.written() != written) idle_.store(false, std::memory_order_relaxed);
        }
        lock.lock();
    }
}

bool PrefFolder::step(bool last) {
    const uint64_t written = log_.written();
    if (written >= next_ && !foldUpTo(written)) return false;
    // With durableThrough_ at 10 and next_ at 13, records 11 and 12 are folded but not yet
    // checkpointed. With next_ at 11 nothing is pending.
    const bool pending = durableThrough_ + 1 < next_;
    const auto now = std::chrono::steady_clock::now();
    if (pending && (last || retiring_ >= 0 || now - lastDurable_ >= kDurableEvery) && !durable())
        return false;
    // The slot is emptied only after a checkpoint covers its last record; until then the log may
    // be the only copy that survives a power loss.
    if (!last && retiring_ >= 0 && durableThrough_ >= retireThrough_) {
        std::string why;
        if (!PrefLogWriter::reset(log_.fd(retiring_), why)) return fail(why);
        retiring_ = -1;
        log_.spareIsEmpty();
    }
    return true;
}

// Call it only with every record before next_ committed, since it marks them all as durable.
bool PrefFolder::durable() {
    if (!file_.checkpoint()) return fail(file_.lastError());
    durableThrough_ = next_ - 1;
    lastDurable_ = std::chrono::steady_clock::now();
    return true;
}

// Leaves in buffer_ what was there to read, which at the end of the file is less than asked.
// pread() takes its own offset and leaves the descriptor's position alone.
bool PrefFolder::readAt(off_t offset, size_t bytes) {
    buffer_.resize(bytes);
    size_t got = 0;
    while (got < bytes) {
        ssize_t n = ::pread(log_.fd(slot_), buffer_.data() + got, bytes - got,
                            offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            buffer_.clear();
            return fail(std::string("cannot read the log: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    buffer_.resize(got);
    bufferAt_ = offset;
    return true;
}

bool PrefFolder::foldUpTo(uint64_t written) {
    records_.clear();
    bool fresh = false;  // whether the buffer was read since the last record
    while (next_ <= written) {
        std::string_view bytes;
        // The buffer outlives a call, so the reading place may lie inside it: with bufferAt_ 16
        // and offset_ 76 the view starts at byte 60. Outside the buffer the view stays empty.
        if (offset_ >= bufferAt_ && offset_ <= bufferAt_ + static_cast<off_t>(buffer_.size()))
            bytes = std::string_view(buffer_).substr(static_cast<size_t>(offset_ - bufferAt_));
        PrefLogRecord record;
        size_t used = 0;
        std::string fault;
        const PrefLog::Parse p = PrefLog::parse(bytes, record, used, fault);
        if (p == PrefLog::Parse::Record) {
            if (record.seq != next_) {
                return fail("the log holds record " + std::to_string(record.seq) + " where " +
                            std::to_string(next_) + " was due");
            }
            records_.push_back(std::move(record));
            offset_ += static_cast<off_t>(used);
            ++next_;
            fresh = false;
            continue;
        }
        // What the buffer holds past its last record may have been read before it was written.
        if (!fresh) {
            if (!readAt(offset_, std::max(kReadChunk, used))) return false;
            fresh = true;
            continue;
        }
        // The next record heads the other slot, so this one is finished. If slot 0 ended with
        // record 40 and slot 1 begins with 41, slot 0 retires through 40 and reading goes on
        // behind the header of slot 1. A damaged record is never taken for such an end.
        if (p != PrefLog::Parse::Damaged && log_.firstSeq(1 - slot_) == next_) {
            retiring_ = slot_;
            retireThrough_ = next_ - 1;
            slot_ = 1 - slot_;
            offset_ = static_cast<off_t>(PrefLog::kHeaderBytes);
            buffer_.clear();
            bufferAt_ = 0;
            fresh = false;
            continue;
        }
        return fail("the log has no record " + std::to_string(next_) +
                    (p == PrefLog::Parse::Damaged ? " (" + fault + ")" : std::string()));
    }
    if (records_.empty()) return true;
    // A failed fold wrote nothing; its records stay in the log for the next start.
    if (!file_.fold(records_, next_ - 1)) return fail(file_.lastError());
    folds_.fetch_add(1);
    if (buffer_.capacity() > 4 * kReadChunk) {  // after a huge text
        std::string().swap(buffer_);
        bufferAt_ = 0;
    }
    records_.clear();
    return true;
}

// Nothing may resume after this, because next_ and offset_ can already be past records that were
// not committed. The release store makes error_ visible to a thread that sees failed() return
// true.
bool PrefFolder::fail(std::string why) {
    error_ = std::move(why);
    failed_.store(true, std::memory_order_release);
    return false;
}

}  // namespace hunt
