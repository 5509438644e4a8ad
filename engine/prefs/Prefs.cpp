/*
 * Gives game code its preferences through free functions: each call looks up the current engine's
 * store afresh and passes the key on to it. The setters return nothing, so a caller learns of a
 * failed save only from the store's lastError() or the log.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt::Prefs {
namespace {
// Null when no engine is current or it has no PrefsSystem, so callers must test it.
PrefStore* store() {
    Engine* e = Engine::currentOrNull();
    PrefsSystem* s = e ? e->system<PrefsSystem>() : nullptr;
    return s ? &s->store() : nullptr;
}
void noStore(std::string_view key) {
    Log::error("no preference store; '" + std::string(key) + "' was not written");
}
}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    PrefStore* s = store();
    return s ? s->getInt(key, defaultValue) : defaultValue;
}
void SetInt(std::string_view key, int value) {
    if (PrefStore* s = store()) s->setInt(key, value);
    else noStore(key);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    PrefStore* s = store();
    return s ? s->getString(key, defaultValue) : std::string(defaultValue);
}
void SetString(std::string_view key, std::string_view value) {
    if (PrefStore* s = store()) s->setString(key, value);
    else noStore(key);
}
bool HasKey(std::string_view key) {
    PrefStore* s = store();
    return s && s->hasKey(key);
}

}  // namespace hunt::Prefs
