#include "app/ConsolePrefCommands.h"

#include <climits>

#include "app/Console.h"
#include "engine/prefs/PrefStore.h"

namespace hunt {

using json = nlohmann::json;

namespace {
json read(PrefStore& store, const std::string& key) {
    if (!store.hasKey(key)) return nullptr;
    // A key holding a text reads as the default through getInt, whatever the default is.
    if (store.getInt(key, 0) == store.getInt(key, 1)) return store.getInt(key);
    return store.getString(key);
}
}  // namespace

void addPrefCommands(Console& console, PrefStore& store) {
    console.addCommand("pref", [&store](const Console::Args& a) -> json {
        if (a.size() == 2 && a[0] == "get") return read(store, a[1]);
        if (a.size() == 3 && a[0] == "set") {
            json v = json::parse(a[2], nullptr, false);
            bool saved;
            if (!v.is_discarded() && v.is_number_integer() && v.get<int64_t>() >= INT_MIN &&
                v.get<int64_t>() <= INT_MAX)
                saved = store.setInt(a[1], v.get<int>());
            else
                saved = store.setString(a[1], v.is_string() ? v.get<std::string>() : a[2]);
            // A store with no file at all (tests, --data-dir-less set-ups) is in memory by design.
            if (!saved && !store.filePath().empty()) throw ConsoleError("'" + a[1] + "' was not saved: " + store.lastError());
            return read(store, a[1]);
        }
        throw ConsoleError("usage: pref get KEY | pref set KEY VALUE");
    }, "pref get|set KEY [VALUE]");
}

}  // namespace hunt
