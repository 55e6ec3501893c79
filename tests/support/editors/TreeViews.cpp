/*
 * Pictures a tree in fixed orthographic views and measures how well two such pictures agree. A box
 * of the visible geometry becomes a frame for each view, the frame is rendered with coverage as
 * alpha, and the pictures are compared pixel by pixel. SimplifyAndCompare runs this around a
 * simplification, using undo to get back to the earlier tree. Both trees share one box, since the
 * comparison means something only if a pixel shows the same place in both pictures.
 */
#include "support/editors/TreeViews.h"

#include "editors/simplify/Simplification.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "tree_window/TreeWindow.h"

#include <gtest/gtest.h>

namespace
{
constexpr int c_nDefaultMapSize = 512;
constexpr int c_nDefaultPasses = 16;
// Alpha 128 of 255 counts as covered and 127 does not.
constexpr uint8_t c_uiCovered = 128;

void GrowBy(const CNode& node, int nLod, RylBoundingBox& box)
{
    // Ends the whole branch: descendants of a hidden or absent node add nothing, even if they are
    // visible themselves.
    if (!node.IsPresent() || node.IsHidden())
        return;
    for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
    {
        SMeshAssetPiece piece;
        if (node.GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), nLod, piece))
        {
            for (const SSkinVertex& vertex : piece.m_vVertices)
                box.Grow(vertex.m_vecPosition);
        }
    }
    for (const CNode* pChild : node.GetChildNodes())
        GrowBy(*pChild, nLod, box);
}

CNode& GetRoot(const CTreeModel& model)
{
    // The tree generator must have at least one node, since front() is undefined on an empty list.
    return *model.GetTreeGenerator()->GetNodes().front();
}
} // namespace

const char* GetViewName(ETreeView eView)
{
    switch (eView)
    {
    case ETreeView::Front:
        return "front";
    case ETreeView::Side:
        return "side";
    case ETreeView::Above:
        return "above";
    }
    return "";
}

RylBoundingBox MeasureTree(const CTreeModel& model, int nLod)
{
    RylBoundingBox box;
    GrowBy(GetRoot(model), nLod, box);
    return box;
}

SShotFrame FrameTreeView(ETreeView eView, const RylBoundingBox& box, bool bFromBehind)
{
    SShotFrame frame;
    switch (eView)
    {
    case ETreeView::Front:
        frame.m_vecAcross = {1.0f, 0.0f, 0.0f};
        frame.m_vecAlong = {0.0f, 0.0f, 1.0f};
        break;
    case ETreeView::Side:
        frame.m_vecAcross = {0.0f, 1.0f, 0.0f};
        frame.m_vecAlong = {0.0f, 0.0f, 1.0f};
        break;
    case ETreeView::Above:
        frame.m_vecAcross = {1.0f, 0.0f, 0.0f};
        frame.m_vecAlong = {0.0f, 1.0f, 0.0f};
        break;
    }
    // From above, a half turn about the vertical would still look down, so that view ignores the
    // flag.
    if (bFromBehind && eView != ETreeView::Above)
        frame.m_vecAcross = -frame.m_vecAcross;
    // Points from the tree toward the viewer. For the front, (1, 0, 0) x (0, 0, 1) gives (0, -1,
    // 0), against the look along +y. It is computed after the flip, so from behind it becomes (0,
    // 1, 0).
    frame.m_vecFacing = Cross(frame.m_vecAcross, frame.m_vecAlong);
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        // Bit 0 picks the side in x, bit 1 in y and bit 2 in z: corner 5 is maximum x, minimum y,
        // maximum z. All corners are projected because a negated axis swaps the ends. A range of
        // -1 to 3 in x becomes -3 to 1 from behind.
        const RylVector3 vecCorner(nCorner & 1 ? box.m_vecMax.x : box.m_vecMin.x,
                                   nCorner & 2 ? box.m_vecMax.y : box.m_vecMin.y,
                                   nCorner & 4 ? box.m_vecMax.z : box.m_vecMin.z);
        frame.m_box.Grow(RylVector3(Dot(vecCorner, frame.m_vecAcross), Dot(vecCorner, frame.m_vecAlong),
                                    Dot(vecCorner, frame.m_vecFacing)));
    }
    return frame;
}

RylImage RenderTreeView(CTreeWindow& window, const SShotFrame& frame, int nLongSide, int nPasses)
{
    return COpenGLShotMaker(window).RenderSeen(GetRoot(window.m_cTreeModel), frame, nLongSide, nPasses);
}

SViewCoverage CompareCoverage(const RylImage& before, const RylImage& after)
{
    SViewCoverage coverage;
    // Pictures that cannot be compared give all zeros, which reads as no overlap at all. This also
    // keeps the divisions by nPixels below from dividing by zero.
    if (before.IsEmpty() || before.GetWidth() != after.GetWidth() || before.GetHeight() != after.GetHeight() ||
        !before.HasAlpha() || !after.HasAlpha())
        return coverage;
    int64_t nBefore = 0, nAfter = 0, nBoth = 0, nEither = 0;
    const int64_t nPixels = int64_t{before.GetWidth()} * before.GetHeight();
    for (int64_t i = 0; i < nPixels; ++i)
    {
        // Pixels are four bytes each with alpha last, and rows follow each other without padding.
        const bool bBefore = before.GetData()[4 * i + 3] >= c_uiCovered;
        const bool bAfter = after.GetData()[4 * i + 3] >= c_uiCovered;
        nBefore += bBefore;
        nAfter += bAfter;
        nBoth += bBefore && bAfter;
        nEither += bBefore || bAfter;
    }
    coverage.m_dBefore = double(nBefore) / double(nPixels);
    coverage.m_dAfter = double(nAfter) / double(nPixels);
    // With 40 pixels covered before, 50 after and 30 in both, 60 are covered in either, so the
    // result is 0.5. Two pictures with nothing covered count as identical.
    coverage.m_dIoU = nEither > 0 ? double(nBoth) / double(nEither) : 1.0;
    coverage.m_dBrightnessBefore = MeasureCoveredBrightness(before);
    coverage.m_dBrightnessAfter = MeasureCoveredBrightness(after);
    return coverage;
}

