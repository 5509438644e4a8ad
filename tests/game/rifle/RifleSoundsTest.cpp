// The first rifle of the hunting scene as the player hears it.
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/rifle/Gun.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class RifleSoundsTest : public GameFixture {};

TEST_F(RifleSoundsTest, TheShotTheBoltAndTheCasingLanding) {
    ASSERT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
    frames(2);
    KQ_GamePlay_Handler::instance->OnObjectiveOk();
    frames(30, 0.02f);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    AudioSystem& audio = AudioSystem::of(engine);
    // The scene may have played sounds already, so only entries logged after this count belong to
    // the shot.
    const size_t before = audio.playLog().size();
    gun->Shoot();
    frames(150, 0.02f);  // cooldown, the bolt, the casing's fall
    std::vector<std::string> heard;
    for (size_t i = before; i < audio.playLog().size(); ++i) heard.push_back(audio.playLog()[i].clip);
    // Gives the index of a clip's first play, or heard.size() if it never played. The ASSERT_LT
    // checks therefore prove presence first; without them a missing "bolt_close" would still pass
    // as coming after "bolt_open". The casing is checked for presence only, as its landing has no
    // fixed place among the bolt sounds here.
    auto at = [&](const char* clip) { return std::find(heard.begin(), heard.end(), clip) - heard.begin(); };
    ASSERT_LT(at("gunshot_light"), heard.size()) << "the first rifle's class of shot";
    ASSERT_LT(at("bolt_open"), heard.size());
    ASSERT_LT(at("bolt_close"), heard.size());
    ASSERT_LT(at("casing_drop"), heard.size()) << "the casing rings on the ground";
    EXPECT_LT(at("gunshot_light"), at("bolt_open"));
    EXPECT_LT(at("bolt_open"), at("bolt_close"));
}

}  // namespace
