/*
 * Computes how a force deflects growth: GetOffset picks a direction by the force's type,
 * normalizes it, and scales it by weight, strength and the attenuation at the growth position.
 * Nothing is stored, so the result depends only on the field and the arguments.
 */
#include "model/forces/ForceField.h"

float SAttenuation::GetFactor(float fDistance) const
{
    switch (m_eType)
    {
    case EAttenuationType::Linear:
    case EAttenuationType::Quadratic: {
        if (fDistance <= m_fStart)
            return 1.0f;
        if (fDistance >= m_fEnd)
            return 0.0f;
        // The two returns above leave only distances between start and end, so the divisor is
        // positive. From 10 to 15, a distance of 12 gives 0.6, or 0.36 when quadratic.
        const float fLinear = 1.0f - (fDistance - m_fStart) / (m_fEnd - m_fStart);
        return m_eType == EAttenuationType::Linear ? fLinear : Square(fLinear);
    }
    case EAttenuationType::Hard:
        return fDistance > m_fEnd ? 0.0f : 1.0f;
    default:
        return 1.0f;
    }
}

RylVector3 SForceField::GetOffset(float fWeight, const SGrowthState& sGrowth) const
{
    const RylVector3 vecGrowth = sGrowth.m_matFrame.Row(2);
    float fLength = fWeight * m_sAttenuation.GetFactor(Distance(m_vecPosition, sGrowth.m_vecPosition)) * m_fStrength;

    RylVector3 vecTowards;
    switch (m_eType)
    {
    case EForceType::Direction:
        vecTowards = m_vecAxis;
        break;
    case EForceType::Magnet:
        vecTowards = m_vecPosition - sGrowth.m_vecPosition;
        break;
    case EForceType::Gnarl:
        vecTowards = Cross(vecGrowth, m_vecAxis);
        break;
    case EForceType::Twist: {
        // Each node reads the axis in its own start frame, so all twist alike wherever they point.
        const RylVector3 vecAxis = m_vecAxis * sGrowth.m_matStart;
        vecTowards = Cross(vecGrowth, vecAxis);
        // Normalizing at the end discards the length of the cross product, so this factor is what
        // fades the twist as growth lines up with the axis.
        fLength *= 1.0f - std::abs(Dot(vecGrowth, vecAxis));
        break;
    }
    case EForceType::Curl:
        vecTowards = Cross(vecGrowth, m_vecSide * sGrowth.m_matFrame);
        break;
    case EForceType::Planar:
        // For a unit axis this is growth without its part along the axis, which draws it into the
        // plane across the axis.
        vecTowards = Cross(Cross(m_vecAxis, vecGrowth), m_vecAxis);
        break;
    case EForceType::Return:
        vecTowards = sGrowth.m_vecReference;
        break;
    case EForceType::SeasonLight:
        // Measured from where the node starts, so the direction stays the same along the node,
        // while the attenuation above still follows the current position.
        vecTowards = m_vecPosition - sGrowth.m_vecStartPos;
        break;
    default:
        return {};
    }
    return vecTowards.Normalized() * fLength;
}
