#include "editors/simplify/OpenGLShotMaker.h"

#include "assets/Assets.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "display/3dDisplaySystem.h"
#include "display/ViewMath.h"
#include "display/projections/OrthoProjection.h"
#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "gl/ShaderManager.h"
#include "model/LodSelection.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/SpineNode.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "tree_window/export/ScreenshotRenderer.h"
#include "tree_window/export/ScreenshotSettings.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <ranges>
#include <span>

namespace
{
constexpr float c_fDepthMargin = 1.1f; // the near and far planes stand this far beyond the branch
constexpr float c_fLeastSize = 1e-4f;  // of a picture's side, as a share of the other
constexpr int c_nLeastMapSide = 16;
constexpr int c_nFrondMaps = 4; // colour, normals, highlights and transmission

struct SShotPoints
{
    std::vector<RylVector3> m_vOwn;     // of the node itself
    std::vector<RylVector3> m_vAll;     // of the node and of all that grows on it
    std::vector<uint32_t> m_vTriangles; // three corners of m_vAll for each
};

// Every piece of geometry of the node and of all that grows on it.
template <typename Visit>
void ForEachPiece(const CNode& top, int nLod, Visit visit)
{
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
            if (pNode->GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), nLod, piece))
                visit(*pNode, piece);
        }
        for (const CNode* pChild : pNode->GetChildNodes())
            vStack.push_back(pChild);
    }
}

SShotPoints GatherPoints(const CNode& top, int nLod)
{
    SShotPoints points;
    ForEachPiece(top, nLod, [&](const CNode& node, const SMeshAssetPiece& piece) {
        const auto uiFirst = static_cast<uint32_t>(points.m_vAll.size());
        for (size_t i = 0; i + 2 < piece.m_vIndices.size(); i += 3)
        {
            const uint32_t a = piece.m_vIndices[i], b = piece.m_vIndices[i + 1], c = piece.m_vIndices[i + 2];
            if (std::max({a, b, c}) < piece.m_vVertices.size())
                points.m_vTriangles.insert(points.m_vTriangles.end(), {uiFirst + a, uiFirst + b, uiFirst + c});
        }
        for (const SSkinVertex& vertex : piece.m_vVertices)
        {
            points.m_vAll.push_back(vertex.m_vecPosition);
            if (&node == &top)
                points.m_vOwn.push_back(vertex.m_vecPosition);
        }
    });
    return points;
}

// The plane between a strip and the one before it passes through the strip's foot and halves the angle between their
// directions, so that the stretches of the branch that the two hold meet without a gap or an overlap. Its normal
// points ahead.
RylVector3 GetJoinNormal(const std::vector<SShotStrip>& vStrips, size_t j)
{
    const RylVector3 vecSum = vStrips[j - 1].m_vecAlong + vStrips[j].m_vecAlong;
    return vecSum.IsZero() ? vStrips[j].m_vecAlong : Normalized(vecSum);
}

// The strip whose stretch of the branch holds the point, and whose rows alone show it: the first whose head the point
// does not pass. The first strip is open below and the last above.
size_t FindStrip(const std::vector<SShotStrip>& vStrips, const RylVector3& vecPoint)
{
    for (size_t j = 1; j < vStrips.size(); ++j)
    {
        if (Dot(vecPoint - vStrips[j].m_vecOrigin, GetJoinNormal(vStrips, j)) < 0.0f)
            return j - 1;
    }
    return vStrips.size() - 1;
}

// The frame of a strip with the plane's turn about the spine.
SShotFrame TurnStrip(const SShotFrame& plane, const SShotStrip& strip)
{
    const float fRadians = plane.m_fTurn * std::numbers::pi_v<float> / 180.0f;
    SShotFrame frame = plane;
    frame.m_vStrips.clear();
    frame.m_vecOrigin = strip.m_vecOrigin;
    frame.m_vecAlong = strip.m_vecAlong;
    frame.m_vecAcross =
        Normalized(strip.m_vecStripAcross * std::cos(fRadians) + strip.m_vecStripLift * std::sin(fRadians));
    frame.m_vecFacing = Normalized(Cross(frame.m_vecAcross, frame.m_vecAlong));
    return frame;
}

// The row of the card's corners at the foot of strip j bends with its frond where the spine turns from the strip
// before into it: it runs along the plane's across of the two strips, in the plane that halves their turn.
RylVector3 GetJoinAcross(const SShotFrame& plane, size_t j)
{
    const RylVector3 vecNormal = GetJoinNormal(plane.m_vStrips, j);
    const RylVector3 vecOwn = TurnStrip(plane, plane.m_vStrips[j]).m_vecAcross;
    const RylVector3 vecSum = TurnStrip(plane, plane.m_vStrips[j - 1]).m_vecAcross + vecOwn;
    const RylVector3 vecAcross = vecSum - vecNormal * Dot(vecSum, vecNormal);
    return vecAcross.IsZero() ? vecOwn : Normalized(vecAcross);
}

// How the strips straighten what the branch holds, as the model's vertex programs do it for a shot ("vertex.fx"). At
// each join the card's row of corners runs along the plane that halves the spine's turn there; between two joins the
// planes of the rows turn evenly from the one at the strip's foot to the one at its head, and a point lies on the row
// whose plane passes through it, as far across as it lies along the row and as deep as it lies from the card. So the
// picture's rows at a join show one plane of the branch from either strip, deep or not, and what crosses the join goes
// on across it; what runs along the spine runs on straight. The first strip starts square to its axis, and the last
// runs on to the picture's top along its own.
struct SJoinBend
{
    RylVector3 m_vecOrigin; // on the spine
    float m_fY = 0.0f;      // in the picture
    RylVector3 m_vecNormal; // of the row's plane, ahead
    RylVector3 m_vecAcross; // along the row
};

std::vector<SJoinBend> MakeBends(const SShotFrame& plane)
{
    const std::vector<SShotStrip>& vStrips = plane.m_vStrips;
    std::vector<SJoinBend> vJoins;
    if (vStrips.empty())
        return vJoins;
    for (size_t j = 0; j < vStrips.size(); ++j)
    {
        const SShotStrip& strip = vStrips[j];
        vJoins.push_back({.m_vecOrigin = strip.m_vecOrigin,
                          .m_fY = strip.m_fFrom,
                          .m_vecNormal = j > 0 ? GetJoinNormal(vStrips, j) : strip.m_vecAlong,
                          .m_vecAcross = j > 0 ? GetJoinAcross(plane, j) : TurnStrip(plane, strip).m_vecAcross});
    }
    const SShotStrip& last = vStrips.back();
    const float fPrevious = vStrips.size() > 1 ? last.m_fFrom - vStrips[vStrips.size() - 2].m_fFrom : 1.0f;
    const float fLength = plane.m_box.m_vecMax.y - last.m_fFrom;
    const float fHead = fLength > 1e-6f * fPrevious ? fLength : fPrevious;
    vJoins.push_back({.m_vecOrigin = last.m_vecOrigin + last.m_vecAlong * fHead,
                      .m_fY = last.m_fFrom + fHead,
                      .m_vecNormal = last.m_vecAlong,
                      .m_vecAcross = TurnStrip(plane, last).m_vecAcross});
    return vJoins;
}

RylVector3 UnitOr(const RylVector3& vec, const RylVector3& vecFallback)
{
    return vec.IsZero() ? vecFallback : Normalized(vec);
}

// Where a point lies on the rows of the strip between two joins: the share s of the way from the foot's row to the
// head's, the row's height in the picture and its axes, and the point's offset from the strip's axis on that row.
struct SRowPlace
{
    float m_fS = 0.0f;
    float m_fY = 0.0f;      // of the row, in the picture
    float m_fBeyond = 0.0f; // below the first strip's foot or above the last strip's head, along the spine
    RylVector3 m_vecOnRow;  // from the strip's axis
    RylVector3 m_vecAlong;
    RylVector3 m_vecAcross;
    RylVector3 m_vecFacing;
};

// The planes turn only between the strip's ends, and far inside a sharp turn they meet: what lies beyond them lies on
// the plane at the end, and below the first strip's foot or above the last strip's head, which are open, the rows go on
// square to the spine.
SRowPlace PlaceOnRow(const SJoinBend& foot, const SJoinBend& head, const RylVector3& vecPoint, bool bOpenFoot,
                     bool bOpenHead)
{
    const RylVector3 vecOffset = vecPoint - foot.m_vecOrigin;
    const RylVector3 vecHead = head.m_vecOrigin - foot.m_vecOrigin;
    const RylVector3 vecTurn = head.m_vecNormal - foot.m_vecNormal;
    // The point lies on the plane at s: Dot(offset - s * head, foot normal + s * turn) = 0.
    const float a = -Dot(vecHead, vecTurn);
    const float b = Dot(vecOffset, vecTurn) - Dot(vecHead, foot.m_vecNormal);
    const float c = Dot(vecOffset, foot.m_vecNormal);
    // Of the two planes through the point, the one nearest to where it lies along the strip's axis.
    const float fRoot = std::sqrt(std::max(b * b - 4.0f * a * c, 0.0f));
    const float fDenominator = b + (b < 0.0f ? -fRoot : fRoot);
    const float fAlong = Dot(vecOffset, vecHead) / std::max(Dot(vecHead, vecHead), 1e-20f);
    float s = std::abs(fDenominator) > 1e-20f ? -2.0f * c / fDenominator : fAlong;
    const float fOther = std::abs(a) > 1e-20f && std::abs(s) > 1e-20f ? c / (a * s) : s;
    if (std::abs(fOther - fAlong) < std::abs(s - fAlong))
        s = fOther;
    SRowPlace place;
    place.m_fS = s = std::clamp(s, 0.0f, 1.0f);
    place.m_fY = std::lerp(foot.m_fY, head.m_fY, s);
    place.m_vecAlong = UnitOr(foot.m_vecNormal + vecTurn * s, foot.m_vecNormal);
    const RylVector3 vecRow = foot.m_vecAcross + (head.m_vecAcross - foot.m_vecAcross) * s;
    place.m_vecAcross = UnitOr(vecRow - place.m_vecAlong * Dot(vecRow, place.m_vecAlong), foot.m_vecAcross);
    place.m_vecFacing = Cross(place.m_vecAcross, place.m_vecAlong);
    place.m_vecOnRow = vecOffset - vecHead * s;
    const float fBeyond = Dot(place.m_vecOnRow, place.m_vecAlong);
    if ((bOpenFoot && s == 0.0f && fBeyond < 0.0f) || (bOpenHead && s == 1.0f && fBeyond > 0.0f))
    {
        place.m_vecOnRow -= place.m_vecAlong * fBeyond;
        place.m_fBeyond = fBeyond;
    }
    return place;
}

