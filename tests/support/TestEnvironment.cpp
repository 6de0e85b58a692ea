// Every test program starts with SDL's dummy window and sound drivers unless the
// caller chose others, so a test never opens a real window or grabs a sound card.
#include <cstdlib>

namespace {

const bool kDummyDrivers = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
