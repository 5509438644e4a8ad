/*
 * Sets the height once, in awake: x and z stay, y becomes the terrain height plus offset.
 */
#include "game/hunt/PlaceOnGround.h"

#include "engine/core/Log.h"

using namespace hunt;

void PlaceOnGround::awake() {
    if (!ground) {
        Log::error("PlaceOnGround on '" + gameObject()->path() + "' has no ground");
        return;
    }
    Vector3 p = transform()->position();
    p.y = ground->heightAt(p.x, p.z) + offset;
    transform()->setPosition(p);
}
