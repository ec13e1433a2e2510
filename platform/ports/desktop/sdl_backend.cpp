// The desktop window: an SDL2 window whose surface shows the screen through our own blit
// (no renderer, no GPU), and SDL's events translated to keyboard bytes, pointer presses on the
// picture, controller actions and quit requests.
#include <SDL2/SDL.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/port/backend.h"
#include "platform/port/key_bytes.h"
#include "platform/port/local_clock.h"
#include "platform/ports/desktop/controller_input.h"
#include "platform/scaling/blit.h"
#include "platform/scaling/placement.h"
#include "platform/ports/desktop/key_translation.h"
#include "platform/ports/desktop/signals.h"
#include "platform/ports/desktop/speech.h"
#include "platform/ports/desktop/window_icon.h"
#include "platform/ports/desktop/x11_quirks.h"

namespace platform::backends {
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
  scaling::Target target{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                            surface->format->BytesPerPixel};
  // A palette surface has no channels to blend; a shrunk picture then takes the nearest pixel.
  if (surface->format->palette == nullptr) {
    target.channelMasks = {surface->format->Rmask, surface->format->Gmask, surface->format->Bmask,
                           surface->format->Amask};
  }
  const std::uint8_t* picture = state.indices.empty() ? nullptr : state.indices.data();
  scaling::Blit(picture, state.width, state.height, colors, black,
                scaling::PlacePicture(state.width, state.height, surface->w, surface->h), target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(state.window);
}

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
  } else if (sdl::HasWindowManager()) {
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
  const scaling::Placement placement = scaling::PlacePicture(state.width, state.height, surface->w, surface->h);
  Event event{EventKind::Pointer};
  if (!scaling::PicturePoint(placement, state.width, state.height, x, y, event.x, event.y)) return {};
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
      if (sdl::IsFullscreenToggle(key, modifiers)) {
        ToggleFullscreen();
        return;
      }
      // Printable keys give nothing here: their character comes with the text event.
      const Event translated = sdl::TranslateKey(key, modifiers);
      if (translated.kind != EventKind::None) pending.push_back(translated);
      return;
    }
    case SDL_TEXTINPUT: {
      for (const char c : TextToCp866(event.text.text)) pending.push_back(KeyByte(static_cast<std::uint8_t>(c)));
      return;
    }
    case SDL_MOUSEBUTTONDOWN: PushSeen(MousePress(event.button)); return;
    case SDL_FINGERDOWN: PushSeen(FingerPress(event.tfinger)); return;
    case SDL_CONTROLLERDEVICEADDED: sdl::OpenController(event.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: sdl::CloseController(event.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN: PushSeen(ControlEventOf(sdl::ButtonAction(event.cbutton.button))); return;
    case SDL_CONTROLLERAXISMOTION: PushSeen(ControlEventOf(sdl::StickAction(event.caxis))); return;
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

// Takes an event that came while a Delay slept: a pointer press then is dropped.
void TakeDuringSleep(const SDL_Event& event) {
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) return;
  Take(event);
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

void SetIcon(SDL_Window* window) {
  const sdl::Icon icon = sdl::WindowIcon();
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
  sdl::DropLateBadWindowErrors();
  sdl::QuitOnHangUp();
  // Inside the desktop's usable area (without panels), centred in it.
  scaling::Size size{base::kScreenWidth, base::kScreenHeight};
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    size = scaling::WindowSize(usable.w, usable.h);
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
  sdl::StartControllers();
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

bool InputPending() {
  WindowState& state = Window();
  if (state.window == nullptr) return !state.pending.empty();
  SDL_Event event;
  while (state.pending.empty() && SDL_PollEvent(&event) != 0) Take(event);
  return !state.pending.empty();
}

std::uint64_t NowMicros() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

std::uint64_t TimeOfDayMicros() { return LocalTimeOfDayMicros(); }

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
  // What came before the sleep is taken as it is; SDL stamps events when it reads them, so a
  // press is told to be made during the sleep by when it is read, not by its stamp.
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Take(event);
  // Waits on the event queue, so a quit request ends the sleep within a millisecond; the
  // rest of a millisecond is slept, as SDL waits in whole ones.
  const std::uint64_t deadline = NowMicros() + micros;
  for (;;) {
    while (SDL_PollEvent(&event) != 0) TakeDuringSleep(event);
    if (QuitPending()) return false;
    const std::uint64_t now = NowMicros();
    if (now >= deadline) return true;
    const std::uint64_t rest = deadline - now;
    if (rest < 1000) {
      Nap(rest);
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(rest / 1000)) != 0) {
      TakeDuringSleep(event);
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
  sdl::FinishSpeech();
  WindowState& state = Window();
  if (state.window != nullptr) {
    sdl::StopControllers();
    SDL_DestroyWindow(state.window);
    // On X, SDL's last wake-up event may reach the server after the window is gone, and
    // SDL_Quit puts Xlib's default handler back before it reads that error: the program would
    // end with code 1. The process is ending, so X is left to close with it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) SDL_Quit();
  }
  state = WindowState{};
}

}  // namespace platform::backends
