#include "app/BuildList.h"

namespace hunt {

std::vector<BuildEntry> gameBuildList() {
    return {
        {"Demo", "scenes/Demo.json"},
    };
}

}  // namespace hunt
