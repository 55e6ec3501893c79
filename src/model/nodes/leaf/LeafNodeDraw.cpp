// Handing a leaf's skin to the renderer, and the overlay of a selected leaf.
#include "gl/GlState.h"

#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/leaf/LeafNode.h"

namespace
{
constexpr int c_nLeafColorSet = 20;

// Leaves the current colour changed; DrawHints saves and restores it around its calls.
void DrawCross(const RylVector3& vecCentre, float fHalfSize, const RylColor& color)
{
    glColor4fv(color.Data());
    {
        // The inner block ends the points before the lines begin, since OpenGL does not allow one
        // primitive inside another.
        const CGlPrimitiveGuard points(GL_POINTS);
        glVertex3fv(vecCentre.Data());
    }
    const CGlPrimitiveGuard lines(GL_LINES);
    for (const RylVector3& vecAxis : {c_vecUnitX, c_vecUnitY, c_vecUnitZ})
    {
        glVertex3fv((vecCentre - vecAxis * fHalfSize).Data());
        glVertex3fv((vecCentre + vecAxis * fHalfSize).Data());
    }
}
} // namespace

// Gives null for an excluded or hidden leaf as well as for a level without a skin, so callers need
// only one test.
CSkin* CLeafNode::FindShownSkin(int nLod) const
{
    return IsExcluded() || IsSelfOrGeneratorHidden() ? nullptr : FindSkin(nLod);
}

SDisplayScalars CLeafNode::GetDisplayScalars() const
{
    return {Value(ELeaf::OcclusionOffset), Value(ELeaf::OcclusionContrast), Value(ELeaf::OcclusionMin),
            Value(ELeaf::OcclusionMax)};
}

// ---- Batches and buffers ----

void CLeafNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    if (CSkin* pSkin = IsInBatch(request) ? FindShownSkin(request.m_nLod) : nullptr)
    {
        // A pass for the selection alone leaves the skin's occlusion display as it was last set.
        if (!request.m_bSelectedOnly)
        {
            const SDisplayScalars scalars = GetDisplayScalars();
            // Off only when both flags are clear; either one alone keeps the occlusion shown.
            const bool bOff = (model.m_uiDrawFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING)) == 0;
            pSkin->SetAmbientOcclusionDisplay(bOff, scalars.m_fOffset, scalars.m_fContrast, scalars.m_fMin,
                                              scalars.m_fMax, GetExtents(), /*bRelativeExport=*/false);
        }
        model.AddSkinToRenderBatch(GetGeometryKind(), request.m_nLod, GetMaterial(), pSkin);
    }
    // Runs whatever the leaf itself added, so a hidden or filtered leaf does not hold back the
    // base class's part.
    CNode::AddSkinsToRenderBatches(model, request);
}

void CLeafNode::AddToBuffer(const SBufferRequest& request) const
{
    const CSkin* pSkin = FindShownSkin(request.m_nLod);
    // The material has a wildcard but the wind group has none: GetWindGroup gives 1 or 2, and a
    // request for another number gets no leaf.
    if (!pSkin || request.m_nWindGroup != GetWindGroup() ||
        (request.m_nMaterialId != c_nAnyMaterial && request.m_nMaterialId != GetMaterial()))
        return;
    if (SNodeOverlayBuffers* pBuffers = ChooseBuffers(request))
        pSkin->AppendToGeometryBuffer(&pBuffers->m_cSurfaces);
}

void CLeafNode::AddLeafMeshesToBuffer(const SBufferRequest& request)
{
    // The flag is set when the cards are built. This test and its opposite in AddLeafCardsToBuffer
    // put a leaf into one kind of buffer, not both.
    if (!m_bCameraFacing)
        AddToBuffer(request);
    CNode::AddLeafMeshesToBuffer(request);
}

void CLeafNode::AddLeafCardsToBuffer(const SBufferRequest& request)
{
    if (m_bCameraFacing)
        AddToBuffer(request);
    CNode::AddLeafCardsToBuffer(request);
}

