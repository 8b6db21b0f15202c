#pragma once

#include <cmath>

namespace quibo {

/// A point or offset in world units (or screen pixels where a function says so).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
  Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
};

/// The sine and cosine of an angle in degrees, from plain IEEE arithmetic alone: no library routine,
/// whose last bit may differ from one C library to another, so every build (x86-64 and WebAssembly)
/// gets the same bits and a run's outcome the same everywhere. Within 1e-16 of the true values.
struct SinCos {
  double sin;
  double cos;
};
inline SinCos sinCosDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);  // fmod and floor are exact
  if (d < 0.0) d += 360.0;
  const double quadrant = std::floor((d + 45.0) / 90.0);
  const double r = (d - quadrant * 90.0) * (3.14159265358979323846 / 180.0);  // in [-pi/4, pi/4]
  const double r2 = r * r;
  // Taylor series, evaluated inner term first; the next terms lie below 1e-17 on this range.
  double s = 1.0 / 6227020800.0;  // 1/13!
  s = 1.0 / 39916800.0 - r2 * s;
  s = 1.0 / 362880.0 - r2 * s;
  s = 1.0 / 5040.0 - r2 * s;
  s = 1.0 / 120.0 - r2 * s;
  s = 1.0 / 6.0 - r2 * s;
  s = r - r * r2 * s;
  double c = 1.0 / 87178291200.0;  // 1/14!
  c = 1.0 / 479001600.0 - r2 * c;
  c = 1.0 / 3628800.0 - r2 * c;
  c = 1.0 / 40320.0 - r2 * c;
  c = 1.0 / 720.0 - r2 * c;
  c = 1.0 / 24.0 - r2 * c;
  c = 0.5 - r2 * c;
  c = 1.0 - r2 * c;
  switch (static_cast<int>(quadrant) % 4) {
    case 1: return {c, -s};
    case 2: return {-s, -c};
    case 3: return {-c, s};
    default: return {s, c};
  }
}

/// Rotates v by `degrees` counter-clockwise.
inline Vec2 rotated(Vec2 v, float degrees) {
  const SinCos t = sinCosDegrees(degrees);
  const auto c = static_cast<float>(t.cos);
  const auto s = static_cast<float>(t.sin);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// A colour with components in [0, 1].
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace quibo
