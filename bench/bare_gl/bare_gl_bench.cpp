// The least a program can do to draw a frame's triangles: one window, one shader lighting each
// face by the sun with one draw call per item, then one unlit shader multiplying a texture by
// the vertex colour for the sky, sun, particles, bars and screen, one draw call per run in the
// game's blend modes. It draws what skyfang_render_bench dumped, so the two frame times can be
// set side by side.
//   bare_gl_bench FILE [--frames 300] [--screenshot FILE.ppm]

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../render/frame_dump.h"

namespace {

// Loads a frame dump, uploads its meshes, textures and sprite triangles once, then draws that same
// frame repeatedly and prints the median, 95th percentile and best times. Inside the loop only
// uniforms, bindings and GL state change, so the figures are the cost of those, the draw calls,
// the swap and the wait for the GPU. Each frame has two halves on one context, lit items and then
// unlit passes, and each half sets the culling, depth and blend state that the other changed. The
// window and context must exist before shaders are compiled or buffers made.
constexpr int kWidth = 1280, kHeight = 720;
// Frames drawn before any time is kept: with --frames 300 the loop runs 330 times and records the
// last 300.
constexpr int kWarmUp = 30;

// The flat output gives a whole triangle the colour of one of its vertices, which makes the
// lighting per face. max() stops a face turned from the sun going below the ambient light: a dot
// product of -0.6 counts as 0, leaving uAmbient alone. Alpha is fixed at 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
flat out vec4 vColor;
void main() {
  vec3 n = normalize(mat3(uModel) * aNormal);
  vec3 light = uAmbient + uSun * max(dot(n, uToSun), 0.0);
  vColor = vec4(aColor.rgb * uTint.rgb * light, 1.0);
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* kFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// There is no model matrix here: the sprite positions go straight through the view-projection
// matrix, which is set again for each pass.
const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Ends the process on a compile error, so a caller can attach the result without checking it. It
// needs a current GL context.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "bare GL: shader: %s\n", log);
    std::exit(1);
  }
  return shader;
}

