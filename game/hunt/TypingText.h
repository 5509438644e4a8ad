#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The level briefing: builds the level's objective sentence and types it one character at a time.
class TypingText : public hunt::Component {
    HUNT_COMPONENT(TypingText)
public:
    float TimePause = 0.0001f;
    std::string Complete_Text;
    std::string CharText;
    hunt::Ref<hunt::Text> DlgBar_Text;

    void start() override;
    void ShowDlgBar(std::string messege);
    hunt::Routine typeText();

    // The briefing of a level. Levels 0..14 have their own sentences (with their animals in
    // them); a later level gets one in the form of level 0's with `animal` in it. Empty for a
    // negative index.
    static std::string briefing(int levelIndex, int killTarget, float timeLimit, std::string_view animal = {});
    static void describe(hunt::TypeBuilder<TypingText>& t);
};
