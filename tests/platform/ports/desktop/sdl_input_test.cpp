// The SDL backend's pointer and controller input on SDL's dummy video driver: mouse presses and
// touches come out as points of the picture, whatever its scale and centring in the window,
// and a virtual game controller's buttons and stick as controller actions.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/port/backend.h"
#include "platform/ports/desktop/controller_input.h"

namespace {

using platform::backends::ControlAction;

// The events the backend hands out until none is left, one word each: "P(x,y)" a left press,
// "S(x,y)" a right press, the action's name for a controller, "?" for anything else.
std::vector<std::string> Drain() {
  static const char* const kActionNames[] = {"Up", "Down", "Left", "Right", "Confirm", "Back", "Start", "X"};
  std::vector<std::string> seen;
  for (;;) {
    const platform::backends::Event event = platform::backends::WaitEvent(0);
    switch (event.kind) {
      case platform::backends::EventKind::None: return seen;
      case platform::backends::EventKind::Pointer:
        seen.push_back((event.button == platform::backends::PointerButton::Primary ? "P(" : "S(") + std::to_string(event.x) + "," +
                       std::to_string(event.y) + ")");
        break;
      case platform::backends::EventKind::Control: seen.push_back(kActionNames[static_cast<int>(event.control)]); break;
      default: seen.push_back("?"); break;
    }
  }
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy driver gives its window no focus, and SDL keeps controller events from a
    // window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(platform::backends::OpenWindow()) << SDL_GetError();
    window_ = TheWindow();
    ASSERT_NE(window_, nullptr);
    Drain();
  }
  void TearDown() override { platform::backends::CloseWindow(); }

  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  // Shows a blank picture of width x height in a window of windowWidth x windowHeight.
  void Show(int width, int height, int windowWidth, int windowHeight) {
    SDL_SetWindowSize(window_, windowWidth, windowHeight);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, windowWidth);
    const std::vector<std::uint8_t> picture(static_cast<std::size_t>(width * height), 0);
    platform::backends::PresentFrame(picture.data(), width, height, {});
    Drain();
  }

  static void PushMouse(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.which = which;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  static void PushFinger(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  }

  SDL_Window* window_ = nullptr;
};

// A picture shown in a window, mouse presses on the window, and the events they give.
struct Press {
  int x;
  int y;
  Uint8 button = SDL_BUTTON_LEFT;
};
struct PressCase {
  const char* name;
  int width;
  int height;
  int windowWidth;
  int windowHeight;
  std::vector<Press> presses;
  std::vector<std::string> seen;
};

