// The lid on the open end of a branch: concentric rings from the branch's last ring to one vertex at the tip.
#pragma once

#include "geometry/Skin.h"

class CTreeModel;
struct SCapSettings;
struct SSpinePoint;

class CCap
{
public:
    // Ring after ring, without seam vertices; the tip comes last.
    CSkin& GetSkin() { return m_skin; }
    const CSkin& GetSkin() const { return m_skin; }

    // Also moves the branch's last ring, that of the given cross-section, onto the cap's rim, and with a border fills
    // the ring that the branch skin keeps after it.
    void Build(const SCapSettings& settings, const SSpinePoint& end, CSkin& branchSkin, const CTreeModel& model);

    // Chooses whether the cap, and the end of the branch, shrink to a point on the way to the next level of detail.
    void SetLodPositions(CSkin& branchSkin, bool bCollapseCap, bool bCollapseEnd);

private:
    CSkin m_skin;
    RylVector3 m_vecSpineEnd;
    uint32_t m_uiLastRingStart = UINT32_MAX; // in the branch skin
};
