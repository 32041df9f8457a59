// Vectors, matrices, quaternions, the linear interpolator and fixed point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Source/Mathlib/LinearInterp.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/matvec.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "tests/Source/Mathlib/MathsTestSupport.h"

namespace {

using QvTest::Bits;

// Stricter than ==, since 0.0f and -0.0f differ here. Expected values must therefore carry the
// right sign of zero as well.
void ExpectSameBits(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_EQ(Bits(actual.x), Bits(expected.x)) << what << " x: " << actual.x << " vs " << expected.x;
    EXPECT_EQ(Bits(actual.y), Bits(expected.y)) << what << " y: " << actual.y << " vs " << expected.y;
    EXPECT_EQ(Bits(actual.z), Bits(expected.z)) << what << " z: " << actual.z << " vs " << expected.z;
}

void ExpectSameBits(const quat& actual, const quat& expected)
{
    EXPECT_EQ(Bits(actual.w), Bits(expected.w));
    EXPECT_EQ(Bits(actual.x), Bits(expected.x));
    EXPECT_EQ(Bits(actual.y), Bits(expected.y));
    EXPECT_EQ(Bits(actual.z), Bits(expected.z));
}

void ExpectSameBits(const matrix3& actual, const matrix3& expected)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Bits(actual.m[i]), Bits(expected.m[i])) << "element " << i << ": " << actual.m[i] << " vs " << expected.m[i];
    }
}

void ExpectSameBits(const matrix4& actual, const matrix4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Bits(actual.m[i]), Bits(expected.m[i])) << "element " << i << ": " << actual.m[i] << " vs " << expected.m[i];
    }
}

TEST(Vector, LayoutIsConsecutiveFloats)
{
    // The sizes leave no room for padding, so an array of these types is a plain run of floats.
    // Adding a member or a virtual function stops the build here.
    static_assert(sizeof(vector2) == 8 && sizeof(vector3) == 12 && sizeof(vector4) == 16);
    static_assert(sizeof(matrix3) == 36 && sizeof(matrix4) == 64 && sizeof(quat) == 16);
    static_assert(sizeof(QV2_Fixed<10>) == 4 && sizeof(LinearInterp) == 12);
    const quat q(1, 2, 3, 4);
    EXPECT_EQ(reinterpret_cast<const float*>(&q)[0], 1.0f) << "w comes first";
}

TEST(Vector, CrossProductIsRightHanded)
{
    EXPECT_EQ(cross(vector3(1, 0, 0), vector3(0, 1, 0)), vector3(0, 0, 1));
    EXPECT_EQ(cross(vector3(0, 1, 0), vector3(0, 0, 1)), vector3(1, 0, 0));
    EXPECT_EQ(cross(vector3(0, 0, 1), vector3(1, 0, 0)), vector3(0, 1, 0));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Swapping the operands would
    // flip all the signs.
    EXPECT_EQ(cross(vector3(1, 2, 3), vector3(4, 5, 6)), vector3(-3, 6, -3));
}

// A zero vector has no direction, so it is taken to point along +z and a length of -1 gives (0, 0,
// -1). Otherwise the vector is scaled by len over its length: (3, 0, 4) is 5 long, so 10 doubles
// it to (6, 0, 8). The bit patterns in the table are one third and two thirds as floats.
TEST(Vector, NormalizeToLength)
{
    const struct {
        vector3 in;
        float len;
        vector3 out;
    } cases[] = {
        {vector3(0, 0, 0), 5.0f, vector3(0, 0, 5)},
        {vector3(0, 0, 0), -1.0f, vector3(0, 0, -1)},
        {vector3(3, 0, 4), 10.0f, vector3(6, 0, 8)},
        {vector3(1, 2, 2), 1.0f, vector3(QvTest::FromBits(0x3EAAAAAB), QvTest::FromBits(0x3F2AAAAB), QvTest::FromBits(0x3F2AAAAB))},
        {vector3(0, -2, 0), 3.0f, vector3(0, -3, 0)},
    };
    for (const auto& c : cases) {
        vector3 v = c.in;
        v.NormalizeToLength(c.len);
        ExpectSameBits(v, c.out, "NormalizeToLength");
    }
    vector2 zero2;
    zero2.NormalizeToLength(5.0f);
    // In two dimensions the fallback direction is +y instead of +z.
    EXPECT_EQ(zero2, vector2(0, 5));
    vector2 v2(3, 4);
    v2.NormalizeToLength(10.0f);
    EXPECT_EQ(v2, vector2(6, 8));
}

