// Turns the wheel and drags into new transforms of one camera. The kinds share their state, so that switching from one
// to another keeps the pivot and the speeds. The world is z-up, and a camera looks along its own -z axis.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylMatrix4.h"

#include <memory>

class RylDisplayObject;
class RylXMLInterface;

// Documents store these values.
enum class ENavigationType
{
    Standard = 0,
    Trackball = 1,
    Traveler = 2
};

// The transform of a camera at one point that looks at another, without roll.
RylMatrix4 AimFrom(const RylVector3& vecEye, const RylVector3& vecTarget);

class CNavigation
{
public:
    // Null for a value that is no type.
    static std::unique_ptr<CNavigation> Create(ENavigationType eType, RylDisplayObject& camera);

    explicit CNavigation(RylDisplayObject& camera) : m_camera(camera) {}
    virtual ~CNavigation() = default;

    virtual ENavigationType GetType() const = 0;
    // The same kind in the same state, driving another camera.
    std::unique_ptr<CNavigation> Clone(RylDisplayObject& camera) const;
    void CopyState(const CNavigation& other) { m_s = other.m_s; }

    virtual void Wheel(int nDelta) = 0;
    // Takes pixels, y upwards. True when the buttons and keys that are held make a gesture.
    virtual bool Drag(const RylVector2& vecDelta) = 0;
    // Brings a box about the pivot into view; a kind may use the directions as the camera's right and up.
    virtual void FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp) = 0;
    // Turns the camera as this kind wants it after the pivot has changed.
    virtual void UpdateCamera() {}

    // In the coordinates of the camera's parent.
    const RylVector3& GetPivot() const { return m_s.m_vecPivot; }
    void SetPivot(const RylVector3& vecPivot) { m_s.m_vecPivot = vecPivot; }
    void SetPivotAndUpdate(const RylVector3& vecPivot);
    void SetUserScales(float fTranslation, float fRotation);
    // Follows a scaling of the whole scene.
    void Scale(float fFactor);

    void WriteXml(RylXMLInterface& xml) const;
    void ReadXml(const RylXMLInterface& xml);

protected:
    struct SState
    {
        RylVector3 m_vecPivot;
        RylBoundingBox m_boxExtents;      // only carried from one document to the next
        float m_fTranslationScale = 1.0f; // framing sets it to a fraction of the framed size
        float m_fRotationScale = 0.5f;    // degrees per pixel
        float m_fLongestExtent = 1.0f;    // of the last framed box
        float m_fUserTranslationScale = 1.0f;
        float m_fUserRotationScale = 1.0f;
        RylVector3 m_vecCameraToPivot;
    };

    RylVector3 GetEye() const;
    RylMatrix3 GetOrientation() const;
    void SetCamera(const RylMatrix3& matOrientation, const RylVector3& vecEye);
    // Notes the box's size, and answers the distance from which it is seen whole.
    float MeasureFramedBox(const RylBoundingBox& box);
    float GetRotationSpeed() const { return m_s.m_fRotationScale * m_s.m_fUserRotationScale; }
    float GetTranslationSpeed() const { return m_s.m_fTranslationScale * m_s.m_fUserTranslationScale; }

    // A turntable: about the world's z axis, then about the camera's own right axis. In degrees.
    static RylMatrix3 YawAndPitch(const RylMatrix3& matOrientation, float fYaw, float fPitch);

    SState m_s;

private:
    RylDisplayObject& m_camera;
};
