/*
 * Implements the matrix, vector, quaternion and plane helpers with plain float arithmetic on row
 * vectors. The D3DXMATRIX and D3DXQUATERNION operators forward to the free functions, and the free
 * functions build on each other. Inversion and the determinant share one cofactor helper. The
 * composite rotations and the look-at view reuse the single-axis and vector helpers. Each vector
 * transform funnels into D3DXVec4Transform. Results are computed in full before the write through
 * out, so out may be one of the inputs.
 */
#include "platform/d3dx8math.h"

#include <cmath>
#include <cstring>

#include "platform/internal/d3d8_formats.h"

// The base is value-initialised, then each argument lands at the row and column its name gives, so
// m41, m42 and m43 become the translation row.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{} {
    _11 = m11; _12 = m12; _13 = m13; _14 = m14;
    _21 = m21; _22 = m22; _23 = m23; _24 = m24;
    _31 = m31; _32 = m32; _33 = m33; _34 = m34;
    _41 = m41; _42 = m42; _43 = m43; _44 = m44;
}

// Copies sixteen floats in row-major order, so f must point at no fewer than that; f[12] to f[14]
// become the translation row.
D3DXMATRIX::D3DXMATRIX(const float* f) : D3DMATRIX{} { std::memcpy(m, f, sizeof(m)); }

// Passes this as both out and first operand, which works only because D3DXMatrixMultiply builds
// into a temporary before writing back. With row vectors the result applies this matrix first,
// then b.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) { return *D3DXMatrixMultiply(this, this, &b); }

// Leaves this unchanged; same order as D3DXMatrixMultiply(&r, this, &b).
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const {
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, this, &b);
    return r;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += b.m[i][j];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= b.m[i][j];
    return *this;
}

// Scales every entry, the fourth row and column included; D3DXMatrixInverse uses it to divide the
// adjugate by the determinant.
D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
    for (auto& row : m)
        for (float& v : row) v *= s;
    return *this;
}

// Exact comparison with no tolerance, so a product that is only nearly the identity, or any NaN
// entry, compares unequal.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j]) return false;
    return true;
}

// Same order as D3DXQuaternionMultiply: this rotation first, then q.
D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
    D3DXQUATERNION r;
    D3DXQuaternionMultiply(&r, this, &q);
    return r;
}

// ---- Matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Inherits the exact comparison of operator==, so rounding left over from earlier products makes
// this return false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    return *m == id;
}

// Entry (i, j) is row i of a dotted with column j of b. A point p then maps as (p x a) x b, so a
// acts first. The local r keeps a and b intact while out may alias either.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

namespace {

// Cofactor expansion: the adjugate's first column gives the determinant as well.
float Adjugate(const D3DXMATRIX& a, D3DXMATRIX& adj) {
    // Reading from &_11 relies on the sixteen floats being contiguous and row-major, so m[4 * i +
    // j] is row i, column j.
    const float* m = &a._11;
    float inv[16];
    // Each entry is a signed 3x3 minor stored transposed. For example, inv[4] is the cofactor of
    // m[1] (row 0, column 1) and sits at row 1, column 0, which is what makes the result the
    // adjugate.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    adj = D3DXMATRIX(inv);
    // Expands along the first row using the cofactors in adj's first column. For
    // D3DXMatrixScaling(2, 3, 4), inv[0] = 3 * 4 * 1 = 12 and the other three terms are zero, so
    // the determinant is 2 * 12 = 24.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
    // The adjugate is computed and discarded; only the determinant is returned.
    D3DXMATRIX adj;
    return Adjugate(*m, adj);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    D3DXMATRIX adj;
    float det = Adjugate(*m, adj);
    // The determinant is reported even when the inversion then fails.
    if (determinant) *determinant = det;
    // A zero, infinite or NaN determinant returns null before out is touched; a tiny but finite
    // determinant is still inverted.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    // Continuing the scaling(2, 3, 4) example: the adjugate diagonal is 12, 8, 6, 24, and dividing
    // by 24 gives 0.5, 1/3, 0.25, 1, the inverse scale.
    adj *= 1.0f / det;
    *out = adj;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // Built into r so that transposing in place, with out equal to m, works.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Scale factors go on the diagonal; the fourth diagonal entry stays 1 so w passes through.
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    return out;
}

// The offsets sit in the fourth row, so (1, 2, 3, 1) times Translation(10, 0, 0) gives (11, 2, 3,
// 1), while a direction with w = 0 is unaffected.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

// Row 1 is (0, c, s, 0), so an angle of pi/2 carries the y axis (0, 1, 0) onto the z axis.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// Row 0 is (c, 0, -s, 0), so an angle of pi/2 carries the x axis onto -z and, through row 2, the z
// axis onto x.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// Row 0 is (c, s, 0, 0), so an angle of pi/2 carries the x axis onto the y axis.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The axis is normalised first, so its length does not matter: axis (0, 0, 5) gives exactly
// D3DXMatrixRotationZ. A zero axis normalises to zero, leaving cos(angle) on the diagonal and
// zeros elsewhere in the upper 3x3.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                      t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                      t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
                      0, 0, 0, 1);
    return out;
}

