/*
 * A camera in the scene that is steered through its properties, by the mouse or by a target.
 * Property changes take effect in Calculate, which swaps the navigation object and holds the
 * target; GetNavigation refreshes first, so input does not meet an outdated navigation. Wheel and
 * Drag go to that object or change the field of view, and do nothing while a target is set. With a
 * target, AimAtTarget turns the camera when its transform changes and again before SetupView hands
 * out the matrices.
 */
#include "display/cameras/3dCamera.h"

#include "display/StoredValues.h"
#include "display/cameras/RylFocalPoint.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylMouseState.h"
#include "framework/properties/RylProperty.h"
#include "gl/CameraView.h"

namespace
{
constexpr char c_szAttributesElement[] = "Special_Camera_Attributes";
constexpr float c_fDegreesPerWheelUnit = 0.04f;

// One row describes one property. Its index is also the index into m_apProperties, which the
// constructor fills and GetPropertyDescription searches.
struct SCameraProperty
{
    const char* m_pszName;
    RylPropertyType m_eType;
    const char* m_pszDescription;
    RylVariant m_cDefault = {};
    // Used for Real rows alone. The small positive minimum of the field of view keeps it from 0,
    // where a perspective has no finite focal length.
    float m_fMinimum = -FLT_MAX;
    std::vector<std::string> m_vChoices = {};
};

// The default of 0 selects the first choice.
SCameraProperty Choice(const char* pszName, const char* pszDescription, std::vector<std::string> vChoices)
{
    return {pszName, RylPropertyType::Integer, pszDescription, 0, -FLT_MAX, std::move(vChoices)};
}

// In the order of ECamera.
const std::vector<SCameraProperty>& GetCameraProperties()
{
    using enum RylPropertyType;
    // The position of a choice is the integer that the property holds. Other methods cast it to an
    // enumeration, and ZoomsByFieldOfView compares it with 1, so reordering the choices changes
    // their meaning.
    static const std::vector<SCameraProperty> c_vRows = {
        Choice("Projection type", "Sets the type of projection used by the camera (perspective or orthographic)",
               {"Perspective", "Orthographic"}),
        Choice("Navigation type", "Determines the type of mouse-based navigation",
               {"Standard", "Trackball", "Traveler"}),
        {"Translation scale", Real, "Scales movement of the camera (panning, zooming)", 1.0f},
        {"Rotation scale", Real, "Scales rotation of the camera", 1.0f},
        {"Grid size", Real, "Sets the outer limit of the grid in 3D projections", 60.0f, 0.0f},
        Choice("Frozen", "Controls when and how the camera can be moved", {"Normal", "Frozen", "Locked"}),
        {"Color", Color, "The color of the 3D icon", RylVariant::FromColor(0xFF808080)},
        {"Field of view", Real, "Controls the projection's field of view", 45.0f, 0.001f},
        {"Icon size scale", Real, "Scales the icon", 1.0f, 0.001f},
        {"Target", DisplayObject, "When linked, the camera will 'look' at this object", RylVariant(DisplayObject)},
        Choice("Handle zooming by", "", {"Moving the camera", "Changing the field of view"}),
        {"Look at focal point", Boolean, "", false},
    };
    return c_vRows;
}

// Row and column of the element: index 6 gives transform_1_2.
std::string GetMatrixElementName(int nIndex)
{
    return FormatString("transform_%d_%d", nIndex / 4, nIndex % 4);
}

// The identity, unless the stored matrix can place a camera.
RylMatrix4 ReadCameraMatrix(const RylXMLInterface& xml)
{
    RylMatrix4 mat;
    // The default for an element that is not there is its value in the identity.
    for (int i = 0; i < 16; ++i)
        mat[i] = xml.ReadFloat(GetMatrixElementName(i), mat[i]);
    // isnormal refuses a determinant that is 0, denormal, infinite or not a number, so the basis
    // can be inverted later. Rebuilding from basis and translation drops whatever was stored in
    // the last column.
    const bool bUsable = std::isnormal(mat.GetBasis().Determinant()) && mat.GetTranslation().IsFinite();
    return bUsable ? RylMatrix4(mat.GetBasis(), mat.GetTranslation()) : RylMatrix4();
}

// Works from the top down, since a child's matrix is multiplied by its parent's finished display
// matrix. The caller must have set the matrix of the first parent.
void UpdateDescendantMatrices(const RylDisplayObject& parent)
{
    for (RylDisplayObject* pChild : parent.GetChildren())
    {
        pChild->SetDisplayMatrix(pChild->GetMatrix() * parent.GetDisplayMatrix());
        UpdateDescendantMatrices(*pChild);
    }
}
} // namespace

// ---- Properties ----

