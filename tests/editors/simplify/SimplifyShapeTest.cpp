// The cards of the fronds as the model grows them: how they lie, which plane their pictures show, and what the wind
// does to the pictures.
#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/PictureFiles.h"
#include "editors/simplify/Simplification.h"
#include "framework/files/ProgramFiles.h"
#include "gl/ShaderManager.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <ranges>
#include <string>
#include <vector>

namespace
{
class SimplifiedShape : public CSimplifyTest
{
protected:
    SimplifiedShape() { Show({320, 320}); }

    // Loads the sample and plans the simplification of that generator alone.
    std::vector<SSimplifyPart> Plan(const std::string& strSample, const std::string& strGenerator)
    {
        EXPECT_TRUE(m_window.Load(GetSamplesFolder() + "/" + strSample + ".qzh"));
        return PlanOnly(strGenerator);
    }

    // Simplifies with the template given, small pictures; the frond generator then is the model's last.
    bool Simplify(const std::vector<SSimplifyPart>& vParts, const std::string& strTemplate, const std::string& strName)
    {
        return ::Simplify(m_window, vParts,
                          {.m_strTemplate = GetFrondTemplateFolder() + strTemplate + ".qnp",
                           .m_strFolder = m_folder.Path(),
                           .m_strName = strName,
                           .m_nMapSize = 64,
                           .m_nPasses = 1,
                           .m_vReplaceable = ListWithCompanions({m_folder.Path(strName + ".png")})}) &&
               m_model.ComputeAndCull();
    }

    CTempFolder m_folder;
};

} // namespace

