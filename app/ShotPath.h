#pragma once
#include <string>

namespace hunt {

// Where the console's `screenshot NAME.png` may write: NAME is taken inside folder (the writable
// data folder, or the one given with --shots-dir), in a sub-folder that exists. Refused: a name
// not ending in ".png", a ".." part, an absolute path outside the folder, and a link anywhere
// below the folder (the file itself included). The full path, or empty with the reason in error.
std::string shotPath(const std::string& folder, const std::string& name, std::string& error);

}  // namespace hunt
