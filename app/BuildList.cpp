/*
 * Pairs each scene name with its JSON file; moving a row changes the build index of scenes around
 * it.
 */
#include "app/BuildList.h"

namespace hunt {

std::vector<BuildEntry> gameBuildList() {
    return {
        {"KQ_MYMainMenu", "scenes/KQ_MYMainMenu.json"},
        {"KQ_MYGame_Play", "scenes/KQ_MYGame_Play.json"},
        {"MainMenu", "scenes/MainMenu.json"},
        {"Demo", "scenes/Demo.json"},
        {"Gallery", "scenes/Gallery.json"},
    };
}

}  // namespace hunt
