/*
 * Turns an asset name into a file path, reads that file and builds a clip from its JSON. The
 * loader set by installLoader runs fileFor and then load, which passes the text from readText to
 * parse. Each step reports failure through its return value and puts the reason in error, so the
 * first problem ends the load and no partly built clip gets out. parse checks types before it
 * reads values, and adds keys through the clip's own functions so that their rules hold too.
 */
#include "engine/anim/AnimationClipFile.h"

#include "engine/core/FileRead.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetRegistry.h"

namespace hunt {
namespace {

using nlohmann::json;

// out must have room for maxCount floats, and may be partly written when the result is false.
bool readNumbers(const json& v, size_t minCount, size_t maxCount, float* out, size_t& count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    count = v.size();
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        // A number too large for a float ends up infinite and is refused here.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool parseProperty(const std::string& s, CurveProperty& p) {
    if (s == "position")
        p = CurveProperty::Position;
    else if (s == "rotation")
        p = CurveProperty::Rotation;
    else if (s == "scale")
        p = CurveProperty::Scale;
    else
        return false;
    return true;
}

bool parseWrap(const std::string& s, WrapMode& w) {
    const EnumInfo* names = EnumNames<WrapMode>::get();
    for (size_t i = 0; i < names->names.size(); ++i)
        if (names->names[i] == s) {
            // The position in the name list is taken as the enum value, so the list must keep the
            // enum's order from 0: "PingPong" is at index 2 and becomes WrapMode::PingPong.
            w = static_cast<WrapMode>(i);
            return true;
        }
    return false;
}

}  // namespace

bool AnimationClipFile::readText(const std::string& file, size_t limit, std::string& text,
                                 std::string& error) {
    if (readRegularFile(file, limit, text, error)) return true;
    // The reason from the read is wrapped, not replaced, so the message holds both the file and
    // the cause.
    error = file + ": cannot be read (" + error + ")";
    return false;
}

std::unique_ptr<AnimationClip> AnimationClipFile::parse(const std::string& text,
                                                        const std::string& label,
                                                        std::string& error) {
    // With exceptions switched off by the last argument, bad JSON comes back as a discarded value,
    // which the next line tests.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = label + ": not a JSON object";
        return nullptr;
    }
    // Owned from the start, so every early return below frees the unfinished clip. No name is set
    // on it here.
    auto clip = std::make_unique<AnimationClip>();
    if (auto it = doc.find("wrapMode"); it != doc.end()) {
        if (!it->is_string() || !parseWrap(it->get<std::string>(), clip->wrapMode)) {
            error = label + ": wrapMode must be Once, Loop, PingPong or ClampForever";
            return nullptr;
        }
    }
    auto curves = doc.find("curves");
    // The array is required but may be empty, which gives a clip that moves nothing.
    if (curves == doc.end() || !curves->is_array()) {
        error = label + ": \"curves\" must be an array";
        return nullptr;
    }
    for (size_t ci = 0; ci < curves->size(); ++ci) {
        const json& c = (*curves)[ci];
        std::string where = label + ": curve " + std::to_string(ci);
        if (!c.is_object()) {
            error = where + ": not an object";
            return nullptr;
        }
        if (c.contains("path") && !c["path"].is_string()) {  // before value(), which throws
            error = where + ": path must be text";
            return nullptr;
        }
        // A missing path becomes "", the animated object itself.
        std::string path = c.value("path", std::string());
        where += " (\"" + path + "\")";
        CurveProperty prop;
        if (!c.contains("property") || !c["property"].is_string() ||
            !parseProperty(c["property"].get<std::string>(), prop)) {
            error = where + ": property must be position, rotation or scale";
            return nullptr;
        }
        const json* keys = c.contains("keys") ? &c["keys"] : nullptr;
        if (!keys || !keys->is_array() || keys->empty()) {
            error = where + ": \"keys\" must be a non-empty array";
            return nullptr;
        }
        // This reference stays valid through the key loop: the add functions find the curve just
        // made, so curves_ does not grow until the next round.
        ClipCurve& curve = clip->addCurve(path, prop);
        for (size_t ki = 0; ki < keys->size(); ++ki) {
            const json& k = (*keys)[ki];
            std::string kwhere = where + ", key " + std::to_string(ki);
            if (!k.is_object() || !k.contains("time") || !k["time"].is_number() ||
                !k.contains("value")) {
                error = kwhere + ": needs a numeric \"time\" and a \"value\"";
                return nullptr;
            }
            float t = k["time"].get<float>();
            // The same rule as addKey, tested first so that the message can say what is wrong with
            // the time.
            if (!std::isfinite(t) || t < 0 || (!curve.times.empty() && t < curve.times.back())) {
                error = kwhere + ": times must be finite, not negative and in order";
                return nullptr;
            }
            float v[4];
            size_t n = 0;
            bool rotation = prop == CurveProperty::Rotation;
            // v holds four floats, the largest count allowed here; for rotations n then tells
            // Euler degrees (3) from a quaternion (4).
            if (!readNumbers(k["value"], 3, rotation ? 4 : 3, v, n)) {
                error = kwhere + (rotation ? ": value must be [x, y, z] degrees or [x, y, z, w]"
                                           : ": value must be [x, y, z]");
                return nullptr;
            }
            bool ok;
            if (!rotation) {
                ok = prop == CurveProperty::Position
                         ? clip->addPositionKey(path, t, {v[0], v[1], v[2]})
                         : clip->addScaleKey(path, t, {v[0], v[1], v[2]});
            } else if (n == 3) {
                ok = clip->addEulerKey(path, t, {v[0], v[1], v[2]});
            } else {
                Quaternion q{v[0], v[1], v[2], v[3]};
                // The dot is the squared length, so this refuses lengths below 0.0001, which
                // cannot be normalised into a direction. Other lengths are fine: [0, 0, 0, 2] is
                // stored as [0, 0, 0, 1].
                if (Quaternion::dot(q, q) < 1e-8f) {
                    error = kwhere + ": a zero quaternion is not a rotation";
                    return nullptr;
                }
                ok = clip->addRotationKey(path, t, q);
            }
            // The add functions look a curve up by path and property, so a pair listed twice
            // shares the first curve. If the first list ends at 0.5 and the second starts at 0,
            // that key is refused here.
            if (!ok) {
                error = kwhere + ": refused";
                return nullptr;
            }
        }
    }
    // Read after the curves but independent of them: a length shorter than the last key is
    // accepted and cuts playback there.
    if (auto it = doc.find("length"); it != doc.end()) {
        if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0) {
            error = label + ": length must be a number of seconds, not negative";
            return nullptr;
        }
        clip->setLength(it->get<float>());
    }
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClipFile::load(const std::string& file,
                                                       std::string& error) {
    std::string text;
    if (!readText(file, maxFileBytes, text, error)) return nullptr;
    return parse(text, file, error);
}

