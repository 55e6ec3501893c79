#include "editors/simplify/OpenGLShotMaker.h"

#include "assets/Assets.h"
#include "display/3dDisplaySystem.h"
#include "display/ViewMath.h"
#include "display/projections/OrthoProjection.h"
#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "tree_window/export/ScreenshotRenderer.h"
#include "tree_window/export/ScreenshotSettings.h"

#include <array>
#include <optional>
#include <span>

namespace
{
constexpr float c_fDepthMargin = 1.1f; // the clip planes stand this far beyond the branch
constexpr float c_fLeastSize = 1e-4f;  // of a picture's side, as a share of the other
constexpr int c_nLeastMapSide = 16;

struct SShotPoints
{
    std::vector<RylVector3> m_vOwn; // of the node itself
    std::vector<RylVector3> m_vAll; // of the node and of all that grows on it
};

SShotPoints GatherPoints(const CNode& top, int nLod)
{
    SShotPoints points;
    std::vector<const CNode*> vStack{&top};
    while (!vStack.empty())
    {
        const CNode* pNode = vStack.back();
        vStack.pop_back();
        if (!pNode->IsPresent() || pNode->IsHidden())
            continue;
        for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
        {
            SMeshAssetPiece piece;
            if (!pNode->GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), nLod, piece))
                continue;
            for (const SSkinVertex& vertex : piece.m_vVertices)
            {
                points.m_vAll.push_back(vertex.m_vecPosition);
                if (pNode == &top)
                    points.m_vOwn.push_back(vertex.m_vecPosition);
            }
        }
        for (const CNode* pChild : pNode->GetChildNodes())
            vStack.push_back(pChild);
    }
    return points;
}

// From the start toward the tip of the branch's own geometry, or toward the middle of what grows on it.
RylVector3 FindAlong(const CNode& node, const SShotPoints& points)
{
    const RylVector3& vecStart = node.GetStartPosition();
    RylVector3 vecFarthest = vecStart;
    for (const RylVector3& vecPoint : points.m_vOwn)
    {
        if (Distance(vecPoint, vecStart) > Distance(vecFarthest, vecStart))
            vecFarthest = vecPoint;
    }
    if (vecFarthest == vecStart)
    {
        RylVector3 vecSum;
        for (const RylVector3& vecPoint : points.m_vAll)
            vecSum += vecPoint - vecStart;
        vecFarthest = vecStart + vecSum / float(points.m_vAll.size());
    }
    const RylVector3 vecAlong = vecFarthest - vecStart;
    return vecAlong.Length() > 0.0f ? Normalized(vecAlong) : Normalized(node.GetStartFrame().Row(2));
}

RylBoundingBox MeasureIn(const SShotFrame& frame, const std::vector<RylVector3>& vPoints)
{
    RylBoundingBox box;
    for (const RylVector3& vecPoint : vPoints)
    {
        const RylVector3 vecOffset = vecPoint - frame.m_vecOrigin;
        box.Grow(RylVector3(Dot(vecOffset, frame.m_vecAcross), Dot(vecOffset, frame.m_vecAlong),
                            Dot(vecOffset, frame.m_vecFacing)));
    }
    return box;
}

// Looks along the frame's z at its box, from the box's middle: an orthographic view needs no distance.
class CShotProjection : public COrthoProjection
{
public:
    CShotProjection(RylGrid& grid, SCameraView& view, const SShotFrame& frame)
        : COrthoProjection(grid, view, 0, 1), m_frame(frame)
    {
    }

    EProjectionType GetType() const override { return EProjectionType::XYPlane; }
    std::string GetName() const override { return "shot"; }

    // The grid belongs to the viewport, and stays as the user's projection left it.
    void Resize(int nWidth, int nHeight) override { CProjection::Resize(nWidth, nHeight); }
    void SetExtents(const RylBoundingBox& box) override { CProjection::SetExtents(box); }
    void Apply() override { CProjection::Apply(); }

