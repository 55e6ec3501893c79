/*
 * Keeps a local translation, rotation and scale in properties and derives a cached matrix from
 * them on request. The setters write the properties, flag the matrix as stale and call
 * OnTransformChanged; edits made directly to the properties are noticed in Calculate, which sets
 * the same flag. GetMatrix goes through UpdateMatrix, which refreshes the container first and
 * rebuilds the matrix only if the container was dirty or the flag is set. SetMatrix goes the other
 * way and splits a matrix into property values.
 */
#include "framework/object/RylTransform.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"

#include <array>

struct RylTransform::STransformState
{
    // Indexed by ETransformProperty; the slots of a group that was not created stay null, which is
    // what HasTranslation and its siblings test.
    std::array<RylProperty*, TRANSFORM_PROPERTY_COUNT> m_apTransformProps = {};
    // Current only while m_bMatrixDirty is false and the container is not dirty.
    RylMatrix4 m_matLocal;
    bool m_bMatrixDirty = true;
};

namespace
{
struct STransformRow
{
    const char* m_pszName;
    float m_fNeutral;
};

// In the order of ETransformProperty.
constexpr STransformRow c_aRows[RylTransform::TRANSFORM_PROPERTY_COUNT] = {
    {"Transform:Translation:X", 0},
    {"Transform:Translation:Y", 0},
    {"Transform:Translation:Z", 0},
    {"Transform:Translation:Reset translation", 0},
    {"Transform:Rotation:Axis X", 0},
    {"Transform:Rotation:Axis Y", 0},
    {"Transform:Rotation:Axis Z", 1},
    {"Transform:Rotation:Angle", 0},
    {"Transform:Rotation:Reset rotation", 0},
    {"Transform:Scale:X", 1},
    {"Transform:Scale:Y", 1},
    {"Transform:Scale:Z", 1},
    {"Transform:Scale:Uniform", 1},
    {"Transform:Scale:Reset scaling", 0},
};

// A group's values run from its first property up to its reset button.
struct STransformGroup
{
    RylTransform::ETransformProperty m_eFirst;
    RylTransform::ETransformProperty m_eReset;
    const char* m_pszUndoLabel;
};

// CreateTransformProperties pairs these with its three flags by index, so the order must stay
// translation, rotation, scale.
constexpr STransformGroup c_aGroups[] = {
    {RylTransform::TRANS_X, RylTransform::TRANS_RESET, "reset translation"},
    {RylTransform::ROTATE_X, RylTransform::ROTATE_RESET, "reset rotation"},
    {RylTransform::SCALE_X, RylTransform::SCALE_RESET, "reset scaling"},
};

const STransformGroup* FindGroupResetBy(const RylTransform& transform, const RylProperty* pButton)
{
    for (const STransformGroup& group : c_aGroups)
    {
        // The null test matters because the reset slot of a missing group is null too and would
        // otherwise match.
        if (pButton && pButton == transform.GetTransformProperty(group.m_eReset))
            return &group;
    }
    return nullptr;
}

// The length that is strictly the smallest, else that of z.
float ChooseUniformScale(const RylVector3& vecLengths)
{
    // Lengths (2, 4, 4) give 2, while the tie in (2, 2, 4) fails both strict tests and gives 4.
    if (vecLengths.x < vecLengths.y && vecLengths.x < vecLengths.z)
        return vecLengths.x;
    if (vecLengths.y < vecLengths.x && vecLengths.y < vecLengths.z)
        return vecLengths.y;
    return vecLengths.z;
}

RylAxisAngle ExtractRotation(const RylMatrix3& matBasis)
{
    RylMatrix3 matRotation = matBasis;
    matRotation.Orthonormalize();

    const float fDeterminant = matBasis.Determinant();
    if (fDeterminant == 0.0f)
    {
        // A row of zero length has no direction, so its diagonal element becomes 1 before the rows
        // are orthonormalized again.
        for (int i = 0; i < 3; ++i)
        {
            if (matBasis.Row(i).IsZero())
                matRotation(i, i) = 1.0f;
        }
        matRotation.Orthonormalize();
    }
    else if (fDeterminant < 0.0f)
    {
        // Negating three rows flips the sign of the determinant and turns a mirrored basis into a
        // pure rotation: diag(-1, 1, 1) becomes diag(1, -1, -1), a half turn about x.
        matRotation = {-matRotation.Row(0), -matRotation.Row(1), -matRotation.Row(2)};
    }
    return RylMatrix4(matRotation).GetAxisAngle();
}
} // namespace