// Where the branch's own spine crosses the rows, from the strips' axes, at rows up the picture: between its joins a
// strip runs straight while the spine bows, and the strips lie on the frond's spine, which is the branch's stretched.
// Every row moves across by as far as the spine lies off it, so that the picture shows the spine straight down its
// middle, where the planes of a card meet (c_nMostShotBendKnots).
struct SSpineKnot
{
    float m_fY = 0.0f;
    RylVector3 m_vecOffset;
};

// The spine runs straight between its samples, and the strips' axes between their joins: the knots lie at both, so that
// the offset moves evenly between two of them. Where the spine has more samples than the table holds, those at the
// joins stay, and of the rest as many as fit, evenly.
std::vector<SSpineKnot> MakeSpineKnots(const SShotFrame& plane, const std::vector<SJoinBend>& vJoins)
{
    const std::vector<RylVector3>& vSpine = plane.m_vSpine;
    std::vector<std::pair<SSpineKnot, bool>> vAll; // and whether it lies at a join
    const auto Add = [&](const RylVector3& vecPoint, size_t j, bool bJoin) {
        const SRowPlace place = PlaceOnRow(vJoins[j], vJoins[j + 1], vecPoint, j == 0, j + 2 == vJoins.size());
        const RylVector3 vecOffset = place.m_vecOnRow - place.m_vecAlong * Dot(place.m_vecOnRow, place.m_vecAlong);
        if (vecOffset.IsFinite())
            vAll.push_back({{bJoin ? vJoins[j].m_fY : place.m_fY, vecOffset}, bJoin});
    };
    for (size_t k = 0; k < vSpine.size(); ++k)
        Add(vSpine[k], FindStrip(plane.m_vStrips, vSpine[k]), false);
    // Where the spine first passes each join.
    for (size_t j = 1; j + 1 < vJoins.size(); ++j)
    {
        const auto Side = [&](const RylVector3& vecPoint) {
            return Dot(vecPoint - vJoins[j].m_vecOrigin, vJoins[j].m_vecNormal);
        };
        for (size_t k = 1; k < vSpine.size(); ++k)
        {
            const float fBefore = Side(vSpine[k - 1]), fAfter = Side(vSpine[k]);
            if (fBefore < 0.0f && fAfter >= 0.0f)
            {
                Add(Lerp(vSpine[k - 1], vSpine[k], fBefore / (fBefore - fAfter)), j, true);
                break;
            }
        }
    }
    std::ranges::stable_sort(vAll, {}, [](const auto& knot) { return knot.first.m_fY; });
    // Far inside a sharp turn, and beyond the picture's ends, the rows of the spine's points may meet: the first holds.
    std::vector<std::pair<SSpineKnot, bool>> vRising;
    for (const auto& knot : vAll)
    {
        if (vRising.empty() || knot.first.m_fY > vRising.back().first.m_fY)
            vRising.push_back(knot);
        else if (knot.second && knot.first.m_fY == vRising.back().first.m_fY)
            vRising.back() = knot;
    }
    const auto uiJoins = size_t(std::ranges::count(vRising, true, &std::pair<SSpineKnot, bool>::second));
    const size_t uiOthers = vRising.size() - uiJoins;
    const size_t uiRoom = size_t(c_nMostShotBendKnots) - std::min(uiJoins, size_t(c_nMostShotBendKnots));
    std::vector<SSpineKnot> vKnots;
    size_t uiOther = 0, uiKept = 0;
    for (const auto& [knot, bJoin] : vRising)
    {
        // The i-th of the others stays when it is the first to reach the next of the evenly spread shares.
        bool bKeep = bJoin;
        if (!bJoin)
        {
            bKeep = uiOthers <= uiRoom ||
                    (uiRoom > 1 && uiKept < uiRoom && uiOther * (uiRoom - 1) >= uiKept * (uiOthers - 1));
            uiKept += bKeep;
            ++uiOther;
        }
        if (bKeep && vKnots.size() < size_t(c_nMostShotBendKnots))
            vKnots.push_back(knot);
    }
    return vKnots;
}

// How far the spine lies off the strips' axes on the row at that height: as the knot below and the knot above give
// it, and as the nearest gives it below the first and above the last.
RylVector3 GetSpineOffset(const std::vector<SSpineKnot>& vKnots, float y)
{
    if (vKnots.empty())
        return {};
    if (y <= vKnots.front().m_fY)
        return vKnots.front().m_vecOffset;
    for (size_t k = 1; k < vKnots.size(); ++k)
    {
        const SSpineKnot &before = vKnots[k - 1], &after = vKnots[k];
        if (y <= after.m_fY)
            return Lerp(before.m_vecOffset, after.m_vecOffset,
                        (y - before.m_fY) / std::max(after.m_fY - before.m_fY, 1e-20f));
    }
    return vKnots.back().m_vecOffset;
}

// The point in the picture's axes as the strip between the two joins takes it: x across from the spine, y along it, z
// toward the camera.
RylVector3 Straighten(const SJoinBend& foot, const SJoinBend& head, const std::vector<SSpineKnot>& vKnots,
                      const RylVector3& vecPoint, bool bOpenFoot, bool bOpenHead)
{
    const SRowPlace place = PlaceOnRow(foot, head, vecPoint, bOpenFoot, bOpenHead);
    const RylVector3 vecOnRow = place.m_vecOnRow - GetSpineOffset(vKnots, place.m_fY);
    return {Dot(vecOnRow, place.m_vecAcross), place.m_fY + place.m_fBeyond, Dot(vecOnRow, place.m_vecFacing)};
}

// The bend of the plane's strips as the vertex programs take it (c_nShotBendSlots); none for a plane without strips.
std::vector<float> PackBends(const SShotFrame& plane)
{
    const std::vector<SJoinBend> vJoins = MakeBends(plane);
    if (vJoins.empty())
        return {};
    const std::vector<SSpineKnot> vKnots = MakeSpineKnots(plane, vJoins);
    std::vector<float> vValues{float(vJoins.size() - 1), float(vKnots.size()), 0.0f, 0.0f};
    for (const RylVector3& vec : {plane.m_vecOrigin, plane.m_vecAcross, plane.m_vecAlong})
        vValues.insert(vValues.end(), {vec.x, vec.y, vec.z, 0.0f});
    for (const SJoinBend& join : vJoins)
    {
        const RylVector3 &o = join.m_vecOrigin, &n = join.m_vecNormal, &c = join.m_vecAcross;
        vValues.insert(vValues.end(), {o.x, o.y, o.z, join.m_fY, n.x, n.y, n.z, 0.0f, c.x, c.y, c.z, 0.0f});
    }
    vValues.resize(size_t(4 * c_nShotBendKnotSlot));
    for (const SSpineKnot& knot : vKnots)
    {
        const RylVector3& o = knot.m_vecOffset;
        vValues.insert(vValues.end(), {o.x, o.y, o.z, knot.m_fY});
    }
    return vValues;
}

