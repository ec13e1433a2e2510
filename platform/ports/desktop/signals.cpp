// A closed terminal (SIGHUP) is passed on as SIGTERM to SDL's handler, which makes it a quit
// event. Only where the signal has its default action: a SIGHUP ignored by whoever started
// the game (nohup) stays ignored.
#include "platform/ports/desktop/signals.h"

#include <csignal>

namespace platform::backends::sdl {
namespace {

void HandOnHangUp(int) { std::raise(SIGTERM); }

}  // namespace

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

}  // namespace platform::backends::sdl
