/*
 * Creates a bullet from the template at this object's position; without a template it logs a
 * warning and makes nothing.
 */
#include "game/rifle/fireOn.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hunt;

void fireOn::fire() {
    if (!bullet) {
        Log::warning(gameObject()->name() + ": fire() without a bullet template");
        return;
    }
    Engine::current().instantiate(*bullet, transform()->position(), Quaternion::identity());
}
