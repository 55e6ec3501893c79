// The camera through which the user moves about the tree. Every perspective viewport has one, and one may also stand
// in the scene. While a target is linked it stays aimed at that object and takes no navigation.
#pragma once

#include "display/cameras/Navigation.h"
#include "gl/Ryl3dCamera.h"

#include <array>

inline constexpr SObjectGuid c_guidCameraClass{0x176f12de, 0x407a9231, 0xa46bcdae, 0x9c9bca86};

// The properties of a camera, in the order of their creation.
enum class ECamera
{
    ProjectionType,
    NavigationType,
    TranslationScale,
    RotationScale,
    GridSize,
    Frozen,
    Color,
    FieldOfView,
    IconSizeScale,
    Target,
    HandleZoomingBy,
    LookAtFocalPoint,
    Count
};

class C3dCamera : public Ryl3dCamera
{
public:
    C3dCamera();

    RylProperty& Property(ECamera eProperty) const { return *m_apProperties[static_cast<size_t>(eProperty)]; }
    // Of the kind that the properties ask for.
    CNavigation& GetNavigation();
    void ScaleNavigation(float fFactor) { GetNavigation().Scale(fFactor); }

    // The navigation's state.
    void WriteXml(RylXMLInterface& xml) override { GetNavigation().WriteXml(xml); }
    void ReadXml(RylXMLInterface& xml) override { GetNavigation().ReadXml(xml); }
    // The kind of navigation, its speeds and the transform, for a camera whose properties nobody else stores.
    void WriteCameraAttributes(RylXMLInterface& xml) const;
    void ReadCameraAttributes(RylXMLInterface& xml);

    void SetupView(SCameraView& view) override;
    void CopyFrom(const Ryl3dCamera& other) override;
    ECameraInputLock GetInputLock() const override;
    bool HasTarget() const override { return GetTarget() != nullptr; }
    void Wheel(const RylMouseState& mouse, int nDelta) override;
    void Drag(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bHandled) override;
    void FrameBox(const RylBoundingBox& box, const RylVector3& vecDirection, const RylVector3& vecUp,
                  float fScale) override;
    void SelectFocalPoint() override;
    void CenterPivot() override;
    void GetViewProperties(std::vector<RylProperty*>& vProperties) const override;
    RylProperty* GetNavigationTypeProperty() const override { return &Property(ECamera::NavigationType); }
    float GetGridHalfSize() const override { return 0.5f * GetFloat(ECamera::GridSize); }

    SObjectGuid GetClassGuid() const override { return c_guidCameraClass; }
    std::string GetClassName() const override { return "Camera"; }
    RylColor GetIconColor() const override { return RylColor::FromPacked(0xFFE5AE99); }
    bool SupportsRendering3D() const override { return true; }
    bool ContributesToExtents() const override { return false; }
    void Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& /*view*/) override { AimAtTarget(); }
    void OnTransformChanged(bool bFromParent) override;

    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    std::string GetPropertyDescription(const RylProperty* pProperty) const override;
    void ReleaseHeldObjects() override;
    void OnHeldObjectReleased(RylBase* pObject) override;

private:
    float GetFloat(ECamera eProperty) const;
    RylDisplayObject* GetTarget() const;
    bool ZoomsByFieldOfView() const;
    void ChangeFieldOfView(float fDegrees);
    void SwitchNavigation();
    RylBoundingBox FitBoxToParent(const RylBoundingBox& box);
    RylVector3 GetParentCenter() const;
    void AimAtTarget();

    std::array<RylProperty*, static_cast<size_t>(ECamera::Count)> m_apProperties{};
    std::unique_ptr<CNavigation> m_pNavigation;
    RylDisplayObject* m_pHeldTarget = nullptr;
    bool m_bAiming = false;
};
