#include "game/hunt/Timer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/state/GlobalScripts.h"

using namespace hunt;

Ref<Timer> Timer::timemanager;

namespace {
std::string minutesOf(float t) { return std::to_string(static_cast<int>(t) / 60); }
// The remainder of a division by 60, rounded to no decimals (half away from zero).
std::string secondsOf(float t) { return std::to_string(static_cast<long>(std::round(std::fmod(t, 60.f)))); }
}  // namespace

std::string Timer::readout(float secondsLeft) { return minutesOf(secondsLeft) + ":" + secondsOf(secondsLeft); }

void Timer::awake() {
    time = 300;
    timemanager = Ref<Timer>(this);
    Time::setTimeScale(0.0000001f);
}

void Timer::update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    // Resuming sets GameStarted at once, but the loading bar covers the view for the next four
    // seconds: the player cannot hunt then, so the clock waits for the bar too.
    const auto& flow = KQ_GamePlay_Handler::instance;
    if (flow && flow->isresumeLoading) return;
    minutes = minutesOf(time);
    seconds = secondsOf(time);
    if (timerText) timerText->setText(minutes + ":" + seconds);
    time -= Time::deltaTime();
    if (time < 10 && timerText) timerText->color = Color(1, 0, 0, 1);
    if (time <= 0 && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->setActive(true);
        if (KQ_GamePlay_Handler::instance) KQ_GamePlay_Handler::instance->Level_Failed();
    }
}

void Timer::describe(TypeBuilder<Timer>& t) {
    t.field("timerText", &Timer::timerText)
        .field("time", &Timer::time)
        .field("Timeup", &Timer::Timeup)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds);
    t.staticField("timemanager", &Timer::timemanager);
}
