#pragma once
#include <stdexcept>
#include <string>

namespace hunt {

// Thrown for a bad clip, a WAV file that is refused or a sound recipe that does not parse. The
// message names the file (and, for recipes, the field).
class AudioError : public std::runtime_error {
public:
    explicit AudioError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace hunt
