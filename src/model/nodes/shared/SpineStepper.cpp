/*
 * Wobbles, bends and tests a growing spine one step at a time. CPerturbance turns the frame by
 * seeded chance, with the jink from DrawJink passed on to Disturb by the caller. CActingForces
 * turns it by the forces' offsets in Bend and by obstructions in Collide, which also remembers the
 * forces that were hit. KeepsNode reads those hits, so its answer is final only after the last
 * Collide.
 */
#include "model/nodes/shared/SpineStepper.h"

#include "framework/properties/OffsetProperty.h"
#include "model/forces/ForceObject.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
constexpr uint32_t c_uiJinkSeedFactor = 7;
constexpr float c_fDegreesPerDisturbance = 45.0f;
constexpr float c_fDegreesPerJink = 90.0f;
} // namespace

CPerturbance::CPerturbance(const SSettings& settings)
    : m_sSettings(settings), m_cDisturbanceStream(settings.m_uiSeed),
      m_cJinkStream(c_uiJinkSeedFactor * settings.m_uiSeed)
{
    // The amounts stay 0 when disabled, but the later draws still happen and the streams advance
    // just the same.
    if (!settings.m_bEnabled)
        return;
    m_fDisturbance = settings.m_cDisturbance.GetFloat() * c_fDegreesPerDisturbance;
    m_fJinkAmount = settings.m_cJinkAmount.GetFloat() * c_fDegreesPerJink;
}

float CPerturbance::DrawJink(float x)
{
    const bool bJinks =
        m_cJinkStream.Draw() < m_sSettings.m_fJinkFrequency * m_sSettings.m_cJinkFrequency.EvaluateCurve(x);
    return bJinks ? m_fJinkAmount * m_sSettings.m_cJinkAmount.EvaluateCurve(x) : 0.0f;
}

void CPerturbance::Disturb(RylMatrix3& matFrame, float x, float fJink)
{
    const float fProfile = m_sSettings.m_cDisturbance.EvaluateCurve(x);
    const auto DrawAngle = [&] {
        // The two terms draw from separate streams, so the order in which they are evaluated
        // cannot change the angle.
        return m_cDisturbanceStream.DrawSigned() * m_fDisturbance * fProfile + m_cJinkStream.DrawSigned() * fJink;
    };
    matFrame.RotateY(DrawAngle());
    matFrame.RotateX(DrawAngle());
}

CActingForces::CActingForces(std::span<const SForceProperty> entries)
{
    for (const SForceProperty& entry : entries)
    {
        if (entry.IsEnabled())
            m_vForces.push_back({&entry});
    }
}

void CActingForces::Bend(SGrowthState& growth, float x, const RylVector3& vecPull) const
{
    const RylVector3 vecBefore = growth.m_matFrame.Row(2);
    // The offsets add to a unit direction, so a single one of length 1 at a right angle turns it
    // by 45 degrees.
    RylVector3 vecDirection = vecBefore + vecPull;
    for (const SActingForce& force : m_vForces)
        vecDirection += force.m_pEntry->m_pForce->ComputeOffset(force.m_pEntry->GetStrength(x), growth);
    if (vecDirection != vecBefore)
        TurnFrame(growth.m_matFrame, vecBefore, Normalized(vecDirection));
}

SCollisionOutcome CActingForces::Collide(SGrowthStep step, RylMatrix3& matFrame)
{
    const RylVector3 vecIntended = step.m_vecDirection = matFrame.Row(2);
    SCollisionOutcome outcome;
    // Goes on after a prune or a stop, so that the hit of each force is recorded.
    for (SActingForce& acting : m_vForces)
    {
        const CForceObject& force = *acting.m_pEntry->m_pForce;
        const ECollideAction eResult = force.TestCollision(step);
        if (eResult == ECollideAction::None)
            continue;

        if (eResult == ECollideAction::Obstruct)
            TurnFrame(matFrame, vecIntended, step.m_vecDirection);
        // Stays set in later steps, since one hit anywhere along the spine satisfies KeepsNode.
        acting.m_bHit = true;
        outcome.m_bPruned |= eResult == ECollideAction::Prune;
        outcome.m_bStopped |= eResult == ECollideAction::Stop;
        outcome.m_bDestroyed |= eResult == ECollideAction::Destroy;
        outcome.m_bUnwantedHit |= force.GetKeepAction() == EKeepAction::Misses;
    }
    return outcome;
}

bool CActingForces::KeepsNode() const
{
    bool bHitRequired = false;
    for (const SActingForce& acting : m_vForces)
    {
        const CForceObject& force = *acting.m_pEntry->m_pForce;
        if (!force.IsMeshForce())
            continue;
        if (force.GetCollideAction() == ECollideAction::None || force.GetKeepAction() == EKeepAction::All)
            return true;
        if (force.GetKeepAction() != EKeepAction::Hits)
            continue;
        if (acting.m_bHit)
            return true;
        // Not yet a no, as a later force may still speak for the node: of two forces that keep
        // hits, one hit is enough.
        bHitRequired = true;
    }
    return !bHitRequired;
}
