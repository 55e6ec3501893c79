// Handing a proxy's skin to the renderer, and the overlay of a selected proxy.
#include "model/TreeModel.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/proxy/ProxyNode.h"

void CProxyNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    if (IsInBatch(request) && IsRenderable(/*bCheckAncestors=*/false))
    {
        // Proxies take no ambient occlusion.
        if (!request.m_bSelectedOnly)
            m_cSkin.SetAmbientOcclusionDisplay(/*bOff=*/true, /*fOffset=*/0.0f, /*fContrast=*/1.0f, /*fMinimum=*/1.0f,
                                               /*fMaximum=*/1.0f, GetExtents(), /*bRelativeExport=*/false);
        model.AddSkinToRenderBatch(GEOMETRY_PROXIES, request.m_nLod, GetMaterial(), &m_cSkin);
    }
    CNode::AddSkinsToRenderBatches(model, request);
}

void CProxyNode::AddProxiesToBuffer(const SBufferRequest& request)
{
    const bool bWanted = request.m_nMaterialId == c_nAnyMaterial || request.m_nMaterialId == GetMaterial();
    if (SNodeOverlayBuffers* pBuffers = ChooseBuffers(request);
        pBuffers && bWanted && IsRenderable(/*bCheckAncestors=*/false))
        m_cSkin.AppendToGeometryBuffer(&pBuffers->m_cSurfaces);
    CNode::AddProxiesToBuffer(request);
}

// In the frame view a proxy is its axis, or for a mesh its foot. The wind does not move what is in the second buffers.
void CProxyNode::AddFrameLines(const SFrameLineRequest& request)
{
    const bool bWanted = !request.m_bLimitLevels && (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected());
    SNodeOverlayBuffers* pBuffers = request.m_pHighlightBuffers ? request.m_pHighlightBuffers : request.m_pBuffers;
    if (bWanted && pBuffers && IsRenderable(/*bCheckAncestors=*/false))
    {
        if (m_bMeshShape)
            pBuffers->AddPoint(m_vecStartPos, GetHighlightValue());
        else
            pBuffers->AddLine(m_vecStartPos, m_vecStartPos + m_matStart.Row(2) * m_fSpikeHeight, GetHighlightValue());
    }
    CNode::AddFrameLines(request);
}

// The record tells whoever picks the surface which of the node's materials it shows.
void CProxyNode::BindKindMaterial(EGeometryKind eKind, int)
{
    if (eKind == GEOMETRY_PROXIES)
        GetTreeModel()->BindMaterial(GetMeshPropertyIndex(), GetMaterial());
}

void CProxyNode::DrawOverlay(bool bRecurse, int nLod)
{
    if (IsSelfOrGeneratorSelected() && (GetTreeModel()->m_uiDrawFlags & DRAW_NORMALS) &&
        IsRenderable(/*bCheckAncestors=*/false))
        m_cSkin.DrawVertexFrames(0.25f * m_fSpikeHeight);
    if (bRecurse)
        CNode::DrawOverlay(bRecurse, nLod);
}
