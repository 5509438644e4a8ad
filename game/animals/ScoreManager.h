#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace hunt {
class GuiPass;
}

// The kill-points tally of the hunting scene, drawn in the interface pass: the total, the longest
// kill, and for 3 seconds of game time after a kill its distance and award.
class ScoreManager : public hunt::Component {
    HUNT_COMPONENT(ScoreManager)
public:
    std::string skin;  // the interface style of the labels; empty for the default
    int Score = 0;
    float BestDistance = 0;
    float lastestDistance = 0;
    float timeTemp = 0;
    bool showdistance = false;
    int scorePlus = 0;

    void awake() override;
    void onDestroy() override;
    void update() override;
    // Distance factor (one more for every full 10 m) times the tier factor of long shots.
    void AddScore(int score, float distance);
    static int award(int score, float distance);

    static void describe(hunt::TypeBuilder<ScoreManager>& t);

private:
    void draw(hunt::GuiPass& gui);
    int gui_ = 0;
    // The labels' texts, remade only when what they show changes.
    std::string scoreText_, bestText_, popupText_;
    int shownScore_ = -1, shownBest_ = -1;
};
