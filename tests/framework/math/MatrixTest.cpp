/*
 * Checks the conventions and edge cases of the matrix, box, ray and colour types. Expected values
 * are either worked out by hand or come from an identity, such as a matrix times its inverse,
 * tried on random input. The random streams have fixed seeds, so a failure can be repeated.
 */
#include "framework/math/RandomTable.h"
#include "framework/math/Ray.h"
#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylColor.h"
#include "support/framework/MathMatchers.h"

namespace
{
RylVector3 RandomAxis(CRandomStream& random)
{
    // Braces evaluate the three draws from left to right, which keeps the axes the same for a
    // given seed.
    return Normalized(RylVector3{random.DrawSigned(), random.DrawSigned(), random.DrawSigned()});
}

RylMatrix4 Rotation(const RylAxisAngle& rotation)
{
    RylMatrix4 mat;
    mat.Rotate(rotation);
    return mat;
}
} // namespace

TEST(Matrix, RotationsAreRightHandedAndActFirst)
{
    RylMatrix4 mat = RylMatrix4::Translation({10, 0, 0});
    // The point (1, 0, 0) first turns to (0, 1, 0) and then moves to (10, 1, 0). The other order
    // would give (0, 11, 0).
    mat.RotateAxisAngle(c_vecUnitZ, 90);
    EXPECT_TRUE(IsNear(mat.TransformPoint(c_vecUnitX), {10, 1, 0}));

    // Starting from a rotation about a slanted axis makes the order of multiplication matter,
    // which an identity would hide.
    const RylMatrix3 matStart = RylMatrix3::Rotation(Normalized(RylVector3(1, 2, 3)), 40);
    for (const auto& [pRotate, vecAxis] : {std::pair(&RylMatrix3::RotateX, c_vecUnitX),
                                           {&RylMatrix3::RotateY, c_vecUnitY},
                                           {&RylMatrix3::RotateZ, c_vecUnitZ}})
    {
        RylMatrix3 matQuick = matStart;
        RylMatrix3 matGeneral = matStart;
        (matQuick.*pRotate)(25);
        matGeneral.RotateAxisAngle(vecAxis, 25);
        EXPECT_TRUE(IsNear(matQuick, matGeneral));
    }
    // With an axis of length 2 the entry is cos 90 + 2 * 2 * (1 - cos 90) = 4, where a unit axis
    // would give 1.
    EXPECT_NEAR(RylMatrix3::Rotation({0, 0, 2}, 90)(2, 2), 4.0f, 1e-5f) << "the axis is not normalised";
}

TEST(Matrix, MultiplyComputesTheLastColumnOnlyWhenProjective)
{
    RylMatrix4 matFirst;
    matFirst(2, 3) = -1;
    RylMatrix4 mat;
    RylMatrix4 matResult;
    mat.Multiply(matFirst, matResult);
    EXPECT_EQ(matResult(2, 3), 0);

    mat.m_bProjective = true;
    // The result overwrites the left operand, so Multiply must not read entries it has already
    // replaced. The flag is gone afterwards, although the last column was computed.
    mat.Multiply(matFirst, mat);
    EXPECT_EQ(mat(2, 3), -1);
    EXPECT_FALSE(mat.m_bProjective);
}

TEST(Matrix, AxisAndAngleGiveBackTheRotation)
{
    CRandomStream random(3);
    // The trace of a rotation, 1 + 2 cos, changes sign at 120 degrees, and at 180 the axis can
    // point either way, so the angles crowd around both.
    for (const float fAngle : {0.01f, 30.0f, 119.0f, 121.0f, 179.99f, 180.0f, 180.01f, 250.0f, 359.0f})
    {
        for (int i = 0; i < 200; ++i)
        {
            const RylMatrix4 mat = Rotation({RandomAxis(random), fAngle});
            const RylAxisAngle rotation = mat.GetAxisAngle();
            // Matrices are compared because the axis may come back reversed: 250 degrees about one
            // axis is 110 about its opposite.
            ASSERT_TRUE(IsNear(Rotation(rotation), mat, 1e-5f)) << fAngle;
            ASSERT_LE(rotation.m_fAngle, 180.0f);
        }
    }
    EXPECT_EQ(RylMatrix4().GetAxisAngle(), (RylAxisAngle{{0, 0, 0}, 0}));
}

