/*
 * Implements rotations, 4x4 matrices, damping, colour parsing, random numbers and number
 * formatting. Many intermediate results are held in double and narrowed to float at the end, which
 * keeps rounding errors small. Degenerate input gets a fixed answer instead of a division by zero:
 * a zero axis or direction gives the identity rotation, and a singular matrix inverts to zeros.
 * The random draws come from NextU32, so the same seed and the same order of calls repeat the same
 * values. FormatFixed and FormatPadded share RoundedDigits and so round alike.
 */
#include "platform/math.h"

#include <cstdio>
#include <cstdlib>

namespace sky {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(double deg) {
  double wrapped = std::fmod(deg, 360.0);
  // fmod keeps the sign of its input, so -30 is still -30 here and becomes 330.
  if (wrapped < 0.0) wrapped += 360.0;
  if (wrapped == 0.0) return 0.0f;  // never -0
  float result = static_cast<float>(wrapped);
  // An angle such as -1e-9 is just under 360 as a double but rounds to 360.0f, which lies outside
  // the range.
  return result >= 360.0f ? 0.0f : result;
}

// Rotation whose columns are the given orthonormal axes.
Quat FromAxes(Vec3 x, Vec3 y, Vec3 z) {
  // m_rc with columns x, y, z.
  double m00 = x.x, m10 = x.y, m20 = x.z;
  double m01 = y.x, m11 = y.y, m21 = y.z;
  double m02 = z.x, m12 = z.y, m22 = z.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // The trace is 4w² - 1, so a positive one means w is above 0.5 and can be divided by. Otherwise
  // the branches pick the largest diagonal entry, whose component is then the largest of x, y and
  // z. In each branch s is four times the chosen component; for the identity the trace is 3, s is
  // 4 and qw is 1.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quat(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
              static_cast<float>(qw))
      .Normalized();
}

// Decimal digits of round(a * 10^decimals), halves away from zero, for a finite a >= 0. The value
// is first read to 15 significant digits, so 2.675 (stored as 2.67499999...) rounds like the
// number that was written, to 2.68.
std::string RoundedDigits(double a, int decimals) {
  if (a == 0.0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", a);
  // buf is "d.dddddddddddddde[+-]xx".
  std::string mantissa;
  mantissa += buf[0];
  mantissa.append(buf + 2, 14);
  // One digit, the point and 14 digits put the 'e' at index 16, so the exponent's sign is at 17.
  int exponent = std::atoi(buf + 17);
  // Digit i of the mantissa stands for 10^(exponent - i); keep those worth at least
  // 10^-decimals.
  int keep = exponent + decimals + 1;
  // The value is below a tenth of the last place kept, so it cannot round up.
  if (keep < 0) return "0";
  // The first digit is worth a tenth of the last place. For 0.06 with one decimal the exponent is
  // -2, keep is 0 and the '6' rounds up to "1", which stands for 0.1.
  if (keep == 0) return mantissa[0] >= '5' ? "1" : "0";
  if (keep >= static_cast<int>(mantissa.size())) {
    // The kept places go beyond the 15 known digits, so zeros fill the rest.
    return mantissa + std::string(keep - mantissa.size(), '0');
  }
  std::string digits = mantissa.substr(0, keep);
  if (mantissa[keep] >= '5') {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      // Every kept digit was 9. For 9.99 with one decimal, "99" turns into "00" and then "100",
      // which stands for 10.0.
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i];
    }
  }
  return digits;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// PCG32 (XSH RR) with a fixed stream.
constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
// The increment must be odd for the generator to pass through all 2^64 states.
constexpr uint64_t kPcgIncrement = (54ULL << 1) | 1ULL;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mathf

