#include "game/state/WalletStore.h"

#include "engine/prefs/Prefs.h"

namespace WalletStore {
int get(std::string_view key) { return hunt::Prefs::GetInt(key, 0); }
void add(std::string_view key, int amount) {
    // Wraps like the 32-bit integer it is rather than overflowing.
    hunt::Prefs::SetInt(key, static_cast<int>(static_cast<unsigned>(get(key)) + static_cast<unsigned>(amount)));
}
}  // namespace WalletStore
