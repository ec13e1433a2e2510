// The SDL backend's pointer and controller input on SDL's dummy video driver: mouse presses and
// touches come out as points of the picture, whatever its scale and centring in the window,
// and a virtual game controller's buttons and stick as controller actions.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/sdl/controller_input.h"

namespace {

using backend::ControlAction;

// The events the backend hands out until none is left, one word each: "P(x,y)" a left press,
// "S(x,y)" a right press, the action's name for a controller, "?" for anything else.
std::vector<std::string> Drain() {
  static const char* const kActionNames[] = {"Up", "Down", "Left", "Right", "Confirm", "Back", "Start"};
  std::vector<std::string> seen;
  for (;;) {
    const backend::Event event = backend::WaitEvent(0);
    switch (event.kind) {
      case backend::EventKind::None: return seen;
      case backend::EventKind::Pointer:
        seen.push_back((event.button == backend::PointerButton::Primary ? "P(" : "S(") + std::to_string(event.x) + "," +
                       std::to_string(event.y) + ")");
        break;
      case backend::EventKind::Control: seen.push_back(kActionNames[static_cast<int>(event.control)]); break;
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
    ASSERT_TRUE(backend::OpenWindow()) << SDL_GetError();
    window_ = TheWindow();
    ASSERT_NE(window_, nullptr);
    Drain();
  }
  void TearDown() override { backend::CloseWindow(); }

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
    backend::PresentFrame(picture.data(), width, height, {});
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

TEST_F(SdlInputTest, MousePressesArePointsOfThePictureAtScaleOne) {
  Show(640, 480, 640, 480);
  PushMouse(0, 0);
  PushMouse(639, 479);
  PushMouse(300, 170, SDL_BUTTON_RIGHT);
  PushMouse(300, 170, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(0,0)", "P(639,479)", "S(300,170)"}));
}

TEST_F(SdlInputTest, TheScaleAndTheCentringAreTakenOut) {
  // Scale 2 in 1400x1000: the picture spans x 60..1339 and y 20..979.
  Show(640, 480, 1400, 1000);
  PushMouse(60, 20);
  PushMouse(60 + 2 * 300 + 1, 20 + 2 * 170 + 1);
  PushMouse(1339, 979);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(0,0)", "P(300,170)", "P(639,479)"}));
}

TEST_F(SdlInputTest, APressOnTheBlackBorderIsNoEvent) {
  Show(640, 480, 1400, 1000);
  PushMouse(59, 500);
  PushMouse(1340, 500);
  PushMouse(700, 19);
  PushMouse(700, 980);
  PushMouse(700, 500);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(320,240)"}));
}

TEST_F(SdlInputTest, AShrunkPictureGivesThePointUnderThePressedPixel) {
  // Half size: window pixel (x, y) shows picture pixels 2x and 2x + 1, the press is at its centre.
  Show(640, 480, 320, 240);
  PushMouse(0, 0);
  PushMouse(150, 85);
  PushMouse(319, 239);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(1,1)", "P(301,171)", "P(639,479)"}));
}

TEST_F(SdlInputTest, TheTextModeIsPlacedInTheSameScreenArea) {
  // 640x400 in the 640x480 area: 40 black rows above and below.
  Show(640, 400, 640, 480);
  PushMouse(5, 39);
  PushMouse(5, 40);
  PushMouse(639, 439);
  PushMouse(5, 440);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(5,0)", "P(639,399)"}));
}

TEST_F(SdlInputTest, ATouchCountsOnceAtItsPlaceInTheWindow) {
  Show(640, 480, 1280, 960);
  PushFinger(0.5F, 0.25F);
  // SDL reports the same touch as a mouse press too.
  PushMouse(640, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  PushFinger(0.0F, 0.999F);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"P(320,120)", "P(0,479)"}));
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
  EXPECT_EQ(Drain(), (std::vector<std::string>{"Confirm", "Back", "Start", "Up", "Down", "Left", "Right"}));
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

struct StickCase {
  int before;
  int value;
  int direction;
};

class StickDirectionTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirectionTest, TakesADirectionPastTheOuterEdgeAndLetsGoInsideTheInner) {
  EXPECT_EQ(controller_input::StickDirection(GetParam().before, GetParam().value), GetParam().direction);
}

INSTANTIATE_TEST_SUITE_P(Edges, StickDirectionTest,
                         ::testing::Values(StickCase{0, 0, 0}, StickCase{0, controller_input::kStickOut - 1, 0},
                                           StickCase{0, controller_input::kStickOut, 1},
                                           StickCase{0, -controller_input::kStickOut, -1},
                                           StickCase{1, controller_input::kStickIn, 1},
                                           StickCase{1, controller_input::kStickIn - 1, 0},
                                           StickCase{-1, -controller_input::kStickIn, -1},
                                           StickCase{-1, -controller_input::kStickIn + 1, 0},
                                           StickCase{1, -32768, -1}, StickCase{-1, 32767, 1}));

}  // namespace
