// A subdivision branch's steps in a compute. Its cage node has it recomputed whenever any branch of the cage changes,
// so it always finds its parent's polygons fresh, and cut only by the siblings before it.
#include "model/TreeModel.h"
#include "model/nodes/shared/Flares.h"
#include "model/nodes/shared/WindValues.h"
#include "model/nodes/subdivision/CageBuild.h"

#include <utility>

// ---- The spine ----

void CSubDivNode::Compute()
{
    m_bValidPosition = m_bHasSkin = m_bJoinFailed = m_bCageConflict = false;
    m_sJunction = {};

    const CNode* pParent = GetParentNode();
    const bool bInCage = pParent && (pParent->IsCageNode() || (pParent->IsSubDivNode() && FindCageNode()));
    if (!bInCage || !ComputeStartPosition() || m_bDeleted)
    {
        InvalidateSpine();
        return;
    }

    m_fStartRadius = ComputeStartRadius();
    if (pParent->IsSubDivNode())
        JoinParent();
    if (!(IsHandDrawn() ? BuildHandDrawnSpine() : GrowProceduralSpine()))
        InvalidateSpine();
}

// No branch starts thicker than its parent.
float CSubDivNode::ComputeStartRadius() const
{
    float fRadius = Value(GetRadiusRecord());
    if (m_fParentRadius >= 0.0f)
        fRadius = std::min(IsRelative(ESubDiv::RadiusStyle) ? fRadius * m_fParentRadius : fRadius, m_fParentRadius);
    return std::max(fRadius, 0.0f);
}

float CSubDivNode::GetGrownRadius(float fPercent) const
{
    return std::max(m_fStartRadius * Edit(GetRadiusRecord()).EvaluateCurve(fPercent), 0.0f);
}

// The more the branch leans, the further its hole spreads on the side that it leans away from.
void CSubDivNode::JoinParent()
{
    const float fAngle = GetStartAngle();
    const float fLean = std::abs(fAngle - 90.0f) / 90.0f * 4.0f + 1.0f;
    m_sJunction.m_vecStartPos = m_vecStartPos;
    m_sJunction.m_matStart = m_matStart;
    m_sJunction.m_fRadius = m_fStartRadius;
    m_sJunction.m_fUpperSpread = Value(ESubDiv::UpperSpread) * (fAngle > 90.0f ? fLean : 1.0f);
    m_sJunction.m_fLowerSpread = Value(ESubDiv::LowerSpread) * (fAngle < 90.0f ? fLean : 1.0f);

    m_bJoinFailed = !GetParentNode()->CutJunction(m_sJunction);
    m_vecStartPos = m_sJunction.m_vecStartPos;
}

void CSubDivNode::InvalidateSpine()
{
    if (!m_sJunction.m_vJoinFaces.empty())
        GetParentNode()->MarkCageFaces(m_sJunction.m_vJoinFaces);
    m_sJunction = {};
    m_vSpinePoints.clear();
    m_fLength = 0.0f;
    m_bValidPosition = false;
    ClearGeometry();
}

// ---- As a parent ----

CCageNode* CSubDivNode::FindCageNode() const
{
    CNode* pNode = GetParentNode();
    while (pNode && !pNode->IsCageNode())
        pNode = pNode->GetParentNode();
    return static_cast<CCageNode*>(pNode);
}

bool CSubDivNode::CutJunction(SJunction& junction)
{
    return !m_bJoinFailed && CutJunctionHole(m_sCage, junction);
}

void CSubDivNode::MarkCageFaces(std::vector<int>& vFaces)
{
    for (const int nFace : std::exchange(vFaces, {}))
    {
        if (nFace >= 0 && nFace < std::ssize(m_sCage.m_vCageFaces))
            m_sCage.m_vCageFaces[nFace].m_bPresent = true;
    }
}

// ---- The geometry ----

