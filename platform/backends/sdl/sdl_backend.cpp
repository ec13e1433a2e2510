// The desktop window: an SDL2 window whose surface shows the screen through our own blit
// (no renderer, no GPU), and SDL's events translated to keyboard bytes, pointer presses on the
// picture, controller actions and quit requests.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/local_clock.h"
#include "platform/backends/sdl/controller_input.h"
#include "platform/backends/sdl/frame_blit.h"
#include "platform/backends/sdl/key_translation.h"
#include "platform/backends/sdl/speech.h"
#include "platform/backends/sdl/window_icon.h"

namespace backend {
namespace {

constexpr const char* kTitle = "Fifteen";
// The class the desktop entry's StartupWMClass names, whatever the binary is called.
constexpr const char* kWindowClass = "fifteen";

struct WindowState {
  SDL_Window* window = nullptr;
  // The last picture, drawn again when the window is exposed or resized.
  std::vector<std::uint8_t> indices;
  int width = 0;
  int height = 0;
  std::array<Rgb, 16> palette{};
  // Events taken from SDL but not yet handed out: the characters of one text event after the
  // first, and everything that came while a Delay slept.
  std::deque<Event> pending;
  // Fullscreen made by hand where no window manager would do it, and the window to go back to.
  bool ownFullscreen = false;
  SDL_Rect windowed{};
};

WindowState& Window() {
  static WindowState state;
  return state;
}

void Redraw() {
  WindowState& state = Window();
  if (state.window == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(state.window);
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::array<std::uint32_t, 16> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Rgb rgb = state.palette[i];
    colors[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb));
  }
  const std::uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
  frame_blit::Target target{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                            surface->format->BytesPerPixel};
  // A palette surface has no channels to blend; a shrunk picture then takes the nearest pixel.
  if (surface->format->palette == nullptr) {
    target.channelMasks = {surface->format->Rmask, surface->format->Gmask, surface->format->Bmask,
                           surface->format->Amask};
  }
  const std::uint8_t* picture = state.indices.empty() ? nullptr : state.indices.data();
  frame_blit::Blit(picture, state.width, state.height, colors, black,
                   frame_blit::PlacePicture(state.width, state.height, surface->w, surface->h), target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(state.window);
}

bool HasWindowManager();

// Fullscreen is the window manager's to give. Without one, SDL's request goes unanswered while
// SDL takes the window for the display's size, so the window is laid over the display by hand.
void ToggleFullscreen() {
  WindowState& state = Window();
  SDL_Window* window = state.window;
  if (state.ownFullscreen) {
    SDL_SetWindowPosition(window, state.windowed.x, state.windowed.y);
    SDL_SetWindowSize(window, state.windowed.w, state.windowed.h);
    state.ownFullscreen = false;
  } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window, 0);
  } else if (HasWindowManager()) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) return;
    SDL_GetWindowPosition(window, &state.windowed.x, &state.windowed.y);
    SDL_GetWindowSize(window, &state.windowed.w, &state.windowed.h);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    state.ownFullscreen = true;
  }
  Redraw();
}

// A press at pixel (x, y) of the window surface, as a point of the picture shown there; no
// event on the black border around it.
Event PressAt(int x, int y, PointerButton button) {
  const WindowState& state = Window();
  SDL_Surface* surface = SDL_GetWindowSurface(state.window);
  if (surface == nullptr || state.width <= 0 || state.height <= 0) return {};
  const frame_blit::Placement placement = frame_blit::PlacePicture(state.width, state.height, surface->w, surface->h);
  Event event{EventKind::Pointer};
  if (!frame_blit::PicturePoint(placement, state.width, state.height, x, y, event.x, event.y)) return {};
  event.button = button;
  return event;
}

// A mouse press: window coordinates, which are the surface's pixels unless the desktop scales.
Event MousePress(const SDL_MouseButtonEvent& press) {
  // A touch comes as a finger event too, and counts once, there.
  if (press.which == SDL_TOUCH_MOUSEID) return {};
  PointerButton button = PointerButton::Primary;
  if (press.button == SDL_BUTTON_RIGHT) {
    button = PointerButton::Secondary;
  } else if (press.button != SDL_BUTTON_LEFT) {
    return {};
  }
  SDL_Surface* surface = SDL_GetWindowSurface(Window().window);
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(Window().window, &windowWidth, &windowHeight);
  if (surface == nullptr || windowWidth <= 0 || windowHeight <= 0) return {};
  return PressAt(press.x * surface->w / windowWidth, press.y * surface->h / windowHeight, button);
}

// A finger on a touch screen: its place comes as fractions of the window.
Event FingerPress(const SDL_TouchFingerEvent& finger) {
  SDL_Surface* surface = SDL_GetWindowSurface(Window().window);
  if (surface == nullptr) return {};
  return PressAt(static_cast<int>(finger.x * static_cast<float>(surface->w)),
                 static_cast<int>(finger.y * static_cast<float>(surface->h)), PointerButton::Primary);
}

