// Handing a zone's mesh or outline to the renderer, and the overlay of a selected zone.
#include "assets/AssetIds.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/zone/ZoneNode.h"

bool CZoneNode::IsShown(int nLod) const
{
    // A disc has the same outline at every level. For a mesh this is also the range check that
    // lets the callers below index the skins by level.
    return IsRenderable(/*bCheckAncestors=*/false) && (!m_bMeshMode || HasLod(nLod));
}

// A zone that is no part of the model is a guide, which neither shades the tree nor shows in a screenshot.
bool CZoneNode::IsInPictures() const
{
    return IsIncluded() || !(GetTreeModel()->m_bRenderingOcclusionSamples || SysApp().IsRenderingScreenshot());
}

SDisplayScalars CZoneNode::GetDisplayScalars() const
{
    return {Value(EZone::OcclusionOffset), Value(EZone::OcclusionContrast), Value(EZone::OcclusionMin),
            Value(EZone::OcclusionMax)};
}

// ---- Batches and buffers ----

void CZoneNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    if (IsInBatch(request) && IsShown(request.m_nLod) && IsInPictures())
    {
        CSkin& skin = m_bMeshMode ? m_vLodSkins[request.m_nLod] : m_cOutlineSkin;
        // A pass over the selection alone leaves the skin's occlusion display as it is.
        if (!request.m_bSelectedOnly)
        {
            const SDisplayScalars scalars = GetDisplayScalars();
            // Either flag is enough to keep the occlusion of a mesh on; an outline has none to
            // show.
            const bool bOff = !m_bMeshMode || (model.m_uiDrawFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING)) == 0;
            skin.SetAmbientOcclusionDisplay(bOff, scalars.m_fOffset, scalars.m_fContrast, scalars.m_fMin,
                                            scalars.m_fMax, GetExtents(), /*bRelativeExport=*/false);
        }
        model.AddSkinToRenderBatch(m_bMeshMode ? GetMeshKind() : GEOMETRY_OUTLINES, request.m_nLod, GetShownMaterial(),
                                   &skin);
    }
    // This stays outside the condition, so that a hidden zone does not hold back what the base
    // class adds.
    CNode::AddSkinsToRenderBatches(model, request);
}

void CZoneNode::AddOutlineTo(SNodeOverlayBuffers& buffers) const
{
    // Two indices make one line, hence the step of 2.
    for (uint32_t i = 0; i < m_cOutlineSkin.GetIndexCount(); i += 2)
        buffers.AddLine(m_cOutlineSkin.GetCorner(i, 0), m_cOutlineSkin.GetCorner(i, 1), GetHighlightValue());
}

void CZoneNode::AddToBuffer(const SBufferRequest& request, EGeometryKind eKind) const
{
    // The branch pass and the zone pass both come here with their own kind. Only one of them
    // matches, so the zone is added once, and the flag for zones governs it even among the
    // branches.
    const bool bWanted = eKind == GetMeshKind() && (GetTreeModel()->m_uiDrawFlags & DRAW_ZONES);
    SNodeOverlayBuffers* pBuffers =
        bWanted && IsShown(request.m_nLod) && IsInPictures() ? ChooseBuffers(request) : nullptr;
    if (!pBuffers)
        return;

    // The outline goes in whatever material is asked for. A mesh must match, and one that is only
    // a guide answers to material 0.
    if (!m_bMeshMode)
        AddOutlineTo(*pBuffers);
    else if (request.m_nMaterialId == c_nAnyMaterial || request.m_nMaterialId == GetShownMaterial())
        m_vLodSkins[request.m_nLod].AppendToGeometryBuffer(&pBuffers->m_cSurfaces);
}

void CZoneNode::AddBranchesToBuffer(const SBufferRequest& request)
{
    AddToBuffer(request, GEOMETRY_BRANCHES);
    CNode::AddBranchesToBuffer(request);
}

void CZoneNode::AddZonesToBuffer(const SBufferRequest& request)
{
    AddToBuffer(request, GEOMETRY_ZONES);
    CNode::AddZonesToBuffer(request);
}

// In the frame view a mesh is a cloud of its vertices.
void CZoneNode::AddFrameLines(const SFrameLineRequest& request)
{
    // A view limited to certain levels leaves zones out altogether.
    const bool bWanted = !request.m_bLimitLevels && (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected()) &&
                         request.m_pBuffers && IsShown(request.m_nLod);
    if (bWanted && m_bMeshMode)
    {
        // The wind does not move what is in the second buffers.
        const bool bWind = IsOn(EZone::ApplyWind);
        SNodeOverlayBuffers& buffers =
            !bWind && request.m_pHighlightBuffers ? *request.m_pHighlightBuffers : *request.m_pBuffers;
        const CSkin& skin = m_vLodSkins[request.m_nLod];
        const float fHighlight = GetHighlightValue();
        for (const SSkinVertex& vertex : skin.Vertices())
        {
            // BuildMeshSkin gives every vertex wind values even when the wind is off, so they are
            // zeroed here to keep a still mesh still.
            const RylVector4 vecWind = bWind ? vertex.m_vecWind : RylVector4();
            // Skins store positions relative to their origin.
            SNodeOverlayBuffers::AddMarkerVertex(buffers.m_cPoints, vertex.m_vecPosition + skin.GetOrigin(), fHighlight,
                                                 {vecWind.x, vecWind.y, vecWind.z, vecWind.w});
        }
    }
    else if (bWanted)
    {
        AddOutlineTo(*request.m_pBuffers);
    }
    CNode::AddFrameLines(request);
}

// The record tells whoever picks the surface which of the node's materials it shows.
void CZoneNode::BindKindMaterial(EGeometryKind eKind, int)
{
    // Both kinds may be bound in turn; only the one the zone is drawn with may set the material.
    if (eKind != GetMeshKind())
        return;
    if (m_bMeshMode)
        GetTreeModel()->BindMaterial(GetMeshPropertyIndex(), GetMaterial());
    else
        GetTreeModel()->BindMaterial(c_nNoAssetId, c_nNoMaterialId);
}

// ---- Overlay ----

void CZoneNode::DrawOverlay(bool bRecurse, int nLod)
{
    // HasLod is false for a disc, so only meshes get vertex frames.
    if (IsSelfOrGeneratorSelected() && (GetTreeModel()->m_uiDrawFlags & DRAW_NORMALS) && HasLod(nLod) &&
        IsShown(nLod) && GetExtents().IsValid())
    {
        const RylVector3 vecSize = GetExtents().GetSize();
        // The frames follow the longest side: a mesh of 4 by 2 by 10 passes 0.75.
        m_vLodSkins[nLod].DrawVertexFrames(0.075f * std::max({vecSize.x, vecSize.y, vecSize.z}));
    }
    if (bRecurse)
        CNode::DrawOverlay(bRecurse, nLod);
}
