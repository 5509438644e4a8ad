#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/TextureAsset.h"

namespace hunt {

// A named texture slot: a texture or a cube map ("_Cube" is the reflection slot).
struct MaterialTexture {
    HUNT_RECORD(MaterialTexture)
    std::string name;
    Ref<TextureAsset> texture;
    Ref<CubemapAsset> cubemap;
    static void describe(TypeBuilder<MaterialTexture>& t);
};

struct MaterialColor {
    HUNT_RECORD(MaterialColor)
    std::string name;
    Color value = Color::white();
    static void describe(TypeBuilder<MaterialColor>& t);
};

struct MaterialFloat {
    HUNT_RECORD(MaterialFloat)
    std::string name;
    float value = 0;
    static void describe(TypeBuilder<MaterialFloat>& t);
};

// How a surface is drawn: a shader name, a colour, a main texture and named properties.
//
// The shader name picks the look: names starting "Unlit" are unlit, names containing
// "Transparent" or starting "Particles" are alpha-blended. Floats the drawing reads:
// "_Reflection" (the share of the "_Cube" term head-on, default 0.6; it grows to all of it at
// grazing angles, as glass reflects), "_Cull" (0 draws both sides),
// "_Cutoff" (above 0, texels with less alpha are cut out: foliage).
// A transparent material with a "_Cube" is glass: its colour's alpha is what the glass itself
// takes of the light passing through it, and the reflection lies over the rest (the scope lens).
// Ground: textures "_GroundMid", "_GroundHigh", "_GroundSteep" blend over the main texture by
// world height ("_MidHeight", "_HighHeight", over +-"_HeightBand" metres) and by slope
// ("_Steepness", 1 - normal.y, from 0 flat to 1 sheer).
// The skybox material reads "_Cube" for a cube-map sky, else colours "_TopColor",
// "_HorizonColor" and "_BottomColor" for a gradient.
//
// Files: assets/materials/<name>.json holds these fields, e.g.
//   {"shader": "Standard", "color": [1, 0, 0, 1], "mainTexture": "BarkNoise",
//    "textures": [{"name": "_Cube", "cubemap": "Sky"}],
//    "colors": [{"name": "_EmissionColor", "value": "#ff8800"}],
//    "floats": [{"name": "_Reflection", "value": 0.8}]}
class Material : public Asset {
    HUNT_ASSET("Material")
    HUNT_RECORD(Material)
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Standard");

    std::string shader = "Standard";
    Color color = Color::white();             // also "_Color"
    Ref<TextureAsset> mainTexture;            // also "_MainTex"
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    std::vector<MaterialTexture> textures;
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;

    bool hasProperty(std::string_view name) const;
    Color getColor(std::string_view name) const;  // white when unset
    void setColor(std::string_view name, Color value);
    float getFloat(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value);
    TextureAsset* getTexture(std::string_view name) const;
    void setTexture(std::string_view name, TextureAsset* texture);
    CubemapAsset* getCubemap(std::string_view name) const;
    void setCubemap(std::string_view name, CubemapAsset* cube);

    bool unlit() const;
    bool transparent() const;

    // An independent copy of every property, named "<name> (Instance)". Textures are shared.
    std::unique_ptr<Material> copy() const;
    void copyPropertiesFrom(const Material& other);

    static void describe(TypeBuilder<Material>& t);

private:
    MaterialTexture* slot(std::string_view name);
    const MaterialTexture* slot(std::string_view name) const;
};

}  // namespace hunt
