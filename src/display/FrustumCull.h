// The six planes that bound what a view can see.
#pragma once

#include "framework/math/Ray.h"

#include <array>

struct RylMatrix4;

class CFrustumCull
{
public:
    void ExtractPlanes(const RylMatrix4& matModelView, const RylMatrix4& matProjection);
    // True when the sphere lies wholly outside one of the planes.
    bool IsSphereCulled(const RylVector3& vecCenter, float fRadius) const;

private:
    std::array<SPlane, 6> m_aPlanes; // normals point inwards
};