// The points in the picture's axes: x across, y along the spine, z toward the camera.
RylBoundingBox MeasureIn(const SShotFrame& frame, const std::vector<RylVector3>& vPoints)
{
    RylBoundingBox box;
    if (frame.m_vStrips.empty())
    {
        for (const RylVector3& vecPoint : vPoints)
        {
            const RylVector3 vecOffset = vecPoint - frame.m_vecOrigin;
            box.Grow(RylVector3(Dot(vecOffset, frame.m_vecAcross), Dot(vecOffset, frame.m_vecAlong),
                                Dot(vecOffset, frame.m_vecFacing)));
        }
        return box;
    }
    const std::vector<SJoinBend> vJoins = MakeBends(frame);
    const std::vector<SSpineKnot> vKnots = MakeSpineKnots(frame, vJoins);
    for (const RylVector3& vecPoint : vPoints)
    {
        const size_t j = FindStrip(frame.m_vStrips, vecPoint);
        box.Grow(Straighten(vJoins[j], vJoins[j + 1], vKnots, vecPoint, j == 0, j + 2 == vJoins.size()));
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
        // A mesh that the model includes, such as a rock that ivy climbs, is none of the branch's.
        for (CForceObject* pForce : model.m_vForceObjects)
        {
            if (!pForce->IsIsolateHidden())
            {
                pForce->SetIsolateHidden(true);
                m_vHiddenForces.push_back(pForce);
            }
        }
        model.MarkBatchesForRebuild();
    }

    ~CIsolation()
    {
        for (CForceObject* pForce : m_vHiddenForces)
            pForce->SetIsolateHidden(false);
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
    std::vector<CForceObject*> m_vHiddenForces;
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

namespace
{
constexpr float c_fStripTurn = 90.0f;   // from a spine frame's x to the strip's across, when the frond has no roll
constexpr float c_fMostStretch = 10.0f; // of a branch's length, either way
// Of the longer side of a picture, kept clear at its top and its sides, and as a band below its foot: the texels that
// the coarser levels of a mipmap chain blend across an edge.
constexpr float c_fPictureMargin = 1.0f / 32.0f;

// A picture's strips each turn by this many degrees at most, unless that takes more strips than the most: each strip
// is a shot of every map.
constexpr float c_fMostStripTurn = 5.0f;
constexpr int c_nMostStrips = 16;
// At its edge, a strip's picture is squeezed or stretched by at most this share of its length where the card bends.
constexpr float c_fMostSqueeze = 0.75f;
constexpr int c_nStretchRounds = 6; // the picture's height and the frond's length settle in so many rounds

// The strip frame of a spine frame, with its across square to the direction given.
void SetStripAxes(const RylMatrix3& matSpine, const RylVector3& vecAlong, RylVector3& vecAcross, RylVector3& vecLift)
{
    RylMatrix3 matStrip = matSpine;
    matStrip.RotateZ(c_fStripTurn);
    vecAcross = Normalized(matStrip.Row(0) - vecAlong * Dot(matStrip.Row(0), vecAlong));
    vecLift = Normalized(Cross(vecAlong, vecAcross));
}

// How far from its axis what each strip's rows show lies, which tells how far its card squeezes them. A strip shows its
// own stretch of the branch, which may hold no corner of the surfaces at all where the skin's rings lie further apart
// than the strip is long, and what of its neighbours' stretches lies in its rows. So every triangle counts for each
// strip whose stretch it spans from one corner to another, and for the strips beside those whose rows it reaches into;
// the distance from an axis is largest at a corner.
void MeasureReaches(std::vector<SShotStrip>& vStrips, const SShotPoints& points)
{
    const size_t uiStrips = vStrips.size();
    const auto Reach = [&](size_t j, const RylVector3& vecPoint) {
        const RylVector3 vecOffset = vecPoint - vStrips[j].m_vecOrigin;
        return (vecOffset - vStrips[j].m_vecAlong * Dot(vecOffset, vStrips[j].m_vecAlong)).Length();
    };
    // The rows of a strip along its own axis: the first is open below, the last above.
    const auto Holds = [&](size_t j, float fLow, float fHigh) {
        const float fTo =
            j + 1 < uiStrips ? vStrips[j + 1].m_fFrom - vStrips[j].m_fFrom : std::numeric_limits<float>::infinity();
        return (j == 0 || fHigh >= 0.0f) && fLow <= fTo;
    };
    std::vector<size_t> vIn(points.m_vAll.size());
    for (size_t i = 0; i < points.m_vAll.size(); ++i)
    {
        vIn[i] = FindStrip(vStrips, points.m_vAll[i]);
        vStrips[vIn[i]].m_fReach = std::max(vStrips[vIn[i]].m_fReach, Reach(vIn[i], points.m_vAll[i]));
    }
    for (size_t t = 0; t + 2 < points.m_vTriangles.size(); t += 3)
    {
        const std::span<const uint32_t> corners(&points.m_vTriangles[t], 3);
        const auto [uiLow, uiHigh] =
            std::ranges::minmax(corners | std::views::transform([&](uint32_t i) { return vIn[i]; }));
        for (size_t j = uiLow > 0 ? uiLow - 1 : 0; j <= std::min(uiHigh + 1, uiStrips - 1); ++j)
        {
            bool bShows = j >= uiLow && j <= uiHigh;
            if (!bShows)
            {
                float fLow = std::numeric_limits<float>::infinity();
                float fHigh = -fLow;
                for (const uint32_t i : corners)
                {
                    const float y = Dot(points.m_vAll[i] - vStrips[j].m_vecOrigin, vStrips[j].m_vecAlong);
                    fLow = std::min(fLow, y);
                    fHigh = std::max(fHigh, y);
                }
                bShows = Holds(j, fLow, fHigh);
            }
            for (const uint32_t i : bShows ? corners : corners.first(0))
                vStrips[j].m_fReach = std::max(vStrips[j].m_fReach, Reach(j, points.m_vAll[i]));
        }
    }
}

// The strips of a picture straightened along the branch's spine, scaled about its start as the frond's is: the frond
// grows the branch's turns at the same shares of its length. The strips share the spine's turn evenly; there are none
// when the whole spine turns too little to need two.
std::vector<SShotStrip> MeasureStrips(const GrownSpine& vSpine, float fScale, const SShotPoints& points)
{
    const size_t n = vSpine.size();
    if (n < 3)
        return {};
    // Up to each sample: how far the spine's direction and its frame, in which the strip's across lies, have turned.
    std::vector<float> vTurns{0.0f};
    for (size_t k = 1; k < n; ++k)
    {
        const RylMatrix3& matBefore = vSpine[k - 1].m_matFrame;
        const RylMatrix3& matAfter = vSpine[k].m_matFrame;
        const float fTrace = Dot(matBefore.Row(0), matAfter.Row(0)) + Dot(matBefore.Row(1), matAfter.Row(1)) +
                             Dot(matBefore.Row(2), matAfter.Row(2));
        float fTurn = RadToDeg(SafeAcos(0.5f * (fTrace - 1.0f)));
        if (k + 1 < n)
        {
            const RylVector3 vecBefore = vSpine[k].m_vecPosition - vSpine[k - 1].m_vecPosition;
            const RylVector3 vecAfter = vSpine[k + 1].m_vecPosition - vSpine[k].m_vecPosition;
            if (!vecBefore.IsZero() && !vecAfter.IsZero())
                fTurn = std::max(fTurn, AngleBetween(Normalized(vecBefore), Normalized(vecAfter)));
        }
        vTurns.push_back(vTurns.back() + (std::isfinite(fTurn) ? fTurn : 0.0f));
    }
    const int nStrips = std::min(int(std::ceil(vTurns.back() / c_fMostStripTurn)), c_nMostStrips);
    if (nStrips < 2)
        return {};

    std::vector<size_t> vFeet{0};
    for (int j = 1; j < nStrips; ++j)
    {
        const float fTurn = vTurns.back() * float(j) / float(nStrips);
        const auto k = size_t(std::ranges::lower_bound(vTurns, fTurn) - vTurns.begin());
        if (k > vFeet.back() && k + 1 < n)
            vFeet.push_back(k);
    }
    if (vFeet.size() < 2)
        return {};
    vFeet.push_back(n - 1);

    const RylVector3 vecStart = vSpine.front().m_vecPosition;
    const auto Scaled = [&](size_t k) { return vecStart + (vSpine[k].m_vecPosition - vecStart) * fScale; };
    std::vector<float> vLengths{0.0f};
    for (size_t k = 1; k < n; ++k)
        vLengths.push_back(vLengths.back() + Distance(Scaled(k), Scaled(k - 1)));

    const auto MakeStrips = [&](const std::vector<size_t>& vAt) {
        std::vector<SShotStrip> vMade;
        for (size_t j = 0; j + 1 < vAt.size(); ++j)
        {
            const size_t a = vAt[j], b = vAt[j + 1];
            SShotStrip& strip = vMade.emplace_back();
            strip.m_fFrom = vLengths[a];
            strip.m_vecOrigin = Scaled(a);
            strip.m_vecAlong = Normalized(Scaled(b) - Scaled(a));
            SetStripAxes(vSpine[(a + b) / 2].m_matFrame, strip.m_vecAlong, strip.m_vecStripAcross,
                         strip.m_vecStripLift);
            if (!strip.m_vecAlong.IsFinite() || !strip.m_vecStripAcross.IsFinite() || strip.m_vecStripAcross.IsZero())
                return std::vector<SShotStrip>();
        }
        MeasureReaches(vMade, points);
        return vMade;
    };
    // The card bends at the foot of each strip along the plane that halves the turn there, so that on the inside of
    // the turn its rows of corners draw nearer, by the tangent of half the turn for each unit across: a strip whose
    // rows would draw nearer than the most that its picture can squeeze, or cross, merges with the strip beyond its
    // sharper end, until no strip is left to straighten.
    const auto Tilt = [](const SShotStrip& before, const SShotStrip& after) {
        const float fSine = std::min(0.5f * (after.m_vecAlong - before.m_vecAlong).Length(), 0.99f);
        return fSine / std::sqrt(1.0f - fSine * fSine);
    };
    for (;;)
    {
        std::vector<SShotStrip> vStrips = MakeStrips(vFeet);
        if (vStrips.size() < 2)
            return {};
        float fWorst = c_fMostSqueeze;
        size_t uiJoin = 0; // the foot to remove, none when 0
        for (size_t j = 0; j < vStrips.size(); ++j)
        {
            const float fFoot = j > 0 ? Tilt(vStrips[j - 1], vStrips[j]) : 0.0f;
            const float fHead = j + 1 < vStrips.size() ? Tilt(vStrips[j], vStrips[j + 1]) : 0.0f;
            const float fLength =
                (j + 1 < vStrips.size() ? vStrips[j + 1].m_fFrom : vLengths.back()) - vStrips[j].m_fFrom;
            const float fSqueeze = vStrips[j].m_fReach * (fFoot + fHead) / std::max(fLength, 1e-9f);
            if (fSqueeze > fWorst)
            {
                fWorst = fSqueeze;
                uiJoin = fFoot >= fHead ? j : j + 1;
            }
        }
        if (uiJoin == 0)
            return vStrips;
        vFeet.erase(vFeet.begin() + std::ptrdiff_t(uiJoin));
    }
}

// The branch's own frame at its start, where a frond in its place starts too.
SSpineFrame GetSpineStart(const CNode& node)
{
    if (const auto* pSpine = dynamic_cast<const CSpineNode*>(&node); pSpine && !pSpine->GetGrownSpine(0).empty())
        return pSpine->GetGrownSpine(0).front();
    return {.m_vecPosition = node.GetStartPosition(), .m_matFrame = node.GetStartFrame()};
}

// The picture of a plane turned about the spine from the strip's across; its box holds the points ahead of the start.
// A plane is pictured from the side that faces the sky, half a turn on where it faces down: its leaves then show their
// upper sides on the card's front, which the scene lights as it lit the leaves, and their undersides on its back.
SShotFrame TurnShot(const SShotFrame& base, float fTurn, const std::vector<RylVector3>& vPoints)
{
    SShotFrame frame = base;
    const auto Turn = [&](float fDegrees) {
        const float fRadians = fDegrees * std::numbers::pi_v<float> / 180.0f;
        frame.m_fTurn = fDegrees;
        frame.m_vecAcross =
            Normalized(base.m_vecStripAcross * std::cos(fRadians) + base.m_vecStripLift * std::sin(fRadians));
        frame.m_vecFacing = Normalized(Cross(frame.m_vecAcross, frame.m_vecAlong));
    };
    Turn(fTurn);
    if (Dot(frame.m_vecFacing, c_vecUnitZ) < 0.0f)
        Turn(fTurn + 180.0f);
    frame.m_box = MeasureIn(frame, vPoints);
    // A frond is centred on its spine and starts where it does. A texture wraps round, and the pictures of the planes
    // lie side by side in one: a card's edge blends the texels beyond it, which a clear frame at the top and at both
    // sides of each picture leaves empty, and a clear band below the foot of the picture (GetCardFootV).
    RylBoundingBox& box = frame.m_box;
    const float fMargin = c_fPictureMargin * std::max(box.GetSize().x, box.GetSize().y);
    const float fHalfWidth = std::max(std::abs(box.m_vecMin.x), std::abs(box.m_vecMax.x)) + fMargin;
    box.m_vecMin.x = -fHalfWidth;
    box.m_vecMax.x = fHalfWidth;
    box.m_vecMin.y = 0.0f;
    box.m_vecMax.y += fMargin;
    return frame;
}

// The direction about the spine in which the points spread most, as a turn from the strip's across, and how round
// they spread: the least spread over the greatest. Each point counts as it lies across the branch's spine,
// straightened: from the nearest point of the spine, in the strip's axes of the spine's frame there, which turn with
// the spine as the strips of a frond's card do. So a branch that arches in the plane in which it spreads, as a fern's
// frond does, spreads flat, and its picture shows it face-on; one that bends without a spine to follow spreads about
// its start.
std::pair<float, float> MeasureSpread(const SShotFrame& base, const GrownSpine& vSpine,
                                      const std::vector<RylVector3>& vPoints)
{
    struct SStretch
    {
        RylVector3 m_vecFrom;
        RylVector3 m_vecStep;
        float m_fSquared = 0.0f;
        RylVector3 m_vecAcross;
        RylVector3 m_vecLift;
    };
    std::vector<SStretch> vStretches;
    for (size_t k = 1; k < vSpine.size(); ++k)
    {
        SStretch stretch{.m_vecFrom = vSpine[k - 1].m_vecPosition,
                         .m_vecStep = vSpine[k].m_vecPosition - vSpine[k - 1].m_vecPosition};
        stretch.m_fSquared = Dot(stretch.m_vecStep, stretch.m_vecStep);
        if (!(stretch.m_fSquared > 0.0f))
            continue;
        SetStripAxes(vSpine[k - 1].m_matFrame, Normalized(stretch.m_vecStep), stretch.m_vecAcross, stretch.m_vecLift);
        if (stretch.m_vecAcross.IsFinite() && stretch.m_vecLift.IsFinite() && !stretch.m_vecAcross.IsZero())
            vStretches.push_back(stretch);
    }
    // Across the straightened spine, or across the start where there is no spine to follow.
    const auto Across = [&](const RylVector3& vecPoint) -> std::pair<double, double> {
        if (vStretches.empty())
        {
            const RylVector3 vecOffset = vecPoint - base.m_vecOrigin;
            return {Dot(vecOffset, base.m_vecStripAcross), Dot(vecOffset, base.m_vecStripLift)};
        }
        const SStretch* pNearest = nullptr;
        RylVector3 vecNearest;
        float fNearest = std::numeric_limits<float>::infinity();
        for (const SStretch& stretch : vStretches)
        {
            const RylVector3 vecOffset = vecPoint - stretch.m_vecFrom;
            const float t = std::clamp(Dot(vecOffset, stretch.m_vecStep) / stretch.m_fSquared, 0.0f, 1.0f);
            const RylVector3 vecFromSpine = vecOffset - stretch.m_vecStep * t;
            if (const float fDistance = Dot(vecFromSpine, vecFromSpine); fDistance < fNearest)
            {
                fNearest = fDistance;
                pNearest = &stretch;
                vecNearest = vecFromSpine;
            }
        }
        return {Dot(vecNearest, pNearest->m_vecAcross), Dot(vecNearest, pNearest->m_vecLift)};
    };
    double dAA = 0.0, dBB = 0.0, dAB = 0.0;
    for (const RylVector3& vecPoint : vPoints)
    {
        const auto [a, b] = Across(vecPoint);
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        dAA += a * a;
        dBB += b * b;
        dAB += a * b;
    }
    const double dMean = 0.5 * (dAA + dBB);
    const double dRoot = std::hypot(0.5 * (dAA - dBB), dAB);
    const double dTurn = 0.5 * std::atan2(2.0 * dAB, dAA - dBB) * 180.0 / std::numbers::pi;
    const double dRatio = dMean + dRoot > 0.0 ? std::sqrt(std::max(dMean - dRoot, 0.0) / (dMean + dRoot)) : 1.0;
    return {float(dTurn), float(dRatio)};
}
} // namespace

std::optional<SShotFrame> MeasureShot(const CNode& node, int nLod)
{
    const SShotPoints points = GatherPoints(node, nLod);
    if (points.m_vAll.empty())
        return std::nullopt;

    // The picture's y runs along the start of the branch, where its frond starts. Its x lies in the plane of the
    // branch's spine frame in which the branch spreads most; a frond's strip spreads along the frame's second axis,
    // which is where the turn is counted from.
    const SSpineFrame start = GetSpineStart(node);
    SShotFrame base{.m_vecOrigin = start.m_vecPosition, .m_vecAlong = Normalized(start.m_matFrame.Row(2))};
    SetStripAxes(start.m_matFrame, base.m_vecAlong, base.m_vecStripAcross, base.m_vecStripLift);
    if (!base.m_vecStripAcross.IsFinite() || base.m_vecStripAcross.IsZero())
        return std::nullopt;
    const auto* pSpine = dynamic_cast<const CSpineNode*>(&node);
    const auto [fTurn, fFlatness] =
        MeasureSpread(base, pSpine ? pSpine->GetGrownSpine(0) : GrownSpine(), points.m_vAll);
    base.m_fFlatness = fFlatness;

    SShotFrame frame = TurnShot(base, fTurn, points.m_vAll);
    // The frond's spine is the branch's scaled about its start so that it reaches the top of the picture, which is
    // straightened along it: the two settle together.
    if (pSpine && pSpine->GetShape().m_fLength > 0.0f && pSpine->GetGrownSpine(0).size() > 2)
    {
        const GrownSpine& vSpine = pSpine->GetGrownSpine(0);
        float fArc = 0.0f;
        for (size_t k = 1; k < vSpine.size(); ++k)
            fArc += Distance(vSpine[k].m_vecPosition, vSpine[k - 1].m_vecPosition);
        for (int nRound = 0; nRound < c_nStretchRounds && fArc > 0.0f; ++nRound)
        {
            base.m_vStrips = MeasureStrips(vSpine, frame.m_box.m_vecMax.y / fArc, points);
            if (base.m_vStrips.empty())
                break;
            frame = TurnShot(base, fTurn, points.m_vAll);
        }
    }
    frame.m_fOwnLength = points.m_vOwn.empty() ? 0.0f : std::max(MeasureIn(frame, points.m_vOwn).m_vecMax.y, 0.0f);
    const RylVector3 vecSize = frame.m_box.GetSize();
    if (!(vecSize.x > c_fLeastSize * vecSize.y && vecSize.y > c_fLeastSize * vecSize.x))
        return std::nullopt;

    // A frond's spine reaches into the parent as the branch's does; the rest is stretched.
    if (pSpine && pSpine->GetShape().m_fLength > 0.0f)
    {
        const SSpineShape& shape = pSpine->GetShape();
        const float fInside = shape.m_fSpineLength - shape.m_fLength;
        frame.m_fStretch = (frame.m_box.m_vecMax.y - fInside) / shape.m_fLength;
    }
    else if (frame.m_fOwnLength > 0.0f)
    {
        frame.m_fStretch = frame.GetHeight() / frame.m_fOwnLength;
    }
    frame.m_fStretch = std::clamp(frame.m_fStretch, 1.0f / c_fMostStretch, c_fMostStretch);
    return frame;
}

int FindLargestMaterial(const CNode& node, int nLod)
{
    std::map<int, double> mapAreas;
    ForEachPiece(node, nLod, [&](const CNode&, const SMeshAssetPiece& piece) {
        const auto& v = piece.m_vVertices;
        double dArea = 0.0;
        for (size_t i = 0; i + 2 < piece.m_vIndices.size(); i += 3)
        {
            const uint32_t a = piece.m_vIndices[i], b = piece.m_vIndices[i + 1], c = piece.m_vIndices[i + 2];
            if (std::max({a, b, c}) < v.size())
                dArea +=
                    Cross(v[b].m_vecPosition - v[a].m_vecPosition, v[c].m_vecPosition - v[a].m_vecPosition).Length();
        }
        mapAreas[piece.m_nMaterialId] += dArea;
    });
    const auto it = std::ranges::max_element(mapAreas, {}, [](const auto& entry) { return entry.second; });
    return it == mapAreas.end() || it->second <= 0.0 ? -1 : it->first;
}

std::vector<SShotFrame> MeasureCardShots(const CNode& node, int nLod, const SShotFrame& frame, int nPlanes)
{
    if (nPlanes <= 1 && frame.m_vStrips.empty())
        return {frame};
    const SShotPoints points = GatherPoints(node, nLod);
    // Crossed planes meet along the frond's spine, and each shows the branch's own spine down its middle there; so
    // does a single card that bends, whose middle then runs down the bark where the card bends with its frond. A card
    // that does not bend shows the spine where it lies in the plane.
    SShotFrame crossed = frame;
    if (const auto* pSpine = dynamic_cast<const CSpineNode*>(&node); pSpine && !frame.m_vStrips.empty())
    {
        for (const SSpineFrame& sample : pSpine->GetGrownSpine(0))
            crossed.m_vSpine.push_back(sample.m_vecPosition);
    }
    std::vector<SShotFrame> vPlanes;
    for (int i = 0; i < nPlanes; ++i)
    {
        SShotFrame& plane =
            vPlanes.emplace_back(TurnShot(crossed, frame.m_fTurn + 180.0f * float(i) / float(nPlanes), points.m_vAll));
        // Every plane runs the length of the frond.
        plane.m_box.m_vecMax.y = frame.m_box.m_vecMax.y;
        const float fLeast = c_fLeastSize * frame.GetHeight();
        plane.m_box.m_vecMax.x = std::max({plane.m_box.m_vecMax.x, -plane.m_box.m_vecMin.x, fLeast});
        plane.m_box.m_vecMin.x = -plane.m_box.m_vecMax.x;
    }
    return vPlanes;
}

void MeasureStripReaches(std::vector<SShotStrip>& vStrips, const CNode& node, int nLod)
{
    for (SShotStrip& strip : vStrips)
        strip.m_fReach = 0.0f;
    if (!vStrips.empty())
        MeasureReaches(vStrips, GatherPoints(node, nLod));
}

namespace
{
// How far below the foot of the planes' pictures their clear band reaches, in the branch's units: as far as the frame
// at their top, of the longer side of them all.
float GetFootBand(const std::vector<SShotFrame>& vPlanes)
{
    if (vPlanes.empty())
        return 0.0f;
    float fWidth = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fWidth += plane.GetWidth();
    return c_fPictureMargin * std::max(fWidth, vPlanes.front().GetHeight());
}
} // namespace

float GetCardFootV(const std::vector<SShotFrame>& vPlanes)
{
    const float fBand = GetFootBand(vPlanes);
    return fBand > 0.0f ? fBand / (vPlanes.front().GetHeight() + fBand) : 0.0f;
}

std::vector<float> GetCardAtlas(const std::vector<SShotFrame>& vPlanes)
{
    float fTotal = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fTotal += plane.GetWidth();
    std::vector<float> vEdges{0.0f};
    float fSum = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        vEdges.push_back((fSum += plane.GetWidth()) / fTotal);
    vEdges.back() = 1.0f;
    return vEdges;
}

namespace
{
// A row of the card where it may bend: its height in the pictures, and on it the frond's spine and the ends of each
// plane's half-widths, in the branch's axes.
struct SCardRow
{
    float m_fY = 0.0f;
    RylVector3 m_vecSpine;
    std::vector<RylVector3> m_vEdges; // from the spine to each plane's edge
};

// A row at the foot of every strip, with one at the card's foot and one at its top.
std::vector<SCardRow> ListCardRows(const std::vector<SShotFrame>& vPlanes)
{
    std::vector<SCardRow> vRows;
    if (vPlanes.empty())
        return vRows;
    const SShotFrame& first = vPlanes.front();
    const float fFoot = first.m_box.m_vecMin.y;
    const float fTop = first.m_box.m_vecMax.y;
    std::vector<std::vector<SJoinBend>> vBends;
    for (const SShotFrame& plane : vPlanes)
        vBends.push_back(MakeBends(plane));
    const auto AddRow = [&](float y, size_t j) {
        SCardRow& row = vRows.emplace_back(SCardRow{.m_fY = y});
        if (vBends.front().empty())
            return;
        const SJoinBend& join = vBends.front()[j];
        const RylVector3 vecAlong = j == 0 ? first.m_vStrips.front().m_vecAlong : join.m_vecNormal;
        row.m_vecSpine = join.m_vecOrigin + vecAlong * (y - join.m_fY);
        for (size_t k = 0; k < vPlanes.size(); ++k)
            row.m_vEdges.push_back(vBends[k][j].m_vecAcross * vPlanes[k].m_box.m_vecMax.x);
    };
    AddRow(fFoot, 0);
    for (size_t j = 0; j < first.m_vStrips.size(); ++j)
    {
        const float y = first.m_vStrips[j].m_fFrom;
        if (y > fFoot && y < fTop)
            AddRow(y, j);
    }
    AddRow(fTop, vBends.front().empty() ? 0 : vBends.front().size() - 1);
    return vRows;
}

// A row of the card at a height inside a strip, where its middle bows: its plane turns from the strip's foot to its
// head as the picture's rows there do, and so do its edges.
SCardRow MakeRowInside(const std::vector<SShotFrame>& vPlanes, const std::vector<std::vector<SJoinBend>>& vBends,
                       float y)
{
    SCardRow row{.m_fY = y};
    if (vPlanes.empty() || vBends.size() != vPlanes.size())
        return row;
    const std::vector<SJoinBend>& vJoins = vBends.front();
    if (vJoins.size() < 2)
        return row;
    const auto it = std::ranges::upper_bound(vJoins, y, {}, &SJoinBend::m_fY);
    const auto j = size_t(std::clamp<std::ptrdiff_t>(it - vJoins.begin() - 1, 0, std::ssize(vJoins) - 2));
    const float s =
        std::clamp((y - vJoins[j].m_fY) / std::max(vJoins[j + 1].m_fY - vJoins[j].m_fY, 1e-20f), 0.0f, 1.0f);
    row.m_vecSpine = Lerp(vJoins[j].m_vecOrigin, vJoins[j + 1].m_vecOrigin, s);
    for (size_t k = 0; k < vPlanes.size(); ++k)
    {
        const SJoinBend &foot = vBends[k][j], &head = vBends[k][j + 1];
        const RylVector3 vecAlong = UnitOr(Lerp(foot.m_vecNormal, head.m_vecNormal, s), foot.m_vecNormal);
        const RylVector3 vecRow = Lerp(foot.m_vecAcross, head.m_vecAcross, s);
        const RylVector3 vecAcross = UnitOr(vecRow - vecAlong * Dot(vecRow, vecAlong), foot.m_vecAcross);
        row.m_vEdges.push_back(vecAcross * vPlanes[k].m_box.m_vecMax.x);
    }
    return row;
}

// How far the row's spine and edges lie from where a card straight from one row to the other puts them.
float MeasureRowOff(const SCardRow& row, const SCardRow& foot, const SCardRow& head)
{
    const float t = (row.m_fY - foot.m_fY) / std::max(head.m_fY - foot.m_fY, 1e-20f);
    const RylVector3 vecSpine = Lerp(foot.m_vecSpine, head.m_vecSpine, t);
    float fOff = Distance(row.m_vecSpine, vecSpine);
    for (size_t k = 0; k < row.m_vEdges.size(); ++k)
    {
        const RylVector3 vecEdge = Lerp(foot.m_vEdges[k], head.m_vEdges[k], t);
        fOff = std::max({fOff, Distance(row.m_vecSpine + row.m_vEdges[k], vecSpine + vecEdge),
                         Distance(row.m_vecSpine - row.m_vEdges[k], vecSpine - vecEdge)});
    }
    return fOff;
}

// Of the points from first to last, those that a line through the kept ones needs to pass within the tolerance of
// every other, by the measure given (of a point against the two kept on either side); the first and the last stay.
template <typename OffFn>
std::vector<size_t> KeepNeeded(size_t uiCount, float fTolerance, OffFn fnOff)
{
    std::vector<size_t> vKept;
    if (uiCount == 0)
        return vKept;
    std::vector<bool> vKeep(uiCount, false);
    vKeep.front() = vKeep.back() = true;
    const std::function<void(size_t, size_t)> Split = [&](size_t uiFrom, size_t uiTo) {
        float fWorst = fTolerance;
        size_t uiWorst = uiFrom;
        for (size_t i = uiFrom + 1; i < uiTo; ++i)
        {
            if (const float fOff = fnOff(i, uiFrom, uiTo); fOff > fWorst)
            {
                fWorst = fOff;
                uiWorst = i;
            }
        }
        if (uiWorst == uiFrom)
            return;
        vKeep[uiWorst] = true;
        Split(uiFrom, uiWorst);
        Split(uiWorst, uiTo);
    };
    Split(0, uiCount - 1);
    for (size_t i = 0; i < uiCount; ++i)
    {
        if (vKeep[i])
            vKept.push_back(i);
    }
    return vKept;
}

// Of a card's width, how far its stem may leave the middle at the finest level.
constexpr float c_fStemShare = 0.01f;

// A row costs twice the triangles of a corner of the middle, which keeps the stem on the spine between the rows: the
// rows are merged where the frond bends less than this many times the tolerance.
constexpr float c_fRowTolerance = 4.0f;

// The rows that the card keeps: every one when no tolerance is given.
std::vector<SCardRow> KeepCardRows(const std::vector<SShotFrame>& vPlanes, float fTolerance)
{
    std::vector<SCardRow> vRows = ListCardRows(vPlanes);
    fTolerance *= c_fRowTolerance;
    if (fTolerance <= 0.0f || vRows.size() < 3)
        return vRows;
    std::vector<SCardRow> vKept;
    for (const size_t i : KeepNeeded(vRows.size(), fTolerance, [&](size_t i, size_t uiFoot, size_t uiHead) {
             return MeasureRowOff(vRows[i], vRows[uiFoot], vRows[uiHead]);
         }))
        vKept.push_back(vRows[i]);
    return vKept;
}

// The branch's own spine where the picture shows it, from its foot up.
std::vector<std::pair<float, RylVector3>> PlaceSpinePoints(const SShotFrame& plane)
{
    const std::vector<SJoinBend> vJoins = MakeBends(plane);
    std::vector<std::pair<float, RylVector3>> vPoints;
    if (vJoins.empty())
        return vPoints;
    for (const RylVector3& vecSample : plane.m_vSpine)
    {
        const size_t j = FindStrip(plane.m_vStrips, vecSample);
        const float y = PlaceOnRow(vJoins[j], vJoins[j + 1], vecSample, j == 0, j + 2 == vJoins.size()).m_fY;
        if (std::isfinite(y) && (vPoints.empty() || y > vPoints.back().first))
            vPoints.emplace_back(y, vecSample);
    }
    return vPoints;
}

// The spine at a height between its points; beyond them, at the nearest.
RylVector3 SpineAt(const std::vector<std::pair<float, RylVector3>>& vPoints, float y)
{
    const auto it = std::ranges::upper_bound(vPoints, y, {}, &std::pair<float, RylVector3>::first);
    if (it == vPoints.begin())
        return it->second;
    if (it == vPoints.end())
        return vPoints.back().second;
    const auto& [fBelow, vecBelow] = *(it - 1);
    return Lerp(vecBelow, it->second, (y - fBelow) / std::max(it->first - fBelow, 1e-20f));
}

// How sharply the spine turns where it turns most, over the length along it: every frond of the generator wanders as
// the pictured branch does, each in its own places.
float MeasureSharpestTurn(const std::vector<std::pair<float, RylVector3>>& vPoints)
{
    float fSharpest = 0.0f;
    for (size_t i = 1; i + 1 < vPoints.size(); ++i)
    {
        const RylVector3 vecIn = vPoints[i].second - vPoints[i - 1].second;
        const RylVector3 vecOut = vPoints[i + 1].second - vPoints[i].second;
        const float fLength = 0.5f * (vPoints[i + 1].first - vPoints[i - 1].first);
        if (!vecIn.IsZero() && !vecOut.IsZero() && fLength > 0.0f)
            fSharpest = std::max(fSharpest, SafeAcos(Dot(Normalized(vecIn), Normalized(vecOut))) / fLength);
    }
    return fSharpest;
}

std::vector<float> PlaceMiddles(const std::vector<SShotFrame>& vPlanes, const std::vector<float>& vRows,
                                float fTolerance)
{
    std::vector<float> vInside;
    if (vPlanes.empty() || vPlanes.front().m_vStrips.empty() || vRows.size() < 2)
        return vInside;
    const std::vector<std::pair<float, RylVector3>> vPoints = PlaceSpinePoints(vPlanes.front());
    if (vPoints.empty())
        return vInside;
    // The frond's spine is the branch's stretched, and bows off its chords as much farther.
    const float fStretch = std::max(vPlanes.front().m_fStretch, 1.0f);
    // A spine that turns as sharply as the pictured one does where it turns most leaves a chord that long by the
    // tolerance: the corners of the middle lie no farther apart, wherever the pictured spine itself runs straight.
    const float fSharpest = MeasureSharpestTurn(vPoints);
    const float fLongestGap =
        fSharpest > 0.0f ? std::sqrt(8.0f * fTolerance / fSharpest) : vRows.back() - vRows.front();
    // Close to a row, a corner of the middle would only thin its triangles.
    const float fLeastGap = 1e-3f * (vRows.back() - vRows.front());
    for (size_t r = 0; r + 1 < vRows.size(); ++r)
    {
        std::vector<std::pair<float, RylVector3>> vStretch{{vRows[r], SpineAt(vPoints, vRows[r])}};
        for (const auto& point : vPoints)
        {
            if (point.first - vRows[r] > fLeastGap && vRows[r + 1] - point.first > fLeastGap &&
                point.first - vStretch.back().first > fLeastGap)
                vStretch.push_back(point);
        }
        vStretch.emplace_back(vRows[r + 1], SpineAt(vPoints, vRows[r + 1]));
        const auto Off = [&](size_t i, size_t uiFoot, size_t uiHead) {
            const auto& [fFoot, vecFoot] = vStretch[uiFoot];
            const auto& [fHead, vecHead] = vStretch[uiHead];
            const float t = (vStretch[i].first - fFoot) / std::max(fHead - fFoot, 1e-20f);
            return fStretch * Distance(vStretch[i].second, Lerp(vecFoot, vecHead, t));
        };
        const std::vector<size_t> vKept = KeepNeeded(vStretch.size(), fTolerance, Off);
        std::vector<bool> vKeep(vStretch.size(), false);
        for (const size_t i : vKept)
            vKeep[i] = true;
        float fLast = vStretch.front().first;
        for (size_t i = 1; i + 1 < vStretch.size(); ++i)
        {
            vKeep[i] = vKeep[i] || vStretch[i + 1].first - fLast > fLongestGap;
            if (vKeep[i])
            {
                vInside.push_back(vStretch[i].first);
                fLast = vStretch[i].first;
            }
        }
    }
    return vInside;
}

// Of a card's half-width, how far its middle may bow off the line between the rows on either side before a whole row
// takes the place of the middle's corner: a frond lays each row of the card across its own spine, and the faces that
// fan out from the rows' edges to a middle that bows far would stand up off the card, or turn over, where the frond
// bows more than the pictured branch.
constexpr float c_fMostMiddleBow = 0.25f;

// The heights of those corners of the middle, taken out of the list, whose bow asks for a whole row.
std::vector<float> TakeBowedMiddles(const std::vector<SShotFrame>& vPlanes, const std::vector<float>& vRows,
                                    std::vector<float>& vMiddles)
{
    std::vector<float> vBowed;
    if (vPlanes.empty() || vRows.size() < 2 || vMiddles.empty())
        return vBowed;
    const std::vector<std::pair<float, RylVector3>> vPoints = PlaceSpinePoints(vPlanes.front());
    if (vPoints.empty())
        return vBowed;
    float fHalfWidth = std::numeric_limits<float>::max();
    for (const SShotFrame& plane : vPlanes)
        fHalfWidth = std::min(fHalfWidth, 0.5f * plane.GetWidth());
    const float fStretch = std::max(vPlanes.front().m_fStretch, 1.0f);
    std::erase_if(vMiddles, [&](float y) {
        const auto it = std::ranges::upper_bound(vRows, y);
        if (it == vRows.begin() || it == vRows.end())
            return false;
        const float fBelow = *(it - 1), fAbove = *it;
        const float t = (y - fBelow) / std::max(fAbove - fBelow, 1e-20f);
        const float fBow =
            fStretch * Distance(SpineAt(vPoints, y), Lerp(SpineAt(vPoints, fBelow), SpineAt(vPoints, fAbove), t));
        if (!(fBow > c_fMostMiddleBow * fHalfWidth))
            return false;
        vBowed.push_back(y);
        return true;
    });
    return vBowed;
}

std::vector<float> GetRowHeights(const std::vector<SCardRow>& vRows)
{
    std::vector<float> vHeights;
    for (const SCardRow& row : vRows)
        vHeights.push_back(row.m_fY);
    return vHeights;
}

// The share of the longer side of the pictures side by side, with the band below their foot, that one pixel of
// pictures that long takes; 0 for no pictures.
float MeasurePixel(const std::vector<SShotFrame>& vPlanes, int nLongSide)
{
    if (vPlanes.empty() || nLongSide <= 0)
        return 0.0f;
    float fWidth = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fWidth += plane.GetWidth();
    return std::max(fWidth, vPlanes.front().GetHeight() + GetFootBand(vPlanes)) / float(nLongSide);
}
} // namespace

std::vector<float> PlaceCardRows(const std::vector<SShotFrame>& vPlanes, float fTolerance)
{
    return GetRowHeights(KeepCardRows(vPlanes, fTolerance));
}

// Inside a strip the card runs straight from the row at its foot to the row at its head, and its middle along the chord
// of the frond's spine, while the branch's own spine bows. One card stands for every frond of the generator, each of
// which bows in its own way as the pictured branch does: the middle has a corner wherever the spine would otherwise
// leave it by more than the tolerance, and at every sample of the spine when none is given.
std::vector<float> PlaceCardMiddles(const std::vector<SShotFrame>& vPlanes, float fTolerance)
{
    return PlaceMiddles(vPlanes, PlaceCardRows(vPlanes, fTolerance), fTolerance);
}

SAssetMeshLod MakeCard(const std::vector<SShotFrame>& vPlanes, float fTolerance, size_t uiPlanes, float fStemTolerance,
                       bool bBowRows)
{
    const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
    // In the units of the branch over the frond's length, the mesh's own scale is 1, so that its z lifts as far as
    // its x and y reach.
    float fLargest = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fLargest = std::max({fLargest, plane.GetWidth(), plane.GetHeight()});
    const float fUnit = fLargest > 0.0f ? 1.0f / fLargest : 0.0f;
    const float fFootV = GetCardFootV(vPlanes);
    const std::vector<SCardRow> vCardRows = KeepCardRows(vPlanes, fTolerance);
    const std::vector<float> vHeights = GetRowHeights(vCardRows);
    const float fStem = fStemTolerance >= 0.0f ? std::min(fStemTolerance, fTolerance) : fTolerance;
    std::vector<float> vMiddles = PlaceMiddles(vPlanes, vHeights, fStem);
    const std::vector<float> vBowRows = bBowRows ? TakeBowedMiddles(vPlanes, vHeights, vMiddles) : std::vector<float>{};
    std::vector<std::vector<SJoinBend>> vBends;
    for (size_t k = 0; k < vPlanes.size() && !vBowRows.empty(); ++k)
        vBends.push_back(MakeBends(vPlanes[k]));
    std::vector<SCardRow> vBowCardRows;
    for (const float y : vBowRows)
        vBowCardRows.push_back(MakeRowInside(vPlanes, vBends, y));

    SAssetMeshLod lod;
    for (size_t k = 0; k < std::min(uiPlanes, vPlanes.size()); ++k)
    {
        const SShotFrame& plane = vPlanes[k];
        const float fRadians = plane.m_fTurn * std::numbers::pi_v<float> / 180.0f;
        // The picture's x in the mesh's axes: the strip's across is the mesh's -x, its lift the mesh's z.
        const RylVector3 vecAcross(-std::cos(fRadians), 0.0f, std::sin(fRadians));
        const RylVector3 vecFacing = Cross(vecAcross, c_vecUnitY);
        const float fFoot = plane.m_box.m_vecMin.y;
        const float fTop = plane.m_box.m_vecMax.y;
        std::vector<float> vRows{0.0f};
        std::vector<const SCardRow*> vRowsOf{&vCardRows.front()};
        for (size_t r = 0; r < vCardRows.size(); ++r)
        {
            if (const float y = vCardRows[r].m_fY; y > fFoot && y < fTop)
            {
                vRows.push_back((y - fFoot) / (fTop - fFoot));
                vRowsOf.push_back(&vCardRows[r]);
            }
        }
        vRows.push_back(1.0f);
        vRowsOf.push_back(&vCardRows.back());
        for (const SCardRow& row : vBowCardRows)
        {
            if (row.m_fY <= fFoot || row.m_fY >= fTop)
                continue;
            const float v = (row.m_fY - fFoot) / (fTop - fFoot);
            const auto it = std::ranges::upper_bound(vRows, v);
            vRowsOf.insert(vRowsOf.begin() + (it - vRows.begin()), &row);
            vRows.insert(it, v);
        }
        // Every row has a corner in the middle of the plane, on the frond's spine, where the picture shows the stem:
        // a plane's row turns about the spine from one row of corners to the next, and its middle then runs straight
        // between the two, as the picture's stem does, in every plane of a crossed card, so that their stems lie on
        // one another. Where the spine bows inside a strip, the middle has corners of its own between the rows, after
        // the rows' corners, and the triangles of each half fan out to them from the half's edge: the stem bows with
        // the spine, while the edges stay as straight as the rows leave them. A strip whose rows turn so little that
        // the diagonal of one quad keeps the stem within the tolerance is that quad.
        const std::array<float, 3> afColumns{0.0f, 0.5f, 1.0f};
        const auto uiFirst = static_cast<uint32_t>(lod.Vertices.size());
        const auto AddCorner = [&](float u, float v) {
            SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
            const float x = std::lerp(plane.m_box.m_vecMin.x, plane.m_box.m_vecMax.x, u) * fUnit;
            const float y = std::lerp(fFoot, fTop, v) * fUnit;
            vertex.Position = vecAcross * x + c_vecUnitY * y;
            vertex.Normal = vecFacing;
            vertex.Binormal = c_vecUnitY;
            vertex.Tangent = vecAcross;
            vertex.TexCoord = vertex.TexCoord2 =
                vertex.LightmapTexCoord = {std::lerp(vAtlas[k], vAtlas[k + 1], u), std::lerp(fFootV, 1.0f, v)};
        };
        for (const float v : vRows)
        {
            for (const float u : afColumns)
                AddCorner(u, v);
        }
        std::vector<float> vInside;
        for (const float y : vMiddles)
        {
            if (y > fFoot && y < fTop)
                vInside.push_back((y - fFoot) / (fTop - fFoot));
        }
        for (const float v : vInside)
            AddCorner(0.5f, v);
        size_t uiNextInside = 0;
        for (uint32_t uiRow = 0; uiRow + 1 < vRows.size(); ++uiRow)
        {
            const uint32_t uiFoot = uiFirst + 3 * uiRow, uiHead = uiFoot + 3;
            // The middle from the foot's row to the head's, through the corners of its own between them.
            std::vector<uint32_t> vMiddle{uiFoot + 1};
            while (uiNextInside < vInside.size() && vInside[uiNextInside] < vRows[uiRow + 1])
            {
                if (vInside[uiNextInside] > vRows[uiRow])
                    vMiddle.push_back(uiFirst + 3 * uint32_t(vRows.size()) + uint32_t(uiNextInside));
                ++uiNextInside;
            }
            vMiddle.push_back(uiHead + 1);
            // The quad's diagonal halves the turn of the edges about the spine from one row to the next.
            const SCardRow* pFoot = vRowsOf[uiRow];
            const SCardRow* pHead = vRowsOf[uiRow + 1];
            const bool bTurns = fStem <= 0.0f || !pFoot || !pHead || pFoot->m_vEdges.size() <= k ||
                                pHead->m_vEdges.size() <= k ||
                                0.5f * Distance(pFoot->m_vEdges[k], pHead->m_vEdges[k]) > fStem;
            if (vMiddle.size() == 2 && !bTurns)
            {
                lod.Indices.insert(lod.Indices.end(), {uiFoot, uiHead, uiFoot + 2, uiHead, uiHead + 2, uiFoot + 2});
                continue;
            }
            // On each side the lower half of the middle fans from the foot's corner, the upper from the head's, and
            // one triangle joins the two at the middle's corner nearest half-way up the strip, the same on both
            // sides: no face reaches from one row's edge past that corner toward the other row, where a frond that
            // bows more than the pictured branch would turn it over. Without corners of its own the middle makes the
            // two triangles of a quad.
            size_t uiLeft = 0, uiRight = 1;
            if (vMiddle.size() > 2)
            {
                const auto GetV = [&](size_t i) { return lod.Vertices[vMiddle[i]].TexCoord.y; };
                const float fHalfway = std::lerp(fFootV, 1.0f, 0.5f * (vRows[uiRow] + vRows[uiRow + 1]));
                uiLeft = 1;
                for (size_t i = 2; i + 1 < vMiddle.size(); ++i)
                {
                    if (std::abs(GetV(i) - fHalfway) < std::abs(GetV(uiLeft) - fHalfway))
                        uiLeft = i;
                }
                uiRight = uiLeft;
            }
            for (size_t i = 0; i + 1 < vMiddle.size(); ++i)
            {
                lod.Indices.insert(lod.Indices.end(), {i < uiLeft ? uiFoot : uiHead, vMiddle[i + 1], vMiddle[i]});
                lod.Indices.insert(lod.Indices.end(),
                                   {vMiddle[i], vMiddle[i + 1], i < uiRight ? uiFoot + 2 : uiHead + 2});
            }
            lod.Indices.insert(lod.Indices.end(), {uiFoot, uiHead, vMiddle[uiLeft]});
            lod.Indices.insert(lod.Indices.end(), {vMiddle[uiRight], uiHead + 2, uiFoot + 2});
        }
    }
    // A frond spreads the mesh's extents over its strip: a card of fewer planes keeps the extents of all of them, so
    // that it lies on its frond as those planes do on the whole card.
    lod.OrigExtents = lod.ComputeExtents();
    for (const SShotFrame& plane : vPlanes)
    {
        const float fRadians = plane.m_fTurn * std::numbers::pi_v<float> / 180.0f;
        const RylVector3 vecAcross(-std::cos(fRadians), 0.0f, std::sin(fRadians));
        for (const float x : {plane.m_box.m_vecMin.x, plane.m_box.m_vecMax.x})
        {
            for (const float y : {plane.m_box.m_vecMin.y, plane.m_box.m_vecMax.y})
                lod.OrigExtents.Grow(vecAcross * (x * fUnit) + c_vecUnitY * (y * fUnit));
        }
    }
    MeasureOrigScale(lod);
    lod.Extents = lod.OrigExtents;
    lod.Scale(lod.OrigScale > 0.0f ? 1.0f / lod.OrigScale : 0.0f);
    ComputeMeshVertexDistances(lod);
    BuildQuadIndices(lod);
    return lod;
}

namespace
{
// Of the level's own pixels, the rows' tolerance before a crossed card gives up a plane: the leaves of a longer strip
// smear where its frond bends.
constexpr float c_fMostRowMerge = 8.0f;

// Of the stem's share of the card's width, how many times the stem's tolerance may take before a crossed card gives up
// a plane: the corners of the middle lie no farther apart than the sharpest turn of the spine allows, and so keep the
// stems of the fronds within less than that (within about a third of it on the samples' ivy).
constexpr float c_fMostStemShare = 8.0f;

// How often the tolerances that gave way last are halved again, in their logarithm, toward the budget.
constexpr int c_nCardRefinements = 6;
} // namespace

std::array<SAssetMeshLod, c_nMeshLodCount> MakeCardLevels(const std::vector<SShotFrame>& vPlanes, int nLongSide,
                                                          const std::array<int, c_nMeshLodCount>& anBudgets)
{
    const float fPixel = MeasurePixel(vPlanes, nLongSide);
    // A stem that leaves the middle by a share of a narrow card's width shows though it moves by less than a pixel.
    const float fStemShare =
        vPlanes.empty() ? 0.0f : c_fStemShare * vPlanes.front().GetWidth() / std::max(fPixel, 1e-20f);
    std::array<SAssetMeshLod, c_nMeshLodCount> aLevels;
    for (size_t i = 0; i < aLevels.size(); ++i)
    {
        const auto Fits = [&](const SAssetMeshLod& level) { return int(level.Indices.size() / 3) <= anBudgets[i]; };
        // The tolerances grow until the card keeps to its budget, the rows' and the stem's together. A strip whose
        // edges run straight where its frond bends smears the leaves of its picture along the fans that reach from
        // its edges to the corners down its middle, and turns them over where the frond bows far; a stem that leaves
        // the middle parts the stems of the planes. So a crossed card gives up a plane, down to two, before either
        // tolerance passes its bar. Past the bars the card keeps all its planes: the rows merge, up to one strip,
        // then the stem gives way, up to a middle that runs straight, and then the card is one plane alone. A card
        // with whole rows where its middle bows far is taken wherever the budget pays for them, and the tolerances
        // that grew last come back as far as the budget allows, so that the card spends what is left of it.
        const float fLevelPixels = c_afCardLevelPixels[i];
        const float fStemFrom = std::min(fLevelPixels, fLevelPixels * fStemShare);
        const float fRowBar = c_fMostRowMerge * fLevelPixels;
        const float fStemBar = c_fMostStemShare * fLevelPixels * fStemShare;
        float fRowPixels = fLevelPixels;
        float fStemPixels = fStemFrom;
        size_t uiPlanes = vPlanes.size();
        // The card of the planes and tolerances set, with whole rows where its middle bows far if it keeps to its
        // budget with them.
        const auto Make = [&] {
            SAssetMeshLod card = MakeCard(vPlanes, fPixel * fRowPixels, uiPlanes, fPixel * fStemPixels, true);
            return Fits(card) ? card : MakeCard(vPlanes, fPixel * fRowPixels, uiPlanes, fPixel * fStemPixels, false);
        };
        // Between a setting of the tolerances at which the card did not keep to its budget and one at which it did,
        // each a factor of those that grew, the finest at which it does.
        const auto Refine = [&](const std::function<void(float)>& fnSet, float fShort, float fFits) {
            for (int n = 0; n < c_nCardRefinements; ++n)
            {
                const float fBetween = std::sqrt(fShort * fFits);
                fnSet(fBetween);
                if (SAssetMeshLod card = Make(); Fits(card))
                {
                    aLevels[i] = std::move(card);
                    fFits = fBetween;
                }
                else
                    fShort = fBetween;
            }
            fnSet(fFits);
        };
        bool bHeld = false;
        for (; uiPlanes > 0; --uiPlanes)
        {
            const auto SetBoth = [&](float fFactor) {
                fRowPixels = std::min(fLevelPixels * fFactor, fRowBar);
                fStemPixels = std::min(fStemFrom * fFactor, fStemBar);
            };
            float fFactor = 1.0f;
            SetBoth(fFactor);
            aLevels[i] = Make();
            while (!Fits(aLevels[i]) && fPixel > 0.0f && (fRowPixels < fRowBar || fStemPixels < fStemBar))
            {
                SetBoth(fFactor *= 2.0f);
                aLevels[i] = Make();
            }
            bHeld = Fits(aLevels[i]);
            if (bHeld && fFactor > 1.0f)
                Refine(SetBoth, 0.5f * fFactor, fFactor);
            if (bHeld || uiPlanes <= 2)
                break;
        }
        if (!bHeld)
        {
            uiPlanes = vPlanes.size();
            fRowPixels = fRowBar;
            fStemPixels = std::max(fStemBar, fStemFrom);
            aLevels[i] = Make();
            for (float* pPixels : {&fRowPixels, &fStemPixels})
            {
                float fShort = *pPixels;
                while (!Fits(aLevels[i]) && fPixel > 0.0f && *pPixels < c_afCardLevelPixels.back())
                {
                    fShort = *pPixels;
                    *pPixels = std::min(2.0f * *pPixels, c_afCardLevelPixels.back());
                    aLevels[i] = Make();
                }
                if (Fits(aLevels[i]))
                {
                    if (*pPixels > fShort)
                        Refine([&](float f) { *pPixels = f; }, fShort, *pPixels);
                    break;
                }
            }
            if (!Fits(aLevels[i]) && vPlanes.size() > 1)
            {
                uiPlanes = 1;
                aLevels[i] = Make();
            }
        }
        // A level that is to draw nothing keeps its corners, so that the fronds do not fall back on a finer one.
        if (!Fits(aLevels[i]))
        {
            aLevels[i].Indices.clear();
            aLevels[i].QuadIndices.clear();
        }
    }
    return aLevels;
}

int CountTriangles(const CNode& node, int nLod)
{
    size_t uiIndices = 0;
    ForEachPiece(node, nLod, [&](const CNode&, const SMeshAssetPiece& piece) { uiIndices += piece.m_vIndices.size(); });
    return int(uiIndices / 3);
}

std::pair<int, int> COpenGLShotMaker::GetMapSize(const SShotFrame& frame, int nLongSide)
{
    return GetMapSize(std::vector{frame}, nLongSide);
}

namespace
{
// Of the planes' pictures side by side, with a band that deep below their foot.
std::pair<int, int> SizeMaps(const std::vector<SShotFrame>& vPlanes, int nLongSide, float fBand)
{
    float fWidth = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fWidth += plane.GetWidth();
    const float fAspect = fWidth / (vPlanes.front().GetHeight() + fBand);
    const auto Side = [&](float fShare) {
        const int nSide = int(std::lround(float(nLongSide) * fShare / 4.0f)) * 4;
        return std::clamp(nSide, c_nLeastMapSide, std::max(nLongSide, c_nLeastMapSide));
    };
    return fAspect >= 1.0f ? std::pair(Side(1.0f), Side(1.0f / fAspect)) : std::pair(Side(fAspect), Side(1.0f));
}
} // namespace

std::pair<int, int> COpenGLShotMaker::GetMapSize(const std::vector<SShotFrame>& vPlanes, int nLongSide)
{
    return SizeMaps(vPlanes, nLongSide, GetFootBand(vPlanes));
}

namespace
{
// The model draws at full detail until the end of the scope, whichever level the view shows and however it chooses
// it: a frond wears its picture at every level, the first among them. Then the view's choice comes back, with what it
// draws over the model at that level.
class CFullDetail
{
public:
    explicit CFullDetail(CTreeModel& model) : m_model(model), m_sKept(model.m_sLod)
    {
        SLodState& lod = m_model.m_sLod;
        lod.m_ePreviewStyle = ELodPreviewStyle::Manual;
        lod.m_fManualFraction = 0.0f;
        ApplyLodFraction(lod, 0.0f);
    }
    ~CFullDetail()
    {
        SLodState& lod = m_model.m_sLod;
        const bool bOtherLevel = lod.m_nCurrentIndex != m_sKept.m_nCurrentIndex;
        lod.m_ePreviewStyle = m_sKept.m_ePreviewStyle;
        lod.m_fManualFraction = m_sKept.m_fManualFraction;
        lod.m_nCurrentIndex = m_sKept.m_nCurrentIndex;
        lod.m_fFraction = m_sKept.m_fFraction;
        lod.m_fTransitionBlend = m_sKept.m_fTransitionBlend;
        lod.m_fCameraDistance = m_sKept.m_fCameraDistance;
        lod.m_bValid = m_sKept.m_bValid;
        if (bOtherLevel)
            m_model.MarkOverlaysForRebuild();
    }

    CFullDetail(const CFullDetail&) = delete;
    CFullDetail& operator=(const CFullDetail&) = delete;

private:
    CTreeModel& m_model;
    const SLodState m_sKept;
};
} // namespace

int COpenGLShotMaker::CountShots(const std::vector<SShotFrame>& vPlanes)
{
    return int(vPlanes.size()) * c_nFrondMaps;
}

std::vector<RylImage> COpenGLShotMaker::Render(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide,
                                               int nPasses, int nMaps, EColor eColor)
{
    // The pictures compute nothing: the objects that the scopes below keep stay where they are.
    CTreeModel& model = m_window.m_cTreeModel;
    if (vPlanes.empty() || !model.ComputeAndCull())
        return {};
    // A view as the window shows it is no card's picture, and has no band below its foot.
    const float fBand = eColor == EColor::Own ? GetFootBand(vPlanes) : 0.0f;
    const auto [nWidth, nHeight] = SizeMaps(vPlanes, nLongSide, fBand);
    const std::vector<float> vAtlas = GetCardAtlas(vPlanes);

    const CKeptSelection selection(model);
    const CIsolation isolation(model, node);
    std::optional<CFullDetail> fullDetail;
    if (eColor == EColor::Own)
        fullDetail.emplace(model);
    // Light from the camera shows every leaf of the picture alike, wherever the scene's light stands.
    const CScopedValue lightFromCamera(model.m_bLightFromCamera, eColor == EColor::Own);

    std::vector<RylImage> vMaps;
    int nLeft = 0;
    for (size_t k = 0; k < vPlanes.size(); ++k)
    {
        const int nPlanesLeft = int(vPlanes.size() - k - 1);
        const int nRight = k + 1 == vPlanes.size() ? nWidth
                                                   : std::clamp(int(std::lround(vAtlas[k + 1] * float(nWidth))),
                                                                nLeft + 1, nWidth - nPlanesLeft);
        std::vector<RylImage> vPlaneMaps =
            RenderPlane(vPlanes[k], {nRight - nLeft, nHeight}, fBand, nPasses, nMaps, eColor);
        if (vPlaneMaps.empty())
            return {};
        if (vPlanes.size() == 1)
            return vPlaneMaps;
        if (vMaps.empty())
        {
            for (const RylImage& map : vPlaneMaps)
                vMaps.emplace_back(nWidth, nHeight, map.GetBytesPerPixel());
        }
        for (size_t i = 0; i < vMaps.size(); ++i)
        {
            const RylImage& from = vPlaneMaps[i];
            for (int y = 0; y < nHeight && y < from.GetHeight(); ++y)
                std::copy_n(from.GetPixel(0, y), from.GetRowSize(), vMaps[i].GetPixel(nLeft, y));
        }
        nLeft = nRight;
    }
    return vMaps;
}

namespace
{
} // namespace

namespace
{
// The model draws by its programs that straighten what they draw along a plane's strips until the end of the scope.
class CShotBend
{
public:
    CShotBend(CShaderManager& shaders, const SShotFrame& plane) : m_shaders(shaders)
    {
        m_shaders.SetShotBend(PackBends(plane));
    }
    ~CShotBend() { m_shaders.EndShotBend(); }

    // True when a program that bends could not be had, and something was drawn without the bend.
    bool Failed() const { return m_shaders.ShotBendFailed(); }

    CShotBend(const CShotBend&) = delete;
    CShotBend& operator=(const CShotBend&) = delete;

private:
    CShaderManager& m_shaders;
};
} // namespace

namespace
{
// The vertex programs draw the branch at rest until the end of the scope, as they do while the wind is off: a picture
// shows no pose of the wind, which the fronds that wear it add again of their own. The wind's state and clock stay as
// they are, and the next frame of the view sets the wind's constants again.
class CWindAtRest
{
public:
    explicit CWindAtRest(CShaderManager& shaders)
        : m_shaders(shaders), m_afWindTime(shaders.GetVector4(EShaderUniformSlot::WindTime))
    {
        m_shaders.SetComponent(EShaderUniformSlot::WindTime, c_nWindOnComponent, 0.0f);
    }
    ~CWindAtRest() { m_shaders.SetVector4v(EShaderUniformSlot::WindTime, m_afWindTime.data()); }

    CWindAtRest(const CWindAtRest&) = delete;
    CWindAtRest& operator=(const CWindAtRest&) = delete;

private:
    static constexpr int c_nWindOnComponent = 3; // above one half, the programs apply the wind

    CShaderManager& m_shaders;
    const std::array<float, 4> m_afWindTime;
};

constexpr int c_nStreakedMaps = 2; // the colours and the normals, whose clear pixels carry those at the edges nearby

// Fills the rows below the foot with the picture's top row, in its clear frame, again: where a texture wraps round, the
// card's top edge blends the two, and shows that row alone. In a map whose clear pixels carry the colours at the edges
// nearby, the clear pixels of the foot's row and those of the band below take the colours of the pixels above them, so
// that where the branch stands on or near the card's foot, a filtered texture blends in the branch's own colours rather
// than the background's. The colour map's alpha tells which pixels are clear.
void FillFootBand(RylImage& map, int nBand, const RylImage* pCoverage)
{
    const int nTop = map.GetHeight() - 1;
    for (int y = 0; y < nBand; ++y)
        std::copy_n(map.GetPixel(0, nTop), map.GetRowSize(), map.GetPixel(0, y));
    if (!pCoverage || nBand == 0 || nBand >= nTop)
        return;
    const int nColors = std::min(map.GetBytesPerPixel(), 3);
    for (int y = nBand; y >= 0; --y)
    {
        for (int x = 0; x < map.GetWidth(); ++x)
        {
            if (y < nBand || pCoverage->GetPixel(x, y)[3] == 0)
                std::copy_n(map.GetPixel(x, y + 1), nColors, map.GetPixel(x, y));
        }
    }
}
} // namespace

std::vector<RylImage> COpenGLShotMaker::RenderPlane(const SShotFrame& plane, std::pair<int, int> size, float fBand,
                                                    int nPasses, int nMaps, EColor eColor)
{
    // The picture's rows run from the foot of its clear band, and are taken in one shot of the plane, straightened
    // along its strips where it has them.
    const int nWidth = size.first, nHeight = size.second;
    const float fFoot = plane.m_box.m_vecMin.y;
    const float fBottom = fFoot - fBand;
    const float fPixel = (plane.GetHeight() + fBand) / float(nHeight);
    const auto Row = [&](float y) { return std::clamp(int(std::lround((y - fBottom) / fPixel)), 0, nHeight); };
    const int nBand = std::min(Row(fFoot), nHeight - 1);
    SShotFrame shot = plane;
    shot.m_vStrips.clear();
    shot.m_box.m_vecMin.y = fBottom + float(nBand) * fPixel;
    shot.m_box.m_vecMax.y = fBottom + float(nHeight) * fPixel;
    std::vector<RylImage> vMaps;
    {
        const CShotBend bend(m_window.m_cTreeModel.GetShaderManager(), plane);
        std::vector<RylImage> vShotMaps = RenderOne(shot, {nWidth, nHeight - nBand}, nPasses, nMaps, eColor);
        if (vShotMaps.empty() || bend.Failed())
            return {};
        for (RylImage& map : vShotMaps)
        {
            RylImage& to = vMaps.emplace_back(nWidth, nHeight, map.GetBytesPerPixel());
            for (int y = 0; y < map.GetHeight() && nBand + y < nHeight; ++y)
                std::copy_n(map.GetPixel(0, y), std::min(map.GetRowSize(), to.GetRowSize()), to.GetPixel(0, nBand + y));
        }
    }
    for (size_t i = 0; i < vMaps.size(); ++i)
        FillFootBand(vMaps[i], nBand, int(i) < c_nStreakedMaps && vMaps[0].HasAlpha() ? &vMaps[0] : nullptr);
    return vMaps;
}

std::vector<RylImage> COpenGLShotMaker::RenderOne(const SShotFrame& frame, std::pair<int, int> size, int nPasses,
                                                  int nMaps, EColor eColor)
{
    SScreenshotSettings settings;
    settings.m_sMaterialSize = {.m_nWidth = size.first, .m_nHeight = size.second, .m_bKeepAspect = false};
    settings.m_bAntialiasing = nPasses > 1;
    const CShotView view(m_window.GetDisplaySystem(), frame);

    // The material export's four kinds switch the asset library's bake passes for the last two, and off again.
    using enum EScreenshotKind;
    constexpr std::array c_aeKinds{MaterialColor, MaterialNormal, MaterialSpecular, MaterialTransmission};
    std::vector<RylImage> vMaps;
    for (const EScreenshotKind eKind : std::span(c_aeKinds).first(size_t(nMaps)))
    {
        SScreenshotJob job = PlanScreenshot(settings, eKind, /*bSequence=*/false);
        job.m_nPasses = std::clamp(nPasses, 1, SScreenshotJob::c_nAntialiasingPasses);
        // A frond lights its colour map as the leaves are lit: light already in the picture would count twice.
        if (eKind == MaterialColor && eColor == EColor::Own)
            job.m_renderMode = ERenderMode::Unlit;
        {
            const CWindAtRest calm(m_window.m_cTreeModel.GetShaderManager());
            vMaps.push_back(RenderViewImage(m_window, job));
        }
        if (vMaps.back().IsEmpty() || (m_fnShotTaken && !m_fnShotTaken()))
            return {};
    }
    return vMaps;
}

SFrondMaps COpenGLShotMaker::RenderMaps(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses)
{
    return RenderMaps(node, std::vector{frame}, nLongSide, nPasses);
}

SFrondMaps COpenGLShotMaker::RenderMaps(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide, int nPasses)
{
    std::vector<RylImage> vMaps = Render(node, vPlanes, nLongSide, nPasses, c_nFrondMaps);
    if (vMaps.empty())
        return {};
    return {.m_cColor = std::move(vMaps[0]),
            .m_cNormal = std::move(vMaps[1]),
            .m_cSpecular = MergeTransmission(vMaps[2], vMaps[3], 1.0f)};
}

RylImage COpenGLShotMaker::RenderColor(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses)
{
    return RenderColor(node, std::vector{frame}, nLongSide, nPasses);
}

RylImage COpenGLShotMaker::RenderColor(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide, int nPasses)
{
    std::vector<RylImage> vMaps = Render(node, vPlanes, nLongSide, nPasses, 1);
    return vMaps.empty() ? RylImage() : std::move(vMaps[0]);
}

RylImage COpenGLShotMaker::RenderSeen(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses)
{
    std::vector<RylImage> vMaps = Render(node, std::vector{frame}, nLongSide, nPasses, 1, EColor::Seen);
    return vMaps.empty() ? RylImage() : std::move(vMaps[0]);
}
