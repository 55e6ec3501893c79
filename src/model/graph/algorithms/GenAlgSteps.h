// Places children in steps, or whorls, that lie along the parent by the profile of the steps curve, from one end of
// the range to the other. The number of steps is absolute, or proportional to the parent's length.
#pragma once

#include "model/graph/algorithms/GenAlgOriented.h"

class CGenAlgSteps : public CGenAlgOriented
{
public:
    void CreateProperties() override;
    void SetDefaults() override;

protected:
    CGenAlgSteps(CGenerator* pGenerator, std::string strPrefix, const char* pszSpreadName)
        : CGenAlgOriented(pGenerator, std::move(strPrefix)), m_pszSpreadName(pszSpreadName)
    {
    }

private:
    struct SStepValues;

    virtual int CountSteps(const CPlacementRun& run, float fSteps) const = 0;
    bool Place(CPlacementRun& run) const override;
    void PlaceStep(CPlacementRun& run, const SStepValues& values, int nStep, float fPosition) const;

    const char* const m_pszSpreadName;
    CSplineProperty* m_pSteps = nullptr;
    CSplineProperty* m_pStepNumber = nullptr;
    CSplineProperty* m_pStepSpread = nullptr;
    CSplineProperty* m_pStepRoll = nullptr;
};

class CGenAlgAbsoluteSteps : public CGenAlgSteps
{
public:
    explicit CGenAlgAbsoluteSteps(CGenerator* pGenerator)
        : CGenAlgSteps(pGenerator, "Generation:Absolute Steps:", "Per Step:Spread")
    {
    }

private:
    int CountSteps(const CPlacementRun& run, float fSteps) const override;
};

class CGenAlgProportionalSteps : public CGenAlgSteps
{
public:
    explicit CGenAlgProportionalSteps(CGenerator* pGenerator)
        : CGenAlgSteps(pGenerator, "Generation:Proportional Steps:", "Per Step:Offset")
    {
    }

private:
    int CountSteps(const CPlacementRun& run, float fSteps) const override;
};
