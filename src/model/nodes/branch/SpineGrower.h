// Grows the full-resolution spine of one branch that has been placed on its parent, and decides its shape: length,
// radius, fork and breaks. Every draw comes from streams seeded by the node's own properties, in a fixed order.
#pragma once

#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/SpineStepper.h"

class CSpineGrower
{
public:
    explicit CSpineGrower(CSpineNode& node);

    // Both answer false when there is to be no branch: it has no length, or a force has removed it.
    bool GrowSpine();
    bool GrowHandDrawnSpine(SHandDrawnCurve& curve);

private:
    float Value(EBranch eRecord) const { return m_cNode.Edit(eRecord).GetFloat(); }
    float Profile(EBranch eRecord, float x) const { return m_cNode.Edit(eRecord).EvaluateCurve(x); }
    float GetRadiusAt(float x, float fStartRadius) const;
    float GetFraction(size_t uiSample) const;
    float GetRollAt(float x) const;

    void ComputeRadius();
    SCollisionOutcome Collide(const RylVector3& vecIncoming, size_t uiSample, float fStep, float fStartRadius);

    void DecideFork();
    float ComputeStartAngle() const;
    float GetGrownShare() const;
    void ComputeStartFrames();
    void PlaceFork();
    bool GrowPart(int nPart);
    void SteerArm(int nArm, int nSample);
    void CutPart(int nPart, float x);
    void CancelCutFork();
    void DecideBreaks();
    float DrawBreakSpot() const;
    void BreakArms(float fSpot, float fLeftDraw, float fRightDraw);
    void MeasureFork();

    std::vector<RylMatrix3> ComputeCurveFrames(SHandDrawnCurve& curve) const;

    CSpineNode& m_cNode;
    SSpineShape& m_sShape;
    CPerturbance m_cPerturbance;
    CActingForces m_cForces;
    CRandomStream m_cForkStream;
    const int m_nSampleCount;
    const float m_fStartRoll; // the roll's profile at 0

    SGrowthState m_sState;
    RylMatrix3 m_matFirstFrame;
    RylMatrix3 m_matForkFrame; // the main part's, as it reaches the fork
    float m_fStep = 0.0f;
    float m_fTipRadius = 0.0f;
    std::array<float, 2> m_afArmAngleOffsets = {};
    std::array<int, c_nMaxParts> m_anPrunedAt = {-1, -1, -1}; // the sample at which a force broke the part off
};

// How many samples each part of the node's spine gets.
int GetSpineSampleCount(const CSpineNode& node);
