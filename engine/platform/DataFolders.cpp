/*
 * Works out where the game reads its packaged data and where it writes its own. The packaged
 * folder is searched for relative to the program's location, with the build's folder as fallback;
 * the writable one comes from the option or the environment and is then created. Failures for the
 * writable folder are reported in the error field, not thrown.
 */
#include "engine/platform/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace hunt {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A bare program name (argv[0] of a program started through PATH) is looked up the way the
// shell found it.
fs::path locate(const std::string& exePath) {
    if (exePath.find('/') != std::string::npos) return exePath;
    std::string path = environment("PATH");
    size_t start = 0;
    // The <= also covers an empty last entry. With "/a:/b" start goes 0, 3, 6 and the loop ends,
    // the size being 5.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        fs::path candidate = fs::path(path.substr(start, end - start)) / exePath;
        std::error_code ec;
        // A relative or empty PATH entry gives a relative candidate and is passed over.
        if (candidate.is_absolute() && fs::is_regular_file(candidate, ec)) return candidate;
        start = end + 1;
    }
    return exePath;
}

std::string findPackaged(const std::string& exePath) {
    if (exePath.empty()) return {};
    std::error_code ec;
    fs::path exe = fs::absolute(locate(exePath), ec);
    if (ec) return {};
    // The folder the program was started from, and the one it really lives in when that was a link.
    std::vector<fs::path> dirs{exe.parent_path()};
    fs::path real = fs::weakly_canonical(exe, ec);
    if (!ec && real.parent_path() != dirs[0]) dirs.push_back(real.parent_path());
    // The layout is the outer loop, so ../assets next to either folder wins over an installed
    // layout.
    for (const char* relative : {"../assets", "../share/hunt/assets"}) {
        for (const fs::path& dir : dirs) {
            fs::path candidate = (dir / relative).lexically_normal();
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
    }
    return {};
}

std::string chooseWritable(const std::string& option, std::string& error) {
    std::error_code ec;
    if (!option.empty()) {
        // A relative option is taken from the current directory.
        fs::path dir = fs::absolute(option, ec);
        return (ec ? fs::path(option) : dir).lexically_normal().string();
    }
    fs::path xdg = environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return (xdg / "hunt").lexically_normal().string();
    fs::path home = environment("HOME");
    if (!home.empty() && home.is_absolute()) {
        return (home / ".local/share/hunt").lexically_normal().string();
    }
    error = "no writable data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
    return {};
}

}  // namespace

DataFolders DataFolders::resolve(const std::string& dataDirOption, const std::string& exePath,
                                 const std::string& buildAssets) {
    DataFolders folders;
    folders.packaged = findPackaged(exePath);
    if (folders.packaged.empty()) folders.packaged = buildAssets;

    folders.writable = chooseWritable(dataDirOption, folders.error);
    // The error is already set by chooseWritable, and there is no path to create.
    if (folders.writable.empty()) return folders;
    std::error_code ec;
    fs::create_directories(folders.writable, ec);
    // A second code, so that the check does not overwrite the reason in ec used by the message. On
    // failure the writable path stays set, so callers must go by the error.
    std::error_code statError;
    if (ec || !fs::is_directory(folders.writable, statError)) {
        folders.error = "cannot create the writable data folder " + folders.writable + ": " +
                        (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return folders;
}

}  // namespace hunt
