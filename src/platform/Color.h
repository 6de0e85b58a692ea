/*
 * Holds a colour as floats, nominally 0..1, and converts to and from 8-bit channels.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kagura {

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  bool operator==(const Color&) const = default;
  static Color Rgb255(int r, int g, int b, int a = 255) {
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
  }
  // "#RRGGBB" or "#RRGGBBAA".
  static std::optional<Color> FromHex(std::string_view hex);
  uint8_t R8() const { return To8(r); }
  uint8_t G8() const { return To8(g); }
  uint8_t B8() const { return To8(b); }
  uint8_t A8() const { return To8(a); }

 private:
  // Clamped before the cast so out-of-range values saturate instead of wrapping; adding 0.5 rounds
  // to nearest, so 0.5 becomes 128.
  static uint8_t To8(float v) { return uint8_t(v <= 0.f ? 0 : v >= 1.f ? 255 : int(v * 255.f + 0.5f)); }
};

}  // namespace kagura
