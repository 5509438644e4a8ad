#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace hunt {

class AssetRegistry;

// Clip files (JSON), anim/<name>.json in the data folder:
//   {"length": 0.4, "wrapMode": "Once",
//    "curves": [{"path": "Bolt", "property": "position",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, -0.08]}]},
//               {"path": "Bolt", "property": "rotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [0, 0, 90]}]}]}
// "length" defaults to the last key's time, "wrapMode" to Once. Rotation values are Euler degrees
// [x, y, z] or a quaternion [x, y, z, w]. A malformed file is refused with a reason naming the file
// and the curve.
class AnimationClipFile {
public:
    static std::unique_ptr<AnimationClip> parse(const std::string& text, const std::string& label,
                                                std::string& error);
    static std::unique_ptr<AnimationClip> load(const std::string& file, std::string& error);
    // The file of an asset name below the data folder; empty (and a reason) for a name that would
    // leave the anim folder.
    static std::string fileFor(const std::string& dataFolder, const std::string& subfolder,
                               const std::string& name, std::string& error);
    // Reads a whole file of at most `limit` bytes; false with a reason naming the file.
    static bool readText(const std::string& file, size_t limit, std::string& text,
                         std::string& error);
    // Makes the "AnimationClip" kind load from anim/<name>.json on first use.
    static void installLoader(AssetRegistry& assets);

    static constexpr size_t maxFileBytes = 4u << 20;
};

}  // namespace hunt
