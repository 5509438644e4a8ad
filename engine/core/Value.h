/*
 * Carries one argument of whichever kind the caller had and converts it when it is read. The
 * constructors pick the variant alternative, kind() reads it back from the variant's index, and
 * the as... methods switch on it, falling back to a default instead of failing.
 */
#pragma once
#include <charconv>
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace hunt {

// The one optional argument of a named operation, a message or a delayed call.
class Value {
public:
    // The order must match the alternatives of v_, because kind() casts the variant's index
    // straight to this enum.
    enum class Kind { None, Int, Float, Bool, Text, Object };

    Value() = default;
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(bool v) : v_(v) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and is preferred to building a std::string.
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Object* v) : v_(ObjectRef(v)) {}
    Value(ObjectRef v) : v_(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNone() const { return kind() == Kind::None; }

    // Conversions used when an operation's parameter type differs from what was passed:
    // numbers convert between each other and to bool; anything else gives the type's default.
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asText() const;
    Object* asObject() const;

private:
    std::variant<std::monostate, int, float, bool, std::string, ObjectRef> v_;
};

inline int Value::asInt() const {
    switch (kind()) {
        case Kind::Int: return std::get<int>(v_);
        // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
        case Kind::Float: return static_cast<int>(std::get<float>(v_));
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        default: return 0;
    }
}
inline float Value::asFloat() const {
    switch (kind()) {
        case Kind::Int: return static_cast<float>(std::get<int>(v_));
        case Kind::Float: return std::get<float>(v_);
        case Kind::Bool: return std::get<bool>(v_) ? 1.f : 0.f;
        default: return 0.f;
    }
}
inline bool Value::asBool() const {
    switch (kind()) {
        case Kind::Int: return std::get<int>(v_) != 0;
        case Kind::Float: return std::get<float>(v_) != 0.f;
        case Kind::Bool: return std::get<bool>(v_);
        // An object counts as true while its reference still resolves. Text is false whatever it
        // says, even "true".
        case Kind::Object: return std::get<ObjectRef>(v_).get() != nullptr;
        default: return false;
    }
}
inline std::string Value::asText() const {
    switch (kind()) {
        case Kind::Text: return std::get<std::string>(v_);
        case Kind::Int: return std::to_string(std::get<int>(v_));
        case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Kind::Float: {
            char buf[32];
            // Writes the shortest digits that read back as the same float, whatever the locale:
            // 0.1f gives "0.1".
            auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(v_));
            return std::string(buf, r.ptr);
        }
        default: return {};
    }
}
inline Object* Value::asObject() const {
    return kind() == Kind::Object ? std::get<ObjectRef>(v_).get() : nullptr;
}

}  // namespace hunt
