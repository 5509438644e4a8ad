#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/FileLoaders.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace hunt {

// A headless engine with the render system and its asset loaders, reading assets from
// fixtures/component_data, running an empty scene unless a test loads another.
class ComponentFixture : public ::testing::Test {
protected:
    ComponentFixture() {
        registerRenderTypes();
        engine.assets().setDataFolder(HUNT_TEST_FIXTURES "/component_data");
        render = &RenderSystem::install(engine);
    }
    void SetUp() override { ASSERT_TRUE(load("component_empty.json")); }

    bool load(const std::string& file) {
        installFileLoaders(engine);
        return engine.scenes().loadNow(std::string(HUNT_TEST_FIXTURES "/") + file);
    }
    template <class T>
    T* make(const std::string& name, Vector3 position = {}, int layer = 0) {
        GameObject* o = engine.createObject(name);
        o->transform()->setPosition(position);
        o->setLayer(layer);
        return o->addComponent<T>();
    }

    Engine engine;
    RenderSystem* render = nullptr;
};

}  // namespace hunt
