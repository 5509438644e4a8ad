/*
 * Gives a wallet class its balance operations and its single live instance. The operations hold no
 * state and pass straight to WalletStore, so wallets of different classes change the same
 * balances.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"
#include "game/state/WalletStore.h"

// What both wallet classes share: the coin, diamond and gem operations over the preference store
// and the rule that only the first wallet of a class survives.
template <class Self>
class Wallet : public hunt::Component {
public:
    static hunt::Ref<Self> instance;

    // The Set operations add to the balance: with 100 coins stored, SetGameCoins(-30) leaves 70.
    void SetGameCoins(int coins) { WalletStore::add(PrefKeys::Coins, coins); }
    void SetGameDiamonds(int diamond) { WalletStore::add(PrefKeys::Diamonds, diamond); }
    void SetGameGems(int Gems) { WalletStore::add(PrefKeys::Gems, Gems); }
    void SetGameReward(int coins, int diamond, int Gems) {
        SetGameCoins(coins);
        SetGameDiamonds(diamond);
        SetGameGems(Gems);
    }
    int GetGameCoins() const { return WalletStore::get(PrefKeys::Coins); }
    int GetGameDiamonds() const { return WalletStore::get(PrefKeys::Diamonds); }
    int GetGameGems() const { return WalletStore::get(PrefKeys::Gems); }

    void awake() override {
        Self* self = static_cast<Self*>(this);
        // A wallet already stored in `instance` before it wakes must not destroy itself, hence the
        // comparison with self. A later duplicate takes its whole game object with it, including
        // any other components there.
        if (!instance)
            instance = hunt::Ref<Self>(self);
        else if (instance.get() != self)
            hunt::Engine::current().destroy(gameObject());
    }
    void start() override { hunt::Log::info("initialized PlayerPrefManager"); }

    static void describeWallet(hunt::TypeBuilder<Self>& t) {
        t.op("SetGameCoins", &Self::SetGameCoins)
            .op("SetGameDiamonds", &Self::SetGameDiamonds)
            .op("SetGameGems", &Self::SetGameGems);
        t.staticField("instance", &Self::instance);
    }
};

// One variable per Self, so each wallet class keeps its own survivor.
template <class Self>
hunt::Ref<Self> Wallet<Self>::instance;
