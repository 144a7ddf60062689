/*
 * Declares the owner of one linked OpenGL program, made through Build and deleted with the object.
 * Uniforms are set by name, with Use called beforehand because glUniform calls act on the current
 * program.
 */
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

namespace sky::gfx {

// A linked GLSL program with its uniform locations looked up once.
class ShaderProgram {
 public:
  // Compiles and links; nullptr with the compiler's log in error on failure.
  static std::unique_ptr<ShaderProgram> Build(const std::string& name,
                                              const std::string& vertexSource,
                                              const std::string& fragmentSource,
                                              std::string& error);
  ~ShaderProgram();
  // A copy would delete the same program a second time.
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  void Set(const char* name, int value);
  void Set(const char* name, float value);
  void Set(const char* name, glm::vec2 value);
  void Set(const char* name, glm::vec3 value);
  void Set(const char* name, glm::vec4 value);
  void Set(const char* name, const glm::mat3& value);
  void Set(const char* name, const glm::mat4& value);
  // Fills a uniform array from its first element on; the elements lie back to back as plain
  // floats, so the address of the first float serves for all N.
  template <size_t N>
  void Set(const char* name, const std::array<glm::vec3, N>& values) {
    glUniform3fv(Location(name), static_cast<GLsizei>(N), &values[0][0]);
  }
  template <size_t N>
  void Set(const char* name, const std::array<glm::vec4, N>& values) {
    glUniform4fv(Location(name), static_cast<GLsizei>(N), &values[0][0]);
  }

 private:
  // Takes over the program, which the destructor deletes.
  explicit ShaderProgram(GLuint program) : program_(program) {}
  GLint Location(const char* name);

  GLuint program_;
  // Filled by Location on the first use of each name.
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace sky::gfx
