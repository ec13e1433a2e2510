// The browser page: frames drawn into the page's canvas (and, where the page shows it at less
// than one device pixel per picture pixel, shrunk as the desktop shrinks it, each device pixel
// the average of the picture pixels it covers), keyboard events from the window
// translated to keyboard bytes, presses on the canvas and the page's own controls (touch
// buttons, game controllers, the on-screen keyboard's text) reported as events, and waits that
// hand the browser back its thread (Asyncify).
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"
#include "platform/port/backend.h"
#include "platform/port/key_bytes.h"
#include "platform/ports/web/dom_keys.h"
#include "platform/ports/web/page_contract.h"
#include "platform/scaling/blit.h"

// The desktop's blit, which has no window library in it: its area filter shrinks the page's picture too.
namespace scaling = platform::scaling;

// The stop report tells a failing place relative to the start of the image; wasm-ld has no
// symbol for it, and code addresses in a wasm module start at 0 anyway.
extern "C" {
extern const char __executable_start;
const char __executable_start = 0;
}

// clang-format off
// __builtin_return_address, which the report takes the failing place from, asks for this. The
// browsers' stack traces give each wasm frame's offset into the module ("wasm-function[12]:
// 0x3ab4" in Chromium and Firefox alike), so the runtime's own answer, which builds an offset
// converter from the whole module at every start, is not needed. The first frame is this
// function's, the next its caller's; 0 when the trace tells no offset.
EM_JS(void*, emscripten_return_address, (int level), {
  const frames = new Error().stack.split('\n');
  if (frames[0] === 'Error') frames.shift();
  const frame = frames[level + 2] || "";
  const start = frame.indexOf('wasm-function[');
  const offset = start < 0 ? -1 : frame.indexOf(']:0x', start);
  return offset < 0 ? 0 : parseInt(frame.slice(offset + 2), 16) || 0;
});
// clang-format on

namespace {

// clang-format off
// Puts an RGBA picture into a canvas of the page, resizing it when the picture's size changes.
EM_JS(void, DrawRgba, (const char* selector, const std::uint8_t* pixels, int width, int height), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});

// The size in device pixels the page shows the picture at, width * 65536 + height, when that
// is smaller than the picture; 0 when it shows each picture pixel on a device pixel or more.
EM_JS(int, ShrunkSize, (), {
  const size = Module.fifteenShrunkSize && Module.fifteenShrunkSize();
  return size ? size.width * 65536 + size.height : 0;
});