// Unlike NormalizeToLength, normalize has no fallback direction, so a caller that needs a unit
// vector must deal with zero itself.
TEST(Vector, NormalizeLeavesZeroAlone)
{
    vector3 zero;
    zero.normalize();
    EXPECT_EQ(zero, vector3::zero);
    vector3 v(0, 4, 3);
    v.normalize();
    EXPECT_FLOAT_EQ(v.length(), 1.0f);
}

// The limit is 2 throughout. (1, 1, 0) is about 1.41 long and stays as it is, while (0, -6, 8) is
// 10 long and is scaled by 0.2 to (0, -1.2, 1.6).
TEST(Vector, ClampMagnitudeMax)
{
    const struct {
        vector3 in;
        vector3 out;
    } cases[] = {
        {vector3(2, 0, 0), vector3(2, 0, 0)},    // exactly at the limit: unchanged
        {vector3(0, 0, -2), vector3(0, 0, -2)},
        {vector3(0, 0, 0), vector3(0, 0, 0)},    // zero stays zero (not (0, 0, 2))
        {vector3(1, 1, 0), vector3(1, 1, 0)},
        {vector3(3, 0, 0), vector3(2, 0, 0)},
        {vector3(0, -6, 8), vector3(0, -1.2f, 1.6f)},
    };
    for (const auto& c : cases) {
        vector3 v = c.in;
        v.ClampMagnitudeMax(2.0f);
        EXPECT_EQ(v, c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(Vector, MinimumMaximumAndBlend)
{
    vector3 v(1, 5, -2);
    // Each component is handled separately and in place: 5 against 3 gives 3, while 1 and -2 stay.
    // The maximum below then works on that result.
    v.minimum(vector3(2, 3, -2));
    EXPECT_EQ(v, vector3(1, 3, -2));
    v.maximum(vector3(0, 4, 7));
    EXPECT_EQ(v, vector3(1, 4, 7));

    // b * t + a * (1 - t): these values round differently from a + (b - a) * t.
    const struct {
        float a, b, t;
        uint32_t bits;
    } blends[] = {
        {0.1f, 0.7f, 0.45f, 0x3EBD70A4},
        {0.1f, 0.9f, 0.1f, 0x3E3851EB},
        {0.1f, 5.1f, 0.3f, 0x3FCCCCCE},
        {0.1f, 2.9f, 0.7f, 0x4003D70A},
    };
    // The first row is 0.7 * 0.45 + 0.1 * 0.55 = 0.37. Rewriting the blend in the shorter form can
    // change the last bit, which the exact patterns catch. vector3 and vector4 must round alike.
    for (const auto& c : blends) {
        vector3 r;
        r.VectorsBlend(vector3(c.a, c.a, c.a), vector3(c.b, c.b, c.b), c.t);
        EXPECT_EQ(Bits(r.x), c.bits) << c.a << " " << c.b << " " << c.t;
        EXPECT_EQ(Bits(r.z), c.bits);
        vector4 r4;
        r4.VectorsBlend(vector4(c.a, 0, 0, c.a), vector4(c.b, 0, 0, c.b), c.t);
        EXPECT_EQ(Bits(r4.x), c.bits);
        EXPECT_EQ(Bits(r4.w), c.bits);
    }
    vector3 self(1, 2, 3);
    // The output is also the first input, so a component must be read before it is overwritten.
    self.VectorsBlend(self, vector3(3, 4, 5), 0.5f);
    EXPECT_EQ(self, vector3(2, 3, 4)) << "blending into one of the inputs";
}

TEST(Vector, Luminance)
{
    // The three weights have to add up to exactly 1.0f after rounding, so white keeps a luminance
    // of one.
    EXPECT_EQ(vector4(1, 1, 1, 0).YValue(), 1.0f);
    EXPECT_EQ(vector4(1, 0, 0, 1).YValue(), 0.299f);
    EXPECT_EQ(vector4(0, 1, 0, 1).YValue(), 0.587f);
    EXPECT_EQ(vector4(0, 0, 1, 7).YValue(), 0.114f) << "alpha does not count";
}

// Rounding can push a cosine slightly past 1, where a plain arccosine returns NaN. Here 1.5 is
// treated as 1 and gives 0, and -3 is treated as -1 and gives pi. The last pattern is half of pi.
TEST(Fastmath, SafeACosClamps)
{
    EXPECT_EQ(safeACos(1.5f), 0.0f);
    EXPECT_EQ(safeACos(1.0f), 0.0f);
    EXPECT_EQ(Bits(safeACos(-3.0f)), 0x40490FDBu) << "pi as a float";
    EXPECT_EQ(Bits(safeACos(-1.0f)), 0x40490FDBu);
    EXPECT_EQ(Bits(safeACos(0.0f)), 0x3FC90FDBu);
}

TEST(Matrix3, ElementaryRotations)
{
    const float a = 0.7f;
    // The expected elements come from the same sine and cosine functions, so the comparison can be
    // exact whatever their accuracy.
    const float c = fmCos(a), s = fmSin(a);
    matrix3 m;
    // The same matrix is used for all three rotations, so each call must overwrite all nine
    // elements and leave nothing of the one before.
    ExpectSameBits(m.MakeRotateX(a), matrix3(1, 0, 0, 0, c, -s, 0, s, c));
    ExpectSameBits(m.MakeRotateY(a), matrix3(c, 0, s, 0, 1, 0, -s, 0, c));
    ExpectSameBits(m.MakeRotateZ(a), matrix3(c, -s, 0, s, c, 0, 0, 0, 1));

    // Row vectors: rotating x by +90 degrees about z with p * M gives -y (the elements as listed).
    const vector3 r = vector3(1, 0, 0) * matrix3().MakeRotateZ(1.5707964f);
    // The float 1.5707964 is slightly more than half of pi, so its cosine is a tiny negative
    // number and x needs a tolerance. Its sine rounds to exactly 1, so y does not.
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_EQ(r.y, -1.0f);
}

TEST(Matrix3, MakeRotateXYZIsTheProductInOrder)
{
    const float angles[][3] = {{0.3f, -1.2f, 2.5f}, {1.5707964f, 1.5707964f, 0.0f}, {-0.01f, 0.02f, -3.0f}};
    for (const auto& a : angles) {
        matrix3 x, y, z, xyz;
        x.MakeRotateX(a[0]);
        y.MakeRotateY(a[1]);
        z.MakeRotateZ(a[2]);
        xyz.MakeRotateXYZ(a[0], a[1], a[2]);
        // Float products depend on the grouping, so x * (y * z) could differ in the last bits. The
        // second set of angles has two quarter turns, where many terms nearly vanish.
        ExpectSameBits(xyz, (x * y) * z);
    }
}

TEST(Matrix3, ScalePutTranspose)
{
    matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Scale multiplies columns: the first by 10, the second by 100 and the third by 1000. Each
    // step below continues from the matrix left by the one before.
    m.Scale(vector3(10, 100, 1000));
    EXPECT_EQ(m, matrix3(10, 200, 3000, 40, 500, 6000, 70, 800, 9000));
    m.PutVector3InRow(1, vector3(-1, -2, -3));
    EXPECT_EQ(m, matrix3(10, 200, 3000, -1, -2, -3, 70, 800, 9000));
    m.PutVector3InCol(2, vector3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(m, matrix3(10, 200, 0.5f, -1, -2, 0.25f, 70, 800, 0.125f));
    m.Transpose();
    EXPECT_EQ(m, matrix3(10, -1, 70, 200, -2, 800, 0.5f, 0.25f, 0.125f));
    EXPECT_NE(m, matrix3::ident);
}

// A singular input becomes the identity; it is not left as it was. 0.1 cubed meets the threshold
// and counts as singular, while 0.11 cubed, about 0.00133, is above it and gives 1 / 0.11, about
// 9.09. The matrix starting 1, 2, 3 has a second row that is twice the first, so its determinant
// is zero.
TEST(Matrix3, InvertThreshold)
{
    const struct {
        matrix3 in;
        matrix3 out;
    } cases[] = {
        // det = 0.1^3 rounds to exactly 0.001f: singular by the absolute threshold.
        {matrix3(0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 0.1f), matrix3::ident},
        {matrix3(0.11f, 0, 0, 0, 0.11f, 0, 0, 0, 0.11f),
         matrix3(QvTest::FromBits(0x4111745D), 0, 0, 0, QvTest::FromBits(0x4111745D), 0, 0, 0, QvTest::FromBits(0x4111745D))},
        {matrix3::zero, matrix3::ident},
        {matrix3(1, 2, 3, 2, 4, 6, 0, 1, 1), matrix3::ident},
        {matrix3(2, 0, 0, 0, 4, 0, 0, 0, 8), matrix3(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f)},
        {matrix3(0, 1, 0, -1, 0, 0, 0, 0, 1), matrix3(0, -1, 0, 1, 0, 0, 0, 0, 1)},
        {matrix3(1, 2, 0, 0, 1, 0, 0, 0, 1), matrix3(1, -2, 0, 0, 1, 0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        matrix3 m = c.in;
        m.invert();
        EXPECT_EQ(m, c.out);
    }
    // The diagonal case above exactly: 1/det times the cofactor.
    matrix3 m(0.11f, 0, 0, 0, 0.11f, 0, 0, 0, 0.11f);
    m.invert();
    EXPECT_NEAR(m.m[0], 9.0909090f, 1e-5f);
}

TEST(Matrix3, InvertGivesTheInverse)
{
    QvTest::Random random(7);
    for (int i = 0; i < 100; ++i) {
        matrix3 a;
        for (float& e : a.m) e = random.Range(-2, 2);
        matrix3 inv = a;
        inv.invert();
        // The determinant is worked out here by expansion along the first row, so the test does
        // not rely on invert to say which matrices it can handle.
        const float det = a.m[0] * (a.m[4] * a.m[8] - a.m[5] * a.m[7]) - a.m[1] * (a.m[3] * a.m[8] - a.m[5] * a.m[6]) +
                          a.m[2] * (a.m[3] * a.m[7] - a.m[4] * a.m[6]);
        // Dividing by a small determinant magnifies rounding errors beyond the tolerance below.
        // The absolute value keeps matrices with a negative determinant in the test.
        if (std::fabs(det) < 0.1f) continue;
        const matrix3 product = a * inv;
        for (int e = 0; e < 9; ++e) {
            EXPECT_NEAR(product.m[e], matrix3::ident.m[e], 1e-4f);
        }
    }
}

// The columns of the result are up x forward, up and forward. For forward +x and up +y the first
// column is (0, 0, -1), which gives the rows (0, 0, 1), (0, 1, 0) and (-1, 0, 0). When up is
// parallel to forward, the cross product is zero and so is the first column.
TEST(Matrix3, MakeRotationToFace)
{
    const struct {
        vector3 forward, up;
        matrix3 out;
    } cases[] = {
        {vector3(0, 0, 0), vector3(0, 1, 0), matrix3::ident},                     // forward falls back to +z
        {vector3(0, 0, 2), vector3(0, 0, 5), matrix3(0, 0, 0, 0, 0, 0, 0, 1, 1)},  // up parallel: up becomes +z
        {vector3(0, 0, 7), vector3(0, 3, 0), matrix3::ident},
        {vector3(1, 0, 0), vector3(0, 1, 0), matrix3(0, 0, 1, 0, 1, 0, -1, 0, 0)},
        {vector3(0, 0, 1), vector3(1, 1, 0), matrix3(0.70710677f, 0.70710677f, 0, -0.70710677f, 0.70710677f, 0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        matrix3 m;
        m.MakeRotationToFace(c.forward, c.up);
        EXPECT_EQ(m, c.out) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    }
    // Its transpose has the local z axis along forward.
    matrix3 m;
    // The vector (3, -4, 12) is 13 long, hence the divisions by 13 below. Transposing turns the
    // forward column into row 2.
    m.MakeRotationToFace(vector3(3, -4, 12), vector3(0, 1, 0));
    m.Transpose();
    const vector3 z = m.GetRow(2);
    EXPECT_NEAR(z.x, 3.0f / 13, 1e-6f);
    EXPECT_NEAR(z.y, -4.0f / 13, 1e-6f);
    EXPECT_NEAR(z.z, 12.0f / 13, 1e-6f);
    EXPECT_NEAR(dot(m.GetRow(0), m.GetRow(1)), 0.0f, 1e-6f);
}

// Globals of other files copy the identities while the program's globals are made: constinit
// fails to compile unless each copy is made at compile time, whatever order the globals come in.
constinit matrix4 gStartupMatrix4 = matrix4::ident;
// constinit does not make the object const; these remain ordinary globals that are initialised
// before any code runs.
constinit matrix3 gStartupMatrix3 = matrix3::ident;
constinit matrix3 gStartupZero3 = matrix3::zero;
constinit quat gStartupQuat = quat::identity;
constinit vector3 gStartupZeroVector3 = vector3::zero;
constinit vector4 gStartupZeroVector4 = vector4::zero;

TEST(Identities, AreMadeBeforeAnyGlobalCopiesThem)
{
    // The expected values are written out, because comparing a copy with matrix4::ident would not
    // notice a wrong identity.
    ExpectSameBits(gStartupMatrix4, matrix4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    ExpectSameBits(gStartupMatrix3, matrix3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    ExpectSameBits(gStartupZero3, matrix3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameBits(gStartupQuat, quat(1.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameBits(gStartupZeroVector3, vector3(0.0f, 0.0f, 0.0f), "vector3::zero");
    // The ExpectSameBits overloads do not cover vector4, so its components are compared one by
    // one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Bits(gStartupZeroVector4[i]), Bits(0.0f)) << "vector4::zero component " << i;
    }
}

TEST(Matrix4, ScalePutTranspose)
{
    matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    matrix4 s = m;
    // The single factor scales the first three rows across all four columns, so 4 becomes 8, and
    // leaves the last row alone.
    s.Scale(2.0f);
    EXPECT_EQ(s, matrix4(2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 13, 14, 15, 16));
    s = m;
    // The vector form scales only the first three columns of the first three rows, so 4, 8 and 12
    // stay, as does the translation row.
    s.Scale(vector3(10, 100, 1000));
    EXPECT_EQ(s, matrix4(10, 200, 3000, 4, 50, 600, 7000, 8, 90, 1000, 11000, 12, 13, 14, 15, 16));
    s = m;
    s.PutVector3InRow(3, vector3(-1, -2, -3));
    // Only three elements of the row are replaced; the 16 in the corner stays.
    EXPECT_EQ(s, matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 16));
    s.Transpose();
    EXPECT_EQ(s, matrix4(1, 5, 9, -1, 2, 6, 10, -2, 3, 7, 11, -3, 4, 8, 12, 16));
}

TEST(Matrix4, PointsTakeTheTranslationLast)
{
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, vector3(0, 1, 0));
    m.PutVector3InRow(1, vector3(-1, 0, 0));
    m.PutVector3InRow(3, vector3(10, 20, 30));
    // The rows are summed with the point's components as weights: 1 * (0, 1, 0) + 2 * (-1, 0, 0) +
    // 3 * (0, 0, 1) = (-2, 1, 3). Adding the translation then gives (8, 21, 33). RotateVector
    // leaves out that last step.
    EXPECT_EQ(vector3(1, 2, 3) * m, vector3(8, 21, 33));
    EXPECT_EQ(RotateVector(vector3(1, 2, 3), m), vector3(-2, 1, 3));
}

TEST(Matrix4, InvertAffine)
{
    // Zero 3x3 part: the identity.
    matrix4 zero3 = matrix4::ident;
    zero3.m[0] = zero3.m[5] = zero3.m[10] = 0.0f;
    zero3.PutVector3InRow(3, vector3(4, 5, 6));
    matrix4 out;
    invertMatrix(zero3, out);
    // The translation (4, 5, 6) is dropped as well: a singular 3x3 part gives the whole identity,
    // not just an identity rotation.
    EXPECT_EQ(out, matrix4::ident);

    // Rotation, scale and translation: translation row is -t * R^-1.
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, vector3(0, 2, 0));
    m.PutVector3InRow(1, vector3(-2, 0, 0));
    m.PutVector3InRow(2, vector3(0, 0, 4));
    m.PutVector3InRow(3, vector3(6, 8, 12));
    // The output still holds the identity from the call above, so every element has to be written.
    // The translation (6, 8, 12) times the inverse 3x3 part is (4, -3, 3), which is negated to
    // (-4, 3, -3).
    invertMatrix(m, out);
    EXPECT_EQ(out, matrix4(0, -0.5f, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.25f, 0, -4, 3, -3, 1));
    matrix4 inPlace = m;
    inPlace.Invert();
    EXPECT_EQ(inPlace, out);
    // The scales are powers of two, so the round trip loses nothing and can be compared exactly.
    EXPECT_EQ(vector3(1, 2, 3) * m * out, vector3(1, 2, 3));
}

TEST(Matrix4, NonAffineTakesTheGeneralPath)
{
    matrix4 m = matrix4::ident;
    m.PutVector3InRow(0, vector3(2, 0.5f, 0));
    m.PutVector3InRow(3, vector3(1, 2, 3));
    // An affine matrix has 0, 0, 0, 1 in its last column. Even 0.999 in the corner must lead to
    // the general inverse, since the affine route would ignore it.
    m.m[15] = 0.999f;
    matrix4 viaInvert, viaGeneral;
    invertMatrix(m, viaInvert);
    invertGeneral(m, viaGeneral);
    // Identical bits show that invertMatrix uses the general calculation here; a merely close
    // result could have come from another route.
    ExpectSameBits(viaInvert, viaGeneral);
    const matrix4 product = m * viaInvert;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], matrix4::ident.m[i], 1e-5f) << i;
    }
    // Element 3 set: general as well.
    matrix4 p = matrix4::ident;
    p.m[3] = 0.5f;
    invertMatrix(p, viaInvert);
    invertGeneral(p, viaGeneral);
    ExpectSameBits(viaInvert, viaGeneral);
    EXPECT_EQ(viaInvert.m[3], -0.5f);
}

TEST(Matrix4, GeneralInverseOfRandomMatrices)
{
    QvTest::Random random(11);
    for (int i = 0; i < 100; ++i) {
        matrix4 a;
        for (float& e : a.m) e = random.Range(-2, 2);
        // Keep the upper-left block and its complement well conditioned.
        a.m[0] += 4.0f;
        // The diagonal ends up between 2 and 6, while the other elements stay between -2 and 2.
        a.m[5] += 4.0f;
        a.m[10] += 4.0f;
        a.m[15] += 4.0f;
        matrix4 inv;
        invertGeneral(a, inv);
        const matrix4 product = a * inv;
        for (int e = 0; e < 16; ++e) {
            EXPECT_NEAR(product.m[e], matrix4::ident.m[e], 1e-5f);
        }
    }
}

TEST(Matrix4, GeneralInverseOfSingularBlockIsNotFinite)
{
    // Upper-left 2x2 block singular: no pivoting, so the result is not finite.
    const matrix4 m(0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0);
    matrix4 out;
    // This matrix swaps components 0 with 2 and 1 with 3, so it is its own inverse, yet
    // invertGeneral cannot find it. Callers must pass a matrix whose upper-left 2x2 block can be
    // inverted.
    invertGeneral(m, out);
    bool allFinite = true;
    for (float e : out.m) allFinite = allFinite && std::isfinite(e);
    EXPECT_FALSE(allFinite);
}

TEST(Quat, BlendEnds)
{
    const quat a(1, 0, 0, 0);
    const quat b(-0.6f, -0.8f, 0, 0);  // a . b < 0
    // From t = 1 upwards the result is b exactly as given, even though blends below 1 head for -b.
    // Both signs stand for the same rotation, but the components jump there.
    ExpectSameBits(quat(a, b, 1.0f), b);
    ExpectSameBits(quat(a, b, 1.5f), b);
    const quat half(a, b, 0.5f);
    // The dot product is -0.6, so b is negated first, and the blend equals the one towards (0.6,
    // 0.8, 0, 0).
    ExpectSameBits(half, quat(a, quat(0.6f, 0.8f, 0, 0), 0.5f));
    EXPECT_GT(half.w, 0.0f) << "blends towards -b";
    EXPECT_GT(half.x, 0.0f);
    // Half the angle between a and -b.
    const float theta = std::acos(0.6f);
    // The cosine of the full angle is 0.6, so at half the angle w is about 0.894 and x about
    // 0.447.
    EXPECT_NEAR(half.w, std::cos(theta / 2), 1e-6f);
    EXPECT_NEAR(half.x, std::sin(theta / 2), 1e-6f);
    ExpectSameBits(quat(a, quat(0.6f, 0.8f, 0, 0), 0.0f), a);
}

// When the cosine reaches 0.975 the blend is a plain weighted sum, so its result is slightly
// shorter than 1. For 0.98 the midpoint is the square root of 0.99 long, about 0.995. Callers that
// need unit length must normalise it themselves.
TEST(Quat, CloseQuaternionsBlendLinearly)
{
    const struct {
        quat a, b;
    } cases[] = {
        {quat(1, 0, 0, 0), quat(0.98f, 0.19899749f, 0, 0)},    // cos 0.98
        {quat(1, 0, 0, 0), quat(0.975f, 0, 0.22220486f, 0)},   // exactly at the threshold
        {quat(1, 0, 0, 0), quat(-0.98f, 0, 0, 0.19899749f)},   // short arc through -b
    };
    for (const auto& c : cases) {
        // The sign of the dot product picks the shorter arc, so the third case is averaged with
        // -b.
        const float sign = (c.a.w * c.b.w + c.a.x * c.b.x + c.a.y * c.b.y + c.a.z * c.b.z) < 0 ? -1.0f : 1.0f;
        const quat r(c.a, c.b, 0.5f);
        // Halving a float is exact at these sizes, so halving the sum gives the same bits as
        // adding the halves.
        const quat expected((c.a.w + sign * c.b.w) / 2, (c.a.x + sign * c.b.x) / 2, (c.a.y + sign * c.b.y) / 2,
                            (c.a.z + sign * c.b.z) / 2);
        ExpectSameBits(r, expected);
        const float len = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
        EXPECT_LT(len, 0.9999f) << "not renormalised";
    }
}

TEST(Quat, RotationMatrixRowsAreRotatedAxes)
{
    // 90 degrees about z: the x axis turns into y.
    const float h = 0.70710677f;
    matrix3 m;
    // Here w and z are both h, so element (0, 1) is 2 * h * h, about 1. Since x and y are zero,
    // element (2, 2) has nothing to round and is exactly 1.
    quat(h, 0, 0, h).ToMatrix3(m);
    EXPECT_NEAR(m(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(m(0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(m(1, 0), -1.0f, 1e-6f);
    EXPECT_EQ(m(2, 2), 1.0f);
    quat::identity.ToMatrix3(m);
    EXPECT_EQ(m, matrix3::ident);
}

// The seed axis is +x when z has the largest magnitude and +z otherwise. The first result is the
// seed made perpendicular to v, and the second is the cross product of the first with v. For v =
// (0, 0, 1) these are (1, 0, 0) and (0, -1, 0).
TEST(Matvec, PerpendicularVectors)
{
    const struct {
        vector3 v;
        vector3 a, b;
    } cases[] = {
        {vector3(0.6f, 0.8f, 0), vector3(0, 0, 1), vector3(-0.8f, 0.6f, 0)},
        {vector3(0, 0, 1), vector3(1, 0, 0), vector3(0, -1, 0)},
        {vector3(1, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0)},
        {vector3(0, 0, -1), vector3(1, 0, 0), vector3(0, 1, 0)},
    };
    for (const auto& c : cases) {
        vector3 a, b;
        mathlibMakePerpendicularVectors(c.v, a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    // A tie between y and z: the lower index (y) wins, so the seed is +z, not +x.
    vector3 a, b;
    // With +z as the seed, removing the part along v leaves (0, -0.5, 0.5), which normalises to
    // the values below. A seed of +x would have given (1, 0, 0).
    mathlibMakePerpendicularVectors(vector3(0, 0.70710677f, 0.70710677f), a, b);
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_NEAR(a.y, -0.70710677f, 1e-6f);
    EXPECT_NEAR(a.z, 0.70710677f, 1e-6f);
    // Every unit vector gets an orthonormal pair.
    QvTest::Random random(3);
    for (int i = 0; i < 200; ++i) {
        vector3 v = random.Vec(-1, 1);
        // The function is given unit vectors; the tolerances below rely on that.
        v.NormalizeToLength(1.0f);
        mathlibMakePerpendicularVectors(v, a, b);
        EXPECT_NEAR(dot(a, v), 0.0f, 1e-6f);
        EXPECT_NEAR(dot(b, v), 0.0f, 1e-6f);
        EXPECT_NEAR(dot(a, b), 0.0f, 1e-6f);
        EXPECT_NEAR(a.length(), 1.0f, 1e-6f);
        EXPECT_NEAR(b.length(), 1.0f, 1e-6f);
    }
}

TEST(LinearInterp, ApproachesAndStopsAtTheTarget)
{
    LinearInterp up;
    up.SetTarget(10.0f, 2.0f);
    // The rate is the distance over the duration, 10 / 2 = 5. One update of 1.5 reaches 7.5, and
    // the next would reach 15 but stops at 10.
    EXPECT_EQ(up.Rate(), 5.0f);
    up.Update(1.5f);
    EXPECT_EQ(up.Value(), 7.5f);
    up.Update(1.5f);
    EXPECT_EQ(up.Value(), 10.0f);
    up.Update(1.5f);
    EXPECT_EQ(up.Value(), 10.0f);

    LinearInterp down(10.0f);
    down.SetTarget(0.0f, 2.0f);
    down.Update(1.5f);
    EXPECT_EQ(down.Value(), 2.5f);
    // Moving down, the step would go from 2.5 to -5, so the stop has to work for a negative rate
    // as well.
    down.Update(1.5f);
    EXPECT_EQ(down.Value(), 0.0f);

    LinearInterp jump(3.0f);
    // A duration of zero sets the value at once and leaves the rate at zero, so there is no
    // division by zero.
    jump.SetTarget(8.0f, 0.0f);
    EXPECT_EQ(jump.Value(), 8.0f);
    EXPECT_EQ(jump.Rate(), 0.0f);
}

TEST(LinearInterp, SameTargetKeepsTheRate)
{
    LinearInterp v;
    v.SetTarget(4.0f, 1.0f);
    v.Update(1.0f);
    ASSERT_EQ(v.Value(), 4.0f);
    // Asking for the current target again is ignored, even with another duration, and the rate
    // stays at 4 after arrival. Repeating the call each frame therefore does not restart the move.
    v.SetTarget(4.0f, 10.0f);
    EXPECT_EQ(v.Rate(), 4.0f);
    // A new target in the other direction with the old rate's sign changes the rate.
    v.SetTarget(2.0f, 4.0f);
    // The new rate starts from the current value: (2 - 4) / 4 = -0.5, so one unit of time later
    // the value is 3.5.
    EXPECT_EQ(v.Rate(), -0.5f);
    v.Update(1.0f);
    EXPECT_EQ(v.Value(), 3.5f);
}

TEST(Fixed, RawValuesAndArithmetic)
{
    using F = QV2_Fixed<10>;
    // Ten fraction bits make one whole equal to 1024 raw units, so 3 is stored as 3072.
    EXPECT_EQ(F(3).Raw(), 3072);
    EXPECT_EQ(F(-2).Raw(), -2048);
    EXPECT_EQ(F(0x400000).Raw(), 0) << "n << 10 wraps in 32 bits";
    EXPECT_EQ(F::FromRaw(-1).Whole(), -1) << "arithmetic shift";
    EXPECT_EQ(F::FromRaw(-1).ToFloat(), -0.0009765625f);
    EXPECT_EQ(F::FromRaw(1023).Whole(), 0);
    // Whole rounds towards minus infinity, not towards zero: -1025 is just below -1 and gives -2,
    // while 1023 is just below 1 and gives 0.
    EXPECT_EQ(F::FromRaw(-1025).Whole(), -2);
    EXPECT_EQ(F::FromRaw(3584).ToFloat(), 3.5f);

    const struct {
        int32_t a, b, sum, difference, product;
    } cases[] = {
        {1536, 2560, 4096, -1024, 3840},                // 1.5 and 2.5
        {-1536, 2560, 1024, -4096, -3840},
        {-1, 1, 0, -2, -1},                             // the product shifts towards minus infinity
        {1, 1, 2, 0, 0},
        {INT32_MAX, 1, INT32_MIN, INT32_MAX - 1, INT32_MAX >> 10},  // sums wrap
        {1 << 30, 1 << 30, INT32_MIN, 0, 0},            // the 64-bit product keeps its low 32 bits
        {1 << 20, 1 << 21, 3 << 20, -(1 << 20), INT32_MIN},
    };
    for (const auto& c : cases) {
        const F a = F::FromRaw(c.a), b = F::FromRaw(c.b);
        EXPECT_EQ((a + b).Raw(), c.sum) << c.a << " " << c.b;
        EXPECT_EQ((a - b).Raw(), c.difference) << c.a << " " << c.b;
        // The product is formed in 64 bits, shifted right by 10 and cut to 32. For 1.5 * 2.5 that
        // is 1536 * 2560 = 3932160, which shifts to 3840, or 3.75. In the last row 2^41 shifts to
        // 2^31, which wraps to INT32_MIN.
        EXPECT_EQ((a * b).Raw(), c.product) << c.a << " " << c.b;
    }
    EXPECT_LT(F(1), F(2));
    EXPECT_EQ(F(2), F::FromRaw(2048));
}

}  // namespace