// The quaternion is used as given, not normalised, and only a unit quaternion yields a pure
// rotation. The identity (0, 0, 0, 1) reduces to the identity matrix, and (0, 0, sin(a/2),
// cos(a/2)) reproduces D3DXMatrixRotationZ(a).
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                      0, 0, 0, 1);
    return out;
}

// With row vectors the product z * x * y applies roll about Z first, then pitch about X, then yaw
// about Y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

// The axes go into the columns and the fourth row holds minus their dot products with eye, which
// moves the eye to the origin. For example, eye (0, 0, -5), at the origin and up (0, 1, 0) give x
// = (1, 0, 0), y = (0, 1, 0), z = (0, 0, 1) and a last row of (0, 0, 5, 1), so the origin lands
// five units ahead.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // zaxis points from the eye toward the target; if they coincide it normalises to zero.
    D3DXVECTOR3 zaxis = *at - *eye, xaxis, yaxis;
    D3DXVec3Normalize(&zaxis, &zaxis);
    // x is up crossed with forward, so an up parallel to the view direction makes x normalise to
    // zero.
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    // z and x are unit length and perpendicular, so their cross product is already unit length.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

// The 1 at row 3, column 4 copies view z into w, so the later divide by w does the perspective.
// Depth becomes q * (z - zNear) / z: 0 at zNear and 1 at zFar. zFar must differ from zNear.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical field of view; for pi/2 it is 1.
    float yScale = 1.0f / std::tan(fovY * 0.5f);
    // Dividing by aspect narrows x: aspect 2 gives xScale 0.5 when yScale is 1.
    float xScale = yScale / aspect;
    float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

// Maps x from [l, r] and y from [b, t] to [-1, 1], and z from [zn, zf] to [0, 1], with no divide
// by w. For l = 0, r = 640: x = 0 gives -1, 320 gives 0 and 640 gives 1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                      (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

// ---- Vectors ----

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a + *b;
    return out;
}

// Computes a minus b, in that order.
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
    *out = *v * s;
    return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// For example, (1, 0, 0) crossed with (0, 1, 0) gives (0, 0, 1), and swapping the operands flips
// the sign.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

// Squared length with no square root, for comparisons.
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return D3DXVec3Dot(v, v); }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    // A zero length, or a NaN length since the comparison then fails, gives the zero vector
    // instead of a division.
    float len = D3DXVec3Length(v);
    *out = len > 0.0f ? *v / len : D3DXVECTOR3(0, 0, 0);
    return out;
}

// t is not clamped: with a = (0, 0, 0) and b = (10, 0, 0), t = 0.25 gives (2.5, 0, 0) and t = 2
// extrapolates to (20, 0, 0).
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
    *out = *a + (*b - *a) * t;
    return out;
}

// Per-component minimum, as for bounding boxes; std::fmin returns the other operand when one is
// NaN.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
    return out;
}

// Row vector times matrix: component j is v dotted with column j. The inputs are copied into in
// first, so out may be v.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    float in[4] = {v->x, v->y, v->z, v->w}, r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = in[0] * m->m[0][j] + in[1] * m->m[1][j] + in[2] * m->m[2][j] + in[3] * m->m[3][j];
    *out = D3DXVECTOR4(r[0], r[1], r[2], r[3]);
    return out;
}

// w = 1 makes the fourth row, the translation, count in full.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 p(v->x, v->y, v->z, 1.0f);
    return D3DXVec4Transform(out, &p, m);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A zero w gives a zero vector instead of infinities; otherwise, for example, w = 2 halves x,
    // y and z.
    float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    *out = D3DXVECTOR3(r.x * inv, r.y * inv, r.z * inv);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // w = 0 drops the fourth row, so the translation does not move a direction.
    D3DXVECTOR4 p(v->x, v->y, v->z, 0.0f), r;
    D3DXVec4Transform(&r, &p, m);
    *out = D3DXVECTOR3(r.x, r.y, r.z);
    return out;
}

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

