/*
 * Holds what the kinds of navigation have in common: making and cloning them, storing their state,
 * and the mathematics of turning a camera. A kind reads the camera's transform through GetEye and
 * GetOrientation, works out a new one and hands it back through SetCamera, so the transform itself
 * lives in the camera and not in the shared state. In the orientations used here the rows are the
 * camera's right, up and back axes, and vectors multiply from the left.
 */
#include "display/cameras/Navigation.h"

#include "display/StoredValues.h"
#include "display/cameras/OrbitNavigation.h"
#include "display/cameras/TravelerNavigation.h"
#include "framework/object/RylDisplayObject.h"

RylMatrix4 AimFrom(const RylVector3& vecEye, const RylVector3& vecTarget)
{
    constexpr RylMatrix3 c_matAlongX(-c_vecUnitY, c_vecUnitZ, -c_vecUnitX);
    const RylVector3 vecBack = vecEye - vecTarget;
    const float fLevelDistance = std::hypot(vecBack.x, vecBack.y);
    // The unturned matrix looks along +x, hence the half turn from the backward direction to the
    // viewing one. An eye at (-10, 0, 10) aimed at the origin gets a yaw of 180 - 180 = 0 and a
    // pitch of 45 degrees, which is downwards.
    const float fYaw = RadToDeg(std::atan2(vecBack.y, vecBack.x)) - 180.0f;
    const float fPitch = fLevelDistance > 0.0f ? RadToDeg(std::atan(vecBack.z / fLevelDistance)) : 0.0f;
    return RylMatrix4(c_matAlongX * RylMatrix3::Rotation(c_vecUnitY, fPitch) * RylMatrix3::Rotation(c_vecUnitZ, fYaw),
                      vecEye);
}

std::unique_ptr<CNavigation> CNavigation::Create(ENavigationType eType, RylDisplayObject& camera)
{
    switch (eType)
    {
    case ENavigationType::Standard:
        return std::make_unique<CStandardNavigation>(camera);
    case ENavigationType::Trackball:
        return std::make_unique<CTrackballNavigation>(camera);
    case ENavigationType::Traveler:
        return std::make_unique<CTravelerNavigation>(camera);
    }
    return nullptr;
}

std::unique_ptr<CNavigation> CNavigation::Clone(RylDisplayObject& camera) const
{
    // Create has to know every kind that GetType can answer, since the result is used without a
    // check. The other camera's transform is not touched.
    std::unique_ptr<CNavigation> pClone = Create(GetType(), camera);
    pClone->CopyState(*this);
    return pClone;
}

void CNavigation::SetPivotAndUpdate(const RylVector3& vecPivot)
{
    SetPivot(vecPivot);
    UpdateCamera();
}

void CNavigation::SetUserScales(float fTranslation, float fRotation)
{
    m_s.m_fUserTranslationScale = fTranslation;
    m_s.m_fUserRotationScale = fRotation;
}

void CNavigation::Scale(float fFactor)
{
    // Eye and pivot are scaled about the same origin, so a positive factor changes their distance
    // but not the direction between them.
    m_s.m_vecPivot *= fFactor;
    m_camera.SetTranslation(m_camera.GetTranslation() * fFactor);
    UpdateCamera();
}

void CNavigation::WriteXml(RylXMLInterface& xml) const
{
    // The user's scales are left out, as are the kind and the camera's transform. ReadXml looks
    // for these same names, so the two must change together.
    WriteStoredVector(xml, "m_vecPivot", m_s.m_vecPivot);
    WriteStoredVector(xml, "m_boxExtents_min", m_s.m_boxExtents.m_vecMin);
    WriteStoredVector(xml, "m_boxExtents_max", m_s.m_boxExtents.m_vecMax);
    xml.WriteFloat("m_fTranslationScale", m_s.m_fTranslationScale);
    xml.WriteFloat("m_fRotationScale", m_s.m_fRotationScale);
    xml.WriteFloat("m_fLongestExtent", m_s.m_fLongestExtent);
    WriteStoredVector(xml, "m_vecCameraToPivot", m_s.m_vecCameraToPivot);
}

void CNavigation::ReadXml(const RylXMLInterface& xml)
{
    m_s.m_vecPivot = ReadStoredVector(xml, "m_vecPivot", 0.0f);
    m_s.m_boxExtents.m_vecMin = ReadStoredVector(xml, "m_boxExtents_min", -1.0f);
    m_s.m_boxExtents.m_vecMax = ReadStoredVector(xml, "m_boxExtents_max", 1.0f);
    m_s.m_fTranslationScale = ReadFiniteFloat(xml, "m_fTranslationScale", 1.0f);
    m_s.m_fRotationScale = ReadFiniteFloat(xml, "m_fRotationScale", 0.5f);
    m_s.m_fLongestExtent = ReadFiniteFloat(xml, "m_fLongestExtent", 1.0f);
    m_s.m_vecCameraToPivot = ReadStoredVector(xml, "m_vecCameraToPivot", 0.0f);
}

RylVector3 CNavigation::GetEye() const
{
    return m_camera.GetTranslation();
}

RylMatrix3 CNavigation::GetOrientation() const
{
    RylMatrix4 mat;
    mat.Rotate(m_camera.GetRotation());
    return mat.GetBasis();
}

void CNavigation::SetCamera(const RylMatrix3& matOrientation, const RylVector3& vecEye)
{
    // Drops the orientation as well, so that the camera keeps its last good transform. Callers
    // that need the resulting eye read it back with GetEye.
    if (!vecEye.IsFinite())
        return;
    RylMatrix4 mat(matOrientation, vecEye);
    // Each gesture starts from the result of the one before, and rounding errors would otherwise
    // build up into a skewed view.
    mat.Orthonormalize();
    m_camera.SetMatrix(mat);
}

float CNavigation::MeasureFramedBox(const RylBoundingBox& box)
{
    const RylVector3 vecSize = box.GetSize();
    const float fLongest = std::max({std::abs(vecSize.x), std::abs(vecSize.y), std::abs(vecSize.z)});
    // A box without size counts as 1, because the extent serves as a divisor and as a measure for
    // speeds. A box of 2 by 3 by 4 notes 4 and answers a distance of 8.
    m_s.m_fLongestExtent = fLongest != 0.0f ? fLongest : 1.0f;
    return 2.0f * fLongest;
}

RylMatrix3 CNavigation::YawAndPitch(const RylMatrix3& matOrientation, float fYaw, float fPitch)
{
    const RylMatrix3 matTurned = matOrientation * RylMatrix3::Rotation(c_vecUnitZ, fYaw);
    // The right axis must be taken after the yaw. Turning about z leaves a level right axis level,
    // and pitching about that axis does not tilt it, so no roll creeps in.
    return matTurned * RylMatrix3::Rotation(matTurned.Row(0), fPitch);
}
