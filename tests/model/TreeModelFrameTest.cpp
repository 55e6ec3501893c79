/*
 * Takes one model through single frames and checks when it computes and which level of detail it
 * picks. The fixture turns a pixel scale into a view and sets the level options through the model.
 * SelectLodAndValidate then picks the level, and the tests read it from the model's own state,
 * held by reference. One test runs the distance functions on a bare state, with no model.
 */
#include "gl/CameraView.h"
#include "model/LodSelection.h"
#include "support/model/ModelFixture.h"

namespace
{
class TreeModelFrame : public CModelTest
{
protected:
    // An orthographic view of 1000 by 1000 pixels in which one unit covers that many of them.
    static SCameraView ViewAtScale(float fPixelsPerUnit)
    {
        SCameraView view;
        view.m_sViewport = {0, 0, 1000, 1000};
        // Clip space runs from -1 to 1 over 1000 pixels, so one clip unit is 500 pixels: at 75
        // pixels, a unit scales to 0.15.
        view.m_matProjection = RylMatrix4::Scaling({fPixelsPerUnit / 500.0f, fPixelsPerUnit / 500.0f, 0.001f});
        return view;
    }

    void EnableLod(int nCount, ELodPreviewStyle eStyle)
    {
        m_model.SetLodCount(nCount);
        m_model.SetLodEnabled(true);
        m_model.SetLodPreviewStyle(static_cast<int>(eStyle));
    }

    SLodState& m_lod = m_model.m_sLod;
};
} // namespace

TEST_F(TreeModelFrame, ComputesOnlyWhenDirtyAndDerivesTheDrawFlags)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, 1);
    m_model.m_eRenderMode = ERenderMode::NormalMap;
    m_model.m_bShadersDisabled = true;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_model.UpdateForFrame({}));

    EXPECT_EQ(pTrunk->GetNodeCount(), 1u);
    EXPECT_EQ(m_app.m_mapCalls["BeginProgress"], 1);
    EXPECT_FALSE(m_model.Animate());
    // The mask keeps bits 11 to 18, and of these exactly bits 13, 15 and 18 must be set.
    EXPECT_EQ(m_model.m_uiDrawFlags & 0x7F800, 0x4A000u);
}

TEST_F(TreeModelFrame, ChoosesTheLevelByTheSizeOnTheScreen)
{
    EnableLod(3, ELodPreviewStyle::ScreenArea);
    m_lod.m_fScreenAreaScale = 1.0f;
    m_model.SelectLodAndValidate(ViewAtScale(1.0f));
    EXPECT_EQ(m_lod.m_nCurrentIndex, 0) << "an empty model";

    // Half the diagonal is 3; full detail starts at a radius of 224 pixels and the last level at 70.
    m_model.SetExtents({{-1, -2, -2}, {1, 2, 2}});
    // The radius on the screen is 3 times the scale: 225 pixels is above 224 and 69 is below 70,
    // while 180 and 135 lie between and fall on either side of the change to level 1.
    for (const auto& [fScale, nLevel] : {std::pair(75.0f, 0), {60.0f, 0}, {45.0f, 1}, {23.0f, 2}})
    {
        m_model.SelectLodAndValidate(ViewAtScale(fScale));
        EXPECT_EQ(m_lod.m_nCurrentIndex, nLevel) << fScale;
    }
}

TEST_F(TreeModelFrame, TheLevelNeverLeavesTheComputedOnes)
{
    EnableLod(4, ELodPreviewStyle::Manual);
    m_lod.m_fManualFraction = 7.0f;
    m_model.SelectLodAndValidate({});
    EXPECT_EQ(m_lod.m_nCurrentIndex, 3);

    m_model.SetLodEnabled(false);
    EXPECT_EQ(m_lod.m_nCurrentIndex, 0);
    EnableLod(-2, ELodPreviewStyle::Manual);
    m_model.SelectLodAndValidate({});
    EXPECT_EQ(m_lod.m_nCurrentIndex, 0);
    EXPECT_EQ(m_lod.m_nComputedCount, 1);
}

TEST(LodSelection, MapsDistanceToLevelAndBlend)
{
    SLodState lod;
    lod.m_nComputedCount = 3;
    lod.m_fNear = 100.0f;
    lod.m_fFar = 300.0f;
    lod.m_fTransitionWidth = 0.5f;

    // At 175 the way from near to far is 0.375, times two steps 0.75: level 0, with a blend of (1
    // - 0.75) / 0.5 = 0.5 in the last half step.
    const struct
    {
        float m_fDistance;
        int m_nLevel;
        float m_fBlend;
    } c_aCases[] = {{0, 0, 1}, {125, 0, 1}, {175, 0, 0.5f}, {200, 1, 1}, {275, 1, 0.5f}, {900, 2, 1}};
    for (const auto& test : c_aCases)
    {
        ApplyLodFraction(lod, GetLodFractionForDistance(lod, test.m_fDistance));
        EXPECT_EQ(lod.m_nCurrentIndex, test.m_nLevel) << test.m_fDistance;
        EXPECT_FLOAT_EQ(lod.m_fTransitionBlend, test.m_fBlend) << test.m_fDistance;
    }

    // An empty span would divide by zero, so it counts as the far end even at distance 0.
    lod.m_fFar = lod.m_fNear;
    EXPECT_EQ(GetLodFractionForDistance(lod, 0.0f), 1.0f);
}

TEST_F(TreeModelFrame, ReportsDistancesOutOfOrderExceptInTheShadowPass)
{
    m_lod.m_fNear = m_lod.m_fFar = m_lod.m_fBillboardStart = m_lod.m_fBillboardEnd = 10.0f;
    for (const auto& [eStyle, uiErrors] : {std::pair(ELodPreviewStyle::Manual, 1u), {ELodPreviewStyle::Distance, 3u}})
    {
        m_lod.m_ePreviewStyle = eStyle;
        m_model.SelectLodAndValidate({});
        // Taking the list out empties it, so the next style's errors are counted alone.
        EXPECT_EQ(std::exchange(m_model.m_vLodErrors, {}).size(), uiErrors);
        EXPECT_FALSE(m_lod.m_bValid);
    }

    m_model.m_bRenderingShadowMap = true;
    m_model.SelectLodAndValidate({});
    EXPECT_TRUE(m_model.m_vLodErrors.empty());
}
