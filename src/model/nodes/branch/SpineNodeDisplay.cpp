// Hands a branch's skins, spine and handles to the view.
#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeManipulator.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/branch/SpineNode.h"

namespace
{
bool IsOcclusionOff(const CTreeModel& model)
{
    return !(model.m_uiDrawFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING));
}

RylMatrix3 Turned(RylMatrix3 matFrame, const RylVector3& vecAxis, float fDegrees)
{
    matFrame.RotateAxisAngle(vecAxis, fDegrees);
    return matFrame;
}
} // namespace

SDisplayScalars CSpineNode::GetDisplayScalars() const
{
    return {Edit(EBranch::OcclusionOffset).GetFloat(), Edit(EBranch::OcclusionContrast).GetFloat(),
            Edit(EBranch::OcclusionMin).GetFloat(), Edit(EBranch::OcclusionMax).GetFloat()};
}

bool CSpineNode::IsOnShow() const
{
    return !m_bPruned && !m_bDeleted && !IsSelfOrGeneratorHidden();
}

// Fronds that stand in for leaves are drawn, and sway, as leaves.
EGeometryKind CSpineNode::GetFrondKind() const
{
    if (!Edit(EBranch::LeafStyleFronds).GetBool())
        return GEOMETRY_FRONDS;
    return Edit(EBranch::WindGroup).GetChoiceIndex() != 0 ? GEOMETRY_LEAF_MESHES_2 : GEOMETRY_LEAF_MESHES_1;
}

// ---- Batches ----

void CSpineNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    if (IsInBatch(request) && IsOnShow())
    {
        const SDisplayScalars scalars = GetDisplayScalars();
        ForEachSurface(request.m_nLod, [&](const SSurface& surface) {
            if (!request.m_bSelectedOnly)
                surface.m_cSkin.SetAmbientOcclusionDisplay(IsOcclusionOff(model), scalars.m_fOffset,
                                                           scalars.m_fContrast, scalars.m_fMin, scalars.m_fMax,
                                                           GetExtents(),
                                                           /*bRelativeExport=*/false);

            // A part's bones are counted once: with its branch, or without one with its fronds.
            const bool bFronds = surface.m_eKind == GEOMETRY_FRONDS;
            const bool bCountsBones =
                surface.m_eKind == GEOMETRY_BRANCHES || (bFronds && !surface.m_sPart.m_pBranchSkin);
            model.AddSkinToRenderBatch(bFronds ? GetFrondKind() : surface.m_eKind, request.m_nLod,
                                       surface.m_nMaterialId, &surface.m_cSkin,
                                       bCountsBones ? static_cast<int>(surface.m_sPart.m_vBones.size()) : 0);
        });
    }
    CNode::AddSkinsToRenderBatches(model, request);
}

// The record tells whoever picks the surface which of the node's materials it shows.
void CSpineNode::BindKindMaterial(EGeometryKind eKind, int nLod)
{
    if (!FindLod(nLod))
        return;
    const auto Bind = [&](EBranch eRecord) {
        GetTreeModel()->BindMaterial(static_cast<int>(eRecord), GetMaterialId(static_cast<int>(eRecord)));
    };
    if (eKind == GEOMETRY_BRANCHES)
        Bind(EBranch::BranchMaterial);
    else if (eKind == GEOMETRY_CAPS)
        Bind(EBranch::CapMaterial);
    else if (eKind == GetFrondKind())
        Bind(EBranch::FrondMaterial);
}

// ---- Buffers ----

void CSpineNode::AddSurfacesToBuffer(EGeometryKind eKind, const SBufferRequest& request) const
{
    SNodeOverlayBuffers* pBuffers = ChooseBuffers(request);
    if (!pBuffers || !IsOnShow())
        return;

    const CTreeModel& model = *GetTreeModel();
    ForEachSurface(request.m_nLod, [&](const SSurface& surface) {
        if (surface.m_eKind != eKind ||
            (request.m_nMaterialId != c_nAnyMaterial && request.m_nMaterialId != surface.m_nMaterialId))
            return;
        if (eKind == GEOMETRY_BRANCHES)
            model.GetAssets().MarkMaterialUsage(surface.m_nMaterialId, true, false, false);
        else
            surface.m_cSkin.SetAmbientOcclusionHidden(IsOcclusionOff(model));
        surface.m_cSkin.AppendToGeometryBuffer(&pBuffers->m_cSurfaces);
    });
}

void CSpineNode::AddBranchesToBuffer(const SBufferRequest& request)
{
    AddSurfacesToBuffer(GEOMETRY_BRANCHES, request);
    CNode::AddBranchesToBuffer(request);
}

void CSpineNode::AddCapsToBuffer(const SBufferRequest& request)
{
    AddSurfacesToBuffer(GEOMETRY_CAPS, request);
    CNode::AddCapsToBuffer(request);
}

void CSpineNode::AddFrondsToBuffer(const SBufferRequest& request)
{
    if (!Edit(EBranch::LeafStyleFronds).GetBool())
        AddSurfacesToBuffer(GEOMETRY_FRONDS, request);
    CNode::AddFrondsToBuffer(request);
}

void CSpineNode::AddLeafMeshesToBuffer(const SBufferRequest& request)
{
    if (Edit(EBranch::LeafStyleFronds).GetBool() &&
        request.m_nWindGroup == Edit(EBranch::WindGroup).GetChoiceIndex() + 1)
        AddSurfacesToBuffer(GEOMETRY_FRONDS, request);
    CNode::AddLeafMeshesToBuffer(request);
}

