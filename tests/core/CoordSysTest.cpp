/*
 * Checks that four axis conventions convert to one internal frame and back, and on which side
 * rotations are multiplied. The internal frame is right-handed with z up and y forward, so the
 * first table row maps a point to itself.
 */
#include "core/CoordSys.h"

#include <gmock/gmock.h>
#include <numbers>

using namespace Quercoria;

TEST(CoordSys, ConventionsMapToTheInternalFrameAndBack)
{
    // Each row holds the image of (1, 2, 3) and the convention's own forward and up axes.
    const struct
    {
        ECoordSysType m_eType;
        Float3 m_internal, m_forward, m_up;
    } aCases[] = {{ECoordSysType::RightHandedZUp, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}},
                  {ECoordSysType::RightHandedYUp, {1, -3, 2}, {0, 0, -1}, {0, 1, 0}},
                  {ECoordSysType::LeftHandedZUp, {1, -2, 3}, {0, -1, 0}, {0, 0, 1}},
                  {ECoordSysType::LeftHandedYUp, {1, 3, 2}, {0, 0, 1}, {0, 1, 0}}};

    for (const auto& [eType, internal, forward, up] : aCases)
    {
        SCOPED_TRACE(CoordSysDescription(eType));
        const CCoordSysBase& system = *GetCoordSys(eType);
        EXPECT_EQ(system.MapToInternal(1, 2, 3), internal);
        EXPECT_EQ(system.MapFromInternal(internal[0], internal[1], internal[2]), (Float3{1, 2, 3}));
        EXPECT_EQ(system.ForwardAxis(), forward);
        EXPECT_EQ(system.UpAxis(), up);
        EXPECT_EQ(system.ForwardComponent(forward[0], forward[1], forward[2]), 1.0f);
    }
}

TEST(CoordSys, RotationsMultiplyFromTheLeft)
{
    constexpr float c_fQuarterTurn = std::numbers::pi_v<float> / 2;
    const auto near = testing::FloatNear(1e-5f);

    // Unequal diagonal values reveal the order of the product: multiplied from the right, the
    // corners would hold -1 and 3 instead of -3 and 1.
    Matrix3x3 small = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    CRHCS_Yup().RotateAboutUp3x3(small, c_fQuarterTurn);
    EXPECT_THAT(small, testing::Pointwise(near, Matrix3x3{0, 0, -3, 0, 2, 0, 1, 0, 0}));

    Matrix4x4 large = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    CRHCS_Yup().RotateAboutForward4x4(large, c_fQuarterTurn);
    EXPECT_THAT(large, testing::Pointwise(near, Matrix4x4{0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1}));
}