// Defined here because the unique_ptr member needs the complete STransformState to delete it.
RylTransform::RylTransform() = default;
RylTransform::~RylTransform() = default;

void RylTransform::CreateTransformProperties(bool bTranslation, bool bRotation, bool bScale)
{
    if (!bTranslation && !bRotation && !bScale)
        return;
    m_pTransform = std::make_unique<STransformState>();

    const bool abWanted[] = {bTranslation, bRotation, bScale};
    for (size_t uiGroup = 0; uiGroup < std::size(c_aGroups); ++uiGroup)
    {
        if (!abWanted[uiGroup])
            continue;
        const STransformGroup& group = c_aGroups[uiGroup];
        auto& apProperties = m_pTransform->m_apTransformProps;
        for (int i = group.m_eFirst; i < group.m_eReset; ++i)
        {
            apProperties[i] = AddProperty(c_aRows[i].m_pszName, RylPropertyType::Real);
            apProperties[i]->SetFloat(c_aRows[i].m_fNeutral);
        }
        apProperties[group.m_eReset] = AddProperty(c_aRows[group.m_eReset].m_pszName, RylPropertyType::Boolean);
    }
}

RylProperty* RylTransform::GetTransformProperty(ETransformProperty eProperty) const
{
    return m_pTransform ? m_pTransform->m_apTransformProps[eProperty] : nullptr;
}

RylVector3 RylTransform::GetTranslation() const
{
    return HasTranslation() ? GetVector(TRANS_X) : RylVector3();
}

void RylTransform::SetTranslation(const RylVector3& vecTranslation)
{
    if (!HasTranslation())
        return;
    SetVector(TRANS_X, vecTranslation);
    NotifyTransformEdited();
}

RylAxisAngle RylTransform::GetRotation() const
{
    return HasRotation() ? RylAxisAngle{GetVector(ROTATE_X).Normalized(), GetValue(ROTATE_ANGLE)} : RylAxisAngle();
}

void RylTransform::SetRotation(const RylAxisAngle& rotation)
{
    if (!HasRotation())
        return;
    SetVector(ROTATE_X, rotation.m_vecAxis.Normalized());
    GetTransformProperty(ROTATE_ANGLE)->SetFloat(rotation.m_fAngle);
    NotifyTransformEdited();
}

RylVector3 RylTransform::GetScale() const
{
    return HasScale() ? GetVector(SCALE_X) * GetValue(SCALE_UNIFORM) : RylVector3(1.0f, 1.0f, 1.0f);
}

void RylTransform::SetScale(const RylVector3& vecScale)
{
    if (!HasScale())
        return;
    SetVector(SCALE_X, vecScale);
    // With the uniform factor back at 1, GetScale answers vecScale itself.
    GetTransformProperty(SCALE_UNIFORM)->SetFloat(1.0);
    NotifyTransformEdited();
}

float RylTransform::GetMaxScale() const
{
    const RylVector3 vecScale = GetScale();
    return std::max({std::abs(vecScale.x), std::abs(vecScale.y), std::abs(vecScale.z)});
}

bool RylTransform::GetMatrix(RylMatrix4& mat) const
{
    if (!AcceptsDisplayMatrix())
        return false;
    // Catching up with the properties is invisible to the caller, as it is when one of them is read.
    const_cast<RylTransform*>(this)->UpdateMatrix();
    mat = m_pTransform ? m_pTransform->m_matLocal : RylMatrix4();
    return true;
}

RylMatrix4 RylTransform::GetMatrix() const
{
    RylMatrix4 mat;
    GetMatrix(mat);
    return mat;
}

