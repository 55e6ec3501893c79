// Places a number of children scattered along the parent, by the profile of the number curve or at the bends of the
// parent's spine. The number is absolute, or proportional to the parent's length.
#pragma once

#include "model/graph/algorithms/GenAlgOriented.h"

class CGenAlgNumber : public CGenAlgOriented
{
public:
    void CreateProperties() override;
    void SetDefaults() override;

protected:
    CGenAlgNumber(CGenerator* pGenerator, std::string strPrefix, float fDefaultNumber)
        : CGenAlgOriented(pGenerator, std::move(strPrefix)), m_fDefaultNumber(fDefaultNumber)
    {
    }

private:
    virtual int CountChildren(const CPlacementRun& run, float fNumber) const = 0;
    bool Place(CPlacementRun& run) const override;

    const float m_fDefaultNumber;
    CSplineProperty* m_pNumber = nullptr;
    CSplineProperty* m_pFavorSplits = nullptr;
};

class CGenAlgAbsoluteNumber : public CGenAlgNumber
{
public:
    explicit CGenAlgAbsoluteNumber(CGenerator* pGenerator) : CGenAlgNumber(pGenerator, "Generation:Absolute:", 1.0f) {}

private:
    int CountChildren(const CPlacementRun& run, float fNumber) const override;
};

class CGenAlgProportional : public CGenAlgNumber
{
public:
    explicit CGenAlgProportional(CGenerator* pGenerator) : CGenAlgNumber(pGenerator, "Generation:Proportional:", 2.0f)
    {
    }

private:
    int CountChildren(const CPlacementRun& run, float fNumber) const override;
};
