/*
 * Stores a surface's drawing settings and gives access to them by name. The colour accessors route
 * "_Color", and the texture accessors "_MainTex", to dedicated members; other names go through a
 * linear search of the list for their kind. Getters fall back to a default when the name is
 * absent, while setters update the first match or append a new entry. Textures and cube maps share
 * one slot list, so a single name can carry both.
 */
#include "engine/render/Material.h"

namespace hunt {

void MaterialTexture::describe(TypeBuilder<MaterialTexture>& t) {
    t.field("name", &MaterialTexture::name)
        .field("texture", &MaterialTexture::texture)
        .field("cubemap", &MaterialTexture::cubemap);
}
void MaterialColor::describe(TypeBuilder<MaterialColor>& t) {
    t.field("name", &MaterialColor::name).field("value", &MaterialColor::value);
}
void MaterialFloat::describe(TypeBuilder<MaterialFloat>& t) {
    t.field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
}

void Material::describe(TypeBuilder<Material>& t) {
    t.field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureScale", &Material::mainTextureScale)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("textures", &Material::textures)
        .field("colors", &Material::colors)
        .field("floats", &Material::floats);
}

Material::Material(std::string name, std::string shaderName) : shader(std::move(shaderName)) {
    setName(std::move(name));
}

namespace {
// Returns the first entry with the name, so a later duplicate in the list is not reached. The
// pointer goes into the vector itself and holds only until the vector reallocates or the entry is
// removed.
template <class V>
auto* findNamed(V& list, std::string_view name) {
    for (auto& e : list)
        if (e.name == name) return &e;
    // The cast gives the null the same type as &e, which the deduced return type demands. decltype
    // does not evaluate list[0], so an empty list is no problem.
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

MaterialTexture* Material::slot(std::string_view name) { return findNamed(textures, name); }
const MaterialTexture* Material::slot(std::string_view name) const {
    return findNamed(textures, name);
}

bool Material::hasProperty(std::string_view name) const {
    // These two names count as present even when mainTexture holds nothing.
    if (name == "_Color" || name == "_MainTex") return true;
    return slot(name) || findNamed(colors, name) || findNamed(floats, name);
}

Color Material::getColor(std::string_view name) const {
    if (name == "_Color") return color;
    const MaterialColor* c = findNamed(colors, name);
    return c ? c->value : Color::white();
}

void Material::setColor(std::string_view name, Color value) {
    if (name == "_Color") {
        color = value;
    } else if (MaterialColor* c = findNamed(colors, name)) {
        c->value = value;
    } else {
        colors.push_back({std::string(name), value});
    }
}

float Material::getFloat(std::string_view name, float fallback) const {
    const MaterialFloat* f = findNamed(floats, name);
    return f ? f->value : fallback;
}

void Material::setFloat(std::string_view name, float value) {
    if (MaterialFloat* f = findNamed(floats, name))
        f->value = value;
    else
        floats.push_back({std::string(name), value});
}

TextureAsset* Material::getTexture(std::string_view name) const {
    if (name == "_MainTex") return mainTexture.get();
    const MaterialTexture* s = slot(name);
    return s ? s->texture.get() : nullptr;
}

void Material::setTexture(std::string_view name, TextureAsset* texture) {
    if (name == "_MainTex") {
        mainTexture = Ref<TextureAsset>(texture);
        return;
    }
    MaterialTexture* s = slot(name);
    if (!s) {
        // push_back may move the existing slots, so s is taken from the vector only afterwards.
        // Both references start empty and just the texture is filled in below.
        textures.push_back({std::string(name), {}, {}});
        s = &textures.back();
    }
    s->texture = Ref<TextureAsset>(texture);
}

CubemapAsset* Material::getCubemap(std::string_view name) const {
    const MaterialTexture* s = slot(name);
    return s ? s->cubemap.get() : nullptr;
}

void Material::setCubemap(std::string_view name, CubemapAsset* cube) {
    MaterialTexture* s = slot(name);
    if (!s) {
        textures.push_back({std::string(name), {}, {}});
        s = &textures.back();
    }
    s->cubemap = Ref<CubemapAsset>(cube);
}

bool Material::unlit() const { return shader.starts_with("Unlit"); }
bool Material::transparent() const {
    // A name such as "Unlit/Transparent" passes both this test and unlit(); the two are not
    // exclusive.
    return shader.find("Transparent") != std::string::npos || shader.starts_with("Particles");
}

void Material::copyPropertiesFrom(const Material& o) {
    shader = o.shader;
    color = o.color;
    mainTexture = o.mainTexture;
    mainTextureScale = o.mainTextureScale;
    mainTextureOffset = o.mainTextureOffset;
    textures = o.textures;
    colors = o.colors;
    floats = o.floats;
}

std::unique_ptr<Material> Material::copy() const {
    auto m = std::make_unique<Material>();
    // copyPropertiesFrom() leaves the name alone, so it is set here: "Bark" gives "Bark
    // (Instance)", and copying that copy adds the suffix a second time.
    m->setName(name() + " (Instance)");
    m->copyPropertiesFrom(*this);
    return m;
}

}  // namespace hunt
