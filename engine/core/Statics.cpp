#include "engine/core/Statics.h"

namespace hunt {

Statics& Statics::global() {
    static Statics statics;
    return statics;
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
