/*
 * Converts touch phases to and from their lower-case names, with one table indexed by the enum's
 * value serving both directions.
 */
#include "engine/input/Touch.h"

#include <array>
#include <cctype>

namespace hunt {

namespace {
// The order must match TouchPhase, since both functions below cast between index and enum value.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended",
                                                         "canceled"};

// Only `a` is lowered, so `b` must already be in lower case.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}
}  // namespace

std::optional<TouchPhase> parseTouchPhase(std::string_view name) {
    for (size_t i = 0; i < kPhaseNames.size(); ++i)
        if (sameIgnoringCase(name, kPhaseNames[i])) return static_cast<TouchPhase>(i);
    if (sameIgnoringCase(name, "cancelled")) return TouchPhase::Canceled;
    return std::nullopt;
}

std::string_view touchPhaseName(TouchPhase phase) {
    auto i = static_cast<size_t>(phase);
    return i < kPhaseNames.size() ? kPhaseNames[i] : std::string_view{};
}

}  // namespace hunt