// Scale and translation are written without a notification; the single OnTransformChanged call
// comes last, so an override sees all the new values together.
void RylTransform::SetMatrix(const RylMatrix4& mat)
{
    if (!m_pTransform || !AcceptsDisplayMatrix())
        return;

    if (HasScale())
    {
        const RylVector3 vecLengths(mat.Row(0).Length(), mat.Row(1).Length(), mat.Row(2).Length());
        // A flat matrix keeps its other two lengths, which a uniform scale of 0 would wipe out.
        const float fSmallest = ChooseUniformScale(vecLengths);
        // Lengths (2, 4, 4) are stored as (1, 2, 2) with uniform 2. The flat (0, 3, 3) is stored
        // unchanged with uniform 1, which also avoids a division by 0.
        const float fUniform = fSmallest != 0.0f ? fSmallest : 1.0f;
        SetVector(SCALE_X, vecLengths / fUniform);
        GetTransformProperty(SCALE_UNIFORM)->SetFloat(fUniform);
    }
    if (HasTranslation())
        SetVector(TRANS_X, mat.GetTranslation());
    if (HasRotation())
        SetRotation(ExtractRotation(mat.GetBasis()));
    else
        NotifyTransformEdited();
}

// Runs inside Refresh before the changed marks are cleared, so m_bMatrixDirty carries the news on
// to the next UpdateMatrix.
void RylTransform::Calculate()
{
    if (!m_pTransform)
        return;
    for (const RylProperty* pProperty : m_pTransform->m_apTransformProps)
    {
        if (pProperty && pProperty->IsChanged())
            m_pTransform->m_bMatrixDirty = true;
    }
}

bool RylTransform::IsActionProperty(const RylProperty* pProperty) const
{
    return FindGroupResetBy(*this, pProperty) != nullptr;
}

void RylTransform::OnPropertyAction(RylProperty* pProperty)
{
    const STransformGroup* pGroup = FindGroupResetBy(*this, pProperty);
    if (!pGroup)
        return;
    // Recorded while the old values are still in place.
    SysApp().RecordUndo(this, pGroup->m_pszUndoLabel, false);
    for (int i = pGroup->m_eFirst; i < pGroup->m_eReset; ++i)
        m_pTransform->m_apTransformProps[i]->SetFloat(c_aRows[i].m_fNeutral);
    // OnTransformChanged is not called here; it follows when the next GetMatrix rebuilds the
    // matrix.
    m_pTransform->m_bMatrixDirty = true;
}

float RylTransform::GetValue(ETransformProperty eProperty) const
{
    return static_cast<float>(GetTransformProperty(eProperty)->GetFloat());
}

// Relies on the group existing and on its x, y and z enumerators being consecutive.
RylVector3 RylTransform::GetVector(ETransformProperty eFirst) const
{
    RylVector3 vec;
    for (int i = 0; i < 3; ++i)
        vec[i] = GetValue(static_cast<ETransformProperty>(eFirst + i));
    return vec;
}

void RylTransform::SetVector(ETransformProperty eFirst, const RylVector3& vec)
{
    for (int i = 0; i < 3; ++i)
        m_pTransform->m_apTransformProps[eFirst + i]->SetFloat(vec[i]);
}

void RylTransform::NotifyTransformEdited()
{
    m_pTransform->m_bMatrixDirty = true;
    OnTransformChanged(false);
}

void RylTransform::UpdateMatrix()
{
    // Read before the refresh, which clears it. The matrix flag covers the other case, where an
    // earlier property read has already refreshed the container and left it clean with an old
    // matrix.
    const bool bWasDirty = IsDirty();
    RefreshIfDirty();
    if (!m_pTransform || !(bWasDirty || m_pTransform->m_bMatrixDirty))
        return;

    // Cleared before OnTransformChanged, or an override that calls GetMatrix would start the
    // rebuild again.
    m_pTransform->m_bMatrixDirty = false;
    // The step added last acts first on a point: with scale 2, no rotation and translation (5, 0,
    // 0), the point (1, 0, 0) lands on (7, 0, 0), not (12, 0, 0).
    RylMatrix4 mat = RylMatrix4::Translation(GetTranslation());
    mat.Rotate(GetRotation());
    mat.Scale(GetScale());
    m_pTransform->m_matLocal = mat;
    OnTransformChanged(false);
}