C3dCamera::C3dCamera() : m_pNavigation(CNavigation::Create(ENavigationType::Standard, *this))
{
    SetName("Camera");
    const std::vector<SCameraProperty>& vRows = GetCameraProperties();
    for (size_t i = 0; i < vRows.size(); ++i)
        m_apProperties[i] = AddProperty(vRows[i].m_pszName, vRows[i].m_eType);
    // A second loop, so that each row has its property in m_apProperties before the first value is
    // set. Choices and limits are in place before the default they apply to.
    for (size_t i = 0; i < vRows.size(); ++i)
    {
        if (!vRows[i].m_vChoices.empty())
            m_apProperties[i]->SetEnumeration(vRows[i].m_vChoices);
        if (vRows[i].m_eType == RylPropertyType::Real)
            m_apProperties[i]->SetClamp(double(vRows[i].m_fMinimum), double(FLT_MAX));
        m_apProperties[i]->SetValue(vRows[i].m_cDefault);
    }
    CreateTransformProperties(true, true, true);
    SetExtents({RylVector3(), RylVector3()});
}

void C3dCamera::Calculate()
{
    RylDisplayObject::Calculate();
    if (Property(ECamera::ProjectionType).IsChanged())
        SetProjectionKind(static_cast<ECameraProjectionKind>(Property(ECamera::ProjectionType).GetInt()));
    if (Property(ECamera::NavigationType).IsChanged())
        SwitchNavigation();
    // Comes after SwitchNavigation, so that a newly made navigation gets the scales as well.
    m_pNavigation->SetUserScales(GetFloat(ECamera::TranslationScale), GetFloat(ECamera::RotationScale));

    if (Property(ECamera::Target).IsChanged())
    {
        // GetTarget is read before the release, so m_pHeldTarget already names the new target when
        // the old one is let go.
        Release(std::exchange(m_pHeldTarget, GetTarget()));
        Hold(m_pHeldTarget);
    }
}

void C3dCamera::SwitchNavigation()
{
    const auto eType = static_cast<ENavigationType>(Property(ECamera::NavigationType).GetInt());
    // CopyFrom relies on this test: it installs a clone and then sets the property to the clone's
    // type, and the refresh that follows must not replace the clone.
    if (eType == m_pNavigation->GetType())
        return;

    std::unique_ptr<CNavigation> pNavigation = CNavigation::Create(eType, *this);
    if (!pNavigation)
    {
        PrintError(this, "Default reached in C3dCamera::Calculate( )\n");
        return;
    }
    // The old navigation must still exist here, as its state is copied. Only then does the new one
    // take its place and update the camera. When Create gives nothing, the old one stays in use.
    pNavigation->CopyState(*m_pNavigation);
    m_pNavigation = std::move(pNavigation);
    m_pNavigation->UpdateCamera();
}

// Do not keep the reference across a change of properties, since Calculate may replace the object
// behind it.
CNavigation& C3dCamera::GetNavigation()
{
    RefreshIfDirty();
    return *m_pNavigation;
}

bool C3dCamera::IsActionProperty(const RylProperty* pProperty) const
{
    return pProperty == m_apProperties[size_t(ECamera::LookAtFocalPoint)] || Ryl3dCamera::IsActionProperty(pProperty);
}

void C3dCamera::OnPropertyAction(RylProperty* pProperty)
{
    if (pProperty == &Property(ECamera::LookAtFocalPoint))
        CenterPivot();
    else
        Ryl3dCamera::OnPropertyAction(pProperty);
}

std::string C3dCamera::GetPropertyDescription(const RylProperty* pProperty) const
{
    const auto it = std::ranges::find(m_apProperties, pProperty);
    return it != m_apProperties.end() ? GetCameraProperties()[size_t(it - m_apProperties.begin())].m_pszDescription
                                      : "";
}

void C3dCamera::GetViewProperties(std::vector<RylProperty*>& vProperties) const
{
    for (const ECamera eProperty : {ECamera::NavigationType, ECamera::TranslationScale, ECamera::RotationScale,
                                    ECamera::GridSize, ECamera::FieldOfView})
        vProperties.push_back(&Property(eProperty));
}

float C3dCamera::GetFloat(ECamera eProperty) const
{
    return static_cast<float>(Property(eProperty).GetFloat());
}

ECameraInputLock C3dCamera::GetInputLock() const
{
    return static_cast<ECameraInputLock>(Property(ECamera::Frozen).GetInt());
}

