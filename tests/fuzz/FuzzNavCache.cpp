// Cached navigation meshes, of the writable folder and shipped in the packaged one: the file's
// checks, then the mesh bytes.
#include <cstring>

#include "FuzzSupport.h"
#include "engine/nav/NavCacheFile.h"
#include "engine/nav/NavMesh.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::scratch() / "navmesh.bin";
    fuzz::writeFile(file, data, size);
    uint64_t hash = 0;
    if (size >= 16) std::memcpy(&hash, data + 8, sizeof hash);
    NavCacheFile::read(file, hash);
    // The mesh bytes as if the checks had passed: what a damaged cache with a good checksum holds.
    NavMesh::fromData(std::vector<uint8_t>(data, data + size));
    return 0;
}