// Resolves when a key arrives (Wake) or after timeoutMs (never when negative).
EM_ASYNC_JS(void, AwaitWake, (int timeoutMs), {
  if (Module.fifteenWoken) {
    Module.fifteenWoken = false;
    return;
  }
  await new Promise(resolve => {
    let timer = null;
    Module.fifteenWake = () => {
      if (timer !== null) clearTimeout(timer);
      Module.fifteenWake = null;
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(Module.fifteenWake, timeoutMs);
  });
  Module.fifteenWoken = false;
});

// Microseconds since local midnight by the page's clock: the C library's local time would
// bring the time zone's code to the page for this one number.
EM_JS(double, PageTimeOfDayMicros, (), {
  const now = new Date();
  const seconds = (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds();
  return seconds * 1e6 + now.getMilliseconds() * 1e3;
});

// Resolves once the files the page brings after the first screen are in place (page.js).
EM_ASYNC_JS(void, AwaitLaterFiles, (), { await Module.fifteenLaterFiles; });

// Ends a pending AwaitWake, or makes the next one return at once.
EM_JS(void, Wake, (), {
  if (Module.fifteenWake) {
    Module.fifteenWake();
  } else {
    Module.fifteenWoken = true;
  }
});

// Hands every key pressed on the page to fifteen_key_down, and keeps from the browser those
// it takes; off with false. The page's own listener rather than the runtime's keyboard events,
// whose code the page would carry for this one use.
EM_JS(void, ListenToKeys, (bool on), {
  if (Module.fifteenKeyListener) {
    window.removeEventListener('keydown', Module.fifteenKeyListener, true);
    Module.fifteenKeyListener = null;
  }
  if (!on) return;
  Module.fifteenKeyListener = event => {
    const text = _fifteen_key_text();
    stringToUTF8(event.key, text, 32);
    stringToUTF8(event.code, text + 32, 32);
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    if (_fifteen_key_down(modifiers)) event.preventDefault();
  };
  window.addEventListener('keydown', Module.fifteenKeyListener, true);
});

// Whether the page has the game's canvas.
EM_JS(bool, CanvasExists, (), { return document.querySelector('#screen') !== null; });

// Reports presses on the canvas in picture pixels: the canvas is the picture, shown at the
// page's scale and centred by its layout, so its box takes both out. A press is all the
// program sees; the page's own gestures (scrolling, zooming, selecting, the context menu) are
// kept off the canvas.
EM_JS(void, ListenToPointer, (), {
  const canvas = document.querySelector('#screen');
  const onPointerDown = event => {
    if (!event.isPrimary || (event.button !== 0 && event.button !== 2)) return;
    event.preventDefault();
    // Keys go to the game after a click, unless the page's text entry has them.
    if (!Module.textEntryHasFocus || !Module.textEntryHasFocus()) canvas.focus({ preventScroll: true });
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    _fifteen_pointer_pressed(x, y, event.button === 2 ? 1 : 0);
  };
  const onContextMenu = event => event.preventDefault();
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('contextmenu', onContextMenu);
  Module.stopPointer = () => {
    canvas.removeEventListener('pointerdown', onPointerDown);
    canvas.removeEventListener('contextmenu', onContextMenu);
  };
});

// Hands the page the program's doors for its own controls, each named for what it does, so
// the page holds no key byte of its own; they close with the window.
EM_JS(void, OpenPageInput,
      (bool open, int enter, int escape, int backspace, int up, int down, int left, int right, int confirm, int back,
       int start, int x),
      {
  const key = byte => () => _fifteen_key_pressed(byte);
  const actions = { up, down, left, right, confirm, back, start, x };
  Module.gameInput = open ? {
    enter: key(enter),
    escape: key(escape),
    // A character deleted in the text entry, as a keyboard would have typed it.
    erase: key(backspace),
    // A game controller's action by its name: up, down, left, right, confirm, back, start, x.
    control: name => { if (Object.prototype.hasOwnProperty.call(actions, name)) _fifteen_control_pressed(actions[name]); },
    character: _fifteen_character_typed,
  } : null;
  if (!open && Module.stopPointer) {
    Module.stopPointer();
    Module.stopPointer = null;
  }
});

// Whether the page's text entry takes a key itself: the characters typed into it reach the
// program through its input events, so their key presses must not reach it a second time.
EM_JS(bool, TextEntryTakesKey, (const char* key), {
  return Module.textEntryTakesKey ? Module.textEntryTakesKey(UTF8ToString(key)) : false;
});

// Whether one of the page's own controls (a button reached by Tab) has the keys, which are
// then the browser's: Enter or Space presses it.
EM_JS(bool, PageControlHasFocus, (), {
  return Module.pageControlHasFocus ? Module.pageControlHasFocus() : false;
});

// The page puts the words in its live region, and speaks them when the player asked it to;
// `after`: behind what is still being said rather than cutting it off.
EM_JS(void, SayOnPage, (const char* text, const char* language, bool after), {
  if (Module.fifteenHost && Module.fifteenHost.say) Module.fifteenHost.say(UTF8ToString(text), UTF8ToString(language), after);
});

EM_JS(void, TellTextWanted, (bool wanted), {
  if (Module.onTextWanted) Module.onTextWanted(wanted);
});
// clang-format on

struct PageState {
  bool open = false;
  // The last frame as the canvas takes it, every pixel written before it is shown.
  std::unique_ptr<std::uint32_t[]> rgba;
  std::size_t rgbaCount = 0;
  // The last frame's picture and colours, shrunk again when the page's size changes.
  std::vector<std::uint8_t> indices;
  int width = 0;
  int height = 0;
  std::array<std::uint32_t, 16> colors{};
  std::vector<std::uint32_t> shrunk;
  // What came since the program last looked: a few at most.
  std::vector<platform::backends::Event> events;
  // A Delay sleeps; the page's events still come in meanwhile.
  bool sleeping = false;
  // The files the page brings after the first screen have been waited for.
  bool laterFilesPlaced = false;
};

PageState& Page() {
  static PageState state;
  return state;
}

// The last frame at the page's shrunk size, with the desktop's area filter, when it has one.
void DrawShrunk(PageState& state) {
  const int size = ShrunkSize();
  const int width = size / 65536;
  const int height = size % 65536;
  if (width <= 0 || height <= 0 || width > state.width || height > state.height || state.indices.empty()) return;
  state.shrunk.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  scaling::Target target{reinterpret_cast<std::uint8_t*>(state.shrunk.data()), width, height, width * 4, 4,
                         {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}};
  scaling::Blit(state.indices.data(), state.width, state.height, state.colors, 0xFF000000u,
                scaling::Placement{0, 0, 0, width, height}, target);
  DrawRgba("#shrunk", reinterpret_cast<const std::uint8_t*>(state.shrunk.data()), width, height);
}

using platform::backends::web::PageKey;

PageKey& LastKey() {
  static PageKey key;
  return key;
}

using platform::backends::KeyByte;

// Whether the program takes the key, which the browser then does not see.
bool OnKeyDown(const PageKey& key) {
  if (platform::backends::web::IsFullscreenToggle(key)) {
    EM_ASM({
      if (Module.toggleFullscreen) Module.toggleFullscreen();
    });
    return true;
  }
  if (PageControlHasFocus()) return false;
  if (!key.ctrlKey && !key.metaKey && TextEntryTakesKey(key.key)) return false;
  const platform::backends::Event event = platform::backends::web::TranslateKey(key);
  // Left to the browser; every key the program gets is kept from scrolling the page.
  if (event.kind == platform::backends::EventKind::None) return false;
  Page().events.push_back(event);
  Wake();
  return true;
}

void Report(const platform::backends::Event& event) {
  PageState& state = Page();
  if (!state.open) return;
  state.events.push_back(event);
  Wake();
}

std::uint64_t ToMicros(double milliseconds) { return static_cast<std::uint64_t>(milliseconds * 1000.0); }

}  // namespace

// What the page reports; every value comes from the page and is checked here.
extern "C" {

// The page shows the picture at another size: the shrunk picture is made anew.
EMSCRIPTEN_KEEPALIVE void fifteen_shown_size_changed() { DrawShrunk(Page()); }

// A press on the canvas at a point of the picture; secondary is a right click.
EMSCRIPTEN_KEEPALIVE void fifteen_pointer_pressed(int x, int y, int secondary) {
  // One made while a Delay sleeps answers a picture that is still moving.
  if (x < 0 || y < 0 || Page().sleeping) return;
  platform::backends::Event event{platform::backends::EventKind::Pointer};
  event.x = x;
  event.y = y;
  event.button = secondary != 0 ? platform::backends::PointerButton::Secondary : platform::backends::PointerButton::Primary;
  Report(event);
}

// A game controller's action, numbered as ControlAction.
EMSCRIPTEN_KEEPALIVE void fifteen_control_pressed(int action) {
  if (action < 0 || action > static_cast<int>(platform::backends::ControlAction::X)) return;
  platform::backends::Event event{platform::backends::EventKind::Control};
  event.control = static_cast<platform::backends::ControlAction>(action);
  Report(event);
}

// Where the page writes the key and the code of a key press: 32 bytes for each, ended by 0.
EMSCRIPTEN_KEEPALIVE char* fifteen_key_text() { return LastKey().key; }

// A key pressed on the page, its key and code written at fifteen_key_text; modifiers: 1 Ctrl,
// 2 Shift, 4 Alt, 8 Meta. Whether the program took it.
EMSCRIPTEN_KEEPALIVE int fifteen_key_down(int modifiers) {
  PageKey& key = LastKey();
  // Whatever the page wrote, each string ends inside its array.
  key.key[sizeof key.key - 1] = '\0';
  key.code[sizeof key.code - 1] = '\0';
  key.ctrlKey = (modifiers & 1) != 0;
  key.shiftKey = (modifiers & 2) != 0;
  key.altKey = (modifiers & 4) != 0;
  key.metaKey = (modifiers & 8) != 0;
  return Page().open && OnKeyDown(key) ? 1 : 0;
}

// A key of the page's own controls, as its one byte (Esc, Enter, Backspace).
EMSCRIPTEN_KEEPALIVE void fifteen_key_pressed(int byte) {
  if (byte <= 0 || byte > 0xFF) return;
  Report(KeyByte(static_cast<std::uint8_t>(byte)));
}

// A character typed into the page's text entry (the on-screen keyboard's), by its code point.
EMSCRIPTEN_KEEPALIVE void fifteen_character_typed(int codePoint) {
  if (codePoint < 0x20) return;
  const auto byte = platform::base::Cp866FromUnicode(static_cast<char32_t>(codePoint));
  if (byte && *byte != 0x7F) Report(KeyByte(*byte));
}

}  // extern "C"

namespace platform::backends {

bool OpenWindow() {
  PageState& state = Page();
  if (state.open) return true;
  if (!CanvasExists()) return false;
  ListenToKeys(true);
  ListenToPointer();
  using platform::backends::ControlAction;
  const auto action = [](ControlAction a) { return static_cast<int>(a); };
  OpenPageInput(true, keys::kEnter, keys::kEsc, keys::kBackspace, action(ControlAction::Up), action(ControlAction::Down),
                action(ControlAction::Left), action(ControlAction::Right), action(ControlAction::Confirm),
                action(ControlAction::Back), action(ControlAction::Start), action(ControlAction::X));
  state.open = true;
  return true;
}

void PresentFrame(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 16>& palette) {
  PageState& state = Page();
  if (indices == nullptr || width <= 0 || height <= 0) return;
  // Canvas pixels are R, G, B, A in memory order: little-endian 0xAABBGGRR.
  std::array<std::uint32_t, 16> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Rgb rgb = palette[i];
    colors[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Made without filling it first, which costs the first frame as much as converting it.
  if (state.rgbaCount != count) {
    state.rgba.reset(new std::uint32_t[count]);
    state.rgbaCount = count;
  }
  std::uint32_t* out = state.rgba.get();
  for (std::size_t i = 0; i < count; ++i) out[i] = colors[indices[i] & 0x0Fu];
  DrawRgba("#screen", reinterpret_cast<const std::uint8_t*>(out), width, height);
  state.indices.assign(indices, indices + count);
  state.width = width;
  state.height = height;
  state.colors = colors;
  DrawShrunk(state);
}

Event WaitEvent(int timeoutMs) {
  PageState& state = Page();
  // The first screen is drawn without the later files; every other is reached by an event.
  if (!state.laterFilesPlaced) {
    AwaitLaterFiles();
    state.laterFilesPlaced = true;
  }
  if (state.events.empty()) AwaitWake(timeoutMs);
  if (state.events.empty()) return {};
  const Event event = state.events.front();
  state.events.erase(state.events.begin());
  return event;
}

std::uint64_t NowMicros() { return ToMicros(emscripten_get_now()); }

std::uint64_t TimeOfDayMicros() { return static_cast<std::uint64_t>(PageTimeOfDayMicros()); }

bool SleepMicros(std::uint64_t micros) {
  // The browser's timers count whole milliseconds; rounding up never cuts a Delay short.
  Page().sleeping = true;
  emscripten_sleep(static_cast<unsigned>((micros + 999) / 1000));
  Page().sleeping = false;
  return true;
}

void SetTextWanted(bool wanted) { TellTextWanted(wanted); }

bool InputPending() { return !Page().events.empty(); }

void Speak(std::string_view text, std::string_view language, SpeechTurn turn) {
  SayOnPage(std::string(text).c_str(), std::string(language).c_str(), turn == SpeechTurn::After);
}

// The report stays on standard output, which the page shows.
void ShowStopReport(std::string_view) {}

void CloseWindow() {
  PageState& state = Page();
  if (state.open) {
    ListenToKeys(false);
    OpenPageInput(false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    TellTextWanted(false);
  }
  state = PageState{};
}

}  // namespace platform::backends
