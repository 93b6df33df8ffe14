// GlProgram: one linked GL program built from a ShaderSource with the
// profile's prelude, with its uniform locations cached by name. Internal to
// engine/render (it includes GL through libepoxy).
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderLibrary.h"

namespace ph {

class GlProgram {
public:
    // Compiles both stages and links them; a failure names the shader and
    // the stage and carries the driver's log.
    static Result<std::unique_ptr<GlProgram>> Build(std::string_view name,
                                                    const ShaderSource& source,
                                                    ShaderProfile profile);
    explicit GlProgram(GLuint program) : program_(program) {}
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const { glUseProgram(program_); }
    // The uniform's location, or -1 when the program has none of that name.
    GLint Location(std::string_view name);

    void Set(std::string_view name, int value);
    void Set(std::string_view name, float value);
    void Set(std::string_view name, const Vec2& value);
    void Set(std::string_view name, const Vec3& value);
    void Set(std::string_view name, const Vec4& value);
    void Set(std::string_view name, const Mat4& value);

private:
    // Lets the cache be searched with a string_view, without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    GLuint program_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace ph
