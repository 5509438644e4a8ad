#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace hunt {

// The on-disk form of a cached bake: a header naming the input hash, the size and a checksum
// of the mesh bytes, then the bytes. Reading checks all three.
class NavCacheFile {
public:
    static bool write(const std::filesystem::path& file, uint64_t inputHash, const std::vector<uint8_t>& data);
    // The mesh bytes, or nothing when the file is missing, truncated, altered or of another input.
    static std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file, uint64_t inputHash);
};

}  // namespace hunt
