#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace hunt {

class AssetRegistry;

// Animator controller files (JSON), anim/controllers/<name>.json in the data folder:
//   {"parameters": [{"name": "speed", "type": "Float"}, {"name": "Attack", "type": "Trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "DeerIdle"}, {"name": "Run", "clip": "DeerRun",
//    "speed": 1.5}], "transitions": [{"from": "Idle", "to": "Run", "duration": 0.2,
//                     "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.5}]},
//                    {"from": "AnyState", "to": "Hit", "conditions": [{"parameter": "Hit", "mode":
//                    "If"}]},
//                    {"from": "Hit", "to": "Idle", "exitTime": 1}]}
// Clips are AnimationClip assets by name. A present "exitTime" turns the exit time on.
class AnimatorControllerFile {
public:
    // Clips are found through `assets`.
    static std::unique_ptr<AnimatorController> parse(const std::string& text,
                                                     const std::string& label,
                                                     AssetRegistry& assets, std::string& error);
    static std::unique_ptr<AnimatorController> load(const std::string& file, AssetRegistry& assets,
                                                    std::string& error);
    // Makes the "AnimatorController" kind load from anim/controllers/<name>.json on first use.
    static void installLoader(AssetRegistry& assets);
};

}  // namespace hunt