// In the frame view a leaf is a dot that sways with its branch.
void CLeafNode::AddFrameLines(const SFrameLineRequest& request)
{
    const bool bWanted = !request.m_bLimitLevels && (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected());
    const CSkin* pSkin = bWanted && request.m_pBuffers ? FindShownSkin(request.m_nLod) : nullptr;
    // The first vertex can speak for the whole leaf, because WriteSharedVertexData gives every
    // vertex of a skin the same m_vecWind; an empty skin has no first vertex to read.
    if (pSkin && pSkin->GetVertexCount() > 0)
    {
        const RylVector4& vecWind = pSkin->Vertices().front().m_vecWind;
        SNodeOverlayBuffers& buffers = *request.m_pBuffers;
        // Lines take their vertices in pairs, so m_cLines gets the marker twice, as a segment
        // without length, and m_cPoints gets it once.
        for (RylImmediateModeBuffer* pBuffer : {&buffers.m_cLines, &buffers.m_cLines, &buffers.m_cPoints})
            SNodeOverlayBuffers::AddMarkerVertex(*pBuffer, m_vecPosition, GetHighlightValue(),
                                                 {vecWind.x, vecWind.y, vecWind.z, vecWind.w});
    }
    CNode::AddFrameLines(request);
}

void CLeafNode::BindKindMaterial(EGeometryKind eKind, int nLod)
{
    // Only the wind group is compared: a leaf of group 1 answers to both GEOMETRY_LEAF_CARDS_1 and
    // GEOMETRY_LEAF_MESHES_1.
    const bool bOwnGroup = GetWindGroup() == 1 ? eKind == GEOMETRY_LEAF_CARDS_1 || eKind == GEOMETRY_LEAF_MESHES_1
                                               : eKind == GEOMETRY_LEAF_CARDS_2 || eKind == GEOMETRY_LEAF_MESHES_2;
    if (bOwnGroup && FindSkin(nLod))
        GetTreeModel()->BindMaterial(c_nLeafColorSet, GetMaterial());
}

// ---- Overlay ----

void CLeafNode::DrawOverlay(bool bRecurse, int nLod)
{
    // The position has to be checked here, because BuildGeometry returns early on an invalid one
    // and leaves earlier skins in m_vLods.
    if (IsSelfOrGeneratorSelected() && !IsExcluded() && !IsSelfOrGeneratorHidden() && m_bValidPosition &&
        !m_vLods.empty())
    {
        const CTreeModel& model = *GetTreeModel();
        // A card's corners are stored in the plane of the screen, so its frames need the view
        // matrix; a mesh passes none. Hints below do not depend on this level having a skin.
        if (const CSkin* pSkin = FindSkin(nLod); pSkin && (model.m_uiDrawFlags & DRAW_NORMALS))
            pSkin->DrawVertexFrames(0.3f * m_fWidth, m_bCameraFacing, m_bCameraFacing ? &model.m_matView : nullptr);
        if (model.m_uiDrawFlags & DRAW_HINTS)
            DrawHints();
    }
    if (bRecurse)
        CNode::DrawOverlay(bRecurse, nLod);
}

// The points that the leaf's orientation and lighting refer to, in front of everything else.
void CLeafNode::DrawHints() const
{
    // The bits cover what is changed below: the depth range belongs to the viewport group, and the
    // colour set by DrawCross to the current values.
    const CGlAttribGuard state(GL_VIEWPORT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDepthRange(0.0, 0.0);
    glPointSize(8.0f);
    glLineWidth(2.0f);

    const float fHalfSize = 0.05f * m_fWidth;
    // GetAnatomicalPoint counts from the leaf (0) to the foot of the tree (1), so the sensitivity
    // is inverted: 0.25 marks the point three quarters of the way down.
    if (!m_bCameraFacing && Chosen<ELeafOrientation>(ELeaf::Orientation) == ELeafOrientation::SkySensitive)
        DrawCross(GetAnatomicalPoint(1.0f - Value(ELeaf::ParentSensitivity)), fHalfSize, {1.0f, 0.25f, 1.0f, 0.5f});
    if (const std::optional<RylVector3> vecReference = GetLightingReferencePoint())
        DrawCross(*vecReference, fHalfSize, {1.0f, 0.5f, 0.0f, 0.5f});
}
