/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into the engine's own, and
 * handles frame pacing, full screen and vertical sync. Open builds everything in order inside an
 * Sdl holder, so an early return releases what was started, and then hands the holder to the
 * Window. After that the caller polls events and swaps buffers in turn. Sizes and mouse positions
 * are reported in drawable pixels, which can outnumber SDL's window points on dense displays. Full
 * screen has two routes, SDL's own and a hand-made one for X servers without a window manager,
 * told apart by filled_.
 */
#include "engine/gfx/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/gfx/x11_window.h"
#include "platform/log.h"

namespace sky::gfx {

struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gamepads = false;  // the game controller subsystem started
  // Keyed by instance id, the number that button, axis and removal events carry. Each entry owns
  // one open handle.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  GLsync frameDone = nullptr;  // passed when the driver has drawn the last frame shown

  // The order matters: the fence belongs to the context and goes before it, the context goes
  // before its window, and the subsystems stop last because the calls above still need them. The
  // checks let a holder abandoned halfway through Open be destroyed as well.
  ~Sdl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (frameDone) glDeleteSync(frameDone);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

std::string SdlError() {
  const char* e = SDL_GetError();
  // SDL returns an empty string when no error was recorded.
  return e && *e ? e : "unknown SDL error";
}

// SDL falls back to its offscreen driver when there is no display; a game window nobody can see
// is only wanted when asked for by name.
bool DriverWasChosenByFallback(std::string_view driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint or SDL_VIDEODRIVER
  bool invisible = driver == "offscreen" || driver == "dummy";
  return invisible && !(asked && *asked);
}

// The range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back to -1.
float Axis(Sint16 value) {
  return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

Window::Window(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {}

// Defined here, where Sdl is a complete type, as the unique_ptr needs in order to delete it.
Window::~Window() = default;

// Cuts each side by itself, without keeping the proportions: 2560 x 1000 on a usable 1920 x 1040
// becomes 1920 x 1000. Returns true only if something was cut; an unknown display size of 0 or
// less leaves the request alone.
bool Window::FitToDisplay(int& width, int& height, int usableWidth, int usableHeight) {
  if (usableWidth <= 0 || usableHeight <= 0) return false;
  if (width <= usableWidth && height <= usableHeight) return false;
  width = std::min(width, usableWidth);
  height = std::min(height, usableHeight);
  return true;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a display: " + SdlError();
    return nullptr;
  }
  // From here on the Sdl holder shuts down whatever has been started.
  auto sdl = std::make_unique<Sdl>();
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (DriverWasChosenByFallback(driver)) {
    error =
        "no display to open a window on (is DISPLAY set?); SDL_VIDEODRIVER=offscreen draws "
        "without one";
    return nullptr;
  }
  // A missing gamepad subsystem is no reason to fail; the flag keeps the destructor from stopping
  // what never started.
  sdl->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!sdl->gamepads) LogWarning("gamepads unavailable: " + SdlError());

  // These have to be set before the window is created, because SDL picks the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // With high DPI allowed, the drawable can have more pixels than the window has points, which is
  // why width() and height() ask for the drawable size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  // Drawing offscreen has no display to fit: its frames are the size asked for.
  SDL_Rect usable{};
  if (driver != "offscreen" && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int askedWidth = width, askedHeight = height;
    if (FitToDisplay(width, height, usable.w, usable.h))
      LogWarning("a window of " + std::to_string(askedWidth) + " x " + std::to_string(askedHeight) +
                 " does not fit the display (" + std::to_string(usable.w) + " x " +
                 std::to_string(usable.h) + "); opening " + std::to_string(width) + " x " +
                 std::to_string(height));
  }
  sdl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdl->window) {
    error = "cannot open a window (" + driver + "): " + SdlError();
    return nullptr;
  }
  sdl->context = SDL_GL_CreateContext(sdl->window);
  if (!sdl->context || SDL_GL_MakeCurrent(sdl->window, sdl->context) != 0) {
    error = "cannot create an OpenGL 3.3 core context (" + driver + "): " + SdlError();
    return nullptr;
  }
  // epoxy encodes the version as ten times the major number plus the minor, so 3.3 is 33. It asks
  // the current context, so this can only come after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) +
            "." + std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }

  std::unique_ptr<Window> window(new Window(std::move(sdl)));
  // Opened in a window first, so that leaving full screen finds the windowed size to go back to.
  if (settings.fullscreen) window->SetFullscreen(true);
  // The swap interval belongs to the current context, so this too has to wait until there is one.
  // Neither a refused full screen nor refused vertical sync makes Open fail.
  window->SetVsync(settings.vsync);
  window->SetTextInput(true);
  return window;
}

