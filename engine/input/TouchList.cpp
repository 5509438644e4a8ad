/*
 * Turns raw finger reports into touches with one phase per frame, appending pointer actions to the
 * caller's list as touches change. beginFrame has to run before the frame's apply calls: it drops
 * touches that ended, resets the others and delivers ends held back. apply then starts, moves or
 * ends a touch. An ended touch stays listed with its final phase until the next beginFrame, so it
 * can still be read on that frame.
 */
#include "engine/input/TouchList.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace hunt {

namespace {
bool isEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

PointerAction pointerEvent(PointerAction::Kind kind, const Touch& t) {
    return {kind, t.fingerId, t.position, t.takenByInterface};
}
}  // namespace

TouchList::TouchList() {
    entries_.reserve(kMaxTouches);
}

void TouchList::beginFrame(std::vector<PointerAction>& pointerOut) {
    // Dropping comes first, so that a held-back end finished in the loop below stays visible for
    // this whole frame.
    std::erase_if(entries_, [](const Entry& e) { return isEnd(e.touch.phase); });
    for (Entry& e : entries_) {
        e.touch.phase = TouchPhase::Stationary;
        e.touch.deltaPosition = Vector2::zero();
        if (e.endPending) {
            e.endPending = false;
            finish(e, e.endPosition, e.endPhase, pointerOut);
        }
    }
}

void TouchList::finish(Entry& e, Vector2 position, TouchPhase phase,
                       std::vector<PointerAction>& pointerOut) {
    // Added rather than assigned, as the touch may already have moved this frame: a move from 10
    // to 14 and an end at 15 give a delta of 5.
    e.touch.deltaPosition += position - e.touch.position;
    e.touch.position = position;
    e.touch.phase = phase;
    pointerOut.push_back(pointerEvent(
        phase == TouchPhase::Ended ? PointerAction::Kind::Release : PointerAction::Kind::Cancel,
        e.touch));
}

TouchList::Entry* TouchList::findEntry(int fingerId) {
    for (Entry& e : entries_)
        if (e.touch.fingerId == fingerId) return &e;
    return nullptr;
}

const Touch* TouchList::find(int fingerId) const {
    for (const Entry& e : entries_)
        if (e.touch.fingerId == fingerId) return &e.touch;
    return nullptr;
}

bool TouchList::willBegin(int fingerId, TouchPhase phase) const {
    if (isEnd(phase)) return false;
    const Touch* t = find(fingerId);
    // A touch that ended this frame is still listed but counts as gone, matching the replacement
    // branch in apply.
    return !t || isEnd(t->phase);
}

void TouchList::apply(int fingerId, Vector2 position, TouchPhase phase, bool simulated,
                      std::vector<PointerAction>& pointerOut, bool taken) {
    Entry* e = findEntry(fingerId);
    // A finger that left on this frame and lands again: the new touch replaces the old one.
    if (e && isEnd(e->touch.phase) && !isEnd(phase)) {
        *e = Entry{};
        e->touch.fingerId = fingerId;
        e->touch.position = position;
        e->touch.takenByInterface = taken;
        e->simulated = simulated;
        pointerOut.push_back(pointerEvent(PointerAction::Kind::Press, e->touch));
        return;
    }
    if (!e) {
        if (isEnd(phase)) return;  // never saw it land: nothing to end
        // Touches that ended this frame still fill their places until the next beginFrame.
        if (count() >= kMaxTouches) {
            Log::warning("input: more than 16 fingers at once; ignoring finger " +
                         std::to_string(fingerId));
            return;
        }
        Entry fresh;
        fresh.touch.fingerId = fingerId;
        fresh.touch.position = position;
        fresh.touch.takenByInterface = taken;
        fresh.simulated = simulated;
        entries_.push_back(fresh);
        pointerOut.push_back(pointerEvent(PointerAction::Kind::Press, entries_.back().touch));
        return;
    }
    if (e->endPending || isEnd(e->touch.phase)) return;  // already leaving
    if (isEnd(phase)) {
        // The frame has to show Began, so the end is only stored here and beginFrame delivers it.
        if (e->touch.phase == TouchPhase::Began) {
            e->endPending = true;
            e->endPhase = phase;
            e->endPosition = position;
        } else {
            finish(*e, position, phase, pointerOut);
        }
        return;
    }
    if (position == e->touch.position) return;  // held still
    // A touch keeps Began, with no movement, for the whole frame it landed in.
    if (e->touch.phase != TouchPhase::Began) {
        e->touch.deltaPosition += position - e->touch.position;
        e->touch.phase = TouchPhase::Moved;
    }
    // Updated even during Began, so the movement skipped above is not added to a later delta.
    e->touch.position = position;
    pointerOut.push_back(pointerEvent(PointerAction::Kind::Move, e->touch));
}

void TouchList::cancelAll(std::vector<PointerAction>& pointerOut) {
    for (Entry& e : entries_) {
        if (isEnd(e.touch.phase)) continue;
        // A held-back end carries the finger's last reported position, which the touch itself has
        // not taken yet.
        Vector2 at = e.endPending ? e.endPosition : e.touch.position;
        e.endPending = false;
        finish(e, at, TouchPhase::Canceled, pointerOut);
    }
}

}  // namespace hunt
