#include "engine/prefs/PrefLogWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/prefs/PrefLog.h"

namespace hunt {
namespace {

// The record buffer is kept between writes up to this size.
constexpr size_t kKeepBuffer = 1 << 20;

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

}  // namespace

std::string PrefLogWriter::slotPath(const std::string& storePath, int slot) {
    return storePath + (slot == 0 ? "-log1" : "-log2");
}

PrefLogWriter::~PrefLogWriter() {
    close();
}

bool PrefLogWriter::reset(int fd, std::string& error) {
    if (::ftruncate(fd, 0) != 0) {
        error = errnoText("cannot empty the log");
        return false;
    }
    if (!start(fd, error)) return false;
    // Synced before the writer comes back to it, so that after a power loss no record of its
    // earlier turn can show among the new ones.
    if (::fsync(fd) != 0) {
        error = errnoText("cannot sync the log");
        return false;
    }
    return true;
}

bool PrefLogWriter::start(int fd, std::string& error) {
    const std::string_view header = PrefLog::header();
    if (!writeAll(fd, header.data(), header.size(), 0)) {
        error = errnoText("cannot write the log's header");
        return false;
    }
    // Reserved room reads as zeros, the log's end. Without it (a file system that cannot, a
    // file-size limit, a nearly full disk) the writes grow the file instead, and fail only when
    // they themselves find no room.
    (void)::fallocate(fd, 0, 0, kReserveBytes);
    return true;
}

bool PrefLogWriter::open(const std::string& storePath, uint64_t firstSeq) {
    close();
    storePath_ = storePath;
    for (int slot = 0; slot < 2; ++slot) {
        const std::string path = slotPath(storePath, slot);
        // A new file (the last session closed cleanly) has nothing to forget and needs no sync:
        // losing it to a power loss loses only writes the database has not synced either.
        const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
        fds_[slot] = ::open(path.c_str(), flags | O_EXCL, 0644);
        const bool fresh = fds_[slot] >= 0;
        if (!fresh && errno == EEXIST) fds_[slot] = ::open(path.c_str(), flags, 0644);
        if (fds_[slot] < 0) {
            error_ = errnoText(("cannot open " + path).c_str());
            close();
            return false;
        }
        if (!(fresh ? start(fds_[slot], error_) : reset(fds_[slot], error_))) {
            error_ = path + ": " + error_;
            close();
            return false;
        }
    }
    current_ = 0;
    offset_ = static_cast<off_t>(PrefLog::kHeaderBytes);
    nextSeq_ = firstSeq;
    written_.store(firstSeq - 1, std::memory_order_release);
    firstSeq_[0].store(firstSeq, std::memory_order_release);
    firstSeq_[1].store(0, std::memory_order_release);
    spareReady_.store(true, std::memory_order_release);
    return true;
}

bool PrefLogWriter::append(std::string_view key, bool isText, int32_t number,
                           std::string_view text) {
    if (fds_[current_] < 0) {
        error_ = "the log is not open";
        return false;
    }
    const uint64_t seq = nextSeq_;
    PrefLog::encode(record_, seq, key, isText, number, text);
    if (offset_ >= kSwitchAt && spareReady_.load(std::memory_order_acquire)) {
        spareReady_.store(false, std::memory_order_relaxed);
        current_ = 1 - current_;
        offset_ = static_cast<off_t>(PrefLog::kHeaderBytes);
        firstSeq_[current_].store(seq, std::memory_order_release);
    }
    if (!writeAll(fds_[current_], record_.data(), record_.size(), offset_)) {
        error_ = errnoText("cannot write the log");
        return false;
    }
    offset_ += static_cast<off_t>(record_.size());
    nextSeq_ = seq + 1;
    written_.store(seq, std::memory_order_release);
    if (record_.capacity() > kKeepBuffer) std::string().swap(record_);  // after a huge text
    return true;
}

void PrefLogWriter::close() {
    for (int& fd : fds_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void PrefLogWriter::remove() {
    if (storePath_.empty()) return;
    for (int slot = 0; slot < 2; ++slot) ::unlink(slotPath(storePath_, slot).c_str());
}

}  // namespace hunt
