#include "engine/nav/NavCacheFile.h"

#include <unistd.h>

#include "engine/core/FileRead.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

namespace hunt {

namespace {

constexpr char kMagic[8] = {'H', 'U', 'N', 'T', 'N', 'A', 'V', '1'};
constexpr uint64_t kMaxBytes = 256ull << 20;  // no honest single-tile mesh comes near this

struct Header {
    char magic[8];
    uint64_t inputHash;
    uint64_t size;
    uint64_t checksum;
};

}  // namespace

bool NavCacheFile::write(const std::filesystem::path& file, uint64_t inputHash, const std::vector<uint8_t>& data) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.inputHash = inputHash;
    h.size = data.size();
    h.checksum = NavHash::ofBytes(data.data(), data.size(), inputHash);
    // Written beside the target and renamed over it, so a reader never sees half a file; each
    // process writes its own, so two that bake the same input at once do not write into one.
    std::filesystem::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            Log::warning("navmesh cache: cannot write " + tmp.string());
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Log::warning("navmesh cache: cannot replace " + file.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> NavCacheFile::read(const std::filesystem::path& file, uint64_t inputHash) {
    // Only a regular file: a FIFO standing in the cache folder must not stall a scene load.
    if (!isRegularFile(file.string())) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto total = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    Header h{};
    auto damaged = [&](const char* why) {
        Log::warning("navmesh cache: " + file.string() + " " + why + "; baking again");
        return std::nullopt;
    };
    if (total < sizeof h || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("is truncated");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("is not a navmesh cache");
    if (h.inputHash != inputHash) return damaged("belongs to other input");
    if (h.size > kMaxBytes || h.size != total - sizeof h) return damaged("has the wrong length");
    std::vector<uint8_t> data(h.size);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size)))
        return damaged("cannot be read");
    if (NavHash::ofBytes(data.data(), data.size(), inputHash) != h.checksum) return damaged("fails its checksum");
    return data;
}

}  // namespace hunt