std::string AnimationClipFile::fileFor(const std::string& dataFolder, const std::string& subfolder,
                                       const std::string& name, std::string& error) {
    // Names come from scene files: keep them inside the folder.
    bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
               name.find('\0') != std::string::npos;
    // Checks the name one part at a time. start may equal the size, so a trailing slash yields an
    // empty last part and is refused, as are "a//b" and "a/../b"; "rifle/Bolt" passes.
    for (size_t start = 0; !bad && start <= name.size();) {
        size_t slash = name.find('/', start);
        std::string_view part(name.data() + start,
                              (slash == std::string::npos ? name.size() : slash) - start);
        if (part.empty() || part == "." || part == "..") bad = true;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (bad) {
        error = "'" + name + "' is not a usable asset name";
        return {};
    }
    // Without a data folder the path stays relative, since a leading "/" would point at the file
    // system root.
    std::string base = dataFolder.empty() ? subfolder : dataFolder + "/" + subfolder;
    return base + "/" + name + ".json";
}

void AnimationClipFile::installLoader(AssetRegistry& assets) {
    assets.setLoader(
        AnimationClip::assetKindName(),
        [&assets](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            std::string file = fileFor(assets.dataFolder(), "anim", name, error);
            // fileFor has already filled in error when it returns an empty path.
            if (file.empty()) return nullptr;
            return load(file, error);
        });
}

}  // namespace hunt