// Reads SDL's last error, so call it straight after the SDL call that failed. It returns 1 so that
// main can report and leave in one statement.
int Fail(const char* what) {
  std::fprintf(stderr, "bare GL: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, screenshot;
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      // At least one timed frame is needed, because the statistics index into the list of times.
      // atoi gives 0 for text that is no number, which becomes 1 here.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      file = argv[i];
    }
  }
  sky::bench::FrameDump dump;
  if (file.empty() || !dump.Read(file)) {
    std::fprintf(stderr,
                 "usage: bare_gl_bench FILE [--frames N] [--screenshot FILE.ppm]\n"
                 "FILE is written by skyfang_render_bench --dump FILE\n");
    return 1;
  }
  // With no display named, SDL draws offscreen. A driver already chosen in the environment is
  // kept, and this has to come before SDL_Init, which picks the driver.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("video");
  // SDL applies these attributes when the window and context are created, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare GL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (!window) return Fail("window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("GL context");
  // No waiting for the display's refresh: at 60 Hz a 2 ms frame would otherwise be measured as
  // about 16.7 ms.
  SDL_GL_SetSwapInterval(0);

  auto link = [](const char* vertex, const char* fragment) {
    GLuint p = glCreateProgram();
    glAttachShader(p, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(p, Compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(p);
    return p;
  };
  const GLuint program = link(kVertex, kFragment), unlit = link(kUnlitVertex, kUnlitFragment);
  // glUniform calls act on the program in use, so each program is bound before its uniforms are
  // set. Sampler 0 matches GL_TEXTURE0, made active further down.
  glUseProgram(unlit);
  glUniform1i(glGetUniformLocation(unlit, "uTexture"), 0);
  const GLint unlitViewProjection = glGetUniformLocation(unlit, "uViewProjection");
  glUseProgram(program);
  const GLint model = glGetUniformLocation(program, "uModel");
  const GLint tint = glGetUniformLocation(program, "uTint");
  // The lit items share one camera and one sun, so these are set once and stay with the program.
  // Only uModel and uTint change per item.
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                     dump.viewProjection.data());
  glUniform3fv(glGetUniformLocation(program, "uToSun"), 1, dump.toSun.data());
  glUniform3fv(glGetUniformLocation(program, "uSun"), 1, dump.sun.data());
  glUniform3fv(glGetUniformLocation(program, "uAmbient"), 1, dump.ambient.data());

  // What a draw call needs of an uploaded mesh. The list keeps the order of dump.meshes, so an
  // item's mesh number indexes both.
  struct Mesh {
    GLuint vao = 0;
    GLsizei indices = 0;
  };
  std::vector<Mesh> meshes;
  for (const sky::bench::DumpMesh& m : dump.meshes) {
    Mesh& gpu = meshes.emplace_back();
    GLuint buffers[2];
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.vertices.size() * sizeof(sky::bench::DumpVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    // The vertex array object remembers this binding, so it must be made while gpu.vao is bound.
    // Drawing then needs only the vertex array, with nullptr as the offset into the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(sky::bench::DumpVertex);
    glEnableVertexAttribArray(0);
    // The offsets must follow the layout of DumpVertex: three floats of position, three of normal,
    // four of colour, so bytes 0, 12 and 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    gpu.indices = static_cast<GLsizei>(m.indices.size());
  }
  std::vector<GLuint> textures(dump.textures.size());
  glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
  for (size_t i = 0; i < textures.size(); ++i) {
    const sky::bench::DumpTexture& t = dump.textures[i];
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    // The rows of a dumped texture follow each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(t.width),
                 static_cast<GLsizei>(t.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(t.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(t.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only a mipmapped minifying filter reads the smaller levels. Without them such a texture
    // would be incomplete and could not be sampled properly.
    if (t.minFilter != GL_NEAREST && t.minFilter != GL_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
  }
  // Every pass's triangles in one buffer, each pass from its own first vertex.
  std::vector<sky::bench::DumpSpriteVertex> spriteVertices;
  // Where each pass starts in the shared buffer: passes of 6, 12 and 3 vertices start at 0, 6 and
  // 18. A run's own first vertex counts from its pass's start.
  std::vector<GLint> passFirst;
  for (const sky::bench::DumpPass& p : dump.passes) {
    passFirst.push_back(static_cast<GLint>(spriteVertices.size()));
    spriteVertices.insert(spriteVertices.end(), p.vertices.begin(), p.vertices.end());
  }
  GLuint spriteVao = 0, spriteVbo = 0;
  glGenVertexArrays(1, &spriteVao);
  glGenBuffers(1, &spriteVbo);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(spriteVertices.size() * sizeof(spriteVertices[0])),
               spriteVertices.data(), GL_STATIC_DRAW);
  {
    const GLsizei stride = sizeof(sky::bench::DumpSpriteVertex);
    glEnableVertexAttribArray(0);
    // DumpSpriteVertex holds three floats of position, two of texture coordinates and four of
    // colour, so the offsets are bytes 0, 12 and 20.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Triangles wound clockwise on screen are the front faces; the others are culled while the lit
  // items are drawn.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(dump.clear[0], dump.clear[1], dump.clear[2], 1);

  std::vector<double> seconds;
  for (int n = 0; n < kWarmUp + frames; ++n) {
    const auto start = std::chrono::steady_clock::now();
    // Empties the event queue and ignores what was in it, so the window system goes on seeing a
    // live window.
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    glDepthMask(GL_TRUE);  // or the clear leaves the depth alone
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The unlit half of the previous frame left its own program, culling, depth test and blending
    // behind, so all are set again here.
    glUseProgram(program);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    for (const sky::bench::DumpItem& item : dump.items) {
      glUniformMatrix4fv(model, 1, GL_FALSE, item.model.data());
      glUniform4fv(tint, 1, item.tint.data());
      glBindVertexArray(meshes[item.mesh].vao);
      glDrawElements(GL_TRIANGLES, meshes[item.mesh].indices, GL_UNSIGNED_INT, nullptr);
    }
    glUseProgram(unlit);
    glBindVertexArray(spriteVao);
    glDisable(GL_CULL_FACE);
    // Lets a fragment at exactly the stored depth pass, including one at the 1.0 left by the
    // clear.
    glDepthFunc(GL_LEQUAL);
    // The unlit triangles are tested against the items' depth but don't write their own, so they
    // never hide one another by depth; the dump's order decides what lies on top.
    glDepthMask(GL_FALSE);
    for (size_t p = 0; p < dump.passes.size(); ++p) {
      const sky::bench::DumpPass& pass = dump.passes[p];
      glUniformMatrix4fv(unlitViewProjection, 1, GL_FALSE, pass.viewProjection.data());
      pass.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      for (const sky::bench::DumpRun& run : pass.runs) {
        // Mode 2 is drawn opaque even in a pass that blends. The condition groups as (pass.blend
        // && run.mode != 2).
        pass.blend && run.mode != 2 ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        if (run.mode == 1) {
          // Additive: a source of 0.5 at alpha 0.4 over 0.3 gives 0.2 + 0.3 = 0.5. The alpha
          // already in the frame is kept.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
          // Ordinary blending: the same source of 0.5 at alpha 0.4 over 0.3 gives 0.2 + 0.18 =
          // 0.38.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, textures[run.texture]);
        // A run that starts at vertex 3 of a pass starting at 6 is drawn from vertex 9 of the
        // buffer.
        glDrawArrays(GL_TRIANGLES, passFirst[p] + static_cast<GLint>(run.first),
                     static_cast<GLsizei>(run.count));
      }
    }
    // The last pass may have turned the depth test off, and the next frame's items need it.
    glEnable(GL_DEPTH_TEST);
    // The picture is taken before the swap, after which the back buffer's contents are undefined.
    if (!screenshot.empty() && n == kWarmUp + frames - 1) {
      std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
      if (FILE* f = std::fopen(screenshot.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
        // GL hands over the bottom row first and a PPM file begins with the top one, so the rows
        // are written from 719 down to 0.
        for (int y = kHeight - 1; y >= 0; --y)
          std::fwrite(&rgb[static_cast<size_t>(y) * kWidth * 3], 1, kWidth * 3, f);
        std::fclose(f);
      }
    }
    SDL_GL_SwapWindow(window);
    // Waits until the GPU has finished, so that the time covers the drawing and not just the
    // queueing of commands.
    glFinish();
    if (n >= kWarmUp)
      seconds.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // The median, the percentile and the best time are all read by position, so the list must be
  // sorted. With 300 frames they are entries 150, 285 and 0; with one frame all three are entry 0.
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  const double p95 = seconds[std::min(seconds.size() - 1, seconds.size() * 95 / 100)];
  std::printf(
      "bare GL: %.2f ms per frame (%.1f fps), median of %d frames, 95th percentile %.2f ms, best "
      "%.2f ms; %zu triangles in %zu draw calls\n",
      median * 1000, 1 / median, frames, p95 * 1000, seconds.front() * 1000, dump.Triangles(),
      dump.DrawCalls());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