// Appends to events without clearing it, until SDL's queue is empty. A continue inside the switch
// drops the event and moves on to the next; a break passes it on to the conversion and the push at
// the bottom.
void Window::PollEvents(std::vector<WindowEvent>& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent out;
    switch (e.type) {
      case SDL_QUIT:
        out.type = WindowEventType::Close;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
        // The scancode names a place on the keyboard, not the letter the layout puts there; typed
        // characters arrive separately as Text.
        out.code = e.key.keysym.scancode;
        out.name = SDL_GetScancodeName(e.key.keysym.scancode);
        out.repeat = e.key.repeat != 0;
        if (out.name.empty()) continue;  // keys SDL has no name for
        break;
      case SDL_TEXTINPUT:
        out.type = WindowEventType::Text;
        out.text = e.text.text;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseButtonDown
                                                 : WindowEventType::MouseButtonUp;
        out.code = e.button.button;
        out.x = static_cast<float>(e.button.x);
        out.y = static_cast<float>(e.button.y);
        break;
      }
      case SDL_MOUSEMOTION:
        out.type = WindowEventType::MouseMotion;
        out.x = static_cast<float>(e.motion.x);
        out.y = static_cast<float>(e.motion.y);
        out.dx = static_cast<float>(e.motion.xrel);
        // SDL's y grows downwards, so the sign is turned to make upward motion positive.
        out.dy = -static_cast<float>(e.motion.yrel);
        break;
      case SDL_MOUSEWHEEL: {
        out.type = WindowEventType::MouseWheel;
        // With natural scrolling SDL reports the wheel reversed and marks it as flipped; undoing
        // that gives the same sign for both settings.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        out.x = e.wheel.preciseX * flip;
        out.y = e.wheel.preciseY * flip;
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = WindowEventType::Resized;
            // Asks for the drawable size, because the event itself carries window points.
            out.x = static_cast<float>(width());
            out.y = static_cast<float>(height());
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            out.type = WindowEventType::Minimized;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            out.type = WindowEventType::Restored;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = WindowEventType::FocusGained;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = WindowEventType::FocusLost;
            break;
          default:
            continue;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        // For an added device, which is a device index, valid only for opening it; the removal
        // event carries the instance id instead. Hence the lookup of the id before the map is
        // used.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) continue;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (sdl_->pads.contains(id)) {
          // Opening an open pad again only raises SDL's reference count, so this close gives back
          // the extra reference and the handle in the map stays valid.
          SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start twice
          continue;
        }
        sdl_->pads[id] = pad;
        out.type = WindowEventType::GamepadAdded;
        out.device = id;
        const char* name = SDL_GameControllerName(pad);
        out.name = name ? name : "gamepad";
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = sdl_->pads.find(e.cdevice.which);
        // A pad that was never opened was never announced either, so its removal is not reported.
        if (it == sdl_->pads.end()) continue;
        SDL_GameControllerClose(it->second);
        sdl_->pads.erase(it);
        out.type = WindowEventType::GamepadRemoved;
        out.device = e.cdevice.which;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(
            static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) continue;
        out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::GamepadButtonDown
                                                      : WindowEventType::GamepadButtonUp;
        out.device = e.cbutton.which;
        out.code = e.cbutton.button;
        out.name = name;
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (!name) continue;
        out.type = WindowEventType::GamepadAxis;
        out.device = e.caxis.which;
        out.code = e.caxis.axis;
        out.name = name;
        out.value = Axis(e.caxis.value);
        break;
      }
      default:
        continue;
    }
    // The wheel is left out because its x and y are scroll steps, not a position.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION) {
      // SDL counts window points from the top; the game counts drawable pixels from the bottom.
      int windowW = 1, windowH = 1;
      SDL_GetWindowSize(sdl_->window, &windowW, &windowH);
      float sx = static_cast<float>(width()) / static_cast<float>(std::max(windowW, 1));
      float sy = static_cast<float>(height()) / static_cast<float>(std::max(windowH, 1));
      out.x *= sx;
      // In an 800 x 600 window with a 1600 x 1200 drawable, the point (10, 20) becomes x = 20 and
      // y = 1200 - 1 - 40 = 1159. The -1 makes the top row height - 1 and leaves 0 for the bottom
      // one.
      out.y = static_cast<float>(height()) - 1.0f - out.y * sy;
      out.dx *= sx;
      out.dy *= sy;
    }
    events.push_back(std::move(out));
  }
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(sdl_->window);
  // With nothing else holding frames back (no vertical sync, an offscreen driver) the driver
  // would queue them, and their memory, without end: each frame waits until the one before it
  // is drawn, so that at most one is on its way. A second at most, for a driver that hangs.
  constexpr GLuint64 kPatience = 1'000'000'000;
  if (sdl_->frameDone) {
    glClientWaitSync(sdl_->frameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience);
    glDeleteSync(sdl_->frameDone);
  }
  // Placed behind the frame just shown; the next call waits on it. The first call finds no fence
  // and does not wait.
  sdl_->frameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return h;
}

