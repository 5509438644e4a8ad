#pragma once
#include <string>

#include "engine/core/GameObject.h"

// The menu's way into the hunt until the full menus exist: the level index comes from
// "CurrentMission" whenever the menu starts, and Play loads the hunting scene.
class MenuLauncher : public hunt::Component {
    HUNT_COMPONENT(MenuLauncher)
public:
    void start() override;
    void Play();
    static void describe(hunt::TypeBuilder<MenuLauncher>& t);
};

// Loads another scene as soon as its own scene starts ("MainMenu" leads on to the main menu).
class SceneForwarder : public hunt::Component {
    HUNT_COMPONENT(SceneForwarder)
public:
    std::string sceneName;
    void start() override;
    static void describe(hunt::TypeBuilder<SceneForwarder>& t);
};
