// The model's side of the wind: its switch, its anchor and its clock.

#include "model/TreeModel.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

bool CTreeModel::IsWindOn() const
{
    // While m_bSampleRenderRunning is set the wind counts as off, even with the fan enabled.
    return !m_bSampleRenderRunning && m_pFan->IsEnabled();
}

void CTreeModel::UpdateWindAnchor()
{
    SAnchorSum sAnchor;
    if (m_pRootNode)
        m_pRootNode->AccumulateAnchor(sAnchor);

    // With nothing counted the divisor is 1, so a model without a root does not divide by zero.
    m_pWindState->SetAnchor(sAnchor.m_vecSum / static_cast<float>(std::max(sAnchor.m_nCount, 1)));
    // A longest length of 0 becomes 1.
    m_pWindState->m_fMaxLevel1Length = sAnchor.m_fLongest != 0.0f ? sAnchor.m_fLongest : 1.0f;
    m_bWindAnchorDirty = false;
}

void CTreeModel::BeginFixedTimeRendering()
{
    m_bFixedTimeRendering = true;
    // The time stays fixed at the last wind time, or at 0 if that is negative.
    m_fFixedTime = std::max(m_pWindState->GetLastTime(), 0.0f);
}
