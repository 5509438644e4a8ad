/*
 * Moves values between JSON and raw memory described by a FieldType: read checks a JSON value and
 * stores it at an address, write turns the stored value back into JSON. Both switch on the field's
 * kind and call themselves for the fields of a record and the elements of an array, so nesting
 * follows the type description. References are stored and fetched through the type's own setRef
 * and getRef, while the RefResolver turns paths and names into targets. A failed read returns
 * false with a text in error, and whatever an enclosing record or array had stored before the
 * failure stays stored.
 */
#include "engine/core/FieldCodec.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace hunt::detail {
// A null target is accepted and clears the reference. A non-null target that is not a GameObject
// is refused before the assignment, so the old reference survives the failure.
bool setGameObjectRef(void* ref, Object* target) {
    auto* obj = dynamic_cast<GameObject*>(target);
    if (target && !obj) return false;
    *static_cast<Ref<GameObject>*>(ref) = Ref<GameObject>(obj);
    return true;
}
Object* getGameObjectRef(const void* ref) { return static_cast<const Ref<GameObject>*>(ref)->get(); }
}  // namespace hunt::detail

namespace hunt::FieldCodec {
namespace {

using json = nlohmann::json;

// Elements go to out as they pass, so a failure at the third leaves the first two written. Callers
// therefore read into a local array and copy it to the field only on success.
bool floats(const json& v, size_t n, float* out, std::string& error) {
    if (!v.is_array() || v.size() != n) {
        error = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) {
            error = "expected an array of " + std::to_string(n) + " numbers";
            return false;
        }
        double d = v[i].get<double>();
        // JSON text cannot spell NaN or infinity, but a json value built in code can hold them.
        if (!std::isfinite(d)) {
            error = "not a finite number";
            return false;
        }
        // Must come before the cast: converting a double beyond the float range is undefined
        // behaviour. 1e39 is refused here, since the largest float is about 3.4e38.
        if (std::abs(d) > std::numeric_limits<float>::max()) {
            error = "number out of range";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Returns 0 to 15, or -1 for any other character, which the caller tests for before combining two
// digits: 'f' gives 'f' - 'a' + 10 = 15.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes hex text or an array of three or four numbers; with three components alpha stays 1. c is
// assigned only once every component has been read, so a bad colour leaves the old one in place.
bool readColor(const json& v, Color& c, std::string& error) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The exact lengths matter: after the '#' there are 6 or 8 characters, so s[i + 1] below
        // stays inside the text and k stops at 2 or 3.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {0, 0, 0, 1};
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) {
                    error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
                    return false;
                }
                // "#ff8000" gives 255 / 255 = 1, 128 / 255 = about 0.502 and 0, with alpha left at
                // 1.
                ch[k] = (hi * 16 + lo) / 255.f;
            }
            c = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
        return false;
    }
    float f[4] = {0, 0, 0, 1};
    if (v.is_array() && v.size() == 3) {
        if (!floats(v, 3, f, error)) return false;
    } else if (!floats(v, 4, f, error)) {
        // An array of the right length keeps the more exact message from floats, such as a number
        // out of range; any other shape gets the message listing the accepted forms.
        if (!v.is_array() || v.size() != 4) error = "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
        return false;
    }
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace

// Goes through the shortest decimal text that still reads back as the same float, then parses that
// as a double. 0.1f is thus written as 0.1, where a plain widening would give 0.10000000149011612.
// NaN and infinity have no JSON form and become null.
json floatJson(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Builds the text that read takes apart again: a path for an object, path#Type for a component,
// the bare name for anything else, which is how assets are looked up. Null gives an empty text, so
// write tests for null itself first.
std::string refText(const Object* target) {
    if (!target) return {};
    if (auto* o = dynamic_cast<const GameObject*>(target)) return o->path();
    if (auto* c = dynamic_cast<const Component*>(target))
        return c->gameObject()->path() + "#" + c->typeInfo()->name;
    return target->name();
}

// The address must point at storage of exactly the type that the kind stands for, since the casts
// below are unchecked. Numbers, texts, vectors, colours and enums are stored only after all their
// checks pass.
bool read(const FieldType& type, void* address, const json& v, RefResolver& refs,
          std::string& error) {
    switch (type.kind) {
        case FieldKind::Int: {
            // False for 3.0 as well, since the JSON library keeps it as a floating-point number.
            if (!v.is_number_integer()) {
                error = "expected an integer";
                return false;
            }
            auto i = v.get<int64_t>();
            // An unsigned value above the int64 maximum would wrap in the conversion:
            // 18446744073709551615 would turn into -1 and pass the range check. Clamping it to the
            // maximum makes that check refuse it.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
                i = std::numeric_limits<int64_t>::max();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
                error = "integer out of range";
                return false;
            }
            *static_cast<int*>(address) = static_cast<int>(i);
            return true;
        }
        case FieldKind::Float:
        case FieldKind::Double: {
            if (!v.is_number()) {
                error = "expected a number";
                return false;
            }
            double d = v.get<double>();
            if (!std::isfinite(d)) {
                error = "not a finite number";
                return false;
            }
            // Only the narrower type needs the range check; a finite double is stored as it is.
            if (type.kind == FieldKind::Float) {
                if (std::abs(d) > std::numeric_limits<float>::max()) {
                    error = "number out of range";
                    return false;
                }
                *static_cast<float*>(address) = static_cast<float>(d);
            }
            else
                *static_cast<double*>(address) = d;
            return true;
        }
        case FieldKind::Bool:
            if (!v.is_boolean()) {
                error = "expected true or false";
                return false;
            }
            *static_cast<bool*>(address) = v.get<bool>();
            return true;
        case FieldKind::Text:
            if (!v.is_string()) {
                error = "expected a text";
                return false;
            }
            *static_cast<std::string*>(address) = v.get<std::string>();
            return true;
        case FieldKind::Vector2: {
            float f[2];
            if (!floats(v, 2, f, error)) return false;
            *static_cast<Vector2*>(address) = {f[0], f[1]};
            return true;
        }
        case FieldKind::Vector3: {
            float f[3];
            if (!floats(v, 3, f, error)) return false;
            *static_cast<Vector3*>(address) = {f[0], f[1], f[2]};
            return true;
        }
        case FieldKind::Quaternion: {
            float f[4];
            // The length alone tells the forms apart: three numbers are Euler angles, the form
            // write produces, and four are the components themselves.
            if (v.is_array() && v.size() == 3) {
                if (!floats(v, 3, f, error)) return false;
                *static_cast<Quaternion*>(address) = Quaternion::euler(f[0], f[1], f[2]);
                return true;
            }
            // The four numbers need not have length 1 as given, so they are normalized before they
            // are stored.
            if (!floats(v, 4, f, error)) {
                if (!v.is_array() || v.size() != 4)
                    error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
                return false;
            }
            *static_cast<Quaternion*>(address) = Quaternion(f[0], f[1], f[2], f[3]).normalized();
            return true;
        }
        case FieldKind::Color:
            return readColor(v, *static_cast<Color*>(address), error);
        case FieldKind::Rect: {
            float f[4];
            if (!floats(v, 4, f, error)) return false;
            *static_cast<Rect*>(address) = {f[0], f[1], f[2], f[3]};
            return true;
        }
        case FieldKind::Enum: {
            int value = -1;
            // -1 means the type carries no list of names; then any index from 0 to INT32_MAX is
            // accepted and names cannot be used.
            const int count = type.enumInfo ? static_cast<int>(type.enumInfo->names.size()) : -1;
            if (v.is_string() && type.enumInfo) {
                // The loop does not stop at a match, so if a name were listed twice the later
                // index would win.
                for (int i = 0; i < count; ++i)
                    if (type.enumInfo->names[i] == v.get_ref<const std::string&>()) value = i;
            } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= INT32_MAX &&
                       !(v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX)) {
                // The conditions above keep the number within 0 to INT32_MAX, so this conversion
                // loses nothing. With three names, 2 is accepted and 3 becomes -1, which ends in
                // the error below.
                value = v.get<int>();
                if (count >= 0 && value >= count) value = -1;
            }
            if (value < 0) {
                std::string names;
                if (type.enumInfo)
                    for (const auto& n : type.enumInfo->names) names += (names.empty() ? "" : ", ") + n;
                error = "expected one of: " + (names.empty() ? std::string("an index") : names);
                return false;
            }
            *static_cast<int*>(address) = value;
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // Null is a valid value that clears the reference, unlike a path that finds nothing,
            // which is an error.
            if (v.is_null()) {
                type.setRef(address, nullptr);
                return true;
            }
            if (!v.is_string()) {
                error = "expected an object path or null";
                return false;
            }
            std::string text = v.get<std::string>();
            std::string path = text, compName;
            // Splits at the first '#': "Canvas/Hud#Label" gives the path "Canvas/Hud" and the
            // component type "Label". Without a '#' the whole text is the path.
            if (size_t hash = text.find('#'); hash != std::string::npos) {
                path = text.substr(0, hash);
                compName = text.substr(hash + 1);
            }
            GameObject* obj = refs.object(path);
            if (!obj) {
                error = "no object '" + path + "'";
                return false;
            }
            Object* target = obj;
            if (type.kind == FieldKind::ComponentRef) {
                const TypeInfo* want = type.type ? type.type() : nullptr;
                // A type named in the text takes precedence over the field's own type; whether the
                // component found fits the field is left to setRef below.
                const TypeInfo* named = compName.empty() ? want : TypeRegistry::global().find(compName);
                if (!compName.empty() && !named) {
                    error = "unknown component type '" + compName + "'";
                    return false;
                }
                Component* c = nullptr;
                // With neither a named type nor a field type to search by, the component at index
                // 1 is taken and index 0 is passed over. An object with fewer than two components
                // then counts as having none.
                if (named) {
                    c = obj->getComponent(*named);
                } else if (obj->components().size() > 1) {
                    c = obj->components()[1].get();
                }
                if (!c) {
                    error = "object '" + path + "' has no " +
                            (named ? named->name : std::string("component"));
                    return false;
                }
                target = c;
            } else if (!compName.empty()) {
                error = "expected an object path, not a component";
                return false;
            }
            // The last check on the type: the text may name a component that exists on the object
            // but is of a kind the field cannot hold.
            if (!type.setRef(address, target)) {
                error = "'" + text + "' is not a " + (type.type ? type.type()->name : "game object");
                return false;
            }
            return true;
        }
        case FieldKind::AssetRef: {
            if (v.is_null()) {
                type.setRef(address, nullptr);
                return true;
            }
            if (!v.is_string()) {
                error = std::string("expected the name of a ") + type.assetKind + " or null";
                return false;
            }
            std::string why;
            Asset* a = refs.asset(type.assetKind, v.get<std::string>(), why);
            if (!a) {
                // A reason given by the resolver is preferred; the general text serves only when
                // it left why empty.
                error = why.empty() ? std::string("no ") + type.assetKind + " named '" +
                                          v.get<std::string>() + "'"
                                    : why;
                return false;
            }
            if (!type.setRef(address, a)) {
                error = std::string("'") + v.get<std::string>() + "' is not a " + type.assetKind;
                return false;
            }
            return true;
        }
        case FieldKind::Record: {
            if (!v.is_object()) {
                error = "expected an object";
                return false;
            }
            const TypeInfo* rec = type.type();
            // Walks the keys of the JSON, not the fields of the type, so a field that is not
            // mentioned keeps its present value, and a misspelt key is reported instead of being
            // ignored.
            for (auto it = v.begin(); it != v.end(); ++it) {
                const FieldInfo* f = rec->findField(it.key());
                if (!f) {
                    error = "'" + it.key() + "': unknown field of " + rec->name;
                    return false;
                }
                // Each level puts its own place in front of the inner message, so a deep failure
                // reads like "'points': [2]: 'x': expected a number".
                std::string inner;
                if (!read(*f->type, f->address(address), it.value(), refs, inner)) {
                    error = "'" + it.key() + "': " + inner;
                    return false;
                }
            }
            return true;
        }
        case FieldKind::Array: {
            if (!v.is_array()) {
                error = "expected an array";
                return false;
            }
            // Checked before the resize, so that an oversized array is refused without allocating
            // for it. The limit applies to each array separately, nested ones included.
            if (v.size() > 1000000) {
                error = "array too long";
                return false;
            }
            // The length is set first because each element is read in place through at(). An empty
            // JSON array therefore leaves the field with no elements.
            type.resize(address, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (!read(*type.element, type.at(address, i), v[i], refs, inner)) {
                    error = "[" + std::to_string(i) + "]: " + inner;
                    return false;
                }
            }
            return true;
        }
    }
    // Every case above returns, so this is reached only by a kind that has no case.
    error = "unsupported field";
    return false;
}

