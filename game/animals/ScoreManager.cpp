/*
 * Adds up points for kills by distance and draws them as labels. AddScore does the sums and
 * prepares the popup text, and update takes the popup away. The interface pass calls draw from
 * awake until onDestroy; it shows the results and keeps the texts of the two standing labels
 * current.
 */
#include "game/animals/ScoreManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/GuiPass.h"

using namespace hunt;

int ScoreManager::award(int score, float distance) {
    const int distanceFactor = static_cast<int>(distance * 0.1f) + 1;
    // The limits are exclusive, so 500 m still counts once. A score of 10 at 625 m gives 10 * 63 *
    // 2 = 1260.
    const int tier = distance > 1500 ? 10 : distance > 1000 ? 5 : distance > 500 ? 2 : 1;
    return score * distanceFactor * tier;
}

void ScoreManager::awake() {
    Score = 0;
    gui_ = addGuiCallback(this, [this](GuiPass& gui) { draw(gui); });
}

void ScoreManager::onDestroy() {
    // The callback holds this object's pointer, so it has to go before the object does.
    if (gui_) removeGuiCallback(gui_);
    gui_ = 0;
}

void ScoreManager::AddScore(int score, float distance) {
    scorePlus = award(score, distance);
    Score += scorePlus;
    lastestDistance = distance;
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    // A kill while the popup is up restarts its 3 seconds.
    timeTemp = Time::time();
    popupText_ = std::to_string(static_cast<long>(std::floor(lastestDistance))) + " M.\n+" + std::to_string(scorePlus);
}

void ScoreManager::update() {
    if (showdistance && Time::time() >= timeTemp + 3) showdistance = false;
}

void ScoreManager::draw(GuiPass& gui) {
    const Color black{0, 0, 0, 1};
    if (Score != shownScore_) {
        scoreText_ = "SCORE " + std::to_string(Score);
        shownScore_ = Score;
    }
    // Compared in whole metres: a best going from 120.2 to 120.9 remakes no text.
    const int best = static_cast<int>(std::floor(BestDistance));
    if (best != shownBest_) {
        bestText_ = "BEST " + std::to_string(best) + " M.";
        shownBest_ = best;
    }
    gui.label(Rect(20, 20, 300, 40), scoreText_, 35, TextAnchor::MiddleLeft, black, skin);
    gui.label(Rect(20, 60, 300, 40), bestText_, 20, TextAnchor::UpperLeft, black, skin);
    if (showdistance) {
        const Vector2 screen = gui.screenSize();
        gui.label(Rect(screen.x / 2 - 150, screen.y / 2 - 50, 300, 100), popupText_, 35, TextAnchor::MiddleCenter,
                  black, skin);
    }
}

void ScoreManager::describe(TypeBuilder<ScoreManager>& t) {
    t.field("skin", &ScoreManager::skin)
        .field("Score", &ScoreManager::Score)
        .field("BestDistance", &ScoreManager::BestDistance)
        .field("lastestDistance", &ScoreManager::lastestDistance)
        .field("timeTemp", &ScoreManager::timeTemp)
        .field("showdistance", &ScoreManager::showdistance)
        .field("scorePlus", &ScoreManager::scorePlus);
}