// The pictures show the branch at rest whatever the wind does: taken while a storm blows, a moment after the view's
// last frame swayed the tree, they are those taken while the wind is off, pixel for pixel, on every plane of a crossed
// card. The wind itself goes on as it was.
TEST_F(SimplifiedShape, ThePicturesOfARunInWindAreThoseOfARunWithout)
{
    for (const auto& [pszSample, pszGenerator] : {std::pair("conifer", "Boughs"), std::pair("broadleaf", "Limbs")})
    {
        SCOPED_TRACE(std::string(pszSample) + " " + pszGenerator);
        const std::vector<SSimplifyPart> vParts = Plan(pszSample, pszGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        const std::vector<SShotFrame> vPlanes =
            MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
        CFan& fan = *m_model.GetFan();
        ASSERT_FALSE(fan.IsEnabled());
        COpenGLShotMaker shots(m_window);
        const SFrondMaps calm = shots.RenderMaps(*vParts[0].m_pNode, vPlanes, 128, 1);
        ASSERT_FALSE(calm.IsEmpty());

        fan.ApplyWindConditions(EWindConditions::Stormy);
        ASSERT_TRUE(fan.IsEnabled());
        m_model.BeginFixedTimeRendering();
        m_model.GetWindState().WarmUp(m_model.m_fFixedTime, 8.0f, 1.0f / 30.0f);
        m_model.AdvanceFixedTime(8.0f);
        Frame();
        m_model.AdvanceWindForFrame();
        const std::array<float, 4> afWindTime = m_model.GetShaderManager().GetVector4(EShaderUniformSlot::WindTime);
        EXPECT_GT(afWindTime[3], 0.5f);
        const SFrondMaps windy = shots.RenderMaps(*vParts[0].m_pNode, vPlanes, 128, 1);
        EXPECT_EQ(m_model.GetShaderManager().GetVector4(EShaderUniformSlot::WindTime), afWindTime);
        m_model.m_bFixedTimeRendering = false;
        fan.ToggleEnabled();
        ASSERT_FALSE(windy.IsEmpty());
        for (const auto& [pCalm, pWindy] :
             {std::pair(&calm.m_cColor, &windy.m_cColor), std::pair(&calm.m_cNormal, &windy.m_cNormal),
              std::pair(&calm.m_cSpecular, &windy.m_cSpecular)})
        {
            ASSERT_EQ(pCalm->GetWidth(), pWindy->GetWidth());
            ASSERT_EQ(pCalm->GetHeight(), pWindy->GetHeight());
            const size_t uiBytes = size_t(pCalm->GetRowSize()) * size_t(pCalm->GetHeight());
            EXPECT_TRUE(std::equal(pCalm->GetData(), pCalm->GetData() + uiBytes, pWindy->GetData()));
        }
    }
}

// The plane of a frond's picture is the one in which the branch spreads most about its spine, straightened: a frond
// that arches in the plane in which it spreads, as the fern's fronds do, reads flat, is proposed one card and is
// pictured face-on, so that its picture is as wide as its leaflets spread; a round branch, as the broadleaf's roots
// and limbs are, reads round however it bends, and is proposed crossed cards.
TEST_F(SimplifiedShape, AFlatFrondIsPicturedFaceOnAndARoundBranchIsCrossed)
{
    struct SCase
    {
        const char* m_pszSample;
        const char* m_pszGenerator;
        bool m_bFlat;
    };
    for (const SCase& c :
         {SCase{"patch", "Fern fronds", true}, SCase{"broadleaf", "Roots", false}, SCase{"broadleaf", "Limbs", false}})
    {
        SCOPED_TRACE(std::string(c.m_pszSample) + " " + c.m_pszGenerator);
        const std::vector<SSimplifyPart> vParts = Plan(c.m_pszSample, c.m_pszGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        const SShotFrame& frame = vParts[0].m_sFrame;
        EXPECT_EQ(ProposeFrondTemplate(vParts), c.m_bFlat ? "Single frond" : "Crossed fronds");
        if (!c.m_bFlat)
            continue;
        // Seen face-on, the frond is wide: its picture is more than a third as wide as it is long.
        EXPECT_GT(frame.GetWidth(), frame.GetHeight() / 3.0f) << frame.GetWidth() << " by " << frame.GetHeight();
    }
}

// A frond wears its picture at every level of detail, the first among them: the picture and the card are those of the
// branch at full detail, whichever level the view shows when the run is made, and however it chooses it. The view
// keeps its level, at which the dialog counts what the fronds cost. Branches that the view's level leaves out, as it
// does the broadleaf's roots at the last, can be simplified there too.
TEST_F(SimplifiedShape, ThePicturesShowTheBranchAtFullDetailWhateverLevelTheViewShows)
{
    struct SShot
    {
        int m_nShown = -1;
        std::vector<SShotFrame> m_vPlanes;
        RylImage m_cPicture;
    };
    const auto Take = [&](ELodPreviewStyle eStyle, float fManualFraction, float fAreaScale) {
        SShot shot;
        if (Plan("broadleaf", "Limbs").empty())
            return shot;
        m_model.m_sLod.m_ePreviewStyle = eStyle;
        m_model.m_sLod.m_fManualFraction = fManualFraction;
        m_model.m_sLod.m_fScreenAreaScale = fAreaScale;
        Frame();
        shot.m_nShown = m_model.m_sLod.m_nCurrentIndex;
        const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
        if (vParts.size() != 1)
            return shot;
        shot.m_vPlanes = MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
        shot.m_cPicture = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, shot.m_vPlanes, 64, 1);
        EXPECT_EQ(m_model.m_sLod.m_nCurrentIndex, shot.m_nShown);
        return shot;
    };
    const SShot full = Take(ELodPreviewStyle::Manual, 0.0f, 1.0f);
    ASSERT_EQ(full.m_nShown, 0);
    ASSERT_FALSE(full.m_cPicture.IsEmpty());
    struct SCase
    {
        const char* m_pszWhat;
        ELodPreviewStyle m_eStyle;
        float m_fManualFraction;
        float m_fAreaScale; // large enough, the tree is small on screen
    };
    for (const SCase& c :
         {SCase{"the last level chosen by hand", ELodPreviewStyle::Manual, 1.0f, 1.0f},
          SCase{"the last level for the tree's size on screen", ELodPreviewStyle::ScreenArea, 0.0f, 10.0f}})
    {
        SCOPED_TRACE(c.m_pszWhat);
        const SShot shot = Take(c.m_eStyle, c.m_fManualFraction, c.m_fAreaScale);
        EXPECT_EQ(shot.m_nShown, 2);
        EXPECT_EQ(shot.m_vPlanes.size(), full.m_vPlanes.size());
        for (size_t k = 0; k < std::min(shot.m_vPlanes.size(), full.m_vPlanes.size()); ++k)
        {
            const RylBoundingBox& box = full.m_vPlanes[k].m_box;
            EXPECT_NEAR(Distance(shot.m_vPlanes[k].m_box.m_vecMin, box.m_vecMin), 0.0f, 1e-4f * box.GetSize().y);
            EXPECT_NEAR(Distance(shot.m_vPlanes[k].m_box.m_vecMax, box.m_vecMax), 0.0f, 1e-4f * box.GetSize().y);
        }
        const RylImage& picture = shot.m_cPicture;
        EXPECT_EQ(picture.GetWidth(), full.m_cPicture.GetWidth());
        EXPECT_EQ(picture.GetHeight(), full.m_cPicture.GetHeight());
        if (picture.GetWidth() != full.m_cPicture.GetWidth() || picture.GetHeight() != full.m_cPicture.GetHeight())
            continue;
        const size_t uiBytes = size_t(picture.GetRowSize()) * size_t(picture.GetHeight());
        EXPECT_TRUE(std::equal(picture.GetData(), picture.GetData() + uiBytes, full.m_cPicture.GetData()));
    }

    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    m_model.m_sLod.m_ePreviewStyle = ELodPreviewStyle::Manual;
    m_model.m_sLod.m_fManualFraction = 1.0f;
    ASSERT_TRUE(m_model.ComputeAndCull());
    Frame();
    ASSERT_EQ(m_model.m_sLod.m_nCurrentIndex, 2);
    m_model.SetAllSelected(false, false);
    Find("Roots")->SetSelected(true);
    EXPECT_EQ(PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model)).size(), 1u);
}
