/*
 * Checks the coin, diamond and gem balances against the preference store, and the lifetime of the
 * shared wallet instance. Each test starts with the wallet scene loaded and reaches the wallets
 * through their static access points. Despite their names, the setters add to a balance instead of
 * replacing it.
 */
#include "game/state/PlayerPrefManager.h"
#include "game/state/PlayerPrefManager_old.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class WalletTest : public GameFixture {
protected:
    // A failed load is fatal here, so gtest skips the test body.
    void SetUp() override { ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/wallets.json")); }
};

TEST_F(WalletTest, FreshInstallReadsZeroAndAdditionsGoToTheStore) {
    auto* w = PlayerPrefManager_old::instance.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetGameCoins(), 0);
    EXPECT_EQ(w->GetGameDiamonds(), 0);
    EXPECT_EQ(w->GetGameGems(), 0);
    w->SetGameCoins(100);
    EXPECT_EQ(prefs().getInt("Coins"), 100);
    w->SetGameReward(10, 2, 3);
    EXPECT_EQ(prefs().getInt("Coins"), 110);
    EXPECT_EQ(prefs().getInt("Diamonds"), 2);
    EXPECT_EQ(prefs().getInt("Gems"), 3);
    // The twin wallet sees the same balance: nothing is cached.
    prefs().setInt("Coins", 7);
    EXPECT_EQ(PlayerPrefManager::Instance()->GetGameCoins(), 7);
    // The amount is signed and the result isn't clamped at zero: 7 - 20 leaves -13.
    w->SetGameCoins(-20);
    EXPECT_EQ(w->GetGameCoins(), -13);
}

TEST_F(WalletTest, OnlyTheFirstWalletOfAClassSurvives) {
    Ref<PlayerPrefManager_old> first = PlayerPrefManager_old::instance;
    GameObject* second = engine.createObject("SecondWallet");
    second->addComponent<PlayerPrefManager_old>();
    // Taken before the frame runs, since the raw pointer can't tell whether its object has been
    // destroyed.
    Ref<GameObject> secondRef(second);
    frames(1);
    EXPECT_FALSE(secondRef) << "the second wallet destroys its own object";
    EXPECT_EQ(PlayerPrefManager_old::instance, first);
}

TEST_F(WalletTest, InstanceIsUnsetAfterTheSceneGoesAndFoundAgainInTheNext) {
    engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json");
    EXPECT_FALSE(PlayerPrefManager_old::instance);
    EXPECT_EQ(PlayerPrefManager::Instance(), nullptr);
    engine.scenes().loadNow(HUNT_TEST_FIXTURES "/wallets.json");
    EXPECT_TRUE(PlayerPrefManager_old::instance);
    EXPECT_NE(PlayerPrefManager::Instance(), nullptr);
}

}  // namespace
