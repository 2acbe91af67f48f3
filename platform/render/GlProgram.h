#pragma once
// A linked GL shader program and its uniform locations, looked up once by name.
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with `error` set (the compiler's log) when either fails.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const;
    /// -1 when the program has no such (active) uniform.
    int Uniform(const char* name);
    unsigned id() const { return program; }

private:
    unsigned program = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace platform
