/*
 * Holds a table of registered static fields beside a list of reset closures, which run in the
 * order they were added.
 */
#include "engine/core/Statics.h"

#include "engine/core/TypeInfo.h"

namespace hunt {

Statics& Statics::global() {
    static Statics statics;
    return statics;
}

void Statics::add(const TypeInfo& type) {
    for (const StaticFieldInfo& s : type.statics) {
        // Skipping a repeat also keeps the first reset closure, so registering a class again does
        // not change its starting value.
        if (find(type.name, s.name)) continue;  // registered already
        entries_.push_back({type.name, s.name, s.type, s.address});
        resets_.push_back(s.resetToNow(s.address));
    }
}

void Statics::reset() {
    for (auto& r : resets_) r();
}

const Statics::Entry* Statics::find(std::string_view className, std::string_view field) const {
    for (const Entry& e : entries_)
        if (e.className == className && e.field == field) return &e;
    return nullptr;
}

}  // namespace hunt
