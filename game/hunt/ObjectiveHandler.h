#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hunt/Level.h"

// Activates the player rig chosen in the menu and runs a level's list of objectives: objects to
// spawn, show or hide, a place to move the player to and, for kill objectives, the enemy counter
// shown as killed over total. The mechanism itself is started from scene bindings.
class ObjectiveHandler : public hunt::Component {
    HUNT_COMPONENT(ObjectiveHandler)
public:
    static hunt::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;  // one entry per level index
    hunt::Ref<hunt::Image> toFade;
    int currentLevel = 0;
    bool Started = false;
    int Progress = 0;
    int Enemies = 0;
    hunt::Ref<hunt::Text> lastcheckpointtext;  // its parent is the message box
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    std::vector<Level> AllObjectivesTemp;
    hunt::Ref<hunt::GameObject> players;
    hunt::Ref<hunt::GameObject> players1;
    hunt::Ref<hunt::Text> killedEnemies;
    int TotalEnemies = 0;
    int KilledEnem = 0;
    hunt::Ref<hunt::Transform> Player;

    void awake() override;
    void start() override;
    void update() override;

    // Called when a character tagged "Enemy" dies.
    void EnemyKilled();

    // Bound to scene controls and events.
    void InitObjeiveMech();
    void PreObjective();
    void Progressed();
    void Pauseenemies();
    void Resumeenemies();
    void SwitchPlayerPosition(hunt::Transform* Position);
    void level_caseScenerio();
    void on_highlightedtext();
    void off_highlightedtext();
    void settextontext(std::string settext);

    // The current objective (entry Progress of the current level), or null when the data has none.
    Objective* current();

    static void describe(hunt::TypeBuilder<ObjectiveHandler>& t);

private:
    Objective* objectiveAt(int index);
    void startObjective(Objective& o);
    void leaveObjective(Objective& o);
    void applyLists(const Objective& o);
    void showCounter();
    void showMessage(const std::string& message);
    void hideFirstObjectiveObjects(std::initializer_list<int> entries);
    void activateRig(const hunt::Ref<hunt::GameObject>& rig);
};
