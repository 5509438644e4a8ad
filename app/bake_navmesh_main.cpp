// hunt_bake_navmesh [PACKAGED_FOLDER]: bakes the navmesh of every scene of the build list into
// PACKAGED_FOLDER/navmesh (default: the source tree's assets), the caches the game ships.
#include <exception>
#include <iostream>
#include <string>

#include "app/ShippedNavmesh.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: hunt_bake_navmesh [PACKAGED_FOLDER]\n";
        return 2;
    }
    const std::string packaged = argc == 2 ? argv[1] : HUNT_BUILD_ASSETS;
    try {
        std::string error;
        const auto written = hunt::bakeShippedNavmeshes(packaged, packaged + "/navmesh", error);
        if (!error.empty()) {
            std::cerr << "hunt_bake_navmesh: " << error << "\n";
            return 1;
        }
        for (const std::string& name : written)
            std::cout << packaged << "/navmesh/" << name << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "hunt_bake_navmesh: " << e.what() << "\n";
        return 1;
    }
}
