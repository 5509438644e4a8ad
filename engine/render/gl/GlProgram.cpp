/*
 * Compiles and links GLSL programs, caches their uniform locations by name and holds back uniform
 * values a program already has; it also carries the shader texts. build puts the caller's prelude,
 * which can carry #define lines that pick a variant, ahead of each body, fixes the attribute
 * slots, links and fills the table of locations. A caller then runs use, gets a location from
 * uniform and hands it to a set method, which asks changes whether the value is new. That order
 * matters: glUniform writes to the program in use, while the record belongs to this object.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace hunt {
namespace {

// Answers 0 on failure, with the GL's message in `log`; otherwise the caller owns the shader and
// must delete it. `log` is written without a null test, unlike the `error` of build.
GLuint compile(GLenum type, const char* prelude, const char* body, std::string* log) {
    GLuint s = glCreateShader(type);
    // GL joins the strings in this order. The prelude has to lead because GLSL wants #version
    // first, and its #define lines must come before the #ifdefs of the body.
    const char* parts[2] = {prelude, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One byte more than the GL reports, zero-filled, so the text is terminated even when the
        // log's length is 0.
        std::vector<char> text(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, text.data());
        *log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Id 0 means no build has succeeded, so there is nothing to delete.
GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Each stage that fails frees what the earlier ones made: a bad fragment shader deletes the vertex
// shader, a bad link deletes the program. `error` may be null; otherwise it gets the name, the
// stage and the GL's message.
bool GlProgram::build(const std::string& name, const char* prelude, const char* vs, const char* fs,
                      std::string* error) {
    std::string log;
    GLuint v = compile(GL_VERTEX_SHADER, prelude, vs, &log);
    if (!v) {
        if (error) *error = name + " vertex shader: " + log;
        return false;
    }
    GLuint f = compile(GL_FRAGMENT_SHADER, prelude, fs, &log);
    if (!f) {
        glDeleteShader(v);
        if (error) *error = name + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // The renderer feeds these slots by number, so both sides must change together. Bindings take
    // effect at the next link, hence their place before glLinkProgram. A name the shader does not
    // declare does no harm, so variants without bones share the list.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aNormal");
    glBindAttribLocation(p, 2, "aUv");
    glBindAttribLocation(p, 3, "aColor");
    glBindAttribLocation(p, 4, "aBones");
    glBindAttribLocation(p, 5, "aWeights");
    glLinkProgram(p);
    // Still attached, the shaders are only marked here and go when the program is deleted, so
    // neither path below has to free them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(p, len, nullptr, text.data());
        if (error) *error = name + " link: " + text.data();
        glDeleteProgram(p);
        return false;
    }
    // Set only after a good link, so a first build that fails leaves the id at 0.
    id_ = p;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    // Lists the uniforms the linker kept. For one that was dropped as unused, uniform answers -1
    // and the set methods do nothing, so callers can set the same names on variants that lack some
    // of them.
    for (GLint i = 0; i < count; ++i) {
        char buf[128];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string uname(buf, static_cast<size_t>(len));
        // Arrays are reported by their first element: "uBones[0]" is stored as "uBones", the name
        // callers ask for.
        if (auto bracket = uname.find('['); bracket != std::string::npos) uname.resize(bracket);
        uniforms_[uname] = glGetUniformLocation(p, uname.c_str());
    }
    return true;
}

void GlProgram::use() const { glUseProgram(id_); }

// The map's hash and comparison accept a string_view, so a look-up builds no std::string.
int GlProgram::uniform(std::string_view name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? -1 : it->second;
}

bool GlProgram::changes(int loc, const float* v, int n) {
    const size_t at = static_cast<size_t>(loc);
    if (at >= values_.size()) {
        values_.resize(at + 1);
        known_.resize(at + 1, 0);
    }
    // A fresh record is all zeros but not yet known, so a first value of 0 still goes to the GL.
    if (known_[at] && std::memcmp(values_[at].data(), v, sizeof(float) * size_t(n)) == 0) return false;
    std::memcpy(values_[at].data(), v, sizeof(float) * size_t(n));
    known_[at] = 1;
    return true;
}

// The int's bits travel in a float so that it can share the float records; they are copied and
// compared, not used as a number. `loc` is tested first, here and in the other setters, because
// changes would turn -1 into a huge index. The program must be in use, or the record would claim a
// value that went to another program.
bool GlProgram::set(int loc, int v) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    if (loc < 0 || !changes(loc, &f, 1)) return false;
    glUniform1i(loc, v);
    return true;
}

bool GlProgram::set(int loc, float v) {
    if (loc < 0 || !changes(loc, &v, 1)) return false;
    glUniform1f(loc, v);
    return true;
}

bool GlProgram::set(int loc, float x, float y) {
    const float v[2] = {x, y};
    if (loc < 0 || !changes(loc, v, 2)) return false;
    glUniform2f(loc, x, y);
    return true;
}

bool GlProgram::set(int loc, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (loc < 0 || !changes(loc, v, 3)) return false;
    glUniform3f(loc, x, y, z);
    return true;
}

bool GlProgram::set(int loc, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (loc < 0 || !changes(loc, v, 4)) return false;
    glUniform4f(loc, x, y, z, w);
    return true;
}

// GL_FALSE says the floats are already in column order: m[3] to m[5] are the second column.
bool GlProgram::setMatrix3(int loc, const float* m) {
    if (loc < 0 || !changes(loc, m, 9)) return false;
    glUniformMatrix3fv(loc, 1, GL_FALSE, m);
    return true;
}

// Sixteen floats fill a record completely; longer values such as the bone array have to reach the
// GL another way.
bool GlProgram::setMatrix4(int loc, const float* m) {
    if (loc < 0 || !changes(loc, m, 16)) return false;
    glUniformMatrix4fv(loc, 1, GL_FALSE, m);
    return true;
}

namespace GlShaders {

// Lighting and fog are worked out per vertex: in software GL the fragment stage is the cost
// that grows with the screen, the vertex stage only with the scene. The body is built in five
// variants, so no fragment pays for a branch it never takes (software GL runs both sides of a
// branch on a uniform, texture look-ups included): plain (one colour varying, fog baked in),
// TEXTURED and SPOT (the colour arrives already scaled by the fog factor, with the fog's share as
// a second varying, so a fragment is one multiply-add over its texel), and REFLECTIVE, with or
// without REFLECTIVE_TEXTURE (position and normal for the per-fragment cube-map term of glass,
// fog applied after it).
const char* const kWorldVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;        // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;          // 0 off, 1 linear, 2 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;       // density, start, end
uniform int uTwoSided;
uniform vec2 uTextureScale;
#ifdef SKINNED
// Up to 64 bones: the top three rows of each skin matrix (mesh at rest to the object now).
in vec4 aBones;
in vec4 aWeights;
uniform vec4 uBones[192];
vec3 skinned(vec4 v) {
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int b = int(aBones[k]) * 3;
        sum += aWeights[k] * vec3(dot(uBones[b], v), dot(uBones[b + 1], v), dot(uBones[b + 2], v));
    }
    return sum;
}
#endif
out vec4 vColor;
#if defined(TEXTURED) || defined(SPOT) || defined(REFLECTIVE)
out vec2 vUv;
#endif
#if defined(TEXTURED) || defined(SPOT)
out vec3 vFogAdd;              // the fog colour's share of the final colour
#endif
#ifdef GROUND
// Ground that blends its textures by height and slope: shares of the mid, high and steep textures.
uniform vec4 uGround;          // mid height, high height, half the height band, steepness (1 - normal.y)
out vec3 vGround;
#endif
#ifdef REFLECTIVE
out float vFog;                // 1 keeps the surface colour, 0 is all fog
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
#ifdef SKINNED
    vec4 world = uModel * vec4(skinned(vec4(aPosition, 1.0)), 1.0);
    vec3 n = normalize(uNormalMatrix * skinned(vec4(aNormal, 0.0)));
#elif defined(FACING)
    // A far look's picture, laid out across X: each corner turns about the picture's axis, by
    // the sideways offset its normal's x carries, to lie across the line of sight.
    vec3 axis = aPosition - vec3(aNormal.x, 0.0, 0.0);
    vec4 axisWorld = uModel * vec4(axis, 1.0);
    vec2 away = axisWorld.xz - uCameraPos.xz;
    vec2 across = dot(away, away) > 1e-8 ? normalize(vec2(away.y, -away.x)) : vec2(1.0, 0.0);
    vec4 world = axisWorld + vec4(across.x, 0.0, across.y, 0.0) * aNormal.x;
    vec3 n = vec3(0.0, 1.0, 0.0);
#else
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
#endif
    vec4 c = uColor * aColor;
    if (uLit == 1) {
#ifdef FACING
        // The picture stands for cards turned every way: the share aNormal.y of them lies level,
        // the rest stand upright at every bearing, taking 2 / pi of the light across them.
        float d = aNormal.y * abs(uLightDir.y) + (1.0 - aNormal.y) * 0.63662 * length(uLightDir.xz);
#else
        float d = dot(n, uLightDir);
        if (uTwoSided == 1) d = abs(d);
#endif
        c.rgb *= uAmbient + uLightColor * max(d, 0.0);
    }
    float dist = length(world.xyz - uCameraPos);
    float fog = 1.0;
    if (uFogMode == 1) {
        fog = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    } else if (uFogMode == 2) {
        float e = uFogParams.x * dist;
        fog = exp(-e * e);
    }
#if defined(TEXTURED) || defined(SPOT) || defined(REFLECTIVE)
    vUv = aUv * uTextureScale;
#endif
#ifdef GROUND
    vGround = vec3(smoothstep(uGround.x - uGround.z, uGround.x + uGround.z, world.y),
                   smoothstep(uGround.y - uGround.z, uGround.y + uGround.z, world.y),
                   smoothstep(uGround.w - 0.08, uGround.w + 0.08, 1.0 - abs(n.y)));
#endif
#if defined(TEXTURED) || defined(SPOT)
    vColor = vec4(c.rgb * fog, c.a);
    vFogAdd = uFogColor * (1.0 - fog);
#elif defined(REFLECTIVE)
    vColor = c;
    vFog = fog;
    vWorld = world.xyz;
    vNormal = n;
#else
    vColor = vec4(mix(uFogColor, c.rgb, fog), c.a);
#endif
    gl_Position = uViewProj * world;
}
)";

// With TEXTURED the vertex colour arrives scaled by the fog factor: at 0.25 the result is a
// quarter of the lit texel plus three quarters of the fog colour. In the reflective branch,
// head-on with uReflection 0.1 and alpha 0.2, `through` is 0.8 * 0.9 = 0.72 and `a` 0.28; the
// colour is divided by `a` because blending by source alpha multiplies by it again.
const char* const kWorldFragment = R"(
in vec4 vColor;
#if defined(TEXTURED) || defined(SPOT) || defined(REFLECTIVE)
in vec2 vUv;
#endif
#if defined(TEXTURED) || defined(SPOT)
in vec3 vFogAdd;
#endif
#if defined(TEXTURED) || defined(REFLECTIVE)
uniform sampler2D uTexture;
#endif
#ifdef CUTOUT
uniform float uCutoff;
#endif
#ifdef GROUND
in vec3 vGround;
uniform sampler2D uGroundMid;
uniform sampler2D uGroundHigh;
uniform sampler2D uGroundSteep;
#endif
#ifdef REFLECTIVE
in float vFog;
in vec3 vWorld;
in vec3 vNormal;
uniform samplerCube uCube;
uniform float uReflection;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
#if defined(TEXTURED)
    vec4 texel = texture(uTexture, vUv);
#ifdef GROUND
    texel = mix(texel, texture(uGroundMid, vUv), vGround.x);
    texel = mix(texel, texture(uGroundHigh, vUv), vGround.y);
    texel = mix(texel, texture(uGroundSteep, vUv), vGround.z);
#endif
#ifdef CUTOUT
    // Alpha-tested foliage: texels under the cut-off are not drawn at all.
    if (texel.a < uCutoff) discard;
    texel.a = 1.0;
#endif
    fragColor = vColor * texel + vec4(vFogAdd, 0.0);
#elif defined(SPOT)
    // A soft round spot: opaque at the centre, clear at the rim.
    float d = length(vUv * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb + vFogAdd, vColor.a * clamp(1.0 - d, 0.0, 1.0));
#elif defined(REFLECTIVE)
    vec4 c = vColor;
#ifdef REFLECTIVE_TEXTURE
    c *= texture(uTexture, vUv);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 view = normalize(vWorld - uCameraPos);
    // Glass: uReflection of the cube's light head-on, rising to all of it at grazing angles
    // (Schlick's approximation of Fresnel's law). The colour's alpha is what the glass itself
    // takes of the light passing through, tinted by its colour; the reflection lies on top, so
    // a clear lens (low alpha) shows mostly what is behind it and a faint reflection.
    float k = 1.0 - clamp(-dot(view, n), 0.0, 1.0);
    float k2 = k * k;
    float f = uReflection + (1.0 - uReflection) * k2 * k2 * k;
    float through = (1.0 - c.a) * (1.0 - f);
    float a = 1.0 - through;
    c.rgb = (c.rgb * c.a * (1.0 - f) + texture(uCube, reflect(view, n)).rgb * f) / max(a, 1e-4);
    fragColor = vec4(mix(uFogColor, c.rgb, vFog), a);
#else
    fragColor = vColor;
#endif
}
)";

// A cube-map sky as the six faces of a box round the camera, pushed to the far plane, each face
// its own 2D texture: software GL samples a 2D texture at a fraction of a cube map's cost, and
// the sky fills much of the screen.
const char* const kSkyVertex = R"(
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uViewProj;         // of the camera's rotation only
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = (uViewProj * vec4(aPosition, 1.0)).xyww;
}
)";

// Alpha is forced to 1, whatever the face's own alpha holds.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

// A gradient sky as a sphere of vertex colours around the camera, pushed to the far plane; drawn
// with the plain variant of the world fragment shader.
const char* const kSkyDomeVertex = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uViewProj;         // of the camera's rotation only
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = (uViewProj * vec4(aPosition, 1.0)).xyww;
}
)";

// A full-viewport triangle of one colour, for the tint pass.
const char* const kFlatVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The multiplying is not done here but by the blend function set for the tint pass.
const char* const kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Takes positions in target pixels from the top left and flips y for clip space: on an 800 by 600
// target, (200, 150) becomes (-0.5, 0.5).
const char* const kUiVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uTargetSize.y * 2.0, 0.0, 1.0);
}
)";

// Built in three variants (plain colour, TEXTURED, GLYPHS), so a pixel of a plain panel never
// pays for a texture look-up it does not use.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
#if defined(TEXTURED) || defined(GLYPHS)
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#if defined(TEXTURED)
    fragColor = vColor * texture(uTexture, vUv);
#elif defined(GLYPHS)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace GlShaders

}  // namespace hunt
