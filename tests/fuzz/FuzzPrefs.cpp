// The preference store's file: opened as found (damaged files are set aside), written, reopened.
#include "FuzzSupport.h"
#include "engine/prefs/PrefStore.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = fuzz::scratch() / "prefs";
    std::filesystem::remove_all(dir);
    fuzz::writeFile(dir / "prefs.sqlite", data, size);
    {
        auto store = PrefStore::open((dir / "prefs.sqlite").string());
        store->getInt("Coins");
        store->setInt("Coins", 5);
        store->setString("Name", "fuzz");
    }
    auto again = PrefStore::open((dir / "prefs.sqlite").string());
    if (again->persistent() && again->getInt("Coins") != 5) __builtin_trap();  // a saved write was lost
    return 0;
}