TEST(Matrix, InverseUndoesTheMatrix)
{
    CRandomStream random(5);
    for (int i = 0; i < 100; ++i)
    {
        RylMatrix4 mat = RylMatrix4::Translation(RandomAxis(random) * 5);
        mat.Rotate({RandomAxis(random), random.DrawRange(0, 360)});
        // Uneven and mirrored scaling means that a transpose would not pass for the inverse.
        mat.Scale({0.5f, 2, -3});
        ASSERT_TRUE(IsNear(mat.GetBasis() * mat.GetBasis().Inverted(), RylMatrix3()));
        // An entry in the last column makes the matrix more than affine, so inverting the basis
        // and the translation alone no longer suffices.
        mat(2, 3) = 0.05f;
        ASSERT_TRUE(IsNear(mat * mat.Inverted(), RylMatrix4()));
    }
}

TEST(Matrix, SingularMatricesAreLeftAlone)
{
    // The three cases are a zero row, a row twice another, and a zero column. A failed Invert must
    // leave the matrix as it was.
    for (const RylMatrix3& matSingular :
         {RylMatrix3({1, 2, 3}, {0, 0, 0}, {4, 5, 7}), RylMatrix3({1, 2, 3}, {2, 4, 6}, {0, 1, 0}),
          RylMatrix3({1, 0, 3}, {2, 0, 1}, {5, 0, 2})})
    {
        RylMatrix3 mat3 = matSingular;
        RylMatrix4 mat4(matSingular);
        EXPECT_FALSE(mat3.Invert());
        EXPECT_FALSE(mat4.Invert());
        EXPECT_EQ(mat3, matSingular);
        EXPECT_EQ(mat4, RylMatrix4(matSingular));
    }
}

TEST(Matrix, OrthonormalizeZeroesADependentRow)
{
    // The second row equals the first, so nothing remains of it once the first is taken out. The
    // third loses its x part and becomes (0, 0, 3), then unit length.
    RylMatrix3 mat({2, 0, 0}, {2, 0, 0}, {1, 0, 3});
    mat.Orthonormalize();
    EXPECT_EQ(mat, RylMatrix3(c_vecUnitX, {}, c_vecUnitZ));
}

TEST(Matrix, LookAtPutsTheTargetDownTheNegativeZAxis)
{
    RylMatrix4 matView;
    // The eye looks along +y from five units away, and the up vector need not have unit length. A
    // point one unit along x and two along z from the target appears one right and two up.
    matView.LookAt({1, -5, 2}, {1, 0, 2}, {0, 0, 3});
    EXPECT_TRUE(IsNear(matView.TransformPoint({1, 0, 2}), {0, 0, -5}));
    EXPECT_TRUE(IsNear(matView.TransformPoint({2, 0, 4}), {1, 2, -5}));
}

TEST(BoundingBox, TransformEnclosesTheCornersAndKeepsAnEmptyBoxEmpty)
{
    const RylMatrix4 mat = Rotation({c_vecUnitZ, 90}) * RylMatrix4::Translation({0, 0, 1});
    RylBoundingBox box{{0, 0, 0}, {2, 1, 1}};
    // The quarter turn maps x to -y and y to x, so the new minimum comes from a different corner
    // than the old one.
    box.Transform(mat);
    EXPECT_TRUE(IsNear(box.m_vecMin, {-1, 0, 1}));
    EXPECT_TRUE(IsNear(box.m_vecMax, {0, 2, 2}));

    RylBoundingBox boxEmpty;
    boxEmpty.Transform(mat);
    EXPECT_EQ(boxEmpty, RylBoundingBox());
}

TEST(Ray, HitsOnlyPlanesAhead)
{
    const SPlane plane = SPlane::Through({0, 0, 4}, c_vecUnitZ);
    RylVector3 vecHit;
    float t = 0;
    EXPECT_TRUE(RayPlaneIntersectPositive(plane, {{1, 0, 0}, {0, 0, 2}}, vecHit, t));
    EXPECT_EQ(vecHit, RylVector3(1, 0, 4));
    // The plane lies behind the ray, yet t is still written: from z 0, steps of -2 reach z 4 at t
    // = -2. A ray parallel to the plane, as in the last case, has no hit.
    EXPECT_FALSE(RayPlaneIntersectPositive(plane, {{}, {0, 0, -2}}, vecHit, t));
    EXPECT_EQ(t, -2);
    EXPECT_FALSE(RayPlaneIntersectPositive(plane, {{}, c_vecUnitX}, vecHit));
}

TEST(Color, PackingKeepsEveryByteAndChannelsDoNotSpill)
{
    for (uint32_t uiByte = 0; uiByte < 256; ++uiByte)
        EXPECT_EQ(RylColor::FromPacked(uiByte * 0x01010101u).ToPacked(), uiByte * 0x01010101u);
    // Red 2 is clamped to 255, while -1 and NAN become 0. Red lands in the lowest byte and alpha
    // in the highest.
    EXPECT_EQ(RylColor(2, -1, NAN, 1).ToPacked(), 0xff0000ffu);
}
