/*
 * Clicks, hovers, drags boxes, drops materials and draws strokes in a rendered scene, and checks
 * which object is found under the pointer. A request made by the pointer is answered while a frame
 * is drawn, so a test that sends raw presses, moves or drops calls Frame before it looks at the
 * result. The answer shows in the selection, in the hover object and in the hover point, which a
 * double click then uses. World points are projected to pixels to aim the pointer, and the results
 * are projected back for comparison.
 */
#include "support/display/DisplayFixture.h"

#include "assets/Assets.h"
#include "display/ViewMath.h"
#include "geometry/Intersection.h"
#include "model/forces/RylLight.h"
#include "support/model/ModelRenderer.h"

namespace
{
using Picking = CDisplayTest;

constexpr RylVector3 c_vecOnTrunk(0, 0, 4);
constexpr RylVector2 c_vecSky(20, 250);

TEST_F(Picking, AClickSelectsWhatIsUnderThePointerInEveryViewportWithAndWithoutPrograms)
{
    CGenerator* pTrunk = AddTrunk();
    m_display.SetLayout(LO_FOUR);
    for (const bool bShaders : {true, false})
    {
        m_model.SetShadersEnabled(bShaders);
        Frame();
        for (const EViewportPosition ePosition : {PT_UPPER_LEFT, PT_LOWER_LEFT, PT_UPPER_RIGHT, PT_LOWER_RIGHT})
        {
            const RylVector2 vecPixel = ProjectToPixel(m_display.GetView(ePosition), c_vecOnTrunk);
            Click(vecPixel);
            EXPECT_TRUE(pTrunk->IsSelected()) << ePosition << bShaders;
            ASSERT_TRUE(m_display.GetHoverPoint());
            EXPECT_TRUE(IsNear(PixelOf(*m_display.GetHoverPoint()), vecPixel, 0.1f));
            // The point found lies on the trunk's surface, so it is near the axis but not
            // necessarily at the height or depth aimed at.
            EXPECT_LT(std::hypot(m_display.GetHoverPoint()->x, m_display.GetHoverPoint()->y), 2.0f);

            // Seventy pixels to the left there is nothing to hit, and a click on nothing clears
            // the selection.
            Click(vecPixel + RylVector2(-70, 20));
            EXPECT_FALSE(pTrunk->IsSelected()) << ePosition << bShaders;
        }
    }
}

TEST_F(Picking, AClickWorksInEveryRenderMode)
{
    CGenerator* pTrunk = AddTrunk();
    for (int nMode = 0; nMode <= int(ERenderMode::LightmapDensity); ++nMode)
    {
        // Starts each mode with an empty selection, so that a click from an earlier mode cannot
        // make this one pass.
        m_document->SelectOnly({});
        m_model.SetRenderMode(ERenderMode(nMode));
        Click(PixelOf(c_vecOnTrunk));
        EXPECT_TRUE(pTrunk->IsSelected()) << nMode;
    }
}

TEST_F(Picking, TheNearerObjectWinsAndModifiersAddAndToggle)
{
    CGenerator* pTrunk = AddTrunk();
    // The first hit selects the force, whose gizmo could otherwise catch the clicks that follow.
    m_display.GetTransformManipulator().SetMode(EManipulatorMode::None);
    const SCameraView view = m_display.GetActiveView();
    // Three tenths of the way from the trunk to the eye, so nearer on the same line of sight. The
    // factor -0.3 further down puts the force behind the trunk.
    CForceObject* pForce = AddForceAt(Lerp(c_vecOnTrunk, view.m_vecPosition, 0.3f));

    // Some pixel of the force's icon lies in front of the trunk.
    RylVector2 vecBoth = PixelOf(c_vecOnTrunk) - RylVector2(0, 12);
    // Climbs pixel by pixel from 12 below the point to 12 above it and leaves vecBoth on the pixel
    // that hit the force.
    for (int i = 0; i < 24 && !pForce->IsSelected(); ++i)
        Click(vecBoth += {0, 1});
    ASSERT_TRUE(pForce->IsSelected());
    EXPECT_FALSE(pTrunk->IsSelected());
    EXPECT_EQ(m_display.GetHoverPoint(), pForce->GetTranslation());

    pForce->SetTranslation(Lerp(c_vecOnTrunk, view.m_vecPosition, -0.3f));
    m_shell.m_bControl = true;
    Click(vecBoth);
    EXPECT_TRUE(pTrunk->IsSelected() && pForce->IsSelected());
    // With Control held the first click added the trunk and this one takes it out again; the force
    // stays selected throughout.
    Click(vecBoth);
    EXPECT_TRUE(!pTrunk->IsSelected() && pForce->IsSelected());
}

TEST_F(Picking, AClickBetweenTwoFramesCountsAndADragDoesNot)
{
    CGenerator* pTrunk = AddTrunk();
    // Four pixels of movement are enough to make this a drag.
    Drag(PixelOf(c_vecOnTrunk), PixelOf(c_vecOnTrunk) + RylVector2(0, 4));
    EXPECT_FALSE(pTrunk->IsSelected());

    MoveTo(PixelOf(c_vecOnTrunk));
    Press();
    Release();
    // The pointer has left before any frame is drawn, so the pick has to use the place of the
    // click, not the current one.
    MoveTo(c_vecSky);
    Frame();
    EXPECT_TRUE(pTrunk->IsSelected());
}

// Counts glBufferData while it lives, through GLEW's pointer.
class CUploadCounter
{
public:
    CUploadCounter()
    {
        // Under GLEW the name stands for a function pointer that can be exchanged. A second
        // counter alive at the same time would store Count as the real function, and Count would
        // then call itself without end.
        s_pfnReal = std::exchange(glBufferData, &Count);
        s_nUploads = 0;
    }
    ~CUploadCounter() { glBufferData = s_pfnReal; }
    int GetCount() const { return s_nUploads; }

private:
    static void GLAPIENTRY Count(GLenum eTarget, GLsizeiptr nSize, const void* pData, GLenum eUsage)
    {
        ++s_nUploads;
        s_pfnReal(eTarget, nSize, pData, eUsage);
    }
    // Static because OpenGL calls a plain function that receives no object.
    static inline int s_nUploads = 0;
    static inline PFNGLBUFFERDATAPROC s_pfnReal = nullptr;
};

// The candidates near the pointer are drawn from a buffer for each kind of geometry, not one for each node.
TEST_F(Picking, AClickUploadsAsMuchForManyNodesUnderThePointerAsForOne)
{
    // A node drawn on its own uploads its geometry at least once, so with more nodes under the pointer than this beside
    // the trunk, uploads for each node would break the bound.
    constexpr int c_nSpareUploads = 4;
    m_shell.m_bVertexBuffers = true;
    CGenerator* pTrunk = AddTrunk();
    const RylVector2 vecPixel = PixelOf(c_vecOnTrunk);
    const auto CountUploadsOfAClick = [&] {
        const CUploadCounter counter;
        // The click lies within the counter's life, so just the uploads made on its behalf are
        // counted.
        Click(vecPixel);
        return counter.GetCount();
    };
    const int nOneNode = CountUploadsOfAClick();
    ASSERT_TRUE(pTrunk->IsSelected());

    // Branches along the trunk, several of them about the pointer.
    CGenerator* pBranches = m_document->Add("Spine", pTrunk, 40, "Branches");
    SetProperty(pBranches, "Spine:Length", 2.0);
    m_document->Idle();
    m_document->SelectOnly({});
    // Draws the new branches once, so that the uploads for their first picture do not fall into
    // the count.
    Frame();
    // Every node whose bounds the line of sight through the pixel crosses is a candidate of the click.
    const SRaySlopes ray = [&] {
        const SRay sight = GetPixelRay(m_display.GetActiveView(), vecPixel).value();
        return PrecomputeRaySlopes(sight.m_vecOrigin, sight.m_vecDirection);
    }();
    const auto nBranchesUnderThePointer = std::ranges::count_if(pBranches->GetNodes(), [&](const CNode* pNode) {
        return RayIntersectsBox(ray, pNode->GetExtents()).has_value();
    });
    // With fewer nodes under the pointer the bound below would hold even if each of them uploaded
    // its own geometry.
    ASSERT_GT(nBranchesUnderThePointer, c_nSpareUploads);

    const int nManyNodes = CountUploadsOfAClick();
    EXPECT_TRUE(pTrunk->IsSelected() || pBranches->IsSelected());
    // A count of zero would mean that the exchanged pointer was never called and the comparison
    // shows nothing.
    EXPECT_GT(nOneNode, 0);
    EXPECT_LE(nManyNodes, nOneNode + c_nSpareUploads) << nOneNode;
}

TEST_F(Picking, AHoverIsAnsweredOnceAndLeavesThePictureAlone)
{
    CGenerator* pTrunk = AddTrunk();
    const std::vector<uint32_t> vPicture = Pixels();
    m_display.m_sSettings.m_bHoverEnabled = true;
    MoveTo(PixelOf(c_vecOnTrunk));
    Frame();
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole pictures.
    EXPECT_TRUE(Pixels() == vPicture);
    EXPECT_FALSE(m_display.IsPickPending());
    EXPECT_EQ(m_display.GetHoverObject(), pTrunk->GetNodes().front());
    EXPECT_FALSE(pTrunk->IsSelected());

    m_model.RemoveGenerator(pTrunk);
    // The hover object is a node of the removed generator, so the pointer to it has to go as well.
    EXPECT_EQ(m_display.GetHoverObject(), nullptr);
}

TEST_F(Picking, ABoxSelectsWhatLiesWhollyInsideIt)
{
    CGenerator* pTrunk = AddTrunk();
    // It lies 30 units deeper than the corners of the box, which must not matter, since the box is
    // drawn on the screen. The trunk passes through z = 4, below the lower edge at 8, so it is not
    // wholly inside.
    CForceObject* pInside = AddForceAt({6, 30, 12});
    CForceObject* pOutside = AddForceAt({-8, 0, 12});
    ShowFrontView();

    Drag(PixelOf({-3, 0, 8}), PixelOf({10, 0, 16}));
    EXPECT_TRUE(pInside->IsSelected());
    EXPECT_FALSE(pOutside->IsSelected() || pTrunk->IsSelected());
}

TEST_F(Picking, ADoubleClickTurnsTheCameraToThePointOrElseFramesTheScene)
{
    AddTrunk();
    const RylVector2 vecFramed = PixelOf(c_vecOnTrunk);
    Click(vecFramed);
    // Keeps the world position, because the camera is about to turn and the pixel will then show
    // something else.
    const RylVector3 vecPoint = m_display.GetHoverPoint().value();
    m_display.MouseDoubleClick(m_mouse);
    Frame();
    EXPECT_TRUE(IsNear(PixelOf(vecPoint), RylVector2(c_nWidth / 2, c_nHeight / 2), 0.1f));

    // A click on the sky leaves no point to turn to, so the double click falls back to the extents
    // of the scene.
    Click(c_vecSky);
    m_display.MouseDoubleClick(m_mouse);
    Frame();
    EXPECT_TRUE(
        IsNear(PixelOf(m_display.GetSceneExtents().GetCenter()), RylVector2(c_nWidth / 2, c_nHeight / 2), 0.1f));
}

TEST_F(Picking, ADoubleClickTurnsTheCameraOfTheViewportUnderThePointer)
{
    AddTrunk();
    m_display.SetLayout(LO_FOUR);
    Frame();
    Click(ProjectToPixel(m_display.GetView(PT_UPPER_RIGHT), c_vecOnTrunk));
    ASSERT_EQ(m_display.GetActiveViewport(), PT_UPPER_RIGHT);
    const RylVector3 vecPoint = m_display.GetHoverPoint().value();
    m_display.MouseDoubleClick(m_mouse);
    Frame();
    const SCameraView& view = m_display.GetView(PT_UPPER_RIGHT);
    const SViewportRect& rect = view.m_sViewport;
    // The centre is that of the viewport, its offset plus half its size, and not the middle of the
    // window.
    const RylVector2 vecCentre(float(rect.m_nX) + 0.5f * float(rect.m_nWidth),
                               float(rect.m_nY) + 0.5f * float(rect.m_nHeight));
    EXPECT_TRUE(IsNear(ProjectToPixel(view, vecPoint), vecCentre, 0.1f));
}

TEST_F(Picking, AClickOnTheLightSwitchesTheGizmoToRotating)
{
    m_display.m_sSettings.m_bDrawLights = true;
    AddTrunk();
    // The light is drawn in this corner of the window, 32 pixels from both edges.
    Click({c_nWidth - 32, c_nHeight - 32});
    ASSERT_TRUE(m_model.GetLight()->IsSelected());
    EXPECT_TRUE(m_display.TakeManipulatorModeChanged());
    EXPECT_FALSE(m_display.GetHoverPoint());

    const RylMatrix4 matBefore = m_model.GetLight()->GetMatrix();
    Drag({c_nWidth - 32, c_nHeight - 32}, {c_nWidth - 70, c_nHeight - 60});
    EXPECT_FALSE(IsNear(m_model.GetLight()->GetMatrix(), matBefore, 0.01f));
}

TEST_F(Picking, ADroppedMaterialGoesToTheBranchUnderThePointer)
{
    CGenerator* pTrunk = AddTrunk();
    const int nMaterialId = AddSampleMaterial(m_model, "bark_furrowed.jpg");
    m_model.OnMaterialsChanged(true, true);
    Frame();

    m_mouse.SetPosition(PixelOf(c_vecOnTrunk).x, PixelOf(c_vecOnTrunk).y);
    // This only files a request; the frames after it find the branch under the pointer and assign
    // the material.
    m_display.RequestDrop(m_mouse, {.m_eKind = EAssetKind::Material, .m_nAssetId = nMaterialId});
    Frame();
    Frame();
    AssetIdSet setBranchIds, setOtherIds;
    pTrunk->GetNodes().front()->CollectMaterialIds(setBranchIds, setOtherIds);
    EXPECT_TRUE(setBranchIds.contains(nMaterialId));
}

TEST_F(Picking, AStrokeStartsOnABranchOrOnTheGroundAndFollowsThePointer)
{
    CGenerator* pTrunk = AddTrunk();
    CHandDrawnStroke& stroke = m_display.GetStroke();
    m_display.m_sSettings.m_sStrokeSpacing.m_fAbsolute = 1.0f;
    m_shell.m_setKeys = {' '};

    // A stroke begun on the ground belongs to the root node, one begun on the trunk to the trunk's
    // node. The trunk comes last because the check after the loop needs a stroke that still
    // belongs to it.
    const std::pair<RylVector3, const CNode*> aStarts[] = {{{5, -5, 0}, m_model.m_pRootNode},
                                                           {c_vecOnTrunk, pTrunk->GetNodes().front()}};
    for (const auto& [vecStart, pParent] : aStarts)
    {
        stroke.Clear();
        MoveTo(PixelOf(vecStart));
        Press();
        Frame();
        ASSERT_EQ(stroke.GetNode(), pParent);
        EXPECT_TRUE(IsNear(stroke.GetPoints().front(), vecStart, 0.5f));

        const RylVector2 vecEnd = PixelOf(vecStart) + RylVector2(40, 60);
        MoveTo(vecEnd);
        // One more pixel is too short a way for a new point, so the last one stays at vecEnd.
        MoveTo(vecEnd + RylVector2(1, 0));
        ASSERT_EQ(stroke.GetPoints().size(), 3u);
        EXPECT_TRUE(IsNear(PixelOf(stroke.GetPoints().back()), vecEnd, 0.1f));
        Release();
    }

    m_model.RemoveGenerator(pTrunk);
    EXPECT_EQ(stroke.GetNode(), nullptr);
}
} // namespace
