/*
 * Checks the D3DX math functions against hand-worked results: the row-vector convention with
 * translation in the fourth row, left-handed rotations, inverse and determinant, look-at and
 * perspective matrices, vector arithmetic, quaternions, planes and FVF vertex sizes. The helpers
 * compare matrices and vectors element by element within kEps, and Apply transforms a point with
 * the divide by w, so projected depths are compared after that divide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx8math.h"

namespace {

// Absolute tolerance per element, not a relative one.
constexpr float kEps = 1e-5f;

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "at " << i << "," << j;
}

void ExpectVecNear(const D3DXVECTOR3& a, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(a.x, x, eps);
    EXPECT_NEAR(a.y, y, eps);
    EXPECT_NEAR(a.z, z, eps);
}

// TransformCoord treats v as (x,y,z,1) and divides the result by its w.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &v, &m);
    return r;
}

TEST(D3DXMatrix, RowVectorsWithTranslationInTheFourthRow) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    EXPECT_EQ(t._41, 1);
    EXPECT_EQ(t._42, 2);
    EXPECT_EQ(t._43, 3);
    // (1,1,1) plus the translation (1,2,3) gives (2,3,4).
    ExpectVecNear(Apply(t, {1, 1, 1}), 2, 3, 4);

    // Scale, then translate: the left matrix acts first.
    D3DXMATRIX s, st;
    D3DXMatrixScaling(&s, 2, 3, 4);
    // s*t scales to (2,3,4) and then adds (1,2,3), giving (3,5,7); t*s translates first and then
    // scales, giving (2*2,3*3,4*4) = (4,9,16).
    D3DXMatrixMultiply(&st, &s, &t);
    ExpectVecNear(Apply(st, {1, 1, 1}), 3, 5, 7);
    ExpectVecNear(Apply(t * s, {1, 1, 1}), 4, 9, 16);
}

TEST(D3DXMatrix, RotationsAreLeftHanded) {
    const float q = D3DX_PI / 2;
    D3DXMATRIX m;
    // Looking down each axis, a positive angle turns clockwise.
    ExpectVecNear(Apply(*D3DXMatrixRotationX(&m, q), {0, 1, 0}), 0, 0, 1);
    ExpectVecNear(Apply(*D3DXMatrixRotationY(&m, q), {0, 0, 1}), 1, 0, 0);
    ExpectVecNear(Apply(*D3DXMatrixRotationZ(&m, q), {1, 0, 0}), 0, 1, 0);

    // About an axis: agrees with the axis rotations, and the axis need not be unit length.
    D3DXMATRIX ry, ra;
    // The axis (0,5,0) is normalised, so it must match RotationY exactly.
    D3DXVECTOR3 up(0, 5, 0);
    D3DXMatrixRotationY(&ry, 0.7f);
    ExpectMatrixNear(*D3DXMatrixRotationAxis(&ra, &up, 0.7f), ry);
    D3DXVECTOR3 diag(1, 1, 1);
    // A third of a turn about (1,1,1) cycles the axes, so x goes to y.
    D3DXMatrixRotationAxis(&ra, &diag, 2 * D3DX_PI / 3);
    ExpectVecNear(Apply(ra, {1, 0, 0}), 0, 1, 0);
}

TEST(D3DXMatrix, InverseDeterminantAndTranspose) {
    // Diagonal (2,4,0.5) with translation (1,2,3): the determinant is 2*4*0.5 = 4, and the inverse
    // has diagonal (0.5,0.25,2) and translation -(1*0.5, 2*0.25, 3*2) = (-0.5,-0.5,-6).
    D3DXMATRIX a(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1);
    float det = 0;
    D3DXMATRIX inv;
    ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &a), &inv);
    EXPECT_FLOAT_EQ(det, 4.0f);
    ExpectMatrixNear(inv, D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -0.5f, -0.5f, -6, 1));
    D3DXMATRIX id;
    ExpectMatrixNear(a * inv, *D3DXMatrixIdentity(&id));
    EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(&a), 4.0f);

    // The second row is twice the first, so the determinant is 0; the call returns null, reports 0
    // and must leave the output identity untouched.
    D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX untouched = id;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));

    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &a);
    // Transposing moves a._41 = 1 to _14 and a._43 = 3 to _34, and a._14 = 0 to _41.
    EXPECT_EQ(t._14, 1);
    EXPECT_EQ(t._34, 3);
    EXPECT_EQ(t._41, 0);
}

TEST(D3DXMatrix, LookAtAndPerspective) {
    D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The eye is at z = -10 looking toward +z, so world points gain 10 in view depth and keep
    // their x and y.
    ExpectVecNear(Apply(view, {0, 0, 0}), 0, 0, 10);
    ExpectVecNear(Apply(view, {1, 2, 0}), 1, 2, 10);

    // Looking along +x from the origin: +z of the world is to the left.
    D3DXVECTOR3 o(0, 0, 0), px(1, 0, 0);
    D3DXMatrixLookAtLH(&view, &o, &px, &up);
    // The right axis is up × forward = (0,1,0) × (1,0,0) = (0,0,-1), so world +z has view x of -1.
    ExpectVecNear(Apply(view, {0, 0, 1}), -1, 0, 0);

    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 2.0f, 1.0f, 101.0f);
    // A quarter-turn field of view gives y scale cot(π/4) = 1 and x scale 1/aspect = 0.5; with zn
    // = 1 and zf = 101, _33 = zf/(zf-zn) = 1.01 and _43 = -zn*zf/(zf-zn) = -1.01.
    EXPECT_NEAR(proj._11, 0.5f, kEps);
    EXPECT_NEAR(proj._22, 1.0f, kEps);
    EXPECT_NEAR(proj._33, 101.0f / 100.0f, kEps);
    EXPECT_EQ(proj._34, 1.0f);
    EXPECT_NEAR(proj._43, -101.0f / 100.0f, kEps);
    EXPECT_EQ(proj._44, 0.0f);
    // The near plane maps to depth 0, the far plane to 1.
    EXPECT_NEAR(Apply(proj, {0, 0, 1}).z, 0.0f, kEps);
    EXPECT_NEAR(Apply(proj, {0, 0, 101}).z, 1.0f, kEps);
}

TEST(D3DXVector, Arithmetic) {
    D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6), r;
    ExpectVecNear(*D3DXVec3Add(&r, &a, &b), 5, 7, 9);
    ExpectVecNear(*D3DXVec3Subtract(&r, &a, &b), -3, -3, -3);
    ExpectVecNear(*D3DXVec3Scale(&r, &a, 2), 2, 4, 6);
    // The dot product is 4+10+18 = 32, and the cross product is (2*6-3*5, 3*4-1*6, 1*5-2*4) =
    // (-3,6,-3).
    EXPECT_EQ(D3DXVec3Dot(&a, &b), 32);
    ExpectVecNear(*D3DXVec3Cross(&r, &a, &b), -3, 6, -3);
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    ExpectVecNear(*D3DXVec3Cross(&r, &x, &y), 0, 0, 1);
    D3DXVECTOR3 v(3, 4, 0);
    EXPECT_EQ(D3DXVec3Length(&v), 5);
    EXPECT_EQ(D3DXVec3LengthSq(&v), 25);
    ExpectVecNear(*D3DXVec3Normalize(&r, &v), 0.6f, 0.8f, 0);
    // The lerp is a + 0.25*(b-a); the operator line is a + 1.5b = (7,9.5,12).
    ExpectVecNear(*D3DXVec3Lerp(&r, &a, &b, 0.25f), 1.75f, 2.75f, 3.75f);
    ExpectVecNear(a + b * 2 - b / 2, 7, 9.5f, 12);
}

TEST(D3DXVector, ZeroNormalisesToZero) {
    // r starts as 9s, so the test proves the zero result is written rather than left over or NaN.
    D3DXVECTOR3 zero(0, 0, 0), r(9, 9, 9);
    D3DXVec3Normalize(&r, &zero);
    EXPECT_EQ(r, D3DXVECTOR3(0, 0, 0));
}

TEST(D3DXVector, TransformsKeepOrDropWAndTranslation) {
    // The third column's 1 in row three copies z into w, and _44 is 0, so w = z; the fourth row
    // adds (5,6,7).
    D3DXMATRIX m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 5, 6, 7, 0);  // w = z
    D3DXVECTOR3 p(2, 4, 2);
    D3DXVECTOR4 r4;
    D3DXVec3Transform(&r4, &p, &m);
    // (2,4,2) gives (7,10,9) with w = 2; Coord divides by it to get (3.5,5,4.5), and Normal
    // ignores the translation row and w, leaving (2,4,2).
    EXPECT_EQ(r4, D3DXVECTOR4(7, 10, 9, 2));
    D3DXVECTOR3 r;
    ExpectVecNear(*D3DXVec3TransformCoord(&r, &p, &m), 3.5f, 5, 4.5f);
    ExpectVecNear(*D3DXVec3TransformNormal(&r, &p, &m), 2, 4, 2);
}

TEST(D3DXQuaternion, MatchesMatrixRotations) {
    D3DXVECTOR3 axis(0, 1, 0);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, 0.9f);
    D3DXMATRIX fromQ, fromAxis;
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&fromQ, &q), *D3DXMatrixRotationY(&fromAxis, 0.9f));

    // The product applies the left rotation first, as the matrices do.
    D3DXVECTOR3 xaxis(1, 0, 0);
    D3DXQUATERNION a, b, ab;
    D3DXQuaternionRotationAxis(&a, &xaxis, 0.4f);
    D3DXQuaternionRotationAxis(&b, &axis, 1.1f);
    D3DXQuaternionMultiply(&ab, &a, &b);
    D3DXMATRIX ma, mb, mab;
    D3DXMatrixRotationQuaternion(&ma, &a);
    D3DXMatrixRotationQuaternion(&mb, &b);
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&mab, &ab), ma * mb);

    D3DXQUATERNION back;
    // Converting back may return the negated quaternion, which is the same rotation, so only |dot|
    // = 1 is required.
    D3DXQuaternionRotationMatrix(&back, &mab);
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &ab)), 1.0f, kEps);

    // (0,3,0,4) has length 5, so normalising gives y = 0.6 and w = 0.8.
    D3DXQUATERNION big(0, 3, 0, 4), n;
    D3DXQuaternionNormalize(&n, &big);
    EXPECT_NEAR(n.y, 0.6f, kEps);
    EXPECT_NEAR(n.w, 0.8f, kEps);
}

TEST(D3DXQuaternion, SlerpTakesTheShorterArc) {
    D3DXVECTOR3 z(0, 0, 1);
    D3DXQUATERNION a, b, r;
    D3DXQuaternionRotationAxis(&a, &z, 0.0f);
    D3DXQuaternionRotationAxis(&b, &z, D3DX_PI / 2);
    D3DXQuaternionSlerp(&r, &a, &b, 0.5f);
    // Halfway between 0 and a quarter turn is π/4, and a quaternion holds the half angle π/8.
    EXPECT_NEAR(r.z, std::sin(D3DX_PI / 8), kEps);
    EXPECT_NEAR(r.w, std::cos(D3DX_PI / 8), kEps);

    // The same rotation as b, written with the opposite sign: still the short way round.
    D3DXQUATERNION negB(-b.x, -b.y, -b.z, -b.w), rn;
    D3DXQuaternionSlerp(&rn, &a, &negB, 0.5f);
    D3DXMATRIX m1, m2;
    // Matrices are compared because the result's sign may differ from r while giving the same
    // rotation.
    ExpectMatrixNear(*D3DXMatrixRotationQuaternion(&m1, &rn), *D3DXMatrixRotationQuaternion(&m2, &r));

    // Equal ends give the end itself, without dividing by zero.
    D3DXQuaternionSlerp(&r, &b, &b, 0.3f);
    EXPECT_NEAR(r.z, b.z, kEps);
    EXPECT_NEAR(r.w, b.w, kEps);
    D3DXQuaternionSlerp(&r, &a, &b, 1.0f);
    EXPECT_NEAR(r.z, b.z, kEps);
}

TEST(D3DXPlane, FromPointsAndDistances) {
    D3DXVECTOR3 p1(0, 2, 0), p2(0, 2, 1), p3(1, 2, 0);
    D3DXPLANE pl;
    // (p2-p1)×(p3-p1) = (0,0,1)×(1,0,0) = (0,1,0), and d = -n·p1 = -2.
    D3DXPlaneFromPoints(&pl, &p1, &p2, &p3);
    EXPECT_NEAR(pl.b, 1.0f, kEps);
    EXPECT_NEAR(pl.d, -2.0f, kEps);
    D3DXVECTOR3 above(5, 7, 5);
    // DotCoord includes d (7-2 = 5); DotNormal uses the normal only (7).
    EXPECT_NEAR(D3DXPlaneDotCoord(&pl, &above), 5.0f, kEps);
    EXPECT_NEAR(D3DXPlaneDotNormal(&pl, &above), 7.0f, kEps);
    D3DXVECTOR3 a(1, 0, 1), b(1, 4, 1), hit;
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &pl, &a, &b), nullptr);
    ExpectVecNear(hit, 1, 2, 1);
    D3DXVECTOR3 c(3, 0, 1);
    // a and c both lie at y = 0, so the line is parallel to the plane and no hit is returned.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &pl, &a, &c), nullptr);
    D3DXPLANE scaled(0, 2, 0, -4), n;
    // Dividing every component by the normal length 2 gives (0,1,0,-2).
    D3DXPlaneNormalize(&n, &scaled);
    EXPECT_NEAR(n.b, 1.0f, kEps);
    EXPECT_NEAR(n.d, -2.0f, kEps);
}

TEST(D3DXFvf, VertexSizes) {
    EXPECT_EQ(D3DXGetFVFVertexSize(0x142), 24u);  // position, colour, one texture pair
    EXPECT_EQ(D3DXGetFVFVertexSize(0x1C4), 32u);  // screen position, two colours, one pair
    // Position 12 plus normal 12 gives 24; position 12 plus two pairs, the second widened to three
    // floats, gives 12+8+12 = 32; position 12, two blend weights 8 and colour 4 give 24.
    EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZ | D3DFVF_NORMAL), 24u);
    EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1)), 32u);
    EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZB2 | D3DFVF_DIFFUSE), 24u);
}

}  // namespace