// A zero or NaN length gives (0, 0), as in D3DXVec3Normalize.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    float len = D3DXVec2Length(v);
    *out = len > 0.0f ? D3DXVECTOR2(v->x / len, v->y / len) : D3DXVECTOR2(0, 0);
    return out;
}

// ---- Quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    // The angle is halved: axis (0, 0, 2) with angle pi gives (0, 0, 1, 0), a half turn about z. A
    // zero axis leaves only w = cos(angle / 2).
    float s = std::sin(angle * 0.5f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle * 0.5f));
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    // Only the upper 3x3 is read, and it is taken to be a pure rotation. The branches pick the
    // largest of w and the three diagonal terms, so s, which divides every other component, stays
    // well away from zero.
    float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        // For a rotation the trace is 4 w^2 - 1, so s is 4 w. The identity gives trace 3, s = 4
        // and the quaternion (0, 0, 0, 1).
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
    } else if (m->_11 > m->_22 && m->_11 > m->_33) {
        // Here x dominates and s is 4 x; the next two branches do the same for y and then z.
        float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 > m->_33) {
        float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
    }
    *out = q;
    return out;
}

// The whole result is built before the assignment, so out may be a or b.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    // The Hamilton product b a: with row vectors, a's rotation comes first.
    const D3DXQUATERNION& p = *b;
    const D3DXQUATERNION& q = *a;
    *out = D3DXQUATERNION(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                          p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                          p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return out;
}

// For unit quaternions this is the cosine of half the angle between the two rotations.
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    // A zero quaternion stays all zero rather than becoming the identity.
    float len = D3DXQuaternionLength(q);
    *out = len > 0.0f ? D3DXQUATERNION(q->x / len, q->y / len, q->z / len, q->w / len) : D3DXQUATERNION(0, 0, 0, 0);
    return out;
}

// For a unit quaternion this is the inverse rotation.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
    float cosom = D3DXQuaternionDot(a, b);
    float sign = 1.0f;
    // q and -q are the same rotation, so flipping the sign picks the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        sign = -1.0f;
    }
    float s0, s1;
    // Example: a is the identity and b a quarter turn about z, (0, 0, 0.7071, 0.7071). Then cosom
    // is 0.7071 and omega is pi/4, and t = 0.5 gives both weights 0.5412. The result is (0, 0,
    // 0.3827, 0.9239), an eighth turn about z.
    if (1.0f - cosom > 1e-5f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        // Nearly the same rotation: a straight blend is exact enough and never divides by zero.
        s0 = 1.0f - t;
        s1 = t;
    }
    // Only b's weight takes the sign, which is the same as negating b.
    s1 *= sign;
    *out = D3DXQUATERNION(s0 * a->x + s1 * b->x, s0 * a->y + s1 * b->y, s0 * a->z + s1 * b->z,
                          s0 * a->w + s1 * b->w);
    return out;
}

// ---- Planes ----

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
    // The normal is (p2 - p1) crossed with (p3 - p1), so the winding picks its side. The origin,
    // (1, 0, 0) and (0, 1, 0) give the plane z = 0 with normal (0, 0, 1), and swapping p2 and p3
    // flips it. Collinear points give a zero normal.
    D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(out, p1, &n);
}

// d is divided too, so D3DXPlaneDotCoord on the result is a true signed distance; a zero normal
// gives the all-zero plane.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
    float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = len > 0.0f ? D3DXPLANE(p->a / len, p->b / len, p->c / len, p->d / len) : D3DXPLANE(0, 0, 0, 0);
    return out;
}

// Positive on the side the normal points to: for the plane (0, 0, 1, -5), that is z = 5, the point
// (0, 0, 8) gives 3.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Ignores d, as for a direction with w = 0.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2) {
    D3DXVECTOR3 dir = *p2 - *p1;
    float denom = D3DXPlaneDotNormal(p, &dir);
    // Only an exactly zero denominator counts as parallel, and out stays untouched then.
    if (denom == 0.0f) return nullptr;
    // t is not clamped, so the point can lie outside the segment p1 to p2. With plane (0, 0, 1,
    // -5), p1 at the origin and p2 = (0, 0, 10), denom is 10, t is 0.5 and the point is (0, 0, 5).
    float t = -D3DXPlaneDotCoord(p, p1) / denom;
    *out = *p1 + dir * t;
    return out;
}

// Returns the size field of the layout platform::d3d::VertexLayoutOf gives for fvf.
UINT D3DXGetFVFVertexSize(DWORD fvf) { return platform::d3d::VertexLayoutOf(fvf).size; }
