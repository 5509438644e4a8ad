#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace hunt {

// Reads a whole file of the game's data (a scene, a template, a recipe, a clip, a picture) into
// text. Only regular files are read: a folder, a FIFO or a device is refused at once instead of
// blocking, and so is a file larger than maxBytes. False with the reason in error, which does not
// name the file (the caller does, in its own words).
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// `length` bytes of a regular file from `offset` on; false, with the reason, when the file is not
// one or ends before them.
bool readFileRange(const std::string& path, uint64_t offset, size_t length, std::string& bytes,
                   std::string& error);

// True when path names a regular file (following symlinks); a FIFO, folder or device is not one.
bool isRegularFile(const std::string& path);

}  // namespace hunt
