#include "AudioSourceFixture.h"
#include "engine/core/Time.h"

using namespace hunt;

TEST_F(AudioSourceTest, SceneSourcesPlayOnAwakeWithTheirSettings) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* hum = source("Ambience");
    AudioSource* rifle = source("Rifle");
    ASSERT_TRUE(hum && rifle);
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FALSE(rifle->isPlaying());
    ASSERT_EQ(audio->playLog().size(), 1u);
    const AudioPlayRecord& r = audio->playLog()[0];
    EXPECT_EQ(r.clip, "hum");
    EXPECT_EQ(r.source, hum->deviceSource());
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FLOAT_EQ(r.pitch, 1.25f);
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(r.oneShot);
    frames(60);  // 3 s: a looping clip goes on
    EXPECT_TRUE(hum->isPlaying());
}

TEST_F(AudioSourceTest, PlayRunsToTheClipsEndAndStopCutsIt) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* rifle = source("Rifle");
    rifle->play();
    EXPECT_TRUE(rifle->isPlaying());
    frames(4);  // 0.2 of 0.25 s
    EXPECT_TRUE(rifle->isPlaying());
    frames(2);
    EXPECT_FALSE(rifle->isPlaying());

    rifle->play();
    frames(2);
    rifle->stop();
    EXPECT_FALSE(rifle->isPlaying());
    EXPECT_EQ(audio->playsOf(*rifle).size(), 2u);

    // A disabled source refuses to play and logs nothing.
    rifle->setEnabled(false);
    rifle->play();
    EXPECT_FALSE(rifle->isPlaying());
    EXPECT_EQ(audio->playLog().size(), 3u);  // the hum, and the rifle twice
}

TEST_F(AudioSourceTest, OneShotLaysOverAPlayingClipWithoutCuttingIt) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* hum = source("Ambience");
    AudioClipAsset* shot = engine.assets().get<AudioClipAsset>("shot");
    ASSERT_TRUE(shot);
    hum->playOneShot(shot, 0.5f);
    hum->playOneShot(shot, 4.0f);  // volume × scale is capped at full
    EXPECT_TRUE(hum->isPlaying());
    const auto plays = audio->playsOf(*hum);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clip, "shot");
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[2].volume, 1.0f);
    frames(10);  // the shots are over, the hum goes on
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(audio->device().voicesInUse(), 2u);  // the hum's and the rifle's own voices

    hum->playOneShot(nullptr);
    EXPECT_EQ(audio->playsOf(*hum).size(), 3u);
}

TEST_F(AudioSourceTest, PitchFollowsAPlayingClipAndTimeScaleDoesNot) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* rifle = source("Rifle");
    rifle->play();
    // Slow motion: game time crawls, the rifle's pitch is halved a frame after it starts. The
    // clip plays on by real time × pitch: 0.05 s at 1, then 0.025 s per frame.
    engine.frame(0.05f);
    Time::setTimeScale(0.05f);
    rifle->pitch = 0.5f;
    frames(7);  // 0.05 + 7 × 0.025 = 0.225 s of 0.25
    EXPECT_TRUE(rifle->isPlaying());
    frames(2);
    EXPECT_FALSE(rifle->isPlaying());

    // A one-shot takes the source's pitch at its start, and a later change.
    AudioClipAsset* shot = engine.assets().get<AudioClipAsset>("shot");
    rifle->pitch = 2.0f;
    rifle->playOneShot(shot);
    EXPECT_FLOAT_EQ(audio->playsOf(*rifle).back().pitch, 2.0f);
    rifle->pitch = 0.25f;
    frames(4);  // 0.2 s × 0.25
    EXPECT_TRUE(rifle->isSounding());
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesGoSilentAndGiveBackTheirVoices) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* hum = source("Ambience");
    EXPECT_EQ(audio->sourceCount(), 2u);

    hum->gameObject()->setActive(false);
    EXPECT_EQ(hum->deviceSource(), 0u);
    EXPECT_FALSE(hum->isPlaying());
    EXPECT_EQ(audio->sourceCount(), 1u);
    hum->gameObject()->setActive(true);  // plays on awake again
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_EQ(audio->playLog().size(), 2u);

    engine.destroy(hum->gameObject());
    frames(1);
    EXPECT_EQ(audio->sourceCount(), 1u);
    EXPECT_EQ(audio->device().voicesInUse(), 1u);

    // A scene load drops the old scene's sources.
    load(HUNT_TEST_FIXTURES "/sources.json");
    frames(1);
    EXPECT_EQ(audio->sourceCount(), 2u);
    EXPECT_EQ(audio->device().voicesInUse(), 2u);
}

TEST_F(AudioSourceTest, ListenerPauseAndBackgroundPauseHoldEverySource) {
    load(HUNT_TEST_FIXTURES "/sources.json");
    AudioSource* rifle = source("Rifle");
    rifle->play();
    frames(2);  // 0.1 of 0.25 s

    AudioListener::setPause(true);
    frames(1);
    EXPECT_TRUE(audio->paused());
    frames(40);
    EXPECT_TRUE(rifle->isPlaying());  // held where it was
    AudioListener::setPause(false);
    frames(2);
    EXPECT_TRUE(rifle->isPlaying());
    frames(2);
    EXPECT_FALSE(rifle->isPlaying());

    // The program's pause (a minimised window) holds as well, and lifts only when both do.
    rifle->play();
    audio->setBackgroundPause(true);
    AudioListener::setPause(true);
    audio->setBackgroundPause(false);
    frames(10);
    EXPECT_TRUE(audio->paused());
    EXPECT_TRUE(rifle->isPlaying());
    AudioListener::setPause(false);
    frames(10);
    EXPECT_FALSE(audio->paused());
    EXPECT_FALSE(rifle->isPlaying());
}
