/*
 * Gives the audio tests a ready engine, with helpers to add clips, load a scene, step frames and
 * find a source by its object's name. A derived fixture can pass another output to the constructor
 * to hear the mix.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"

// A headless engine with the sound system on the null back end and two clips in its assets:
// "hum" (1 s) and "shot" (0.25 s).
class AudioSourceTest : public ::testing::Test {
protected:
    explicit AudioSourceTest(hunt::AudioOutput output = hunt::AudioOutput::Null) {
        hunt::Log::setQuiet(true);
        hunt::registerAudioTypes();
        // The pause is set through the class, not an instance, so it outlasts a test; it is
        // cleared here and again in the destructor.
        hunt::AudioListener::setPause(false);
        hunt::AudioDeviceOptions o;
        o.output = output;
        audio = &hunt::AudioSystem::install(engine, o);
        addClip("hum", 220, 1.0f);
        addClip("shot", 880, 0.25f);
    }
    ~AudioSourceTest() override {
        hunt::AudioListener::setPause(false);
        hunt::Log::setQuiet(false);
    }

    hunt::AudioClipAsset* addClip(const std::string& name, float freq, float seconds) {
        return hunt::AudioClipAsset::add(
            engine.assets(),
            std::make_shared<hunt::AudioClip>(hunt::test::sineClip(name, freq, seconds)));
    }
    void load(const char* file) {
        hunt::installFileLoaders(engine);
        // A failed ASSERT returns from load() only; the calling test carries on.
        ASSERT_TRUE(engine.scenes().loadNow(file)) << file;
    }
    // At the default step, frames(4) advances 0.2 s.
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    hunt::AudioSource* source(const char* object) {
        hunt::GameObject* o = engine.find(object);
        return o ? o->getComponent<hunt::AudioSource>() : nullptr;
    }

    hunt::Engine engine;
    hunt::AudioSystem* audio = nullptr;
};