CSkin* CSubDivNode::GetSubDivSkin(int nSkin)
{
    return nSkin >= 0 && nSkin < SUBDIV_SKIN_COUNT ? &m_asSurfaces[nSkin].m_cSkin : nullptr;
}

void CSubDivNode::ClearGeometry()
{
    m_bHasSkin = m_bRegistered = false;
    m_nWindLevel = 0;
    m_sCage.Clear();
    for (SSurface& surface : m_asSurfaces)
    {
        surface.m_nMaterialId = 0;
        surface.m_cSkin.Clear();
    }
    SetExtents({});
}

void CSubDivNode::ComputeWindData()
{
    SNodeWindData wind = GetParentWindData(*this);
    if (Edit(ESubDiv::WindApply).GetBool() && wind.m_nLevel < c_nDeepestWindLevel)
    {
        const float fRotation = Value(ESubDiv::WindRotation);
        wind = ComputeOwnWindData(wind, m_sCage.m_vSegmentPoints, Value(ESubDiv::WindWeight), fRotation);
        ApplyOwnWindData(wind, Edit(ESubDiv::WindWeight), fRotation, m_sCage.m_vSegmentPoints);
    }
    else
    {
        InheritWindData(wind, m_sCage.m_vSegmentPoints);
    }
    m_nWindLevel = wind.m_nLevel;
}

// The rings, the polygons and their marks that the branch holds, and the welded corners of the cage node, one of each
// for every ring vertex, the cap's rows included. Summing the flares at every vertex takes time in proportion to
// both, which counts as memory too, so that a compute takes time in proportion to what the budget lets it build.
// Past the budget the branch has no cage.
bool CSubDivNode::ClaimCage(const SCageBuild& build)
{
    constexpr int64_t c_nBytesPerCorner = sizeof(SCageVertex) + sizeof(SCagePolygon) + sizeof(SQuadFace) +
                                          sizeof(const SCagePolygon*) + 4 * sizeof(RylVector3);
    constexpr int64_t c_nBytesPerFlare = 16;
    const int64_t nFlares = std::clamp(Edit(ESubDiv::FlareNumber).GetInt(), 0, c_nMaxFlares);
    const int64_t nRows = std::ssize(m_sCage.m_vSegmentPoints) + build.m_nCapRings + 2;
    if (GetTreeModel()->m_cComputeBudget.ClaimBytes(nRows * build.m_nRingSize *
                                                    (c_nBytesPerCorner + nFlares * c_nBytesPerFlare)))
        return true;
    m_sCage.Clear();
    return false;
}

// The skins stay empty until the cage node has subdivided.
void CSubDivNode::BuildGeometry()
{
    ClearGeometry();
    if (!m_bValidPosition || m_vSpinePoints.empty())
        return;

    for (SSurface& surface : m_asSurfaces)
    {
        const int nOwn = Edit(surface.m_eMaterialRecord).GetChoice();
        surface.m_nMaterialId =
            nOwn != 0 ? nOwn : GetParentNode()->GetMaterialId(static_cast<int>(surface.m_eMaterialRecord));
    }

    SCageBuild build(*this, m_sCage);
    ResampleSpine(build, m_vSpinePoints);
    if (!ClaimCage(build))
        return;
    ComputeWindData();
    BuildRings(build);
    BuildCage(build);

    RylBoundingBox box;
    for (const SCageVertex& vertex : m_sCage.m_vRingVertices)
        box.Grow(vertex.m_vecPosition);
    SetExtents(box);
    m_bHasSkin = m_bRegistered = true;
}

void CSubDivNode::DropSkinsOutOfReach()
{
    CComputeBudget& budget = GetTreeModel()->m_cComputeBudget;
    bool bDropped = false;
    for (SSurface& surface : m_asSurfaces)
        bDropped |= !budget.KeepWithinReach(surface.m_cSkin);
    if (!bDropped)
        return;
    RylBoundingBox box;
    for (const SSurface& surface : m_asSurfaces)
        surface.m_cSkin.GrowBox(box);
    SetExtents(box);
}