bool Window::minimized() const {
  return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return true;
  // The request can only be to leave here: filled_ makes fullscreen() true, and asking for the
  // present state has already returned.
  if (filled_) {
    LeaveDisplay();
    return true;
  }
  if (X11Window::WithoutWindowManager(sdl_->window)) return FillDisplay();
  if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("cannot switch full screen: " + SdlError());
    return false;
  }
  return true;
}

// Imitates full screen by taking off the border and stretching the window over its display, for an
// X server with no window manager to carry out SDL's request.
bool Window::FillDisplay() {
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(sdl_->window);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
    LogWarning("cannot switch full screen: the display's size is unknown: " + SdlError());
    return false;
  }
  // Has to be read before the border, position and size change, since LeaveDisplay restores these
  // values, also when the attempt below fails.
  SDL_GetWindowPosition(sdl_->window, &windowedX_, &windowedY_);
  SDL_GetWindowSize(sdl_->window, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowBordered(sdl_->window, SDL_FALSE);
  SDL_SetWindowPosition(sdl_->window, display.x, display.y);
  SDL_SetWindowSize(sdl_->window, display.w, display.h);
  int x = 0, y = 0, w = 0, h = 0;
  // The geometry is read back through X11Window, and filled_ is set only when position and size
  // both match the display exactly.
  if (!X11Window::Geometry(sdl_->window, x, y, w, h) || x != display.x || y != display.y ||
      w != display.w || h != display.h) {
    LogWarning("cannot switch full screen: the X server kept the window at " + std::to_string(w) +
               " x " + std::to_string(h) + " instead of the display's " +
               std::to_string(display.w) + " x " + std::to_string(display.h) +
               "; staying in a window");
    LeaveDisplay();
    return false;
  }
  filled_ = true;
  return true;
}

// Serves both a normal return to the window and the retreat from a failed FillDisplay. Relies on
// the windowed values saved there.
void Window::LeaveDisplay() {
  filled_ = false;
  SDL_SetWindowSize(sdl_->window, std::max(windowedWidth_, 1), std::max(windowedHeight_, 1));
  SDL_SetWindowPosition(sdl_->window, windowedX_, windowedY_);
  SDL_SetWindowBordered(sdl_->window, SDL_TRUE);
}

bool Window::fullscreen() const {
  return filled_ || (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(sdl_->window, title.c_str());
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(sdl_->window, std::max(width, 1), std::max(height, 1));
}

// Leaves width and height untouched when it returns false.
bool Window::UsableDisplaySize(int& width, int& height) const {
  const int display = SDL_GetWindowDisplayIndex(sdl_->window);
  SDL_Rect bounds;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0) return false;
  width = bounds.w;
  height = bounds.h;
  return true;
}

// Returns whether the wish was met. If the driver refuses the call, vertical sync is taken to be
// off, so a refused request for off still returns true and logs nothing.
bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    vsync_ = false;
    if (on) LogWarning("vertical sync unavailable: " + SdlError());
    return !on;
  }
  vsync_ = on;
  return true;
}

// SDL sends SDL_TEXTINPUT only while text input is on, so turning it off stops the Text events but
// not the key events.
void Window::SetTextInput(bool on) {
  on ? SDL_StartTextInput() : SDL_StopTextInput();
}

std::string Window::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

std::string Window::glDescription() const {
  auto text = [](GLenum what) {
    // Needs the current context; a string the driver does not supply shows as a question mark.
    const GLubyte* s = glGetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace sky::gfx
