#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/prefs/PrefStore.h"

namespace hunt {

// Holds the running engine's preference store.
class PrefsSystem : public EngineSystem {
public:
    explicit PrefsSystem(std::unique_ptr<PrefStore> store) : store_(std::move(store)) {}
    PrefStore& store() { return *store_; }

private:
    std::unique_ptr<PrefStore> store_;
};

// The four preference operations game code uses, on the running engine's store. Without a store
// (a test that set none up) reads give the default and writes are dropped with a log line.
namespace Prefs {
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
}  // namespace Prefs

}  // namespace hunt
