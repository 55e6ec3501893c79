// Hands a subdivision branch's skins and handles to the view.
#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/subdivision/SubDivNode.h"

void CSubDivNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    // The test covers this branch's own skins only. The base class is called in either case.
    if (IsInBatch(request) && IsOnShow())
    {
        const SDisplayScalars scalars = GetDisplayScalars();
        // Occlusion display goes off only when both flags are clear; either one alone keeps it on.
        const bool bOcclusionOff = !(model.m_uiDrawFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING));
        for (SSurface& surface : m_asSurfaces)
        {
            // A pass over the selection alone leaves the occlusion display as it was last set.
            if (!request.m_bSelectedOnly)
                surface.m_cSkin.SetAmbientOcclusionDisplay(bOcclusionOff, scalars.m_fOffset, scalars.m_fContrast,
                                                           scalars.m_fMin, scalars.m_fMax, GetExtents(),
                                                           /*bRelativeExport=*/false);
            model.AddSkinToRenderBatch(surface.m_eKind, request.m_nLod, surface.m_nMaterialId, &surface.m_cSkin);
        }
    }
    CNode::AddSkinsToRenderBatches(model, request);
}

// The record tells whoever picks the surface which of the node's materials it shows.
void CSubDivNode::BindKindMaterial(EGeometryKind eKind, int)
{
    // A kind that is neither the bark nor the cut face binds nothing.
    if (const auto it = std::ranges::find(m_asSurfaces, eKind, &SSurface::m_eKind); it != m_asSurfaces.end())
        GetTreeModel()->BindMaterial(static_cast<int>(it->m_eMaterialRecord), it->m_nMaterialId);
}

void CSubDivNode::AddSurfaceToBuffer(const SSurface& surface, const SBufferRequest& request) const
{
    // The request is matched against the settled material, so a surface that inherits its material
    // is found under the inherited id.
    if (!IsOnShow() || (request.m_nMaterialId != c_nAnyMaterial && request.m_nMaterialId != surface.m_nMaterialId))
        return;
    // Usage is marked before a buffer is chosen, so it counts even when the request yields no
    // buffer.
    GetTreeModel()->GetAssets().MarkMaterialUsage(surface.m_nMaterialId, true, false, false);
    if (SNodeOverlayBuffers* pBuffers = ChooseBuffers(request))
        surface.m_cSkin.AppendToGeometryBuffer(&pBuffers->m_cSurfaces);
}

void CSubDivNode::AddSubDBranchesToBuffer(const SBufferRequest& request)
{
    AddSurfaceToBuffer(m_asSurfaces[SUBDIV_BRANCH_SKIN], request);
    CNode::AddSubDBranchesToBuffer(request);
}

void CSubDivNode::AddSubDCapsToBuffer(const SBufferRequest& request)
{
    AddSurfaceToBuffer(m_asSurfaces[SUBDIV_CAP_SKIN], request);
    CNode::AddSubDCapsToBuffer(request);
}

// A drawing decides its own length, so there the last arrow drags the radius. The arrow leans with the first ring
// above the foot, where there is one.
std::vector<CNodeManipulator> CSubDivNode::MakeShapeHandles()
{
    constexpr float c_fRelativeScale = 4.0f;
    const std::vector<SSpinePoint>& vPoints = GetMainSamples();
    const RylVector3& vecFoot = vPoints[0].m_vecPosition;
    // There must be at least one segment point, since the foot is read without a test and size() -
    // 1 would wrap around on an empty list. A single point supplies both the foot and the
    // direction.
    const RylMatrix3& matAlong = vPoints[std::min<size_t>(1, vPoints.size() - 1)].m_matFrame;
    // The size before fitting is three times the foot's radius: a radius of 0.5 asks for 1.5. A
    // branch with no start radius would get a handle of no size, so it takes a twentieth of its
    // length instead, which is 1 for a length of 20.
    const float fSize = FitHandleSize(m_fStartRadius > 0.0f ? 3.0f * vPoints[0].m_fRadius : 0.05f * m_fLength);

    // The style must be that of the dragged record, radius for a drawing and length otherwise,
    // because it also decides the scale of the drag.
    const bool bRelative = IsRelative(IsHandDrawn() ? ESubDiv::RadiusStyle : ESubDiv::LengthStyle);
    const ESubDiv eLength = bRelative ? ESubDiv::LengthPercent : ESubDiv::Length;
    std::vector<CNodeManipulator> vHandles = MakePlacementHandles(vecFoot, fSize);
    vHandles.push_back(MakeHandle(ENodeManipulatorKind::Arrow,
                                  Edit(IsHandDrawn() ? GetRadiusRecord() : eLength).GetLinkedProperty(), matAlong,
                                  vecFoot, fSize, bRelative ? c_fRelativeScale : 1.0f));
    return vHandles;
}
