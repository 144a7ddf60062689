#include "engine/gfx/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace sky::gfx {
namespace {

bool XHandles(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.display;
}

// A window manager that follows the desktop's conventions names a window of its own on the
// root, which names itself again; a manager that has gone leaves the root's entry pointing at
// nothing, so both are read.
::Window CheckWindow(Display* display, ::Window of) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    found = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return found;
}

bool failed = false;
int NoteFailure(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

}  // namespace

bool X11Window::WithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!XHandles(window, info)) return false;
  Display* display = info.info.x11.display;
  const ::Window manager = CheckWindow(display, DefaultRootWindow(display));
  if (manager == 0) return true;
  // Asking a window that no longer exists is an error the server reports; it means no manager.
  XSync(display, False);
  failed = false;
  auto* previous = XSetErrorHandler(NoteFailure);
  const ::Window itself = CheckWindow(display, manager);
  XSync(display, False);
  XSetErrorHandler(previous);
  return failed || itself != manager;
}

bool X11Window::Geometry(SDL_Window* window, int& x, int& y, int& width, int& height) {
  SDL_SysWMinfo info;
  if (!XHandles(window, info)) return false;
  Display* display = info.info.x11.display;
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
  ::Window child = 0;
  XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
  return true;
}

}  // namespace sky::gfx
