/*
 * Turns controller JSON into an AnimatorController that has passed validate(), or into null with a
 * message in error. The loader finds the file for an asset name, load() reads its text, and
 * parse() builds the lists in file order, fetching named clips from the registry on the way. File
 * order matters for transitions, which are tried in that order. The small readers check a value's
 * type before converting it, so a wrong type is reported as an error. A failure drops the
 * half-built controller.
 */
#include "engine/anim/AnimatorControllerFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClipFile.h"
#include "engine/core/AssetRegistry.h"

namespace hunt {
namespace {

using nlohmann::json;

// The position in the name list becomes the enum value, so the names registered for E must follow
// its declaration order: "Greater" is at 2, the value of AnimatorConditionMode::Greater. Matching
// is exact, including case.
template <class E>
bool enumByName(const json& v, E& out) {
    if (!v.is_string()) return false;
    const EnumInfo* info = EnumNames<E>::get();
    for (size_t i = 0; i < info->names.size(); ++i)
        if (info->names[i] == v.get<std::string>()) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// A missing key passes unless required and leaves out as it was; a value that is not a string
// fails either way.
bool text(const json& o, const char* key, std::string& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A missing key passes and keeps the caller's default, such as 0.1 for duration. true and false
// count as 1 and 0, so a Bool parameter can be written with "default": true.
bool number(const json& o, const char* key, float& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number() && !it->is_boolean()) return false;
    out = it->is_boolean() ? (it->get<bool>() ? 1.f : 0.f) : it->get<float>();
    return std::isfinite(out);
}

// A missing key reads as an empty list, while null means the value is not an array. The static
// gives the empty case an address that outlives the call; other results point into o, which must
// stay alive while they are used.
const json* array(const json& o, const char* key) {
    static const json empty = json::array();
    auto it = o.find(key);
    if (it == o.end()) return &empty;
    return it->is_array() ? &*it : nullptr;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorControllerFile::parse(const std::string& source,
                                                                  const std::string& label,
                                                                  AssetRegistry& assets,
                                                                  std::string& error) {
    // With exceptions turned off, bad syntax comes back as a discarded value.
    json doc = json::parse(source, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = label + ": not a JSON object";
        return nullptr;
    }
    auto ctl = std::make_unique<AnimatorController>();
    const json* params = array(doc, "parameters");
    const json* states = array(doc, "states");
    const json* transitions = array(doc, "transitions");
    if (!params || !states || !transitions) {
        error = label + ": parameters, states and transitions must be arrays";
        return nullptr;
    }
    if (!text(doc, "defaultState", ctl->defaultState, false)) {
        error = label + ": defaultState must be text";
        return nullptr;
    }
    for (size_t i = 0; i < params->size(); ++i) {
        const json& p = (*params)[i];
        AnimatorParameter param;
        // contains() must come before p["type"]: indexing a const object with a missing key is
        // undefined.
        if (!p.is_object() || !text(p, "name", param.name, true) || !p.contains("type") ||
            !enumByName(p["type"], param.type) || !number(p, "default", param.defaultValue)) {
            error = label + ": parameter " + std::to_string(i) +
                    " needs a name and a type (Float, Int, Bool, Trigger)";
            return nullptr;
        }
        ctl->parameters.push_back(std::move(param));
    }
    for (size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        AnimatorStateInfo state;
        std::string clipName;
        if (!s.is_object() || !text(s, "name", state.name, true) ||
            !text(s, "clip", clipName, false) || !number(s, "speed", state.speed)) {
            error =
                label + ": state " + std::to_string(i) + " needs a name, a clip name and a speed";
            return nullptr;
        }
        // Leaving the clip name out is allowed and makes a state that only waits; a name that
        // yields no clip fails the whole controller.
        if (!clipName.empty()) {
            std::string why;
            state.clip = assets.get<AnimationClip>(clipName, &why);
            if (!state.clip) {
                error = label + ": state '" + state.name + "': " + why;
                return nullptr;
            }
        }
        ctl->states.push_back(std::move(state));
    }
    for (size_t i = 0; i < transitions->size(); ++i) {
        const json& t = (*transitions)[i];
        std::string where = label + ": transition " + std::to_string(i);
        AnimatorTransition tr;
        if (!t.is_object() || !text(t, "from", tr.from, true) || !text(t, "to", tr.to, true) ||
            !number(t, "duration", tr.duration) || !number(t, "exitTime", tr.exitTime)) {
            error = where + " needs from, to and numeric duration and exitTime";
            return nullptr;
        }
        // Writing exitTime, even as 0, is what turns the exit test on; no separate key is read for
        // it.
        tr.hasExitTime = t.contains("exitTime");
        if (auto it = t.find("canTransitionToSelf"); it != t.end()) {
            if (!it->is_boolean()) {
                error = where + ": canTransitionToSelf must be true or false";
                return nullptr;
            }
            tr.canTransitionToSelf = it->get<bool>();
        }
        const json* conds = array(t, "conditions");
        if (!conds) {
            error = where + ": conditions must be an array";
            return nullptr;
        }
        for (size_t ci = 0; ci < conds->size(); ++ci) {
            const json& c = (*conds)[ci];
            AnimatorCondition cond;
            if (!c.is_object() || !text(c, "parameter", cond.parameter, true) ||
                !c.contains("mode") || !enumByName(c["mode"], cond.mode) ||
                !number(c, "threshold", cond.threshold)) {
                error =
                    where + ", condition " + std::to_string(ci) +
                    " needs a parameter and a mode (If, IfNot, Greater, Less, Equals, NotEqual)";
                return nullptr;
            }
            tr.conditions.push_back(std::move(cond));
        }
        ctl->transitions.push_back(std::move(tr));
    }
    // The readers above check form only. Whether names resolve and conditions suit their
    // parameters is checked here, once the lists are complete, so a bad graph is reported under
    // the file's label.
    std::string why;
    if (!ctl->validate(why)) {
        error = label + ": " + why;
        return nullptr;
    }
    return ctl;
}

std::unique_ptr<AnimatorController> AnimatorControllerFile::load(const std::string& file,
                                                                 AssetRegistry& assets,
                                                                 std::string& error) {
    std::string text;
    // The size limit is the one AnimationClipFile defines.
    if (!AnimationClipFile::readText(file, AnimationClipFile::maxFileBytes, text, error))
        return nullptr;
    return parse(text, file, assets, error);
}

void AnimatorControllerFile::installLoader(AssetRegistry& assets) {
    // The lambda keeps a reference to assets, so the registry must outlive any use of the loader.
    assets.setLoader(
        AnimatorController::assetKindName(),
        [&assets](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            std::string file =
                AnimationClipFile::fileFor(assets.dataFolder(), "anim/controllers", name, error);
            if (file.empty()) return nullptr;
            return load(file, assets, error);
        });
}

}  // namespace hunt
