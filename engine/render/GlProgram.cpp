/*
 * Turns a pair of shader texts into a linked GL program and sets its uniforms by name. Build
 * compiles the two stages, links them and frees every GL object it made when a step fails, so a
 * GlProgram exists only for a program that linked. The Set overloads go through Location, which
 * asks the driver once per name. All of it, the destructor included, needs the GL context to be
 * current.
 */
#include "engine/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace ph {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null character, so 1 means an empty log just as 0 does.
    if (length <= 1) return "(no log)";
    std::vector<char> log(static_cast<std::size_t>(length));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    std::string text(log.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// On success the caller owns the shader object and has to delete it.
Result<GLuint> Compile(GLenum stage, const std::string& text) {
    const GLuint shader = glCreateShader(stage);
    if (!shader) return Fail("the driver makes no shader object");
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the delete.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Fail(log);
    }
    return shader;
}
}  // namespace

Result<std::unique_ptr<GlProgram>> GlProgram::Build(std::string_view name,
                                                    const ShaderSource& source,
                                                    ShaderProfile profile) {
    const std::string prelude = ShaderLibrary::Prelude(profile);
    const std::string where = "shader '" + std::string(name) + "' (" +
                              (profile == ShaderProfile::Es30 ? "GLSL ES 3.00" : "GLSL 3.30") + ")";
    Result<GLuint> vs = Compile(GL_VERTEX_SHADER, prelude + source.vertex);
    if (!vs) return Fail(where + ": vertex stage does not compile: " + vs.Error());
    Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, prelude + source.fragment);
    if (!fs) {
        // The vertex shader has already compiled and would leak on this way out.
        glDeleteShader(*vs);
        return Fail(where + ": fragment stage does not compile: " + fs.Error());
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    // Deleting them before the link check covers both outcomes.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        return Fail(where + ": does not link: " + log);
    }
    return std::make_unique<GlProgram>(program);
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

GLint GlProgram::Location(std::string_view name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    // GL wants a null-terminated name, which a string_view does not promise. A result of -1 is
    // cached as well, so a missing uniform costs one driver query.
    const std::string key(name);
    const GLint location = glGetUniformLocation(program_, key.c_str());
    locations_.emplace(key, location);
    return location;
}

// Like the other overloads, writes to the program currently in use, so Use must come first. A name
// the program lacks is skipped silently. This overload also serves samplers, which take a texture
// unit number.
void GlProgram::Set(std::string_view name, int value) {
    if (const GLint l = Location(name); l >= 0) glUniform1i(l, value);
}
void GlProgram::Set(std::string_view name, float value) {
    if (const GLint l = Location(name); l >= 0) glUniform1f(l, value);
}
void GlProgram::Set(std::string_view name, const Vec2& value) {
    if (const GLint l = Location(name); l >= 0) glUniform2fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const Vec3& value) {
    if (const GLint l = Location(name); l >= 0) glUniform3fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const Vec4& value) {
    if (const GLint l = Location(name); l >= 0) glUniform4fv(l, 1, glm::value_ptr(value));
}
void GlProgram::Set(std::string_view name, const Mat4& value) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL reads them.
    if (const GLint l = Location(name); l >= 0)
        glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace ph
