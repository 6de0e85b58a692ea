/*
 * Holds the insets the page last pushed in, negatives raised to 0, and copies them out on request;
 * until the first push the caller's array is left untouched.
 */
#include "platform/web/WebScreen.h"

#include <emscripten.h>

namespace kagura {

namespace {

int measured[4] = {0, 0, 0, 0};
bool known = false;

}  // namespace

bool WebSafeAreaInsets(int (&inset)[4]) {
  if (!known) return false;
  for (int i = 0; i < 4; ++i) inset[i] = measured[i];
  return true;
}

}  // namespace kagura

// The page measured the insets anew.
extern "C" EMSCRIPTEN_KEEPALIVE void kagura_web_safe_area(int left, int bottom, int right, int top) {
  const int v[4] = {left, bottom, right, top};
  for (int i = 0; i < 4; ++i) kagura::measured[i] = v[i] < 0 ? 0 : v[i];
  kagura::known = true;
}