    void UpdateView() override
    {
        const RylBoundingBox& box = m_frame.m_box;
        const RylVector3 vecCenter = box.GetCenter();
        const RylVector3 vecPosition = m_frame.m_vecOrigin + m_frame.m_vecAcross * vecCenter.x +
                                       m_frame.m_vecAlong * vecCenter.y + m_frame.m_vecFacing * vecCenter.z;
        SetCameraFrame(
            RylMatrix4(RylMatrix3(m_frame.m_vecAcross, m_frame.m_vecAlong, m_frame.m_vecFacing), vecPosition));

        const RylVector3 vecHalf = box.GetSize() * 0.5f;
        const float fDepth = std::max(vecHalf.z, c_fLeastSize * std::max(vecHalf.x, vecHalf.y)) * c_fDepthMargin;
        m_view.m_bOrthographic = true;
        m_view.m_matProjection = MakeOrthoMatrix({-vecHalf.x, -vecHalf.y}, {vecHalf.x, vecHalf.y}, -fDepth, fDepth);
    }

private:
    const SShotFrame m_frame;
};

// Shows only the node and what grows on it, as far as the user shows it, until the end of the scope. Generators keep
// their own hidden state through SaveHidden; the node's siblings are hidden below their own operation, which would
// recompute them: the view changes for a picture, the model does not.
class CIsolation
{
public:
    CIsolation(CTreeModel& model, CNode& node) : m_model(model)
    {
        CGenerator* pGenerator = node.GetGenerator();
        std::vector<CGenerator*> vShown{pGenerator};
        model.GetDescendantGenerators(pGenerator, vShown);
        for (CGenerator* pEach : model.m_vGenerators)
        {
            pEach->SaveHidden();
            // What the user hid below the node stays hidden, as it is left out of the frame.
            pEach->SetHidden(pEach->GetHiddenFlag() || std::ranges::find(vShown, pEach) == vShown.end());
        }
        for (CNode* pSibling : pGenerator->GetNodes())
        {
            if (pSibling != &node && !pSibling->GetHiddenFlag())
            {
                pSibling->RylNode::SetHidden(true);
                m_vHiddenNodes.push_back(pSibling);
            }
        }
        model.MarkBatchesForRebuild();
    }

    ~CIsolation()
    {
        for (CNode* pNode : m_vHiddenNodes)
            pNode->RylNode::SetHidden(false);
        for (CGenerator* pGenerator : m_model.m_vGenerators)
            pGenerator->RestoreHidden();
        m_model.MarkBatchesForRebuild();
    }

    CIsolation(const CIsolation&) = delete;
    CIsolation& operator=(const CIsolation&) = delete;

private:
    CTreeModel& m_model;
    std::vector<CNode*> m_vHiddenNodes;
};

// A picture clears the selection; the tool gives it back.
class CKeptSelection
{
public:
    explicit CKeptSelection(CTreeModel& model) { model.GetSelectedObjects(m_vSelected); }
    ~CKeptSelection()
    {
        for (RylDisplayObject* pObject : m_vSelected)
            pObject->SetSelected(true);
        SysApp().OnSelectionChanged();
    }

    CKeptSelection(const CKeptSelection&) = delete;
    CKeptSelection& operator=(const CKeptSelection&) = delete;

private:
    std::vector<RylDisplayObject*> m_vSelected;
};

// Puts the shot's projection in the active viewport until the end of the scope.
class CShotView
{
public:
    CShotView(C3dDisplaySystem& display, const SShotFrame& frame) : m_display(display)
    {
        m_pUsersProjection = display.ExchangeActiveProjection(
            [&](RylGrid& grid, SCameraView& view) { return std::make_unique<CShotProjection>(grid, view, frame); });
    }

    ~CShotView()
    {
        m_display.ExchangeActiveProjection([this](RylGrid&, SCameraView&) { return std::move(m_pUsersProjection); });
        m_display.UpdateViews();
    }

    CShotView(const CShotView&) = delete;
    CShotView& operator=(const CShotView&) = delete;

private:
    C3dDisplaySystem& m_display;
    std::unique_ptr<CProjection> m_pUsersProjection;
};
} // namespace

