#pragma once
// The page's safe area: the insets of a notched phone's screen that cover the canvas, which
// the page measures (CSS env(safe-area-inset-*)) at the start and again when the phone turns.

namespace kagura {

// The insets last measured, in canvas pixels: left, bottom, right, top; false before any
// change after the start (whose insets come on the command line).
bool WebSafeAreaInsets(int (&inset)[4]);

}  // namespace kagura
