/* Preloaded into the game, this library stands in for the calls that start SDL's video and
 * game-controller support, make a GL context or open an OpenAL device: every window, drawing
 * context and sound device of the game starts through one of them. The first such call prints
 * its name and ends the program with kCaught, so a run that should touch no device proves it
 * did not by finishing normally. */
#include <string.h>
#include <unistd.h>

enum { kCaught = 86 };

static void Caught(const char* name) {
  static const char prefix[] = "device guard: ";
  static const char suffix[] = " called\n";
  (void)!write(2, prefix, sizeof prefix - 1);
  (void)!write(2, name, strlen(name));
  (void)!write(2, suffix, sizeof suffix - 1);
  _exit(kCaught);
}

int SDL_Init(unsigned flags) {
  (void)flags;
  Caught("SDL_Init");
  return -1;
}

int SDL_InitSubSystem(unsigned flags) {
  (void)flags;
  Caught("SDL_InitSubSystem");
  return -1;
}

int SDL_VideoInit(const char* driver) {
  (void)driver;
  Caught("SDL_VideoInit");
  return -1;
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
  (void)title, (void)x, (void)y, (void)w, (void)h, (void)flags;
  Caught("SDL_CreateWindow");
  return 0;
}

void* SDL_GL_CreateContext(void* window) {
  (void)window;
  Caught("SDL_GL_CreateContext");
  return 0;
}

void* alcOpenDevice(const char* name) {
  (void)name;
  Caught("alcOpenDevice");
  return 0;
}

void* alcLoopbackOpenDeviceSOFT(const char* name) {
  (void)name;
  Caught("alcLoopbackOpenDeviceSOFT");
  return 0;
}

void* alcCreateContext(void* device, const int* attributes) {
  (void)device, (void)attributes;
  Caught("alcCreateContext");
  return 0;
}