void CSpineNode::AddFrameLines(const SFrameLineRequest& request)
{
    constexpr int c_nLastLimitedLevel = 2;
    const SSpineLod* pLod = FindLod(request.m_nLod);
    const bool bWanted = (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected()) &&
                         (!request.m_bLimitLevels || m_pGenerator->GetLevel() <= c_nLastLimitedLevel);
    if (pLod && bWanted && request.m_pBuffers && IsOnShow())
    {
        const float fHighlight = GetHighlightValue();
        for (const auto& pPart : GetParts(*pLod))
        {
            for (size_t i = 1; i < pPart->m_vSamples.size(); ++i)
            {
                for (const SSpinePoint& end : std::span(pPart->m_vSamples).subspan(i - 1, 2))
                    SNodeOverlayBuffers::AddMarkerVertex(request.m_pBuffers->m_cLines, end.m_vecPosition, fHighlight,
                                                         end.m_afWindValues);
            }
        }
    }
    CNode::AddFrameLines(request);
}

// ---- Manipulators ----

// Large enough to clear the branch, and in proportion to the model.
float CSpineNode::GetHandleSize() const
{
    const SSpineLod& lod = m_vLods.front();
    const SSpinePart& part = lod.Part(c_nMainPart);
    float fBulk = part.m_pBranchSkin ? 3.0f * part.m_vSamples.front().m_fRadius : 0.0f;
    if (part.GetFrondGeometry())
        fBulk = std::max(fBulk, 0.5f * lod.m_fFrondWidth);
    if (fBulk == 0.0f)
        fBulk = 0.05f * m_sShape.m_fSpineLength;

    const CTreeModel& model = *GetTreeModel();
    return Clamp(fBulk, 0.02f * model.m_fModelSize, 0.05f * model.m_fModelSize) * model.m_fManipulatorSizeScale;
}

std::vector<CNodeManipulator> CSpineNode::MakeManipulators()
{
    constexpr float c_fPixelsPerUnit = 500.0f;
    constexpr float c_fCoarseScale = 10.0f;
    using enum ENodeManipulatorKind;
    if (!HasProperties() || GetMainSamples().empty() || !(GetTreeModel()->m_iManipulatorMode & 1))
        return {};

    const float fSize = GetHandleSize();
    std::vector<CNodeManipulator> vHandles;
    const auto Add = [&](ENodeManipulatorKind eKind, RylProperty* pProperty, const RylMatrix3& matFrame, float fScale) {
        CNodeManipulator& handle = vHandles.emplace_back();
        handle.m_eKind = eKind;
        handle.m_pNode = this;
        handle.m_pProperty = pProperty;
        handle.m_matFrame = matFrame;
        handle.m_vecPosition = eKind == Arrow ? m_vecStartPos + fSize * matFrame.Row(2) : m_vecStartPos;
        handle.m_fSize = fSize;
        handle.m_fValueScale = fScale;
        handle.m_bPixelChange = eKind != Arrow;
    };

    RylVector3 vecBase;
    RylMatrix3 matBase;
    GetBaseFrame(vecBase, matBase);
    const CNode* pParent = GetParentNode();
    const bool bRelative = GetChoiceAs<EMeasureStyle>(EBranch::LengthStyle) != EMeasureStyle::Absolute;

    Add(RingWithDisc, m_pCommonProperties->m_pRotation, m_matStart, c_fPixelsPerUnit);
    Add(Ring, Edit(EBranch::StartAngle).GetLinkedProperty(), Turned(m_matStart, c_vecUnitY, -90.0f), c_fPixelsPerUnit);
    Add(Arrow, m_pCommonProperties->m_pPosition, m_matStart, pParent ? pParent->GetLength() : 1.0f);
    Add(Arrow, Edit(bRelative ? EBranch::LengthPercent : EBranch::Length).GetLinkedProperty(), matBase,
        bRelative ? c_fCoarseScale : 1.0f);
    Add(Ring, Edit(EBranch::Roll).GetLinkedProperty(), IsHandDrawn() ? Turned(m_matStart, c_vecUnitX, 90.0f) : matBase,
        c_fPixelsPerUnit);

    for (const SForceProperty& force : m_vForceProperties)
    {
        const float fRadius = force.m_pForce->GetBoundingRadius();
        Add(Arrow, force.m_pProperty, Turned({}, c_vecUnitY, 90.0f), c_fCoarseScale);
        vHandles.back().m_vecPosition = force.m_pForce->GetTranslation() - fRadius * c_vecUnitX;
        vHandles.back().m_fSize = 2.0f * fRadius;
    }
    return vHandles;
}

void CSpineNode::AddManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    const std::vector<CNodeManipulator> vHandles = MakeManipulators();
    m_nFirstManipulator = -1;
    if (vHandles.empty())
        return;
    CNode::AddManipulators(vManipulators);
    vManipulators.insert(vManipulators.end(), vHandles.begin(), vHandles.end());
    m_bManipulatorsStale = false;
}

void CSpineNode::UpdateManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    if (!m_bManipulatorsStale || m_nFirstManipulator < 0 || m_nFirstManipulator >= std::ssize(vManipulators))
        return;

    int nIndex = m_nFirstManipulator;
    for (CNodeManipulator& handle : MakeManipulators())
    {
        if (nIndex >= std::ssize(vManipulators) || vManipulators[nIndex].m_pNode != this)
        {
            Printf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n", GetName(), nIndex);
            return;
        }
        vManipulators[nIndex++] = std::move(handle);
    }
    m_bManipulatorsStale = false;
}
