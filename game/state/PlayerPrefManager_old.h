#pragma once
#include "game/state/Wallet.h"

// The wallet the shot popups use through its static `instance`.
class PlayerPrefManager_old : public Wallet<PlayerPrefManager_old> {
    HUNT_COMPONENT(PlayerPrefManager_old)
public:
    // The live wallet; looked up on first use, and made bare when the lookup cannot run.
    static PlayerPrefManager_old* Instance();
    static void describe(hunt::TypeBuilder<PlayerPrefManager_old>& t) { describeWallet(t); }
};
