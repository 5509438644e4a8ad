#pragma once
// Helpers shared by the fuzz targets: each reads one kind of outside file the game reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace hunt::fuzz {

// A scratch folder of this process, made once and emptied at exit by the system's temp cleaning;
// the targets write the input there when the reader under test takes a file.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("hunt-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Log::setQuiet(true);
        Log::setKeep(16);
        return p;
    }();
    return dir;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

}  // namespace hunt::fuzz