class SdlPressTest : public SdlInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SdlPressTest, GivesThePointOfThePictureUnderThePress) {
  const PressCase& c = GetParam();
  Show(c.width, c.height, c.windowWidth, c.windowHeight);
  for (const Press& press : c.presses) PushMouse(press.x, press.y, press.button);
  EXPECT_EQ(Drain(), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SdlPressTest,
    ::testing::Values(
        // At scale 1; a right press is the secondary button, a middle one nothing.
        PressCase{"ScaleOne", 640, 480, 640, 480, {{0, 0}, {639, 479}, {300, 170, SDL_BUTTON_RIGHT}, {300, 170, SDL_BUTTON_MIDDLE}},
                  {"P(0,0)", "P(639,479)", "S(300,170)"}},
        // Scale 2 in 1400x1000: the picture spans x 60..1339 and y 20..979.
        PressCase{"ScaleAndCentringTakenOut", 640, 480, 1400, 1000, {{60, 20}, {60 + 2 * 300 + 1, 20 + 2 * 170 + 1}, {1339, 979}},
                  {"P(0,0)", "P(300,170)", "P(639,479)"}},
        // A press on the black border around it is no event.
        PressCase{"BlackBorder", 640, 480, 1400, 1000, {{59, 500}, {1340, 500}, {700, 19}, {700, 980}, {700, 500}},
                  {"P(320,240)"}},
        // Half size: window pixel (x, y) shows picture pixels 2x and 2x + 1, the press is at
        // its centre.
        PressCase{"ShrunkPicture", 640, 480, 320, 240, {{0, 0}, {150, 85}, {319, 239}},
                  {"P(1,1)", "P(301,171)", "P(639,479)"}},
        // The text mode's 640x400 in the 640x480 area: 40 black rows above and below.
        PressCase{"TextModeInTheSameArea", 640, 400, 640, 480, {{5, 39}, {5, 40}, {639, 439}, {5, 440}},
                  {"P(5,0)", "P(639,399)"}}),
    [](const ::testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

TEST_F(SdlInputTest, ATouchCountsOnceAtItsPlaceInTheWindow) {
  Show(640, 480, 1280, 960);
  PushFinger(0.5F, 0.25F);
  // SDL reports the same touch as a mouse press too.
  PushMouse(640, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  PushFinger(0.0F, 0.999F);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(320,120)", "P(0,479)"}));
}

// A Delay sleeps in the backend. Presses that came before the sleep are kept in order; a mouse
// press, a right click and a touch made while it sleeps are dropped, a key then is kept, and a
// press after the sleep counts again. The ones made during the sleep are pushed from SDL's
// timer thread while the sleep waits.
TEST_F(SdlInputTest, PressesMadeDuringASleepAreDroppedAndKeysKept) {
  Show(640, 480, 640, 480);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  PushMouse(10, 20);
  PushMouse(30, 40, SDL_BUTTON_RIGHT);
  static std::atomic<bool> pushed;
  pushed = false;
  const SDL_TimerID timer = SDL_AddTimer(
      5,
      [](Uint32, void*) -> Uint32 {
        PushMouse(50, 60);
        PushMouse(70, 80, SDL_BUTTON_RIGHT);
        PushFinger(0.5F, 0.5F);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        pushed = true;
        return 0;
      },
      nullptr);
  ASSERT_NE(timer, 0) << SDL_GetError();
  EXPECT_TRUE(platform::backends::SleepMicros(300'000));
  ASSERT_TRUE(pushed) << "the timer did not fire during the sleep";
  PushMouse(90, 100);
  // "?" is the Esc key.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(10,20)", "S(30,40)", "?", "P(90,100)"}));
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

class SdlControllerTest : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    // The announcement opens it.
    EXPECT_EQ(Drain(), std::vector<std::string>{});
    joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(joystick_, nullptr) << "the backend should have opened the controller";
  }
  void TearDown() override {
    if (device_ >= 0 && SDL_JoystickIsVirtual(device_)) SDL_JoystickDetachVirtual(device_);
    SdlInputTest::TearDown();
  }

  void Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    SDL_PumpEvents();
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    SDL_PumpEvents();
  }
  void Move(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    SDL_PumpEvents();
  }

  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlControllerTest, ButtonsGiveTheirActionsByTheirNames) {
  Press(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_CONTROLLER_BUTTON_B);
  Press(SDL_CONTROLLER_BUTTON_START);
  Press(SDL_CONTROLLER_BUTTON_X);
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"Confirm", "Back", "Start", "X", "Up", "Down", "Left", "Right"}));
}

TEST_F(SdlControllerTest, TheLeftStickGivesOneActionEachTimeItLeavesTheDeadZone) {
  Move(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Move(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Move(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // not yet back inside
  Move(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  Move(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Move(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  Move(SDL_CONTROLLER_AXIS_LEFTX, -20000);  // straight across
  Move(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Move(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Move(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Move(SDL_CONTROLLER_AXIS_LEFTY, 17000);
  Move(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick is not used
  Move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"Right", "Right", "Left", "Up", "Down"}));
}

TEST_F(SdlControllerTest, AControllerUnpluggedAndPluggedInAgainWorks) {
  ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
  device_ = -1;
  SDL_PumpEvents();
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device_, 0) << SDL_GetError();
  SDL_PumpEvents();
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
  ASSERT_NE(joystick_, nullptr) << "the backend should have opened the new controller";
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Drain(), std::vector<std::string>{"Confirm"});
}

// SDL may announce a controller that is open already (it announces every one at start, and
// may again): it stays one controller, whose buttons count once and whose unplugging closes it.
TEST_F(SdlControllerTest, AControllerAnnouncedTwiceIsOpenedOnce) {
  SDL_Event again{};
  again.type = SDL_CONTROLLERDEVICEADDED;
  again.cdevice.which = device_;
  ASSERT_EQ(SDL_PushEvent(&again), 1) << SDL_GetError();
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Drain(), std::vector<std::string>{"Confirm"});
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
  device_ = -1;
  SDL_PumpEvents();
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr) << "a second handle kept the unplugged controller open";
}

struct StickCase {
  int before;
  int value;
  int direction;
};

class StickDirectionTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirectionTest, TakesADirectionPastTheOuterEdgeAndLetsGoInsideTheInner) {
  EXPECT_EQ(platform::backends::sdl::StickDirection(GetParam().before, GetParam().value), GetParam().direction);
}

INSTANTIATE_TEST_SUITE_P(Edges, StickDirectionTest,
                         ::testing::Values(StickCase{0, 0, 0}, StickCase{0, platform::backends::sdl::kStickOut - 1, 0},
                                           StickCase{0, platform::backends::sdl::kStickOut, 1},
                                           StickCase{0, -platform::backends::sdl::kStickOut, -1},
                                           StickCase{1, platform::backends::sdl::kStickIn, 1},
                                           StickCase{1, platform::backends::sdl::kStickIn - 1, 0},
                                           StickCase{-1, -platform::backends::sdl::kStickIn, -1},
                                           StickCase{-1, -platform::backends::sdl::kStickIn + 1, 0},
                                           StickCase{1, -32768, -1}, StickCase{-1, 32767, 1}));

}  // namespace