double MeasureCoveredBrightness(const RylImage& image)
{
    if (image.IsEmpty() || !image.HasAlpha())
        return 0.0;
    int64_t nCovered = 0, nSum = 0;
    const int64_t nPixels = int64_t{image.GetWidth()} * image.GetHeight();
    for (int64_t i = 0; i < nPixels; ++i)
    {
        const uint8_t* pPixel = image.GetData() + 4 * i;
        if (pPixel[3] >= c_uiCovered)
        {
            ++nCovered;
            nSum += pPixel[0] + pPixel[1] + pPixel[2];
        }
    }
    // The sum holds three channels per covered pixel: a single one of (90, 120, 150) gives 360 / 3
    // = 120. With none covered the result is 0.
    return nCovered > 0 ? double(nSum) / double(3 * nCovered) : 0.0;
}

bool SimplifyAndCompare(CTreeWindow& window, const std::string& strModel, const std::string& strGenerator,
                        const std::string& strFolder, int nViewSide, SSimplifiedViews& views)
{
    CTreeModel& model = window.m_cTreeModel;
    EXPECT_TRUE(window.Load(strModel)) << strModel;
    EXPECT_TRUE(model.ComputeAndCull());
    // Kept for both measurements, so that the two boxes describe the same level of detail.
    const int nLod = model.m_sLod.m_nCurrentIndex;
    RylBoundingBox box = MeasureTree(model, nLod);

    const auto it = std::ranges::find(model.m_vGenerators, strGenerator, &CGenerator::GetName);
    if (it == model.m_vGenerators.end())
    {
        ADD_FAILURE() << "no generator " << strGenerator;
        return false;
    }
    model.SetAllSelected(false, false);
    (*it)->SetSelected(true);
    const std::vector<SSimplifyPart> vParts = PlanSimplification(model, ChooseGeneratorsToSimplify(model));
    // The choice below carries a single name and template, so exactly one part is accepted.
    if (vParts.size() != 1)
    {
        ADD_FAILURE() << "cannot simplify " << strGenerator;
        return false;
    }
    const SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp",
                                 .m_strFolder = strFolder,
                                 .m_strName = strGenerator + " frond",
                                 .m_nMapSize = c_nDefaultMapSize,
                                 .m_nPasses = c_nDefaultPasses};
    // The model is recomputed only if the simplification succeeded, and the box below needs the
    // new geometry.
    if (!Simplify(window, vParts, choice) || !model.ComputeAndCull())
    {
        ADD_FAILURE() << "the simplification failed";
        return false;
    }
    const RylBoundingBox boxAfter = MeasureTree(model, nLod);
    // Two opposite corners are enough to enclose the whole second box. Without this, parts of the
    // new tree that reach beyond the old one would be cut off. No picture can be taken earlier,
    // because the common box is known only now.
    box.Grow(boxAfter.m_vecMin);
    box.Grow(boxAfter.m_vecMax);
    for (size_t i = 0; i < c_aeTreeViews.size(); ++i)
        views.m_aAfter[i] = RenderTreeView(window, FrameTreeView(c_aeTreeViews[i], box), nViewSide, 1);
    // The simplified tree has been pictured, so the earlier one is brought back and recomputed
    // before its own pictures are taken with the same frames.
    window.Undo();
    EXPECT_TRUE(model.ComputeAndCull());
    for (size_t i = 0; i < c_aeTreeViews.size(); ++i)
    {
        views.m_aBefore[i] = RenderTreeView(window, FrameTreeView(c_aeTreeViews[i], box), nViewSide, 1);
        views.m_aViews[i] = CompareCoverage(views.m_aBefore[i], views.m_aAfter[i]);
        const std::string strView = GetViewName(c_aeTreeViews[i]);
        views.m_aBefore[i].Save(JoinPath(strFolder, strView + "-before.png"));
        views.m_aAfter[i].Save(JoinPath(strFolder, strView + "-after.png"));
    }
    // Leaves the window with the simplified tree, as after the simplification itself.
    window.Redo();
    return true;
}

std::string FormatCoverage(const std::string& strSample, const SSimplifiedViews& views)
{
    std::string strLine = strSample;
    for (size_t i = 0; i < c_aeTreeViews.size(); ++i)
    {
        const SViewCoverage& view = views.m_aViews[i];
        // Adds a tab and a group for each view, such as "front 0.250 -> 0.240 IoU 0.91 brightness
        // 80.0 -> 82.5", so the sample and its views form the columns of one row.
        strLine +=
            FormatString("\t%s %.3f -> %.3f IoU %.2f brightness %.1f -> %.1f", GetViewName(c_aeTreeViews[i]),
                         view.m_dBefore, view.m_dAfter, view.m_dIoU, view.m_dBrightnessBefore, view.m_dBrightnessAfter);
    }
    return strLine;
}