// Takes over the navigation and both scales, and unlocks this camera instead of copying the lock.
// A source of another class changes nothing.
void C3dCamera::CopyFrom(const Ryl3dCamera& other)
{
    const auto* pSource = dynamic_cast<const C3dCamera*>(&other);
    if (!pSource)
        return;

    // Settles pending changes of this camera first, so that they cannot act on the clone
    // afterwards.
    RefreshIfDirty();
    const float fTranslationScale = pSource->GetFloat(ECamera::TranslationScale);
    const float fRotationScale = pSource->GetFloat(ECamera::RotationScale);
    // The clone is bound to this camera, not to the source.
    m_pNavigation = pSource->m_pNavigation->Clone(*this);
    Property(ECamera::NavigationType).SetInt(static_cast<int>(m_pNavigation->GetType()));
    Property(ECamera::TranslationScale).SetFloat(fTranslationScale);
    Property(ECamera::RotationScale).SetFloat(fRotationScale);
    Property(ECamera::Frozen).SetInt(static_cast<int>(ECameraInputLock::Normal));
}

// ---- Persistence ----

void C3dCamera::WriteCameraAttributes(RylXMLInterface& xml) const
{
    const auto element = CXmlScope::Add(xml, c_szAttributesElement);
    xml.WriteInt("Navigation_type", Property(ECamera::NavigationType).GetInt());
    xml.WriteFloat("Translation_scale", GetFloat(ECamera::TranslationScale));
    xml.WriteFloat("Rotation_scale", GetFloat(ECamera::RotationScale));
    const RylMatrix4 mat = GetMatrix();
    for (int i = 0; i < 16; ++i)
        xml.WriteFloat(GetMatrixElementName(i), mat[i]);
}

// Without the element the camera keeps its present state.
void C3dCamera::ReadCameraAttributes(RylXMLInterface& xml)
{
    const auto element = CXmlScope::Enter(xml, c_szAttributesElement);
    if (!element)
    {
        PrintError(this, "Failed to find child node '%s'\n", c_szAttributesElement);
        return;
    }

    // The transform comes first: a new kind of navigation derives its pivot from where the camera stands.
    SetMatrix(ReadCameraMatrix(xml));
    Property(ECamera::NavigationType).SetInt(xml.ReadInt("Navigation_type", 0));
    Property(ECamera::TranslationScale).SetFloat(ReadFiniteFloat(xml, "Translation_scale", 1.0f));
    Property(ECamera::RotationScale).SetFloat(ReadFiniteFloat(xml, "Rotation_scale", 1.0f));
    // Lets SwitchNavigation act on the type just read while the restored matrix is in place.
    RefreshIfDirty();
}

// ---- Navigation ----

void C3dCamera::Wheel(const RylMouseState& /*mouse*/, int nDelta)
{
    if (HasTarget())
        return;
    // An nDelta of 120 means 4.8 degrees, before the keys and the translation scale are applied.
    if (ZoomsByFieldOfView())
        ChangeFieldOfView(float(nDelta) * c_fDegreesPerWheelUnit);
    else
        GetNavigation().Wheel(nDelta);
}

void C3dCamera::Drag(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bHandled)
{
    if (HasTarget())
        return;
    // With both buttons down, one unit of vertical movement counts as one degree. bHandled is
    // raised but not cleared here, so a true from the caller survives.
    if (ZoomsByFieldOfView() && mouse.IsButtonDown(EMouseAction::Select) && mouse.IsButtonDown(EMouseAction::Navigate))
        ChangeFieldOfView(vecDelta.y);
    else if (GetNavigation().Drag(vecDelta))
        bHandled = true;
}

bool C3dCamera::ZoomsByFieldOfView() const
{
    return Property(ECamera::HandleZoomingBy).GetInt() == 1;
}

void C3dCamera::ChangeFieldOfView(float fDegrees)
{
    // Alt alone gives four times the step and Control alone a quarter; both together cancel out. A
    // step of -4.8 with Alt becomes -19.2, and a translation scale of 0.5 makes it -9.6, which
    // takes 45 degrees to 35.4.
    if (SysApp().IsAltDown() != SysApp().IsControlDown())
        fDegrees *= SysApp().IsAltDown() ? 4.0f : 0.25f;
    if (GetReverseNavigation().m_bZooming)
        fDegrees = -fDegrees;
    Property(ECamera::FieldOfView)
        .SetFloat(GetFloat(ECamera::FieldOfView) + fDegrees * GetFloat(ECamera::TranslationScale));
}

void C3dCamera::FrameBox(const RylBoundingBox& box, const RylVector3& vecDirection, const RylVector3& vecUp,
                         float fScale)
{
    if (!box.IsValid())
        return;

    const RylVector3 vecHalfSize = box.GetSize() * (0.5f * fScale);
    // Runs before the test for a target because it can move a free focal point, which is meant to
    // happen even when the camera itself stays under the target's control.
    const RylBoundingBox boxFramed = FitBoxToParent({box.GetCenter() - vecHalfSize, box.GetCenter() + vecHalfSize});
    if (HasTarget())
        return;

    GetNavigation().SetPivot(GetParent() ? GetParentCenter() : boxFramed.GetCenter());
    GetNavigation().FrameBox(boxFramed, vecDirection, vecUp);
}

