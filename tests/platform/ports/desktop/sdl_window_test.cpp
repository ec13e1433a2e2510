// The SDL backend on SDL's dummy video driver: events pushed into SDL's queue come out as the
// program's key and quit events, and a presented picture lands in the window surface.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/port/backend.h"

namespace {

// The colour of one pixel of a window surface, as 0xRRGGBB.
platform::backends::Rgb SurfaceColorAt(const SDL_Surface* surface, int x, int y) {
  Uint32 pixel = 0;
  const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
              surface->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return static_cast<platform::backends::Rgb>(r << 16 | g << 8 | b);
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::backends::OpenWindow()) << SDL_GetError();
  }
  void TearDown() override { platform::backends::CloseWindow(); }

  static void PushKey(SDL_Keycode key, Uint16 modifiers = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  static void PushText(const std::string& utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  // The backend's window; SDL numbers windows from 1 after each start.
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }
  static int WindowCount() {
    int count = 0;
    for (Uint32 id = 1; id < 64; ++id) count += SDL_GetWindowFromID(id) != nullptr ? 1 : 0;
    return count;
  }
  // The bytes of every key event until the queue is empty, then "|Q" for a quit.
  static std::string Drain() {
    std::string bytes;
    for (;;) {
      const platform::backends::Event event = platform::backends::WaitEvent(0);
      if (event.kind == platform::backends::EventKind::None) return bytes;
      if (event.kind == platform::backends::EventKind::Quit) return bytes + "|Q";
      for (int i = 0; i < event.count; ++i) bytes.push_back(static_cast<char>(event.bytes[i]));
    }
  }
};

TEST_F(SdlWindowTest, APrintableKeyGivesItsCharacterOnce) {
  // SDL reports a typed letter twice, as a key press and as text; only the text counts.
  PushKey(SDLK_p, KMOD_LSHIFT);
  PushText("P");
  PushKey(SDLK_SPACE);
  PushText(" ");
  EXPECT_EQ(Drain(), "P ");
}

TEST_F(SdlWindowTest, KeysArriveInOrderAsReadKeyBytes) {
  PushKey(SDLK_UP);
  PushText("\xD0\xB0\xD0\xB1");  // two Cyrillic letters in one text event
  PushKey(SDLK_RETURN);
  PushKey(SDLK_F12);
  PushKey(SDLK_c, KMOD_LCTRL);
  EXPECT_EQ(Drain(), std::string("\0\x48\xA0\xA1\x0D\0\x86\x03", 8));
}

TEST_F(SdlWindowTest, AltEnterIsNotPassedOn) {
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_DOWN);
  EXPECT_EQ(Drain(), std::string("\0\x50", 2));
}

TEST_F(SdlWindowTest, AQuitRequestComesAfterTheKeysBeforeIt) {
  PushText("x");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(Drain(), "x|Q");
}

// A Delay sleeps in the backend: keys typed meanwhile wait for the next read, in order, and a
// quit request ends the sleep (a sleep that missed it would run its whole length, then give true).
TEST_F(SdlWindowTest, KeysTypedDuringASleepAreKeptForTheNextRead) {
  PushText("a");
  PushKey(SDLK_LEFT);
  EXPECT_TRUE(platform::backends::SleepMicros(20'000));
  PushText("b");
  EXPECT_TRUE(platform::backends::SleepMicros(5'000));
  EXPECT_EQ(Drain(), std::string("a\0\x4B" "b", 4));
}

TEST_F(SdlWindowTest, AQuitRequestEndsASleepAndKeepsTheKeysBeforeIt) {
  PushText("z");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(platform::backends::SleepMicros(2'000'000));
  EXPECT_EQ(Drain(), "z|Q");
}

TEST_F(SdlWindowTest, WaitingWithNothingToReadEndsWithNoEvent) {
  EXPECT_EQ(platform::backends::WaitEvent(20).kind, platform::backends::EventKind::None);
}

TEST_F(SdlWindowTest, ThePictureIsShownInTheWindowSurfaceWithTheRightColours) {
  std::array<platform::backends::Rgb, 16> palette{};
  palette[0] = 0x5555FF;  // colour 0 showing the menu's LightBlue
  palette[5] = 0xAA00AA;
  std::vector<std::uint8_t> picture(640 * 480, 0);
  picture[0] = 5;
  picture[640 * 479 + 639] = 5;
  platform::backends::PresentFrame(picture.data(), 640, 480, palette);

  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, 640);
  ASSERT_EQ(surface->h, 480);
  const auto colorAt = [surface](int x, int y) { return SurfaceColorAt(surface, x, y); };
  EXPECT_EQ(colorAt(0, 0), 0xAA00AAu);
  EXPECT_EQ(colorAt(1, 0), 0x5555FFu);
  EXPECT_EQ(colorAt(320, 240), 0x5555FFu);
  EXPECT_EQ(colorAt(639, 479), 0xAA00AAu);
}

// A window smaller than the screen shows all of it: 400x240 shows it shrunk to 320x240, from
// x 40. The window takes any size it is given, however small: a minimum of its own would make
// SDL resize it back under a window manager's smaller frame.
TEST_F(SdlWindowTest, ASmallWindowShowsTheWholePictureShrunkWithBlackBeside) {
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 300, 200);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  SDL_SetWindowSize(window, 400, 240);
  std::array<platform::backends::Rgb, 16> palette{};
  palette[14] = 0xFFFF55;
  palette[1] = 0x0000AA;
  std::vector<std::uint8_t> picture(640 * 480, 14);
  for (int x = 0; x < 640; ++x) picture[static_cast<std::size_t>(240) * 640 + x] = 1;  // one thin Blue line
  platform::backends::PresentFrame(picture.data(), 640, 480, palette);

  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, 400);
  ASSERT_EQ(surface->h, 240);
  const auto colorAt = [surface](int x, int y) { return SurfaceColorAt(surface, x, y); };
  EXPECT_EQ(colorAt(39, 100), 0x000000u);
  EXPECT_EQ(colorAt(40, 0), 0xFFFF55u);
  EXPECT_EQ(colorAt(359, 239), 0xFFFF55u);
  EXPECT_EQ(colorAt(360, 100), 0x000000u);
  // The line, half a window row thick here, still darkens its row.
  EXPECT_NE(colorAt(200, 120), 0xFFFF55u);
  EXPECT_EQ(colorAt(200, 110), 0xFFFF55u);
}

TEST_F(SdlWindowTest, OpeningAgainKeepsTheSameWindow) {
  SDL_Window* first = TheWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(platform::backends::OpenWindow());
  EXPECT_EQ(TheWindow(), first);
  EXPECT_EQ(WindowCount(), 1);
}

}  // namespace
