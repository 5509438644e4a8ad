/*
 * Steps through a level's objectives by the index Progress, which picks the current entry in
 * AllObjectives. InitObjeiveMech begins at entry 0; Progressed moves the index on and starts a
 * fade if another entry follows. update runs that fade and swaps the old objective for the new one
 * once the image is opaque, so the change happens behind it. EnemyKilled keeps the counter
 * meanwhile, and level_caseScenerio adds the messages and extra steps of single levels, some of
 * which call Progressed again after a delay.
 */
#include "game/hunt/ObjectiveHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/hunt/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"

using namespace hunt;

Ref<ObjectiveHandler> ObjectiveHandler::instance;

namespace {
void setActive(const Ref<GameObject>& o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

// Relies on the order of the rig's children: child 0 stays active and loses only its renderer,
// while child 2 is switched off whole.
void ObjectiveHandler::activateRig(const Ref<GameObject>& rig) {
    if (!rig) {
        Log::error("ObjectiveHandler: the chosen player rig is not set");
        return;
    }
    rig->setActive(true);
    Transform* t = rig->transform();
    if (Transform* body = t->getChild(0))
        if (auto* r = body->gameObject()->getComponent<Renderer>()) r->setEnabled(false);
    if (Transform* third = t->getChild(2)) third->gameObject()->setActive(false);
}

// A stored selection other than 0 or 1 activates no rig.
void ObjectiveHandler::awake() {
    const int selection = Prefs::GetInt(PrefKeys::Selection);
    if (selection == 0) activateRig(players);
    else if (selection == 1) activateRig(players1);
    instance = Ref<ObjectiveHandler>(this);
    AllObjectivesTemp = AllObjectives;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

// Started is also a described field, so it is cleared here: update stays idle until
// InitObjeiveMech sets it.
void ObjectiveHandler::start() { Started = false; }

// Returns null for a level or index out of range, which callers use as their end-of-list test. The
// pointer leads into AllObjectives itself, so it must not be kept across a change to that vector.
Objective* ObjectiveHandler::objectiveAt(int index) {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    auto& all = AllObjectives[currentLevel].All;
    return index >= 0 && index < static_cast<int>(all.size()) ? &all[index] : nullptr;
}

Objective* ObjectiveHandler::current() { return objectiveAt(Progress); }

void ObjectiveHandler::showCounter() {
    if (killedEnemies) killedEnemies->setText(std::to_string(KilledEnem) + "/" + std::to_string(TotalEnemies));
}

void ObjectiveHandler::EnemyKilled() {
    Objective* o = current();
    if (!o) Log::error("ObjectiveHandler: no objective " + std::to_string(Progress) + " for level " +
                       std::to_string(currentLevel));
    // Outside a Kill objective a death still counts while Enemies is above zero; it is ignored
    // once none are left to count.
    if ((!o || o->type != ObjectiveTypes::Kill) && Enemies == 0) return;
    Enemies -= 1;
    KilledEnem += 1;
    showCounter();
}

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* o = current();
    if (!o) {
        Log::error("ObjectiveHandler: level " + std::to_string(currentLevel) + " has no objectives");
        return;
    }
    // Enemies has to be set before the time limit below, which is computed from it.
    if (o->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(o->AsociatedObjects.size());
    // Later levels give less time for each enemy: 4 enemies make 320 seconds on level 5, 240 on
    // level 6 and 160 on level 11.
    const float perEnemy = currentLevel <= 5 ? 80.f : (currentLevel <= 10 ? 60.f : 40.f);
    if (Timer::timemanager) Timer::timemanager->time = Enemies * perEnemy;
    startObjective(*o);
    // The total is fixed here, before any kill lowers Enemies, so the counter can keep showing
    // killed over this number.
    TotalEnemies = Enemies;
    showCounter();
}

// Enabling comes first, so an object named in both lists ends up inactive.
void ObjectiveHandler::applyLists(const Objective& o) {
    for (const auto& e : o.AsociatedObjectsToEnable) setActive(e, true);
    for (const auto& d : o.AsociatedObjectsToDisable) setActive(d, false);
}

// An entry with a Prefab uses AObject only as the place and rotation to spawn at; one without a
// Prefab has AObject itself switched on. The player is moved after the spawning, and the show and
// hide lists come last, so they have the final say over a scene object.
void ObjectiveHandler::startObjective(Objective& o) {
    for (auto& a : o.AsociatedObjects) {
        if (a.Prefab) {
            if (!a.AObject) {
                Log::error("ObjectiveHandler: an associated object has a template but no place");
                continue;
            }
            Transform* at = a.AObject->transform();
            // The handle is kept so that leaveObjective can destroy this copy later.
            a.Instanced = Ref<GameObject>(Engine::current().instantiate(*a.Prefab, at->position(), at->rotation()));
        } else {
            setActive(a.AObject, true);
        }
    }
    if (o.SwitchPlayer) SwitchPlayerPosition(o.PositionRef.get());
    if (o.Use) applyLists(o);
}

// Undoes only the entries marked DisableOnNext: spawned copies are destroyed, scene objects just
// hidden. Other entries stay in the world, and the enable and disable lists are not reversed.
void ObjectiveHandler::leaveObjective(Objective& o) {
    for (auto& a : o.AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        if (a.Prefab) {
            if (a.Instanced) Engine::current().destroy(a.Instanced.get());
        } else {
            setActive(a.AObject, false);
        }
    }
}

void ObjectiveHandler::Progressed() {
    // The index moves before anything else, so level_caseScenerio tests the new value and the
    // objective being left is always at Progress - 1.
    Progress += 1;
    level_caseScenerio();
    const int count = currentLevel >= 0 && currentLevel < static_cast<int>(AllObjectives.size())
                          ? static_cast<int>(AllObjectives[currentLevel].All.size())
                          : 0;
    // With 3 entries, reaching Progress 2 starts a fade to the last one. Reaching 3 has nothing to
    // fade to, so entry 2 is cleaned up at once.
    if (Progress < count) {
        if (toFade) toFade->gameObject()->setActive(true);
        fading = true;
        fadeIn = true;
        fadeOut = false;
    } else if (Objective* last = objectiveAt(Progress - 1)) {
        leaveObjective(*last);
    }
}

void ObjectiveHandler::update() {
    if (!Started || !fading) return;
    if (!toFade) {
        Log::error("ObjectiveHandler: no fade image");
        // Dropping the flags keeps the error from being logged again on every frame.
        fading = fadeIn = fadeOut = false;
        return;
    }
    // Works on a copy of the colour, written back at the end of the method.
    Color c = toFade->color;
    if (fadeIn) {
        Log::info("in: " + std::to_string(c.a));
        // The swap happens once, in the frame that finds the image opaque, because fadeIn is
        // cleared here. Alpha grows by the frame time, so from 0 this takes about one second of
        // game time, and the fade out takes the same again.
        if (c.a >= 1) {
            fadeIn = false;
            fadeOut = true;
            // The old objective is left before the new one starts, so an object used by both ends
            // up active.
            if (Objective* previous = objectiveAt(Progress - 1)) leaveObjective(*previous);
            if (Objective* o = current()) {
                startObjective(*o);
                if (o->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(o->AsociatedObjects.size());
            }
        } else {
            c.a += Time::deltaTime();
        }
    } else if (fadeOut) {
        Log::info("out: " + std::to_string(c.a));
        if (c.a <= 0) {
            fading = fadeIn = fadeOut = false;
            toFade->gameObject()->setActive(false);
        } else {
            c.a -= Time::deltaTime();
        }
    }
    toFade->color = c;
}

// Applies the first objective's show and hide lists without spawning anything, moving the player
// or setting Started.
void ObjectiveHandler::PreObjective() {
    Progress = 0;
    if (Objective* o = current(); o && o->Use) applyLists(*o);
}

void ObjectiveHandler::Pauseenemies() {
    if (Objective* o = current(); o && o->type == ObjectiveTypes::Kill)
        for (auto& a : o->AsociatedObjects)
            if (a.DisableOnNext) setActive(a.AObject, false);
}

void ObjectiveHandler::Resumeenemies() {
    if (Objective* o = current(); o && o->type == ObjectiveTypes::Kill)
        for (auto& a : o->AsociatedObjects)
            if (a.DisableOnNext) setActive(a.AObject, true);
}

// Moves the player without turning it; a null player or target leaves everything as it was.
void ObjectiveHandler::SwitchPlayerPosition(Transform* Position) {
    if (Player && Position) Player->setPosition(Position->position());
}

// Works on objective 0 whatever Progress is, and skips an entry past the end of its list.
void ObjectiveHandler::hideFirstObjectiveObjects(std::initializer_list<int> entries) {
    Objective* first = objectiveAt(0);
    if (!first) return;
    for (int i : entries)
        if (i < static_cast<int>(first->AsociatedObjects.size())) setActive(first->AsociatedObjects[i].AObject, false);
}

// Progressed calls this after raising Progress. On level 2, reaching 3 shows the message and
// schedules another Progressed, which takes the index to 4 without any further event. The name
// given to invoke is one registered as an op in describe.
void ObjectiveHandler::level_caseScenerio() {
    switch (currentLevel) {
        case 1:
            if (Progress == 1) Log::info("Current Progress 1");
            else if (Progress == 3) showMessage(" Now Shoot Barral to Destroy Tank ");
            else if (Progress == 4) showMessage(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                showMessage("Congratulations All prisoners are free Now");
                invoke("Progressed", 3);
            }
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                hideFirstObjectiveObjects({1});
                invoke("Progressed", 3);
            }
            break;
        case 13:
            if (Progress == 2) hideFirstObjectiveObjects({2, 3});
            break;
        case 14:
            if (Progress == 2) hideFirstObjectiveObjects({1});
            break;
        default: break;
    }
}

// The text changes at once, but its box is opened by the delayed call, so a box still hidden
// appears later with the new text already in it.
void ObjectiveHandler::showMessage(const std::string& message) {
    if (lastcheckpointtext) lastcheckpointtext->setText(message);
    invoke("on_highlightedtext", 3);
}

void ObjectiveHandler::on_highlightedtext() {
    if (lastcheckpointtext)
        if (Transform* box = lastcheckpointtext->transform()->parent()) box->gameObject()->setActive(true);
}

void ObjectiveHandler::off_highlightedtext() {
    if (lastcheckpointtext)
        if (Transform* box = lastcheckpointtext->transform()->parent()) box->gameObject()->setActive(false);
}

void ObjectiveHandler::settextontext(std::string settext) {
    if (lastcheckpointtext) lastcheckpointtext->setText(settext);
    invoke("on_highlightedtext", 0.1f);
}

void ObjectiveHandler::describe(TypeBuilder<ObjectiveHandler>& t) {
    t.field("AllObjectives", &ObjectiveHandler::AllObjectives)
        .field("toFade", &ObjectiveHandler::toFade)
        .field("currentLevel", &ObjectiveHandler::currentLevel)
        .field("Started", &ObjectiveHandler::Started)
        .field("Progress", &ObjectiveHandler::Progress)
        .field("Enemies", &ObjectiveHandler::Enemies)
        .field("lastcheckpointtext", &ObjectiveHandler::lastcheckpointtext)
        .field("fading", &ObjectiveHandler::fading)
        .field("fadeIn", &ObjectiveHandler::fadeIn)
        .field("fadeOut", &ObjectiveHandler::fadeOut)
        .field("AllObjectivesTemp", &ObjectiveHandler::AllObjectivesTemp)
        .field("players", &ObjectiveHandler::players)
        .field("players1", &ObjectiveHandler::players1)
        .field("killedEnemies", &ObjectiveHandler::killedEnemies)
        .field("TotalEnemies", &ObjectiveHandler::TotalEnemies)
        .field("KilledEnem", &ObjectiveHandler::KilledEnem)
        .field("Player", &ObjectiveHandler::Player)
        .op("EnemyKilled", &ObjectiveHandler::EnemyKilled)
        .op("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech)
        .op("PreObjective", &ObjectiveHandler::PreObjective)
        .op("Progressed", &ObjectiveHandler::Progressed)
        .op("Pauseenemies", &ObjectiveHandler::Pauseenemies)
        .op("Resumeenemies", &ObjectiveHandler::Resumeenemies)
        .op("SwitchPlayerPosition", &ObjectiveHandler::SwitchPlayerPosition)
        .op("level_caseScenerio", &ObjectiveHandler::level_caseScenerio)
        .op("on_highlightedtext", &ObjectiveHandler::on_highlightedtext)
        .op("off_highlightedtext", &ObjectiveHandler::off_highlightedtext)
        .op("settextontext", &ObjectiveHandler::settextontext);
    t.staticField("instance", &instance);
}
