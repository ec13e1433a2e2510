// Speech on the desktop.
#include <string_view>

#include "platform/backends/backend.h"

namespace backend {

void Speak(std::string_view, std::string_view) {}

}  // namespace backend