// Produces forms that read understands, choosing one where read accepts several: colours as four
// numbers, rotations as three angles, enums by name.
json write(const FieldType& type, const void* address) {
    switch (type.kind) {
        case FieldKind::Int: return *static_cast<const int*>(address);
        case FieldKind::Float: return floatJson(*static_cast<const float*>(address));
        case FieldKind::Double: return *static_cast<const double*>(address);
        case FieldKind::Bool: return *static_cast<const bool*>(address);
        case FieldKind::Text: return *static_cast<const std::string*>(address);
        case FieldKind::Vector2: {
            auto& v = *static_cast<const Vector2*>(address);
            return json::array({floatJson(v.x), floatJson(v.y)});
        }
        case FieldKind::Vector3: {
            auto& v = *static_cast<const Vector3*>(address);
            return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
        }
        case FieldKind::Quaternion: {
            // The stored components are not kept digit for digit: the rotation goes out as angles
            // and is rebuilt from them on reading.
            Vector3 e = static_cast<const Quaternion*>(address)->eulerAngles();
            return json::array({floatJson(e.x), floatJson(e.y), floatJson(e.z)});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(address);
            return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
        }
        case FieldKind::Rect: {
            auto& r = *static_cast<const Rect*>(address);
            return json::array(
                {floatJson(r.x), floatJson(r.y), floatJson(r.width), floatJson(r.height)});
        }
        case FieldKind::Enum: {
            int i = *static_cast<const int*>(address);
            // A value outside the list of names is written as its number, which avoids indexing
            // past the end.
            if (type.enumInfo && i >= 0 && i < static_cast<int>(type.enumInfo->names.size()))
                return type.enumInfo->names[i];
            return i;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef: {
            Object* o = type.getRef(address);
            if (!o) return nullptr;
            return refText(o);
        }
        case FieldKind::Record: {
            json out = json::object();
            const TypeInfo* rec = type.type();
            // Every field is written, even one that still has its default value. The const_cast is
            // needed because address() takes a mutable pointer; the memory is only read.
            for (const FieldInfo& f : rec->fields)
                out[f.name] = write(*f.type, f.address(const_cast<void*>(address)));
            return out;
        }
        case FieldKind::Array: {
            json out = json::array();
            // at() also wants a mutable pointer, though the elements are only read here.
            void* a = const_cast<void*>(address);
            size_t n = type.size(address);
            for (size_t i = 0; i < n; ++i) out.push_back(write(*type.element, type.at(a, i)));
            return out;
        }
    }
    return nullptr;
}

}  // namespace hunt::FieldCodec
