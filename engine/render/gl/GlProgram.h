#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hunt {

// A linked GLSL program with its uniform locations looked up once. Vertex attribute slots are
// bound by name before linking (aPosition 0, aNormal 1, aUv 2, aColor 3). Needs a current context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `prelude` is the version (and precision) line of the context.
    bool build(const std::string& name, const char* prelude, const char* vertexBody,
               const char* fragmentBody, std::string* error);
    void use() const;
    int uniform(std::string_view name) const;  // -1 when the program has none by that name
    unsigned id() const { return id_; }

    // Uniform values for the program in use, each skipped when the program already holds that
    // value (the last one set at that location): true when it went to the GL. A location below
    // 0 is ignored.
    bool set(int loc, int v);
    bool set(int loc, float v);
    bool set(int loc, float x, float y);
    bool set(int loc, float x, float y, float z);
    bool set(int loc, float x, float y, float z, float w);
    bool setMatrix3(int loc, const float* columns);
    bool setMatrix4(int loc, const float* columns);

private:
    // False when `loc` already holds these n values; otherwise records them.
    bool changes(int loc, const float* v, int n);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    unsigned id_ = 0;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms_;
    std::vector<std::array<float, 16>> values_;  // by location
    std::vector<uint8_t> known_;
};

// Shader bodies, without their first line.
namespace GlShaders {
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyDomeVertex;
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace GlShaders

}  // namespace hunt