namespace Mathf {

// Follows the target like a critically damped spring. The velocity is both read and updated, so
// the caller must keep it from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: for x = 1 this is 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed. The target is then moved to match the limited gap, while
  // originalTarget keeps the real one for the arrival test.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Arriving: stop on the target rather than swing past it.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
int RoundToInt(float v) {
  float below = std::floor(v);
  float fraction = v - below;
  if (fraction > 0.5f) return static_cast<int>(below) + 1;
  if (fraction < 0.5f) return static_cast<int>(below);
  int whole = static_cast<int>(below);
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace Mathf

// ---------------------------------------------------------------------------------------------
// Quat

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = sky::Normalized(axis);
  if (n == Vec3::zero()) return identity();
  // A quaternion holds the sine and cosine of half the angle.
  double half = deg * kDeg2Rad * 0.5;
  float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

// The rightmost factor acts first: bank about z, then pitch about x, then yaw about y. eulerAngles
// takes rotations apart on the basis of this order, so the two must change together.
Quat Quat::Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up()) * AngleAxis(x, Vec3::right()) * AngleAxis(z, Vec3::forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = sky::Normalized(forward);
  if (f == Vec3::zero()) return identity();
  Vec3 right = sky::Normalized(Cross(up, f));
  if (right == Vec3::zero()) {
    // Looking along up: keep the world's right axis where possible, as a pure pitch would.
    right = sky::Normalized(ProjectOnPlane(Vec3::right(), f));
    // Reached when f lies along the world's right axis, where the projection above vanishes.
    if (right == Vec3::zero()) right = sky::Normalized(Cross(Vec3::up(), f));
  }
  // The up axis is rebuilt from the other two, so the given up need not be at right angles to
  // forward.
  return FromAxes(right, Cross(f, right), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = sky::Normalized(from);
  Vec3 b = sky::Normalized(to);
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  float d = Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis across them.
    Vec3 axis = Cross(Vec3::right(), a);
    // The direction is almost along the right axis, so the first cross product is too short to
    // give an axis.
    if (SqrLength(axis) < 1e-6f) axis = Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which together point
  // along the half-angle quaternion. For a quarter turn they are 1 and 1, and normalising gives w
  // = 0.707, the cosine of 45 degrees.
  Vec3 c = Cross(a, b);
  return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Vec3 Quat::eulerAngles() const {
  Quat q = Normalized();
  double x2 = q.x, y2 = q.y, z2 = q.z, w2 = q.w;
  // Rotation matrix entries m_rc; the rotation is Ry(yaw) * Rx(pitch) * Rz(bank), so
  // m12 = -sin(pitch), (m02, m22) = cos(pitch) * (sin, cos)(yaw) and
  // (m10, m11) = cos(pitch) * (sin, cos)(bank).
  double m00 = 1.0 - 2.0 * (y2 * y2 + z2 * z2);
  double m02 = 2.0 * (x2 * z2 + w2 * y2);
  double m10 = 2.0 * (x2 * y2 + w2 * z2);
  double m11 = 1.0 - 2.0 * (x2 * x2 + z2 * z2);
  double m12 = 2.0 * (y2 * z2 - w2 * x2);
  double m20 = 2.0 * (x2 * z2 - w2 * y2);
  double m22 = 1.0 - 2.0 * (x2 * x2 + y2 * y2);
  double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  // atan2 stays defined where rounding would push the argument of asin past 1. The pitch lies
  // between -90 and 90 here, so looking up by 30 degrees is reported as 330.
  double pitch = std::atan2(-m12, cosPitch);
  double yaw, bank;
  if (cosPitch > 1e-5) {
    yaw = std::atan2(m02, m22);
    bank = std::atan2(m10, m11);
  } else {
    // Straight up or down: yaw and bank turn about the same axis. Report it all as yaw.
    yaw = std::atan2(-m20, m00);
    bank = 0.0;
  }
  return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(bank * kRad2Deg)};
}

Quat Quat::Normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  // Too short to have a usable direction, so dividing would only magnify noise.
  if (n < 1e-6f) return identity();
  return {x / n, y / n, z / n, w / n};
}

float Angle(Quat a, Quat b) {
  a = a.Normalized();
  b = b.Normalized();
  // q and -q are the same rotation; the sign picks whichever form of b is nearer to a.
  double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
  double dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z, dw = a.w - sign * b.w;
  double sx = a.x + sign * b.x, sy = a.y + sign * b.y, sz = a.z + sign * b.z, sw = a.w + sign * b.w;
  // The quaternions are half the rotation's angle apart on the unit sphere; this form stays
  // accurate for tiny angles where acos of the dot product does not.
  double half = 2.0 * std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw),
                                 std::sqrt(sx * sx + sy * sy + sz * sz + sw * sw));
  // Despite its name, half is the full angle between the quaternions, which is half the
  // rotation's. Rotations 90 degrees apart have quaternions 45 degrees apart, and doubling gives
  // 90.
  return static_cast<float>(2.0 * half * kRad2Deg);
}

// A t outside 0 to 1 carries on past either end; Slerp clamps it first.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
  a = a.Normalized();
  b = b.Normalized();
  double d = Dot(a, b);
  // Negating b keeps the rotation but makes the blend take the shorter way round.
  if (d < 0.0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  double wa, wb;
  if (d > 0.9995) {
    // Nearly the same rotation: a straight blend is as good and avoids dividing by ~0.
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(d);
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
              static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
      .Normalized();
}

Quat Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends the components in a straight line and normalises, so the turning speed varies a little
// with t, unlike in Slerp.
Quat Lerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float u = 1.0f - t;
  float v = t * sign;
  return Quat(u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z, u * a.w + v * b.w)
      .Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 stops the turn at the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

// ---------------------------------------------------------------------------------------------
// Mat4

Mat4 Mat4::TRS(Vec3 pos, Quat rot, Vec3 scale) {
  Quat q = rot.Normalized();
  // The columns are the rotated axes times their scale, so a point is scaled, then rotated, then
  // moved. The bottom row is not written here and keeps what Mat4's default constructor gives it.
  Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  float s[3] = {scale.x, scale.y, scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) r.at(row, c) = axes[c][row] * s[c];
  }
  r.at(0, 3) = pos.x;
  r.at(1, 3) = pos.y;
  r.at(2, 3) = pos.z;
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4(p, 1.0f);
  // A w of 1 needs no division, and a w of 0 would divide by zero, so both return the coordinates
  // as they are.
  if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// With column vectors the product applies b first and then a.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
      r.at(row, c) = sum;
    }
  }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = 0.0f;
    for (int k = 0; k < 4; ++k) out[row] += a.at(row, k) * in[k];
  }
  return {out[0], out[1], out[2], out[3]};
}