Event ControlEventOf(std::optional<ControlAction> action) {
  if (!action) return {};
  Event event{EventKind::Control};
  event.control = *action;
  return event;
}

// Keeps an event for the program, unless it is none.
void PushSeen(const Event& seen) {
  if (seen.kind != EventKind::None) Window().pending.push_back(seen);
}

// Takes one SDL event: what the program sees of it goes to the end of the pending events.
void Take(const SDL_Event& event) {
  std::deque<Event>& pending = Window().pending;
  switch (event.type) {
    case SDL_QUIT: pending.push_back(Event{EventKind::Quit}); return;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 modifiers = event.key.keysym.mod;
      if (key_translation::IsFullscreenToggle(key, modifiers)) {
        ToggleFullscreen();
        return;
      }
      // Printable keys give nothing here: their character comes with the text event.
      const Event translated = key_translation::TranslateKey(key, modifiers);
      if (translated.kind != EventKind::None) pending.push_back(translated);
      return;
    }
    case SDL_TEXTINPUT: {
      for (const char c : key_translation::TextToCp866(event.text.text)) {
        Event character{EventKind::Key};
        character.bytes = {static_cast<std::uint8_t>(c), 0};
        character.count = 1;
        pending.push_back(character);
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN: PushSeen(MousePress(event.button)); return;
    case SDL_FINGERDOWN: PushSeen(FingerPress(event.tfinger)); return;
    case SDL_CONTROLLERDEVICEADDED: controller_input::Open(event.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: controller_input::Close(event.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN: PushSeen(ControlEventOf(controller_input::ButtonAction(event.cbutton.button))); return;
    case SDL_CONTROLLERAXISMOTION: PushSeen(ControlEventOf(controller_input::StickAction(event.caxis))); return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Redraw(); break;
        default: break;
      }
      return;
    default: return;
  }
}

Event TakePending() {
  std::deque<Event>& pending = Window().pending;
  const Event event = pending.front();
  pending.pop_front();
  return event;
}

bool QuitPending() {
  for (const Event& event : Window().pending) {
    if (event.kind == EventKind::Quit) return true;
  }
  return false;
}

// SDL wakes its own event wait by sending an event to the window over a second X connection.
// Near the end of the program that event can reach the server after the window is gone, and
// the BadWindow error would go on to Xlib's default handler, which ends the program with code 1
// instead of its own exit code. That one error is dropped; every other goes on as before.
namespace x11_errors {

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

void Install() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // SDL has loaded the library; this only looks it up.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;
  if (const auto set = reinterpret_cast<SetHandler>(dlsym(library, "XSetErrorHandler")); set != nullptr) {
    const Handler before = set(&Filter);
    if (before != &Filter) previous = before;
  }
  dlclose(library);
}

}  // namespace x11_errors

// Whether a window manager runs on the X display: it names its check window on the root
// window (_NET_SUPPORTING_WM_CHECK). Asked on a connection of its own, through the Xlib that
// SDL has loaded. Off X, a window manager (a compositor) is taken to be there.
namespace x11_window_manager {

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultRootWindow = unsigned long (*)(void*);
using InternAtom = unsigned long (*)(void*, const char*, int);
using GetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                  unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);

constexpr unsigned long kAnyPropertyType = 0;

bool Running() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return true;
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"));
  const auto root = reinterpret_cast<DefaultRootWindow>(dlsym(library, "XDefaultRootWindow"));
  const auto intern = reinterpret_cast<InternAtom>(dlsym(library, "XInternAtom"));
  const auto get = reinterpret_cast<GetWindowProperty>(dlsym(library, "XGetWindowProperty"));
  const auto release = reinterpret_cast<Free>(dlsym(library, "XFree"));
  bool running = true;
  if (open != nullptr && close != nullptr && root != nullptr && intern != nullptr && get != nullptr && release != nullptr) {
    if (void* display = open(nullptr); display != nullptr) {
      const unsigned long check = intern(display, "_NET_SUPPORTING_WM_CHECK", 1);
      unsigned long type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      running = check != 0 && get(display, root(display), check, 0, 1, 0, kAnyPropertyType, &type, &format, &count,
                                  &after, &data) == 0 && count > 0;
      if (data != nullptr) release(data);
      close(display);
    }
  }
  dlclose(library);
  return running;
}

}  // namespace x11_window_manager

bool HasWindowManager() { return x11_window_manager::Running(); }

// SDL turns SIGINT and SIGTERM into a quit event. A closed terminal (SIGHUP) is a quit too:
// it is passed on as SIGTERM to SDL's handler. Only where the signal has its default action;
// a SIGHUP ignored by whoever started the game (nohup) stays ignored.
void HandOnHangUp(int) { std::raise(SIGTERM); }

void QuitOnHangUp() {
  struct sigaction term{};
  struct sigaction hangUp{};
  if (sigaction(SIGTERM, nullptr, &term) != 0 || sigaction(SIGHUP, nullptr, &hangUp) != 0) return;
  if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN || hangUp.sa_handler != SIG_DFL) return;
  struct sigaction action{};
  action.sa_handler = &HandOnHangUp;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