// A camera with a parent frames about that parent. A free focal point goes to the box instead.
RylBoundingBox C3dCamera::FitBoxToParent(const RylBoundingBox& box)
{
    RylDisplayObject* pParent = GetParent();
    if (!pParent)
        return box;
    if (dynamic_cast<RylFocalPoint*>(pParent) && !pParent->GetParent())
    {
        pParent->SetTranslation(box.GetCenter());
        return box;
    }

    const RylVector3 vecParent = pParent->GetDisplayMatrix().GetTranslation();
    if (vecParent == box.GetCenter())
        return box;
    float fFarthest = 0.0f;
    // The farthest corner sets the edge of a cube about the origin of the parent: a corner 10 away
    // gives a cube from -5 to 5.
    for (int i = 0; i < 8; ++i)
        fFarthest = std::max(fFarthest, Distance(vecParent, box.GetCorner(i)));
    const RylVector3 vecHalfSize = RylVector3(0.5f, 0.5f, 0.5f) * fFarthest;
    return {-vecHalfSize, vecHalfSize};
}

// Needs a parent, for which both callers test. A parent without valid extents gives the default
// vector.
RylVector3 C3dCamera::GetParentCenter() const
{
    const RylBoundingBox& box = GetParent()->GetExtents();
    return box.IsValid() ? box.GetCenter() : RylVector3();
}

void C3dCamera::CenterPivot()
{
    if (GetParent() && !HasTarget())
        GetNavigation().SetPivotAndUpdate(GetParentCenter());
}

// Does nothing when there is no parent or the parent is of another class, as the cast then gives
// null.
void C3dCamera::SelectFocalPoint()
{
    if (auto* pFocalPoint = dynamic_cast<RylFocalPoint*>(GetParent()))
        pFocalPoint->SetSelected(true);
}

// ---- The view and the target ----

void C3dCamera::SetupView(SCameraView& view)
{
    // Must come first, because it can change the display matrix that is read next. The model view
    // matrix is the inverse of the camera's placement.
    AimAtTarget();
    view.m_matCamera = GetDisplayMatrix();
    view.m_matModelView = view.m_matCamera.Inverted();
    view.m_fFieldOfView = GetFloat(ECamera::FieldOfView);
}

RylDisplayObject* C3dCamera::GetTarget() const
{
    return static_cast<RylDisplayObject*>(
        Property(ECamera::Target).GetValue().GetObject(RylPropertyType::DisplayObject));
}

// Turns the camera towards the target without moving it. The display matrix is set first, then
// those of the descendants, and last the local matrix, so that the later refresh of the scene
// arrives at the same direction.
void C3dCamera::AimAtTarget()
{
    const RylDisplayObject* pTarget = GetTarget();
    if (!pTarget || m_bAiming)
        return;
    // Setting the matrices reports changes that lead back through OnTransformChanged; the guard
    // stops that recursion and is lifted on leaving the method.
    const CScopedValue aiming(m_bAiming, true);

    const RylMatrix4 matParent = GetParent() ? GetParent()->GetWorldMatrix() : RylMatrix4();
    const RylMatrix4 matAimed =
        AimFrom(matParent.TransformPoint(GetTranslation()), pTarget->GetDisplayMatrix().GetTranslation());
    SetDisplayMatrix(matAimed);
    UpdateDescendantMatrices(*this);

    // A world basis is the local one times the parent's, so multiplying by the parent's inverse
    // recovers the local one. The translation stays as it was, and Orthonormalize removes any
    // scale that the parent's inverse brought in.
    RylMatrix4 matLocal(matAimed.GetBasis() * matParent.GetBasis().Inverted(), GetTranslation());
    matLocal.Orthonormalize();
    SetMatrix(matLocal);
    // Rebuilding the matrix reports a change, which must fall inside the guard.
    GetMatrix();
}

void C3dCamera::OnTransformChanged(bool bFromParent)
{
    // Changes made by AimAtTarget end here and are not passed to the base class.
    if (m_bAiming)
        return;
    if (m_pHeldTarget)
        AimAtTarget();
    Ryl3dCamera::OnTransformChanged(bFromParent);
}

// Clearing the target property makes the refresh run Calculate, which releases the held target and
// leaves m_pHeldTarget null.
void C3dCamera::ReleaseHeldObjects()
{
    OnHeldObjectReleased(m_pHeldTarget);
    Ryl3dCamera::ReleaseHeldObjects();
}

void C3dCamera::OnHeldObjectReleased(RylBase* pObject)
{
    // The test for null keeps a camera without a target from writing its property for nothing,
    // since null would equal null.
    if (pObject && pObject == GetTarget())
        Property(ECamera::Target).SetDisplayObject(nullptr);
    RefreshIfDirty();
}