// Compares exactly, with no tolerance; a matrix that holds a NaN is not equal even to itself.
bool operator==(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

// Builds the inverse from cofactors, sharing twelve 2x2 minors between the determinant and the
// sixteen entries.
Mat4 Inverse(const Mat4& m) {
  auto a = [&m](int row, int col) { return static_cast<double>(m.at(row, col)); };
  // 2x2 minors of the top two rows (s) and the bottom two rows (c).
  double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  Mat4 r;
  // Only an exact zero counts as singular, so a nearly singular matrix is still inverted and may
  // have huge entries. A caller can recognise failure by the all-zero result.
  if (det == 0.0) {
    for (float& v : r.m) v = 0.0f;
    return r;
  }
  double k = 1.0 / det;
  auto set = [&r, k](int row, int col, double v) { r.at(row, col) = static_cast<float>(v * k); };
  set(0, 0, a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3);
  set(0, 1, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3);
  set(0, 2, a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3);
  set(0, 3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3);
  set(1, 0, -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1);
  set(1, 1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1);
  set(1, 2, -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1);
  set(1, 3, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1);
  set(2, 0, a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0);
  set(2, 1, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0);
  set(2, 2, a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0);
  set(2, 3, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0);
  set(3, 0, -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0);
  set(3, 1, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0);
  set(3, 2, -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0);
  set(3, 3, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0);
  return r;
}

Mat4 Transpose(const Mat4& a) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) r.at(row, c) = a.at(c, row);
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Color

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (hex.empty() || hex[0] != '#') return std::nullopt;
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]);
    int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "#FF8000" gives 255, 128 and 0, hence 1, about 0.502 and 0.
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// ---------------------------------------------------------------------------------------------
// Random

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextU32();
  // Stepping again after the seed is added multiplies it into the state, so neighbouring seeds do
  // not begin from neighbouring states.
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * kPcgMultiplier + kPcgIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a left shift of 32 into 0 when rot is 0; shifting a 32-bit value by 32 is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Subtracted in 64 bits, because the distance between two ints can exceed what an int holds.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Draws below the threshold would make the low results more likely; redraw them.
  uint32_t threshold = (0u - span) % span;
  // The threshold is 2^32 modulo span. For a span of 6 it is 4, so draws 0 to 3 are repeated and
  // the 4294967292 values left divide evenly by 6.
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + r % span);
  }
}

float Random::Range(float min, float max) {
  // Dividing by 2^32 - 1 lets t reach exactly 1, so max itself can be returned.
  double t = NextU32() / 4294967295.0;
  auto r = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding to float could step just past an end. Min and Max keep the clamp right when the
  // bounds are given in reverse.
  return Mathf::Clamp(r, Mathf::Min(min, max), Mathf::Max(min, max));
}

float Random::value() {
  return static_cast<float>(NextU32() / 4294967295.0);
}

// Draws from the enclosing cube until a point falls inside the sphere, which keeps the density
// even. The number of draws used therefore varies from call to call.
Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (SqrLength(p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    float sqr = SqrLength(p);
    // Points within 0.01 of the centre are redrawn, as their direction is poorly defined and the
    // centre itself has none.
    if (sqr > 1e-4f) return p / std::sqrt(sqr);
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (SqrLength(p) <= 1.0f) return p;
  }
}

Random& Random::Shared() {
  // One generator serves the whole process, so each caller's draws change what the next caller
  // gets.
  static Random shared;
  return shared;
}

// ---------------------------------------------------------------------------------------------
// Formatting

std::string FormatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return NonFinite(v);
  decimals = Mathf::Clamp(decimals, 0, 99);
  std::string digits = RoundedDigits(std::fabs(v), decimals);
  // Ensures a digit before the point: 0.05 with two decimals arrives as "5", is padded to "005"
  // and becomes "0.05".
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  // Tested after rounding, so -0.001 with two decimals prints "0.00" without a minus sign.
  bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  return (v < 0 && !zero) ? "-" + digits : digits;
}

std::string FormatPadded(double v, int minDigits) {
  if (!std::isfinite(v)) return NonFinite(v);
  std::string digits = RoundedDigits(std::fabs(v), 0);
  // The minus sign is not counted in minDigits: -7 with three digits gives "-007".
  if (digits.size() < static_cast<size_t>(Mathf::Max(minDigits, 0))) {
    digits.insert(0, minDigits - digits.size(), '0');
  }
  return (v < 0 && digits.find_first_not_of('0') != std::string::npos) ? "-" + digits : digits;
}

}  // namespace sky
