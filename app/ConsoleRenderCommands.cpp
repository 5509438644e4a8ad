/*
 * Shows the current drawing state as JSON through one console command, whose first argument picks
 * the global settings or a single material. Values are turned into JSON by FieldCodec, mostly by
 * their declared field type. Any other form of the command raises the usage error.
 */
#include "app/ConsoleRenderCommands.h"

#include "app/Console.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/RenderSettings.h"

namespace hunt {

using json = nlohmann::json;

void addRenderCommands(Console& console) {
    console.addCommand("render", [](const Console::Args& a) -> json {
        if (a.size() == 1 && a[0] == "settings") {
            const RenderSettings::Values& v = RenderSettings::values();
            // With no sky material set the pointer is null and the reply holds null in place of a
            // name.
            const Material* sky = v.skybox.get();
            return json{{"fog", v.fog},
                    {"fogMode", FieldCodec::write(*FieldTypeOf<RenderSettings::FogMode>::get(), &v.fogMode)},
                    {"fogColor", FieldCodec::write(*FieldTypeOf<Color>::get(), &v.fogColor)},
                    {"fogDensity", FieldCodec::floatJson(v.fogDensity)},
                    {"skybox", sky ? json(sky->name()) : json(nullptr)},
                    {"ambientLight", FieldCodec::write(*FieldTypeOf<Color>::get(), &v.ambientLight)}};
        }
        if (a.size() == 2 && a[0] == "material") {
            std::string error;
            Asset* asset = Engine::current().assets().find(Material::assetKindName(), a[1], &error);
            // The cast gives null both for a name that was not found and for an asset of another
            // kind, so one test covers both; the registry's reason is added when there is one.
            auto* m = dynamic_cast<Material*>(asset);
            if (!m) throw ConsoleError("no material '" + a[1] + "'" + (error.empty() ? "" : ": " + error));
            json out = json::object();
            // The type's own field table drives the output, so a field added there shows up here
            // with no change.
            for (const FieldInfo& f : Material::staticType().fields) out[f.name] = FieldCodec::write(*f.type, f.address(m));
            return out;
        }
        throw ConsoleError("usage: render settings | render material NAME");
    }, "render settings | render material NAME");
}

}  // namespace hunt
