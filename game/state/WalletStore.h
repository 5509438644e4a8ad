#pragma once
#include <string_view>

// The balances behind both wallet classes. No copy is kept in memory: every call reads and
// writes the preference store, so every writer of "Coins" sees one balance.
namespace WalletStore {
int get(std::string_view key);
void add(std::string_view key, int amount);  // no bound: a balance may go below zero
}  // namespace WalletStore
