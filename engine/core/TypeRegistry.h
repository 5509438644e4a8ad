#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace hunt {

// Component types by their names in scene files. Process-wide: types do not change at run time.
// Adding a type also hands its declared statics to Statics; a HUNT_STATICS holder is added the
// same way and only its statics are kept.
class TypeRegistry {
public:
    static TypeRegistry& global();

    template <class T>
    void add() {
        add(T::staticType());
    }
    void add(const TypeInfo& type);
    const TypeInfo* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return types_; }

private:
    TypeRegistry();
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

}  // namespace hunt
