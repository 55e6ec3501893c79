// The root node shows as the rim of its disc.
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/nodes/root/StartNode.h"

bool CStartNode::ShowsDisc() const
{
    const CTreeModel* pModel = GetTreeModel();
    return !m_bPruned && !m_bDeleted && !IsSelfOrGeneratorHidden() && m_fRadius != 0.0f &&
           !(pModel && pModel->m_bHidingEditorAids);
}

void CStartNode::AddCircle(SNodeOverlayBuffers& buffers) const
{
    const float fHighlight = GetHighlightValue();
    const int nSegments = GetSegmentCount();
    const auto RimPoint = [&](int i) {
        return GetDiscPoint(c_fTwoPi * static_cast<float>(i) / static_cast<float>(nSegments), m_fRadius);
    };

    for (int i = 0; i < nSegments; ++i)
        buffers.AddLine(RimPoint(i), RimPoint(i + 1), fHighlight);
    buffers.AddPoint(RimPoint(0), fHighlight);
}

void CStartNode::AddZonesToBuffer(const SBufferRequest& request)
{
    if (SNodeOverlayBuffers* pBuffers = ChooseBuffers(request); pBuffers && ShowsDisc())
        AddCircle(*pBuffers);
    CNode::AddZonesToBuffer(request);
}

void CStartNode::AddFrameLines(const SFrameLineRequest& request)
{
    const bool bWanted = !request.m_bLimitLevels && (request.m_bIncludeUnselected || IsSelfOrGeneratorSelected());
    if (bWanted && request.m_pHighlightBuffers && ShowsDisc() && !SysApp().IsRenderingScreenshot())
        AddCircle(*request.m_pHighlightBuffers);
    CNode::AddFrameLines(request);
}

void CStartNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    if (ShowsDisc() && IsInBatch(request))
        model.AddSkinToRenderBatch(GEOMETRY_OUTLINES, request.m_nLod, 0, &m_cShapeSkin);
    CNode::AddSkinsToRenderBatches(model, request);
}
