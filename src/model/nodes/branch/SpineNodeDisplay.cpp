// Hands a branch's skins, spine and handles to the view.
#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/branch/SpineNode.h"

namespace
{
// True only when both bits are clear. With lighting on and ambient occlusion off, the masked value
// is still nonzero and the result is false.
bool IsOcclusionOff(const CTreeModel& model)
{
    return !(model.m_uiDrawFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING));
}

} // namespace

// Fronds that stand in for leaves are drawn, and sway, as leaves.
EGeometryKind CSpineNode::GetFrondKind() const
{
    // This choice must agree with the buffer methods below. With the setting off, fronds go out
    // through AddFrondsToBuffer, and with it on through AddLeafMeshesToBuffer.
    if (!Edit(EBranch::LeafStyleFronds).GetBool())
        return GEOMETRY_FRONDS;
    // Index 0 maps to the first leaf mesh kind and every other index to the second.
    return Edit(EBranch::WindGroup).GetChoiceIndex() != 0 ? GEOMETRY_LEAF_MESHES_2 : GEOMETRY_LEAF_MESHES_1;
}

// ---- Batches ----

void CSpineNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    // The test guards only this node's own skins. The request goes on to CNode at the end even
    // when nothing was added here.
    if (IsInBatch(request) && IsOnShow())
    {
        const SDisplayScalars scalars = GetDisplayScalars();
        ForEachSurface(request.m_nLod, [&](const SSurface& surface) {
            // A request for selected nodes only leaves the occlusion display of the skins as it
            // was last set.
            if (!request.m_bSelectedOnly)
                surface.m_cSkin.SetAmbientOcclusionDisplay(IsOcclusionOff(model), scalars.m_fOffset,
                                                           scalars.m_fContrast, scalars.m_fMin, scalars.m_fMax,
                                                           GetExtents(),
                                                           /*bRelativeExport=*/false);

            // A part's bones are counted once: with its branch, or without one with its fronds.
            const bool bFronds = surface.m_eKind == GEOMETRY_FRONDS;
            // For a part with 5 bones and a branch skin, the branch surface passes 5 and its
            // fronds and caps pass 0. Without a branch skin the fronds pass the 5 instead.
            const bool bCountsBones =
                surface.m_eKind == GEOMETRY_BRANCHES || (bFronds && !surface.m_sPart.m_pBranchSkin);
            // Only the kind sent to the model is swapped for the leaf kind. The bone test above
            // uses the surface's own kind, so fronds styled as leaves still count their bones.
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
    // A node without this level of detail binds nothing, so whatever was bound before stays in
    // place.
    if (!FindLod(nLod))
        return;
    // The record's number serves twice: as the key under which the node looks up its material, and
    // as the value handed to the model beside that material.
    const auto Bind = [&](EBranch eRecord) {
        GetTreeModel()->BindMaterial(static_cast<int>(eRecord), GetMaterialId(static_cast<int>(eRecord)));
    };
    // The frond case compares with GetFrondKind, not with GEOMETRY_FRONDS. With leaf style on, a
    // request for GEOMETRY_FRONDS binds nothing, and only the leaf mesh kind of this node's wind
    // group gets the frond material.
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
    // The request decides which buffers are filled. A null result means this node has nothing to
    // add for it.
    SNodeOverlayBuffers* pBuffers = ChooseBuffers(request);
    if (!pBuffers || !IsOnShow())
        return;

    const CTreeModel& model = *GetTreeModel();
    ForEachSurface(request.m_nLod, [&](const SSurface& surface) {
        // The kind compared here is the surface's own, so callers pass GEOMETRY_FRONDS even for
        // fronds that are shown as leaves. c_nAnyMaterial lets every material through.
        if (surface.m_eKind != eKind ||
            (request.m_nMaterialId != c_nAnyMaterial && request.m_nMaterialId != surface.m_nMaterialId))
            return;
        // Branch surfaces record the use of their material, while caps and fronds set their
        // occlusion flag instead. Either happens before the append, so the skin already carries
        // the flag when its geometry is handed over.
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
    // Leaf style fronds are skipped here because AddLeafMeshesToBuffer sends them. The two
    // conditions exclude each other, so a frond is not drawn by both passes.
    if (!Edit(EBranch::LeafStyleFronds).GetBool())
        AddSurfacesToBuffer(GEOMETRY_FRONDS, request);
    CNode::AddFrondsToBuffer(request);
}

void CSpineNode::AddLeafMeshesToBuffer(const SBufferRequest& request)
{
    // The requested wind group counts from one and the property from zero: choice index 0 answers
    // group 1, and index 1 answers group 2.
    if (Edit(EBranch::LeafStyleFronds).GetBool() &&
        request.m_nWindGroup == Edit(EBranch::WindGroup).GetChoiceIndex() + 1)
        AddSurfacesToBuffer(GEOMETRY_FRONDS, request);
    CNode::AddLeafMeshesToBuffer(request);
}

void CSpineNode::AddFrameLines(const SFrameLineRequest& request)
{
    constexpr int c_nLastLimitedLevel = 2;
    const SSpineLod* pLod = FindLod(request.m_nLod);
    // With the limit on, generators at level 2 still pass and those at level 3 do not. Selection
    // and level must both allow the lines.
    const bool bWanted = (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected()) &&
                         (!request.m_bLimitLevels || m_pGenerator->GetLevel() <= c_nLastLimitedLevel);
    if (pLod && bWanted && request.m_pBuffers && IsOnShow())
    {
        const float fHighlight = GetHighlightValue();
        for (const auto& pPart : GetParts(*pLod))
        {
            // Starting at 1 means a part with no sample or a single one yields no line.
            for (size_t i = 1; i < pPart->m_vSamples.size(); ++i)
            {
                // Each segment writes both of its ends, so inner samples appear twice. Four
                // samples make three segments and six vertices.
                for (const SSpinePoint& end : std::span(pPart->m_vSamples).subspan(i - 1, 2))
                    SNodeOverlayBuffers::AddMarkerVertex(request.m_pBuffers->m_cLines, end.m_vecPosition, fHighlight,
                                                         end.m_afWindValues);
            }
        }
    }
    CNode::AddFrameLines(request);
}

// ---- Manipulators ----

float CSpineNode::GetHandleSize() const
{
    // Reads the first level of detail directly, so m_vLods must not be empty, and a main part with
    // a branch skin must have a sample.
    const SSpineLod& lod = m_vLods.front();
    const SSpinePart& part = lod.Part(c_nMainPart);
    // The thicker of branch and frond decides. A base radius of 0.5 gives 1.5, and a frond width
    // of 4 gives 2, so the size is fitted to 2.
    float fBulk = part.m_pBranchSkin ? 3.0f * part.m_vSamples.front().m_fRadius : 0.0f;
    if (part.GetFrondGeometry())
        fBulk = std::max(fBulk, 0.5f * lod.m_fFrondWidth);
    // With neither a branch nor a frond to measure, the spine stands in: a length of 20 gives 1.
    if (fBulk == 0.0f)
        fBulk = 0.05f * m_sShape.m_fSpineLength;

    return FitHandleSize(fBulk);
}

std::vector<CNodeManipulator> CSpineNode::MakeShapeHandles()
{
    constexpr float c_fRelativeScale = 10.0f;
    const float fSize = GetHandleSize();
    RylVector3 vecBase;
    RylMatrix3 matBase;
    // GetBaseFrame leaves both arguments alone when the main part has no samples, so matBase then
    // keeps its constructed value.
    GetBaseFrame(vecBase, matBase);
    const bool bRelative = GetChoiceAs<EMeasureStyle>(EBranch::LengthStyle) != EMeasureStyle::Absolute;

    std::vector<CNodeManipulator> vHandles = MakePlacementHandles(m_vecStartPos, fSize);
    // The arrow edits whichever length property is in force, with a scale of 10 for LengthPercent
    // and 1 for Length.
    vHandles.push_back(MakeHandle(ENodeManipulatorKind::Arrow,
                                  Edit(bRelative ? EBranch::LengthPercent : EBranch::Length).GetLinkedProperty(),
                                  matBase, m_vecStartPos, fSize, bRelative ? c_fRelativeScale : 1.0f));
    // A hand-drawn branch takes its ring from the start frame, turned by 90 about X, because its
    // base frame follows the drawing.
    vHandles.push_back(MakeHandle(ENodeManipulatorKind::Ring, Edit(EBranch::Roll).GetLinkedProperty(),
                                  IsHandDrawn() ? RylMatrix3::Rotation(c_vecUnitX, 90.0f) * m_matStart : matBase,
                                  m_vecStartPos, fSize, c_fRingPixelsPerUnit));
    return vHandles;
}