void SetIcon(SDL_Window* window) {
  const window_icon::Icon icon = window_icon::Pixels();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.argb), icon.size, icon.size,
                                                            32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// SDL falls back to video drivers that show nothing ("offscreen", "dummy") when no display
// can be opened. The game must then report that it has no screen, not play unseen; such a
// driver is taken only when asked for by name (SDL_VIDEODRIVER), as the window tests do.
bool IsInvisibleDriver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HasVisibleDriverOrAskedForOne() {
  if (!IsInvisibleDriver(SDL_GetCurrentVideoDriver())) return true;
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return requested != nullptr && std::strstr(requested, SDL_GetCurrentVideoDriver()) != nullptr;
}

}  // namespace

bool OpenWindow() {
  WindowState& state = Window();
  if (state.window != nullptr) {
    SDL_ShowWindow(state.window);
    return true;
  }
  // Frames go to the window surface; an accelerated one would load the whole GL stack.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL takes the X window class from this variable, else from the binary's name.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!HasVisibleDriverOrAskedForOne()) {
    SDL_Quit();
    return false;
  }
  x11_errors::Install();
  QuitOnHangUp();
  // Inside the desktop's usable area (without panels), centred in it.
  frame_blit::Size size{frame_blit::kScreenWidth, frame_blit::kScreenHeight};
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    size = frame_blit::WindowSize(usable.w, usable.h);
    x = usable.x + (usable.w - size.width) / 2;
    y = usable.y + (usable.h - size.height) / 2;
  }
  state.window = SDL_CreateWindow(kTitle, x, y, size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (state.window == nullptr) {
    SDL_Quit();
    return false;
  }
  // No minimum size: SDL would hold the window at it by resizing it back inside a window
  // manager's smaller frame, which then cuts the picture off. The picture shows whole, shrunk,
  // at any size the window really has.
  SetIcon(state.window);
  SDL_ShowWindow(state.window);
  SDL_StartTextInput();
  Redraw();
  // Only once the window shows, so that looking for controllers does not delay it; without
  // controller support the game plays on with the keyboard and the mouse.
  controller_input::Start();
  return true;
}

void PresentFrame(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 16>& palette) {
  WindowState& state = Window();
  if (indices == nullptr || width <= 0 || height <= 0) return;
  state.indices.assign(indices, indices + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  state.width = width;
  state.height = height;
  state.palette = palette;
  Redraw();
}

Event WaitEvent(int timeoutMs) {
  WindowState& state = Window();
  if (!state.pending.empty()) return TakePending();
  if (state.window == nullptr) {
    if (timeoutMs > 0) SleepMicros(static_cast<std::uint64_t>(timeoutMs) * 1000);
    return {};
  }
  const std::uint64_t deadline = NowMicros() + static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs) * 1000;
  for (;;) {
    SDL_Event event;
    int got = 0;
    if (timeoutMs < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const std::uint64_t now = NowMicros();
      const int remainingMs = now >= deadline ? 0 : static_cast<int>((deadline - now + 999) / 1000);
      got = SDL_WaitEventTimeout(&event, remainingMs);
    }
    if (got == 0) return {};
    Take(event);
    if (!state.pending.empty()) return TakePending();
  }
}

std::uint64_t NowMicros() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

std::uint64_t TimeOfDayMicros() { return local_clock::TimeOfDayMicros(); }

namespace {

void Nap(std::uint64_t micros) {
  timespec rest{static_cast<time_t>(micros / 1000000), static_cast<long>((micros % 1000000) * 1000)};
  // A signal (SDL turns SIGINT/SIGTERM into a quit event) must not cut the nap short.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool SleepMicros(std::uint64_t micros) {
  WindowState& state = Window();
  if (state.window == nullptr) {
    Nap(micros);
    return true;
  }
  // Waits on the event queue, so a quit request ends the sleep within a millisecond; the
  // rest of a millisecond is slept, as SDL waits in whole ones.
  const std::uint64_t deadline = NowMicros() + micros;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Take(event);
    if (QuitPending()) return false;
    const std::uint64_t now = NowMicros();
    if (now >= deadline) return true;
    const std::uint64_t rest = deadline - now;
    if (rest < 1000) {
      Nap(rest);
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(rest / 1000)) != 0) {
      Take(event);
    }
  }
}

void SetTextWanted(bool) {}

void ShowStopReport(std::string_view report) {
  const std::string text(report);
  // Without a window (or a display) SDL opens the box on its own, or it fails and the report
  // has gone to standard output only, as for every other stop.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fifteen stopped", text.c_str(), Window().window);
}

void CloseWindow() {
  sdl_speech::Finish();
  WindowState& state = Window();
  if (state.window != nullptr) {
    controller_input::Stop();
    SDL_DestroyWindow(state.window);
    // On X, SDL's last wake-up event may reach the server after the window is gone, and
    // SDL_Quit puts Xlib's default handler back before it reads that error: the program would
    // end with code 1. The process is ending, so X is left to close with it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) SDL_Quit();
  }
  state = WindowState{};
}

}  // namespace backend
