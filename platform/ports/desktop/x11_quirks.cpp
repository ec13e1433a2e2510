// X quirks of the window. SDL wakes its own event wait by sending an event to the window over
// a second X connection. Near the end of the program that event can reach the server after the
// window is gone, and the BadWindow error would go on to Xlib's default handler, which ends the
// program with code 1 instead of its own exit code: that one error is dropped. And whether a
// window manager runs: it names its check window on the root window (_NET_SUPPORTING_WM_CHECK),
// asked on a connection of its own.
#include "platform/ports/desktop/x11_quirks.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace platform::backends::sdl {
namespace {

// The Xlib that SDL has loaded, while SDL's X driver runs; looking it up loads nothing.
class LoadedXlib {
 public:
  LoadedXlib() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) library_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  }
  ~LoadedXlib() {
    if (library_ != nullptr) dlclose(library_);
  }
  LoadedXlib(const LoadedXlib&) = delete;
  LoadedXlib& operator=(const LoadedXlib&) = delete;

  bool Loaded() const { return library_ != nullptr; }
  // The function `name` as type F; nullptr when the library lacks it.
  template <typename F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(dlsym(library_, name));
  }

 private:
  void* library_ = nullptr;
};

// The head of Xlib's XErrorEvent, unchanged since X11R1; Xlib.h's macros would clash here.
struct ErrorEvent {
  int type;
  void* display;
  unsigned long resourceId;
  unsigned long serial;
  unsigned char errorCode;
  unsigned char requestCode;
  unsigned char minorCode;
};
using Handler = int (*)(void*, ErrorEvent*);
using SetHandler = Handler (*)(Handler);

constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kSendEvent = 25;

Handler previous = nullptr;
bool inside = false;

int Filter(void* display, ErrorEvent* error) {
  if (error->errorCode == kBadWindow && error->requestCode == kSendEvent) return 0;
  // SDL started anew would hand errors back here through its own handler: stop that loop.
  if (inside || previous == nullptr) return 0;
  inside = true;
  const int result = previous(display, error);
  inside = false;
  return result;
}

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultRootWindow = unsigned long (*)(void*);
using InternAtom = unsigned long (*)(void*, const char*, int);
using GetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                  unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);

constexpr unsigned long kAnyPropertyType = 0;

}  // namespace

void DropLateBadWindowErrors() {
  const LoadedXlib xlib;
  if (!xlib.Loaded()) return;
  if (const auto set = xlib.Function<SetHandler>("XSetErrorHandler"); set != nullptr) {
    const Handler before = set(&Filter);
    if (before != &Filter) previous = before;
  }
}

bool HasWindowManager() {
  const LoadedXlib xlib;
  if (!xlib.Loaded()) return true;
  const auto open = xlib.Function<OpenDisplay>("XOpenDisplay");
  const auto close = xlib.Function<CloseDisplay>("XCloseDisplay");
  const auto root = xlib.Function<DefaultRootWindow>("XDefaultRootWindow");
  const auto intern = xlib.Function<InternAtom>("XInternAtom");
  const auto get = xlib.Function<GetWindowProperty>("XGetWindowProperty");
  const auto release = xlib.Function<Free>("XFree");
  if (open == nullptr || close == nullptr || root == nullptr || intern == nullptr || get == nullptr || release == nullptr) {
    return true;
  }
  void* display = open(nullptr);
  if (display == nullptr) return true;
  const unsigned long check = intern(display, "_NET_SUPPORTING_WM_CHECK", 1);
  unsigned long type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool running = check != 0 &&
                       get(display, root(display), check, 0, 1, 0, kAnyPropertyType, &type, &format, &count, &after,
                           &data) == 0 &&
                       count > 0;
  if (data != nullptr) release(data);
  close(display);
  return running;
}

}  // namespace platform::backends::sdl
