// The stages of one step of a growing spine: chance, forces and collisions. Each kind of branch puts them in its own
// order.
#pragma once

#include "framework/math/RandomTable.h"
#include "model/forces/ForceTypes.h"
#include "model/graph/ForceProperty.h"

#include <span>
#include <vector>

class COffsetProperty;

// Seeded wobbles and sudden jinks. The draws are the same whatever the amounts, so changing one never reshuffles the
// others.
class CPerturbance
{
public:
    // The profiles scale the amounts along the spine.
    struct SSettings
    {
        uint32_t m_uiSeed = 0;
        bool m_bEnabled = true;
        const COffsetProperty& m_cDisturbance;
        const COffsetProperty& m_cJinkAmount;
        const COffsetProperty& m_cJinkFrequency;
        float m_fJinkFrequency = 0.0f; // the chance of a jink in one step
    };

    explicit CPerturbance(const SSettings& settings);

    // One draw: the largest angle of this step's jink, mostly 0.
    float DrawJink(float x);
    // Four draws.
    void Disturb(RylMatrix3& matFrame, float x, float fJink);

private:
    SSettings m_sSettings;
    CRandomStream m_cDisturbanceStream;
    CRandomStream m_cJinkStream;
    float m_fDisturbance = 0.0f; // degrees
    float m_fJinkAmount = 0.0f;  // degrees
};

// What the mesh forces made of one step.
struct SCollisionOutcome
{
    bool m_bPruned = false;
    bool m_bStopped = false;
    bool m_bDestroyed = false;
    bool m_bUnwantedHit = false; // of a force that keeps only what misses it
};

// The forces that act on one node, and which of them it has run into.
class CActingForces
{
public:
    explicit CActingForces(std::span<const SForceProperty> entries);

    bool IsEmpty() const { return m_vForces.empty(); }

    // Turns the frame towards its direction plus the pull and the forces' offsets.
    void Bend(SGrowthState& growth, float x, const RylVector3& vecPull = {}) const;
    // The step leads along the frame's direction. An obstruction turns the frame.
    SCollisionOutcome Collide(SGrowthStep step, RylMatrix3& matFrame);
    // False when a force keeps only what hits it, and nothing speaks for the node.
    bool KeepsNode() const;

private:
    struct SActingForce
    {
        const SForceProperty* m_pEntry;
        bool m_bHit = false;
    };

    std::vector<SActingForce> m_vForces;
};
