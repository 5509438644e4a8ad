/*
 * Gives the preference tests a scratch folder that lives as long as its object, with helpers that
 * read and write whole files as raw bytes. The constructor reports no failure itself, so callers
 * check ok() before they use a path.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary directory, removed with everything in it.
class TestFolder {
public:
    TestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hunt-prefs-XXXXXX").string();
        // mkdtemp() fills in the X characters in place, hence the writable buffer. If it fails,
        // path_ stays empty, which is what ok() tests.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ec;
        // A test may have removed write permission, which would block the deletion. The error code
        // keeps both calls from throwing inside a destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
