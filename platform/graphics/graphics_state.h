// The graphics unit's own state beneath the classic calls: the drawing state they set, and
// whether graphics is open. The platform's reset and the tests reach it here; the game does not.
#pragma once

#include "platform/base/base.h"
#include "platform/graphics/graphics.h"

namespace platform::graphics {

// What SetColor, SetBkColor, SetLineStyle, SetFillStyle and SetTextStyle set.
struct DrawingState {
  Number color = 15;
  Number bkColor = 0;  // the colour index 0 shows as
  Number lineThickness = NormWidth;
  Number fillPattern = SolidFill;
  Number fillColor = 15;
  Number font = DefaultFont;
  Number direction = HorizDir;
  Number charSize = 1;
};

// The drawing state in force.
DrawingState& State();
// True while graphics is open.
bool GraphicsOpen();
// Graphics closed, no driver or fonts loaded, error code 0, default drawing state, screen
// cleared. Touches no display; the platform's reset calls it.
void ResetGraphics();

}  // namespace platform::graphics
