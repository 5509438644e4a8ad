#include "game/rifle/ShotLanding.h"

#include <algorithm>
#include <vector>

namespace ShotLanding {
namespace {
// Set up once when the types are registered and never changed after: wiring, not game state.
std::vector<Listener>& listeners() {
    static std::vector<Listener> list;
    return list;
}
}  // namespace

void addListener(Listener listener) {
    std::vector<Listener>& list = listeners();
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void report(hunt::Vector3 point) {
    for (Listener l : listeners()) l(point);
}
}  // namespace ShotLanding
