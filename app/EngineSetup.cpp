/*
 * Assembles an engine ready to load scenes. Component types are registered first, then the file
 * loaders, data folders and build list are set, and last the systems are added one by one. The
 * services passed in decide where preferences, events, sound and navigation caches go. The sprite
 * loader defined here turns a texture name into a sprite that covers the whole texture.
 */
#include "app/EngineSetup.h"

#include "app/BuildList.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/model/ModelAssetLoaders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAsset.h"
#include "engine/ui/Sprite.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace hunt {

namespace {
// Sprites named in scene files: the whole of the texture of that name.
void installSpriteLoader(AssetRegistry& assets) {
    // The sprite keeps a plain pointer to the texture found in the same registry, so that texture
    // must stay loaded for as long as the sprite may be drawn.
    assets.setLoader("Sprite", [&assets](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        auto* texture = assets.get<TextureAsset>(name, &error);
        if (!texture) {
            // The right side is built before the assignment, so the registry's own reason ends up
            // inside the new message.
            error = "no Sprite named '" + name + "' (" + error + ")";
            return nullptr;
        }
        auto sprite = std::make_unique<Sprite>();
        sprite->textureName = name;
        // The pixels are made or decoded when the sprite is first drawn.
        sprite->textureSource = [texture] { return texture->texture(); };
        sprite->pixelSize = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        return sprite;
    });
}
}  // namespace

void setUpEngine(Engine& engine, const std::string& packagedFolder, EngineServices services) {
    registerUiTypes();
    registerAnimTypes();
    registerTweenTypes();
    registerPhysicsTypes();
    registerNavTypes();
    registerRenderTypes();
    registerGameTypes();
    registerAudioTypes();

    installFileLoaders(engine);
    engine.scenes().setDataFolder(packagedFolder);
    engine.assets().setDataFolder(packagedFolder);
    engine.scenes().setBuildList(gameBuildList());

    // The engine takes ownership; the plain pointer is kept because the interface system below is
    // built with it, so input has to be added before it.
    auto* input = static_cast<InputSystem*>(engine.addSystem(std::make_unique<InputSystem>()));
    // The store is moved out of services here, so services.prefs must not be used after this line.
    engine.addSystem(std::make_unique<PrefsSystem>(services.prefs ? std::move(services.prefs) : PrefStore::open("")));
    engine.addSystem(std::make_unique<AnalyticsService>(services.analyticsFile));
    PhysicsSystem::install(engine);
    // Without a packaged folder the joined path would be "/navmesh" at the root of the file
    // system, so an empty path is passed instead.
    const bool shipped = services.shippedNavmesh && !packagedFolder.empty();
    NavSystem::install(engine, services.navCacheFolder,
                       shipped ? packagedFolder + "/navmesh" : std::string());
    RenderSystem::install(engine);
    installSpriteLoader(engine.assets());
    AnimationSystem::install(engine);
    installModelAssetLoaders(engine.assets());
    TweenSystem::install(engine);
    // The interface takes the pointers first; the game reads what it leaves.
    engine.addSystem(std::make_unique<UiSystem>(input));
    AudioSystem::install(engine, services.audio);
}

}  // namespace hunt
