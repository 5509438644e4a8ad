#pragma once
#include <string>
#include <unordered_map>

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
    int uniform(const char* name) const;  // -1 when the program has none by that name
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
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