std::optional<SShotFrame> MeasureShot(const CNode& node, int nLod)
{
    const SShotPoints points = GatherPoints(node, nLod);
    if (points.m_vAll.empty())
        return std::nullopt;

    // The picture's y runs along the branch, and its x as a frond that replaces the branch spreads: along the node's
    // second axis, which the frond's own roll turns into its width.
    SShotFrame frame{.m_vecOrigin = node.GetStartPosition(), .m_vecAlong = FindAlong(node, points)};
    std::optional<SShotFrame> best;
    for (const int nAxis : {1, 0})
    {
        const RylVector3 vecAxis = node.GetStartFrame().Row(nAxis);
        const RylVector3 vecAcross = vecAxis - frame.m_vecAlong * Dot(vecAxis, frame.m_vecAlong);
        if (vecAcross.Length() > c_fLeastSize)
        {
            frame.m_vecAcross = Normalized(vecAcross);
            frame.m_vecFacing = Normalized(Cross(frame.m_vecAcross, frame.m_vecAlong));
            frame.m_box = MeasureIn(frame, points.m_vAll);
            best = frame;
            break;
        }
    }
    if (!best)
        return std::nullopt;
    best->m_fOwnLength = points.m_vOwn.empty() ? 0.0f : std::max(MeasureIn(*best, points.m_vOwn).m_vecMax.y, 0.0f);

    // A frond is centred on its spine and starts where it does.
    RylBoundingBox& box = best->m_box;
    const float fHalfWidth = std::max(std::abs(box.m_vecMin.x), std::abs(box.m_vecMax.x));
    box.m_vecMin.x = -fHalfWidth;
    box.m_vecMax.x = fHalfWidth;
    box.m_vecMin.y = std::min(box.m_vecMin.y, 0.0f);
    const RylVector3 vecSize = box.GetSize();
    if (!(vecSize.x > c_fLeastSize * vecSize.y && vecSize.y > c_fLeastSize * vecSize.x))
        return std::nullopt;
    return best;
}

std::pair<int, int> COpenGLShotMaker::GetMapSize(const SShotFrame& frame, int nLongSide)
{
    const float fAspect = frame.GetWidth() / frame.GetHeight();
    const auto Side = [&](float fShare) {
        const int nSide = int(std::lround(float(nLongSide) * fShare / 4.0f)) * 4;
        return std::clamp(nSide, c_nLeastMapSide, nLongSide);
    };
    return fAspect >= 1.0f ? std::pair(Side(1.0f), Side(1.0f / fAspect)) : std::pair(Side(fAspect), Side(1.0f));
}

std::vector<RylImage> COpenGLShotMaker::Render(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses,
                                               int nMaps)
{
    // The pictures compute nothing: the objects that the scopes below keep stay where they are.
    CTreeModel& model = m_window.m_cTreeModel;
    if (!model.ComputeAndCull())
        return {};
    const auto [nWidth, nHeight] = GetMapSize(frame, nLongSide);
    SScreenshotSettings settings;
    settings.m_sMaterialSize = {.m_nWidth = nWidth, .m_nHeight = nHeight, .m_bKeepAspect = false};
    settings.m_bAntialiasing = nPasses > 1;

    const CKeptSelection selection(model);
    const CIsolation isolation(model, node);
    const CShotView view(m_window.GetDisplaySystem(), frame);
    // Light from the camera shows every leaf of the picture alike, wherever the scene's light stands.
    const CScopedValue lightFromCamera(model.m_bLightFromCamera, true);

    // The material export's four kinds switch the asset library's bake passes for the last two, and off again.
    using enum EScreenshotKind;
    constexpr std::array c_aeKinds{MaterialColor, MaterialNormal, MaterialSpecular, MaterialTransmission};
    std::vector<RylImage> vMaps;
    for (const EScreenshotKind eKind : std::span(c_aeKinds).first(size_t(nMaps)))
    {
        SScreenshotJob job = PlanScreenshot(settings, eKind, /*bSequence=*/false);
        job.m_nPasses = std::clamp(nPasses, 1, SScreenshotJob::c_nAntialiasingPasses);
        vMaps.push_back(RenderViewImage(m_window, job));
        if (vMaps.back().IsEmpty())
            return {};
    }
    return vMaps;
}

SFrondMaps COpenGLShotMaker::RenderMaps(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses)
{
    std::vector<RylImage> vMaps = Render(node, frame, nLongSide, nPasses, 4);
    if (vMaps.empty())
        return {};
    return {.m_cColor = std::move(vMaps[0]),
            .m_cNormal = std::move(vMaps[1]),
            .m_cSpecular = MergeTransmission(vMaps[2], vMaps[3], 1.0f)};
}

RylImage COpenGLShotMaker::RenderColor(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses)
{
    std::vector<RylImage> vMaps = Render(node, frame, nLongSide, nPasses, 1);
    return vMaps.empty() ? RylImage() : std::move(vMaps[0]);
}
