#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FieldType.h"

namespace hunt {

class GameObject;
class Component;
class Asset;

// Finds what a reference in a file or a console command names.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* object(std::string_view path) = 0;
    virtual Asset* asset(std::string_view kind, std::string_view name, std::string& error) = 0;
};

// Reads and writes declared fields as JSON values. Used by scene files and the console only.
namespace FieldCodec {

// Writes `value` into the field; false with a reason (naming the element for arrays and records).
bool read(const FieldType& type, void* address, const nlohmann::json& value, RefResolver& refs,
          std::string& error);
nlohmann::json write(const FieldType& type, const void* address);
// "Canvas/Hud/Timer" or "Canvas/Hud/Timer#Text": the text a reference is written as.
std::string refText(const Object* target);
// The shortest decimal form of a float, as a JSON number: 0.15f reads back as 0.15.
nlohmann::json floatJson(float v);

}  // namespace FieldCodec
}  // namespace hunt
