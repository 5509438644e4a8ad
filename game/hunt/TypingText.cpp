/*
 * Builds a level's briefing and types it out. start gathers the kill target, time limit and animal
 * name, briefing joins them into a sentence, and ShowDlgBar resets the text and starts typeText,
 * which adds one character per pause. ShowDlgBar also sets the time scale to 1, which ends the
 * near standstill that Timer's awake puts the level in.
 */
#include "game/hunt/TypingText.h"

#include <charconv>

#include "engine/core/Time.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/state/GlobalScripts.h"

using namespace hunt;

namespace {

// The kill count goes between prefix and animal, the time limit between animal and suffix. The
// level index picks the row, so the order of the table matters.
struct Briefing {
    const char* prefix;
    const char* animal;
    const char* suffix;
};

// The texts stand exactly as the levels show them, double and missing spaces included.
const Briefing kBriefings[] = {
    {"Hunt one  ", " Stag that are showing on your map  With In ", " Seconds"},
    {"Hunt Two  ", " Bear that are showing on your map  With In ", " Seconds"},
    {"Hunt down  ", " Deer that are showing on your map  With In ", " Seconds With A LUNG SHOT by using Infrared Button."},
    {"Hunt down  ", " Stag that are showing on your map  With In ", "Seconds With A Brain SHOT by using Infrared Button."},
    {"Hunt down", "Bear that are showing on your map  With In ", "Secondswith A HEART SHOT by using Infrared Button."},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Zebra that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Wolf that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Rhinoceros that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Hippo that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Lion that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Zebra that are showing on your map With In ", " Seconds"},
    {"Hunt down  ", " Bear that are showing on your map With In ", " Seconds"},
};

// General decimal form without trailing zeros: 120 for 120.0, 90.5 for 90.5.
std::string shortest(float v) {
    // Large enough for any float in fixed form: the greatest has 39 digits. to_chars writes no
    // terminating zero, so the string's end comes from r.ptr.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace

// Level 0 with 1 kill and 120 seconds gives "Hunt one  1 Stag that are showing on your map  With
// In 120 Seconds". The animal argument matters only from level 15 on, past the table's end.
std::string TypingText::briefing(int levelIndex, int killTarget, float timeLimit, std::string_view animal) {
    if (levelIndex < 0) return {};
    const std::string kills = std::to_string(killTarget), limit = shortest(timeLimit);
    if (levelIndex < static_cast<int>(std::size(kBriefings))) {
        const Briefing& b = kBriefings[levelIndex];
        return b.prefix + kills + b.animal + limit + b.suffix;
    }
    // Without a sentence of its own a level would never lift the clock's standstill: it says
    // what level 0 says, of its own animal.
    return "Hunt one  " + kills + " " + std::string(animal) + " that are showing on your map  With In " + limit +
           " Seconds";
}

// A negative level returns before ShowDlgBar, so neither the text nor the time scale is touched.
// Without a gameplay handler the kill target reads 0, and a level past the end of TimeCount gets a
// limit of 0.
void TypingText::start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level < 0) return;
    int kills = KQ_GamePlay_Handler::instance ? KQ_GamePlay_Handler::instance->killTarget() : 0;
    float limit = 0;
    std::string animal;
    if (auto* levels = KQ_LevelsContoller::instance.get()) {
        if (level < static_cast<int>(levels->TimeCount.size())) limit = levels->TimeCount[level];
        if (GameObject* tmpl = levels->levelTemplate()) animal = tmpl->name();
    }
    ShowDlgBar(briefing(level, kills, limit, animal));
}

void TypingText::ShowDlgBar(std::string messege) {
    Time::setTimeScale(1);
    Complete_Text.clear();
    CharText = std::move(messege);
    // Room for the whole sentence up front: typing it allocates nothing on the way.
    Complete_Text.reserve(CharText.size());
    if (DlgBar_Text) {
        DlgBar_Text->reserveText(CharText.size());
        DlgBar_Text->setText("");
        DlgBar_Text->setEnabled(true);
    }
    startRoutine(typeText());
}

Routine TypingText::typeText() {
    Time::setTimeScale(1);
    // The loop runs one step past the last character, which adds a final pause: 60 characters make
    // 61 pauses, and an empty text still makes one.
    for (size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            Complete_Text += CharText[i];
            if (DlgBar_Text) DlgBar_Text->setText(Complete_Text);
        }
        co_await seconds(TimePause);
    }
}

void TypingText::describe(TypeBuilder<TypingText>& t) {
    t.field("TimePause", &TypingText::TimePause)
        .field("Complete_Text", &TypingText::Complete_Text)
        .field("CharText", &TypingText::CharText)
        .field("DlgBar_Text", &TypingText::DlgBar_Text)
        .op("ShowDlgBar", &TypingText::ShowDlgBar)
        .op("typeText", &TypingText::typeText);
}
