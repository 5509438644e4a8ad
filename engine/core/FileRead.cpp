/*
 * Reads files through POSIX descriptors, accepting regular files only. Both readers open through
 * one helper that checks the descriptor already opened, so the type and size belong to the very
 * file being read. They then loop, since one read may return fewer bytes than asked. The
 * whole-file reader accepts a file that shrank meanwhile, while the range reader fails unless the
 * full length arrives.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hunt {
namespace {

// A regular file opened for reading, with its size in `st`; -1, with the reason, for anything else.
int openRegular(const std::string& path, struct stat& st, std::string& error) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        // The reason is taken before close, which may change errno.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    struct stat st {};
    int fd = openRegular(path, st, error);
    if (fd < 0) return false;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // shrank while being read
        got += static_cast<size_t>(n);
    }
    // Cuts off the tail that was not filled if the file shrank; bytes appended after the size was
    // taken are not read.
    text.resize(got);
    ::close(fd);
    return true;
}

bool readFileRange(const std::string& path, uint64_t offset, size_t length, std::string& bytes,
                   std::string& error) {
    bytes.clear();
    struct stat st {};
    int fd = openRegular(path, st, error);
    if (fd < 0) return false;
    bytes.resize(length);
    size_t got = 0;
    while (got < length) {
        // pread takes an absolute position, so progress is added to it: with offset 100 and 30
        // bytes got, the next read starts at 130.
        ssize_t n = ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < length) {
        error = "ends before the " + std::to_string(length) + " bytes from " + std::to_string(offset);
        // A failed range leaves no partial data with the caller.
        bytes.clear();
        return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace hunt
