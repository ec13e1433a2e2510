// The desktop window: an SDL2 window whose surface shows the screen through our own integer
// blit (no renderer, no GPU), and SDL's events translated to keyboard bytes and quit requests.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/frame_blit.h"
#include "platform/backends/local_clock.h"
#include "platform/backends/sdl/key_translation.h"

namespace backend {
namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  // The last picture, drawn again when the window is exposed or resized.
  std::vector<std::uint8_t> indices;
  int width = 0;
  int height = 0;
  std::array<Rgb, 16> palette{};
  // Bytes of typed text not yet handed out: one text event can carry several characters.
  std::deque<std::uint8_t> pendingText;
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
  const frame_blit::Target target{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch,
                                  surface->format->BytesPerPixel};
  const std::uint8_t* picture = state.indices.empty() ? nullptr : state.indices.data();
  frame_blit::Blit(picture, state.width, state.height, colors, black,
                   frame_blit::PlacePicture(state.width, state.height, surface->w, surface->h), target);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(state.window);
}

void ToggleFullscreen() {
  SDL_Window* window = Window().window;
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

Event PendingByte() {
  std::deque<std::uint8_t>& pending = Window().pendingText;
  Event event{EventKind::Key};
  event.bytes = {pending.front(), 0};
  event.count = 1;
  pending.pop_front();
  return event;
}

// The event the program sees for one SDL event; None for events it does not see.
Event Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return Event{EventKind::Quit};
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 modifiers = event.key.keysym.mod;
      if (key_translation::IsFullscreenToggle(key, modifiers)) {
        ToggleFullscreen();
        return {};
      }
      // Printable keys give nothing here: their character comes with the text event.
      return key_translation::TranslateKey(key, modifiers);
    }
    case SDL_TEXTINPUT: {
      for (const char c : key_translation::TextToCp866(event.text.text)) {
        Window().pendingText.push_back(static_cast<std::uint8_t>(c));
      }
      if (!Window().pendingText.empty()) return PendingByte();
      return {};
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Redraw(); break;
        default: break;
      }
      return {};
    default: return {};
  }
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!HasVisibleDriverOrAskedForOne()) {
    SDL_Quit();
    return false;
  }
  x11_errors::Install();
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = frame_blit::ScreenScale(usable.w, usable.h);
  state.window = SDL_CreateWindow("fifteen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  frame_blit::kScreenWidth * scale, frame_blit::kScreenHeight * scale,
                                  SDL_WINDOW_RESIZABLE);
  if (state.window == nullptr) {
    SDL_Quit();
    return false;
  }
  SDL_StartTextInput();
  Redraw();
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
  if (!state.pendingText.empty()) return PendingByte();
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
    const Event translated = Translate(event);
    if (translated.kind != EventKind::None) return translated;
  }
}

std::uint64_t NowMicros() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

std::uint64_t TimeOfDayMicros() { return local_clock::TimeOfDayMicros(); }

void SleepMicros(std::uint64_t micros) {
  timespec rest{static_cast<time_t>(micros / 1000000), static_cast<long>((micros % 1000000) * 1000)};
  // A signal (SDL turns SIGINT/SIGTERM into a quit event) must not cut the sleep short.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

void SetTextWanted(bool) {}

void CloseWindow() {
  WindowState& state = Window();
  if (state.window != nullptr) {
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
