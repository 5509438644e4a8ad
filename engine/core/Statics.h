#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldType.h"

namespace hunt {

class TypeInfo;

// The game's process-wide state: static fields that survive scene loads. A class declares its
// statics in its describe (or describeStatics) and registering it with TypeRegistry adds them
// here; the console reads and writes them by "Class.field", and reset() puts every one back to
// its value at registration, as a fresh process start would.
class Statics {
public:
    struct Entry {
        std::string className;
        std::string field;
        const FieldType* type = nullptr;
        void* address = nullptr;
    };

    static Statics& global();

    template <class T>
    void add(std::string className, std::string field, T* address) {
        if (find(className, field)) return;  // registered already
        entries_.push_back({std::move(className), std::move(field), FieldTypeOf<T>::get(), address});
        resets_.push_back([address, initial = *address] { *address = initial; });
    }
    // Every static a class declared (TypeInfo::statics), under the class's name.
    void add(const TypeInfo& type);
    // Extra work for a fresh start (clearing a static reference, a cache).
    void onReset(std::function<void()> fn) { resets_.push_back(std::move(fn)); }
    void reset();

    const Entry* find(std::string_view className, std::string_view field) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<std::function<void()>> resets_;
};

}  // namespace hunt
