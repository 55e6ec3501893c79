// Places children scattered along the parent by a frequency curve, or in steps that each hold a group of children.
// The counts are absolute, or relative to the parent's length.
#pragma once

#include "model/graph/GenerationAlgorithm.h"

#include <optional>

class CGenAlgClassic : public CGenerationAlgorithm
{
public:
    using CGenerationAlgorithm::CGenerationAlgorithm;

    void CreateProperties() override;
    void SetDefaults() override;
    void ResetOption() override;
    void UpdateChangeFlags() override;

    // Resets the properties so that exactly that many children are placed.
    void SetChildCount(int nCount);

private:
    enum class EStyle
    {
        Absolute = 0,
        Relative = 1
    };
    enum class EAlignment
    {
        None = 0,
        Align = 1,
        CenteredAlign = 2
    };
    struct SStep;

    bool Place(CPlacementRun& run) const override;
    void PlaceScattered(CPlacementRun& run, int nCount) const;
    bool PlaceSteps(CPlacementRun& run, float fFrequency) const;
    std::optional<std::vector<float>> ComputeStepShares(int nSteps, int nChildren, size_t uiBoundCount) const;
    void PlaceStep(CPlacementRun& run, const SStep& step) const;
    float DrawAngle(CPlacementRun& run, float fBalancedAngle, float fOffset, float fSweep) const;

    bool IsAbsolute() const;
    EAlignment GetAlignment() const;

    RylProperty* m_pStyle = nullptr;
    CSplineProperty* m_pFrequency = nullptr;
    RylProperty* m_pBalanced = nullptr;
    RylProperty* m_pAlignment = nullptr;
    CSplineProperty* m_pOffset = nullptr;
    CSplineProperty* m_pSweep = nullptr;
    CSplineProperty* m_pRoll = nullptr;
    RylProperty* m_pStepsEnabled = nullptr;
    CSplineProperty* m_pStepNumber = nullptr;
    CSplineProperty* m_pStepSpread = nullptr;
    CSplineProperty* m_pStepRoll = nullptr;
    RylProperty* m_pPerStepFrequency = nullptr;
};
