/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations. The error text is written only on failure, which lets GlRenderer tell success by its
 * failure string still being empty. Building, use and destruction need the GL context to be
 * current.
 */
#include "platform/render/GlProgram.h"

#include "platform/render/GlApi.h"

#include <vector>

namespace platform {
namespace {

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    // A string_view need not end in a zero byte, so the length goes along with the pointer.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(size > 0 ? size : 1));
    glGetShaderInfoLog(shader, size, nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached is only marked here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    // Back to 0 so the destructor does not delete the program a second time.
    program = 0;
    return false;
}

void GlProgram::Use() const {
    glUseProgram(program);
}

int GlProgram::Uniform(const char* name) {
    auto found = locations.find(name);
    if (found != locations.end()) return found->second;
    const int location = glGetUniformLocation(program, name);
    // A missing uniform's -1 is cached too, so GL is asked once per name; glUniform calls ignore
    // location -1.
    locations.emplace(name, location);
    return location;
}

}  // namespace platform
