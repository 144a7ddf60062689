/*
 * Compiles a vertex and a fragment shader, links them into one OpenGL program and sends uniform
 * values to it by name. Build runs the two compilations and the link in turn, and gives up at the
 * first that fails with the driver's log in error. Each Set overload finds its uniform through
 * Location, which remembers answers in locations_, and then writes to whichever program is
 * current, so Use has to come first.
 */
#include "engine/gfx/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace sky::gfx {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length OpenGL reports counts the closing zero and is 0 when there is no log; the extra
  // byte keeps the buffer non-empty and terminated even then.
  std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

// Returns 0 on failure, with the log read before the shader is deleted, since the log goes with
// it.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& name,
                                                    const std::string& vertexSource,
                                                    const std::string& fragmentSource,
                                                    std::string& error) {
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vertex) {
    error = name + " vertex shader: " + log;
    return nullptr;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fragment) {
    glDeleteShader(vertex);
    error = name + " fragment shader: " + log;
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion: it lives until the program lets go of it, so
  // both can be released here whether or not the link succeeded.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = name + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(program_);
}

// A name the program has no active uniform for gives -1, which is remembered like any other
// location; the glUniform calls ignore -1 silently.
GLint ShaderProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it == locations_.end()) {
    it = locations_.emplace(name, glGetUniformLocation(program_, name)).first;
  }
  return it->second;
}

void ShaderProgram::Set(const char* name, int value) {
  glUniform1i(Location(name), value);
}
void ShaderProgram::Set(const char* name, float value) {
  glUniform1f(Location(name), value);
}
void ShaderProgram::Set(const char* name, glm::vec2 value) {
  glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, glm::vec3 value) {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, glm::vec4 value) {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::mat3& value) {
  // GL_FALSE means no transposing: glm already stores its matrices column by column, as OpenGL
  // reads them.
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::mat4& value) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace sky::gfx
