/*
 * Takes the six planes of the view frustum from the camera matrices and tests bounding spheres
 * against them.
 */
#include "display/FrustumCull.h"

#include "framework/math/RylMatrix4.h"

void CFrustumCull::ExtractPlanes(const RylMatrix4& matModelView, const RylMatrix4& matProjection)
{
    // The far plane is the difference of two nearly equal columns, which single precision would lose.
    const auto Clip = [&](int nRow, int nColumn) {
        double dSum = 0.0;
        for (int i = 0; i < 4; ++i)
            dSum += double(matModelView(nRow, i)) * matProjection(i, nColumn);
        return dSum;
    };

    for (int nPlane = 0; nPlane < 6; ++nPlane)
    {
        // Even planes are w minus the axis and odd ones w plus it, so the normals point inwards.
        const double dSign = nPlane % 2 ? 1.0 : -1.0;
        const auto Coefficient = [&](int nRow) { return float(Clip(nRow, 3) + dSign * Clip(nRow, nPlane / 2)); };

        RylVector3 vecNormal(Coefficient(0), Coefficient(1), Coefficient(2));
        const float fLength = vecNormal.Normalize();
        // A plane without a normal gets a huge distance and culls nothing.
        m_aPlanes[nPlane] = {vecNormal, fLength > 0.0f ? Coefficient(3) / fLength : FLT_MAX};
    }
}

bool CFrustumCull::IsSphereCulled(const RylVector3& vecCenter, float fRadius) const
{
    // One plane with the whole sphere behind it is enough.
    return std::ranges::any_of(m_aPlanes,
                               [&](const SPlane& plane) { return plane.SignedDistance(vecCenter) <= -fRadius; });
}
