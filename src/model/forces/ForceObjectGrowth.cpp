// What a force answers to the nodes that grow under it.

#include "framework/app/Messages.h"
#include "model/forces/ForceObject.h"

// Brings the field and the collision skin up to date for the const queries below, which read both
// as they stand and rebuild nothing. A growth step tested before this ran would meet the previous
// position or an outdated skin.
void CForceObject::Compute()
{
    const RylMatrix4 mat = GetMatrix();
    m_sField.m_vecPosition = mat.GetTranslation();
    m_sField.m_vecAxis = Normalized(-mat.Row(2));
    m_sField.m_vecSide = Normalized(-mat.Row(0));

    if (m_bCollisionGeometryDirty)
        RebuildMeshGeometry();
    UpdateLodGeometry();
}

RylVector3 CForceObject::ComputeOffset(float fWeight, const SGrowthState& sGrowth) const
{
    if (!m_bEnabled || fWeight == 0.0f)
        return {};
    if (m_sField.m_eType != EForceType::Mesh)
    {
        if (!IsValidForceType(m_sField.m_eType))
            Printf("<error>[INTERNAL ERROR - '%s']Invalid force type.\n", GetName());
        return m_sField.GetOffset(fWeight, sGrowth);
    }

    // Weight and strength reach the mesh helpers as one factor. When it is negative, Attract
    // pushes away from the surface, while Avoid answers with no offset.
    const float fStrength = fWeight * m_sField.m_fStrength;
    switch (m_eForceAction)
    {
    case EMeshForceAction::Avoid:
        return ComputeMeshAvoidOffset(m_cCollisionSkin, fStrength, m_sField.m_sAttenuation, sGrowth);
    case EMeshForceAction::Attract:
        return ComputeMeshAttractOffset(m_cCollisionSkin, fStrength, m_sField.m_sAttenuation, sGrowth);
    default:
        return {};
    }
}

ECollideAction CForceObject::TestCollision(SGrowthStep& sStep) const
{
    if (!m_bEnabled)
        return ECollideAction::None;

    const auto ActWithin = [&](float fClearance) {
        return StepTouchesMesh(m_cCollisionSkin, sStep, fClearance) ? m_eCollideAction : ECollideAction::None;
    };
    switch (m_eCollideAction)
    {
    case ECollideAction::None:
        return ECollideAction::None;
    case ECollideAction::Obstruct:
        // This case hands the step over to be changed, and its answer may be the obstruction's
        // give-up action instead of Obstruct.
        return DeflectStep(m_cCollisionSkin, m_sObstruction, sStep);
    case ECollideAction::Prune:
        // Pruning takes the whole step length as its clearance. A step of length 2 that ends 1
        // from the surface is pruned, while a stop radius of 0.5 would let it pass if its ray
        // misses.
        return ActWithin(sStep.m_fLength);
    case ECollideAction::Stop:
    case ECollideAction::Destroy:
        return ActWithin(sStep.m_fStopRadius);
    default:
        Printf("<error>[INTERNAL ERROR - '%s']Invalid collision type.\n", GetName());
        return ECollideAction::None;
    }
}
