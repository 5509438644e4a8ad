/*
 * Checks a requested screenshot name in stages, first as text and then against the disk, and
 * returns the full path only when each check passes. Nothing is created or written here.
 */
#include "app/ShotPath.h"

#include <filesystem>

namespace hunt {

std::string shotPath(const std::string& folder, const std::string& name, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path given(name);
    if (given.extension() != ".png" || given.stem().empty()) {
        error = "a screenshot is a .png file";
        return {};
    }
    for (const fs::path& part : given) {
        // Looked for before normalising, which would fold a/../b.png into b.png and hide the part.
        if (part == "..") {
            error = "'..' is not allowed in a screenshot's name";
            return {};
        }
    }
    std::error_code ec;
    const fs::path root = fs::absolute(folder, ec).lexically_normal();
    fs::path relative = given;
    if (given.is_absolute()) {
        relative = given.lexically_normal().lexically_relative(root);
        // With root /data, /data/shots/a.png becomes shots/a.png and goes on, while /tmp/a.png
        // becomes ../tmp/a.png and is refused.
        if (relative.empty() || *relative.begin() == "..") {
            error = "screenshots are written under " + root.string() + " only";
            return {};
        }
    }
    fs::path at = root;
    for (const fs::path& part : relative.lexically_normal()) {
        if (part == ".") continue;
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec))) {
            error = at.string() + " is a link";
            return {};
        }
    }
    if (!fs::is_directory(at.parent_path(), ec)) {
        error = "no folder " + at.parent_path().string();
        return {};
    }
    // A name not yet on disk passes; an existing one must be a regular file, so a folder called
    // a.png is refused.
    if (fs::exists(fs::symlink_status(at, ec)) && !fs::is_regular_file(fs::symlink_status(at, ec))) {
        error = at.string() + " is not a file";
        return {};
    }
    return at.string();
}

}  // namespace hunt
