// Gives an object its local extents and the flags that hide it.
#pragma once

#include "framework/object/RylTransform.h"

class RylNode : public RylTransform
{
public:
    virtual void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    // Answers the object's own hidden flag as it was before.
    virtual bool ToggleHidden();
    virtual bool IsHidden() const { return m_bHidden || m_bIsolateHidden; }
    bool GetHiddenFlag() const { return m_bHidden; }

    // Hidden because other objects are shown in isolation.
    virtual void SetIsolateHidden(bool bHidden) { m_bIsolateHidden = bHidden; }
    bool IsIsolateHidden() const { return m_bIsolateHidden; }

    // A hidden object that is also excluded hides everything below it.
    virtual bool IsExcluded() const { return false; }
    virtual bool ContributesToExtents() const { return true; }

    // The direction from which the object is best seen, and a hint for the up direction.
    void GetPreferredView(RylVector3& vecDirection, RylVector3& vecUp) const;

    const RylBoundingBox& GetExtents() const { return m_boxExtents; }
    void SetExtents(const RylBoundingBox& box);
    // The distance of the extents' farthest corner from the origin; FLT_MAX until extents are first set.
    float GetBoundingRadius() const { return m_fBoundingRadius; }

private:
    RylBoundingBox m_boxExtents;
    float m_fBoundingRadius = FLT_MAX;
    bool m_bHidden = false;
    bool m_bIsolateHidden = false;
};
