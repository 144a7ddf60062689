#pragma once

// The game's maths. World axes are left-handed: x right, y up, z forward. Angles are in degrees.
// A rotation built from three angles turns about z (bank) first, then x (pitch), then y (yaw),
// all about the world axes. Positive yaw turns right, positive pitch puts the nose down, positive
// bank rolls the right wing up. Quaternion products apply the right-hand operand first.

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

namespace Mathf {

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive float.
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Abs(float v) {
  return std::fabs(v);
}
inline int Abs(int v) {
  return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
  return a < b ? a : b;
}
constexpr int Min(int a, int b) {
  return a < b ? a : b;
}
constexpr float Max(float a, float b) {
  return a > b ? a : b;
}
constexpr int Max(int a, int b) {
  return a > b ? a : b;
}

constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Steps current towards target by at most maxDelta without passing it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// Shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Blends two angles along the shortest turn; t is clamped.
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

// MoveTowards for angles: takes the shortest turn, and wraps correctly around 360.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target. velocity is carried between calls; smoothTime is
// roughly the time to reach the target; the speed never exceeds maxSpeed. Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// True when a and b differ by no more than float rounding would explain.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline float RoundAwayFromZero(float v) {
  return std::round(v);
}
// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}

}  // namespace Mathf

// ---------------------------------------------------------------------------------------------
// Vectors

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }

  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
  return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
  return {a.x * s, a.y * s};
}
constexpr Vec2 operator/(Vec2 a, float s) {
  return {a.x / s, a.y / s};
}
constexpr bool operator==(Vec2 a, Vec2 b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
  return !(a == b);
}

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }

  // 0 is x, 1 is y, 2 is z.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
  return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator/(Vec3 a, float s) {
  return {a.x / s, a.y / s, a.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
  return !(a == b);
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vec4& operator+=(Vec4 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vec4& operator-=(Vec4 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vec4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  constexpr Vec4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
};

constexpr Vec4 operator+(Vec4 a, Vec4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vec4 operator-(Vec4 a, Vec4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(Vec4 a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vec4 operator*(Vec4 a, float s) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator*(float s, Vec4 a) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator/(Vec4 a, float s) {
  return {a.x / s, a.y / s, a.z / s, a.w / s};
}
constexpr bool operator==(Vec4 a, Vec4 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vec4 a, Vec4 b) {
  return !(a == b);
}

constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// With left-handed axes Cross(right, up) == forward and Cross(up, forward) == right.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float SqrLength(Vec2 v) {
  return Dot(v, v);
}
constexpr float SqrLength(Vec3 v) {
  return Dot(v, v);
}
inline float Length(Vec2 v) {
  return std::sqrt(SqrLength(v));
}
inline float Length(Vec3 v) {
  return std::sqrt(SqrLength(v));
}
inline float Distance(Vec2 a, Vec2 b) {
  return Length(a - b);
}
inline float Distance(Vec3 a, Vec3 b) {
  return Length(a - b);
}

// Unit vector along v; zero when v is shorter than 1e-5.
inline Vec2 Normalized(Vec2 v) {
  float len = Length(v);
  return len > 1e-5f ? v / len : Vec2::zero();
}
inline Vec3 Normalized(Vec3 v) {
  float len = Length(v);
  return len > 1e-5f ? v / len : Vec3::zero();
}

constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Steps current towards target by at most maxDelta without passing it.
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 to = target - current;
  float dist = Length(to);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + to / dist * maxDelta;
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 to = target - current;
  float dist = Length(to);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + to / dist * maxDelta;
}

// Unsigned angle between two directions in degrees, 0..180; 0 when either is (nearly) zero.
inline float Angle(Vec2 a, Vec2 b) {
  float denom = std::sqrt(SqrLength(a) * SqrLength(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
inline float Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(SqrLength(a) * SqrLength(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Component-wise product.
constexpr Vec2 Scale(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// v shortened to at most maxLength, direction kept.
inline Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  float sqr = SqrLength(v);
  return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
}
inline Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float sqr = SqrLength(v);
  return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
}

// v with its component along the plane's normal removed (the normal need not be unit length).
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
  float sqr = SqrLength(planeNormal);
  if (sqr < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

// direction bounced off a surface with the given unit normal.
constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) {
  return direction - 2.0f * Dot(direction, normal) * normal;
}
constexpr Vec3 Reflect(Vec3 direction, Vec3 normal) {
  return direction - 2.0f * Dot(direction, normal) * normal;
}

// Component-wise minimum and maximum.
constexpr Vec2 Min(Vec2 a, Vec2 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
constexpr Vec3 Min(Vec3 a, Vec3 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
constexpr Vec2 Max(Vec2 a, Vec2 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}
constexpr Vec3 Max(Vec3 a, Vec3 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// ---------------------------------------------------------------------------------------------
// Rotations

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Turns z degrees about forward, then x about right, then y about up (world axes):
  // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
  static Quat Euler(float x, float y, float z);
  static Quat Euler(Vec3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // Turns deg degrees about axis (any length; a zero axis gives identity). Positive angles turn
  // clockwise as seen from the tip of the axis looking back (yaw right seen from above).
  static Quat AngleAxis(float deg, Vec3 axis);
  // Rotation whose forward (z) axis points along forward and whose up axis lies in the plane of
  // forward and up. Identity for a zero forward; when forward is parallel to up the right axis is
  // taken from the world's right (or forward) axis instead.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Shortest rotation turning direction from onto direction to; identity if either is zero.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  // The angles that Euler() would take to build this rotation, each in [0, 360). Pitch is read in
  // -90..90 (so a nose 10 degrees up reads 350). Looking straight up or down, bank reads 0 and the
  // whole turn about the vertical is reported as yaw.
  Vec3 eulerAngles() const;
  // Unit-length copy; identity when the quaternion is (nearly) zero.
  Quat Normalized() const;
};

// Exact component comparison; use Angle() to compare rotations.
constexpr bool operator==(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

// a * b applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q is expected to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = 2.0f * Cross(u, v);
  return v + q.w * t + Cross(u, t);
}

constexpr float Dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The opposite rotation (works for non-unit quaternions too).
inline Quat Inverse(Quat q) {
  float n = Dot(q, q);
  if (n <= 0.0f) return Quat::identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// Angle in degrees (0..180) of the turn taking a to b.
float Angle(Quat a, Quat b);
// Spherical blend along the shortest path; t is clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
// Spherical blend along the shortest path; t may leave 0..1 to extrapolate.
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalised linear blend along the shortest path; t is clamped to 0..1.
Quat Lerp(Quat a, Quat b, float t);
// Turns from towards to by at most maxDegrees without passing it.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// ---------------------------------------------------------------------------------------------
// Matrices

// 4x4 matrix in the world's own axes, column-major: m[col * 4 + row]. Points are columns, so
// a * b applies b first. A default-constructed matrix is the identity.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return Mat4{}; }
  // Scales, then rotates, then moves.
  static Mat4 TRS(Vec3 pos, Quat rot, Vec3 scale);

  constexpr float& at(int row, int col) { return m[col * 4 + row]; }
  constexpr float at(int row, int col) const { return m[col * 4 + row]; }
  constexpr Vec4 column(int col) const {
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
  }

  // Transforms a point (w = 1), dividing by the resulting w.
  Vec3 MultiplyPoint(Vec3 p) const;
  // Transforms a direction (w = 0): no translation.
  constexpr Vec3 MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) {
  return !(a == b);
}
// General inverse; a singular matrix gives all zeros.
Mat4 Inverse(const Mat4& a);
Mat4 Transpose(const Mat4& a);

// ---------------------------------------------------------------------------------------------
// Colours

// Linear RGBA, each channel nominally 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // "#rrggbb" (opaque) or "#rrggbbaa", hex digits in either case; nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view hex);
};

constexpr Color operator+(Color x, Color y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
// Component-wise (tinting).
constexpr Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
  return !(x == y);
}
// All four channels blended; t is clamped to 0..1.
constexpr Color Lerp(Color x, Color y, float t) {
  t = Mathf::Clamp01(t);
  return {Mathf::LerpUnclamped(x.r, y.r, t), Mathf::LerpUnclamped(x.g, y.g, t),
          Mathf::LerpUnclamped(x.b, y.b, t), Mathf::LerpUnclamped(x.a, y.a, t)};
}

// ---------------------------------------------------------------------------------------------
// Rectangles

// Axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  constexpr float xMin() const { return x; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMin() const { return y; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 position() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Minimum edges are inside, maximum edges are not.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
};

constexpr bool operator==(Rect a, Rect b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(Rect a, Rect b) {
  return !(a == b);
}

// ---------------------------------------------------------------------------------------------
// Random numbers

// Seedable PCG32 generator: the same seed gives the same stream on every platform and compiler.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  // Restarts the stream from seed.
  void Seed(uint64_t seed);
  // Where the stream stands; a stream put back there draws the same numbers again.
  uint64_t state() const { return state_; }
  void SetState(uint64_t state) { state_ = state; }

  uint32_t NextU32();
  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in the ball of radius 1.
  Vec3 insideUnitSphere();
  // Uniform on the sphere of radius 1.
  Vec3 onUnitSphere();
  // Uniform in the disc of radius 1.
  Vec2 insideUnitCircle();

  // The generator the game rules draw from; the runtime seeds it at start-up. Not thread-safe.
  static Random& Shared();

 private:
  uint64_t state_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Number formatting for labels

// v with exactly `decimals` decimals, halves rounded away from zero, no "-" when the printed
// value is zero: FormatFixed(2.345, 2) == "2.35", FormatFixed(-0.001, 2) == "0.00".
std::string FormatFixed(double v, int decimals);
// v rounded to a whole number (halves away from zero) with at least minDigits digits, padded with
// leading zeros after any minus sign: FormatPadded(7.5, 2) == "08", FormatPadded(-3, 2) == "-03".
std::string FormatPadded(double v, int minDigits);

}  // namespace sky
