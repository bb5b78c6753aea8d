/*
 * Plain float arithmetic on small values passed mostly by copy; the compound assignments change
 * their left operand, and no state is kept between calls. Affine brings the pieces together: it
 * packs a scale, a turn and a shift into six floats, chains them with operator*, and Inverse leads
 * back the other way. Angles come in as degrees and become radians only for the cosine and sine.
 */
#pragma once
// Small value types of the stage: 2D/3D vectors, colours and the angle helpers the game shares.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Lengths of 1e-9 or less give the zero vector, so the result is not always of length 1. (3,
    // 4) has length 5 and becomes (0.6, 0.8).
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {} // NOLINT: 2D points widen freely, as on the stage
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Reads 0xRRGGBB: 0xFF8000 gives r = 1, g = 128 / 255 (about 0.502), b = 0. Higher bits are
    // masked away; alpha comes only from the second argument.
    static constexpr Color Rgb(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    constexpr Color WithAlpha(float a_) const { return {r, g, b, a_}; }
    constexpr bool operator==(const Color&) const = default;
};
inline constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// t is not clamped: Lerp(2, 6, 1.5) is 8.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rounds to the nearest integer, halves to the even neighbour (the rounding rule of the game's tables).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// Wraps an angle in degrees into (-180, 180].
inline float WrapDegrees(float deg) {
    // fmod keeps the sign of deg and leaves less than one full turn, so a single correction is
    // enough: 540 leaves 180 and stays, -190 becomes 170, and -180 becomes 180.
    float d = std::fmod(deg, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// A 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Scales first, then turns, then shifts. With t = (5, 0), 90 degrees and s = (2, 1), the point
    // (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    static Affine Trs(Vec2 t, float rotDeg, Vec2 s) {
        float cr = std::cos(rotDeg * kDeg2Rad), sr = std::sin(rotDeg * kDeg2Rad);
        return {cr * s.x, sr * s.x, -sr * s.y, cr * s.y, t.x, t.y};
    }
    // Must keep the same products as Trs, because Transform::LocalToWorld counts on bit-equal
    // matrices. A cr, sr pair not of unit length would also scale the result.
    static constexpr Affine TrsCosSin(Vec2 t, float cr, float sr, Vec2 s) {
        return {cr * s.x, sr * s.x, -sr * s.y, cr * s.y, t.x, t.y};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right operand acts first, so a parent's matrix stands on the left and the child's on the
    // right.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A flat matrix, such as one with a zero scale, has no inverse, so the identity is
        // returned instead. A uniform scale below about 1e-6 already counts as flat.
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
        // The linear part must be filled in first, since the shift is run back through it: scale 2
        // with tx = 5 gives r.a = 0.5 and r.tx = -2.5, so 7 maps to 1.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

} // namespace engine
