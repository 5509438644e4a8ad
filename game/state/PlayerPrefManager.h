#pragma once
#include "game/state/Wallet.h"

// The twin wallet over the same keys; nothing else in the game needs it.
class PlayerPrefManager : public Wallet<PlayerPrefManager> {
    HUNT_COMPONENT(PlayerPrefManager)
public:
    static PlayerPrefManager* Instance();
    static void describe(hunt::TypeBuilder<PlayerPrefManager>& t) { describeWallet(t); }
};
