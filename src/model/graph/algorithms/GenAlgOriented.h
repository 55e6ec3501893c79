// The base of the four algorithms that space a group of children evenly about the parent, centre it, and can turn it
// towards the vertical. Each keeps its properties under a prefix of its own.
#pragma once

#include "model/graph/GenerationAlgorithm.h"

class CGenAlgOriented : public CGenerationAlgorithm
{
public:
    void ResetOption() override;

protected:
    enum class EAlignStyle
    {
        Individual = 0, // by the parent's frame where each child or step sits
        Group = 1       // by the frame at the parent's base
    };

    // How one pass turns its children towards the vertical.
    struct SAlignment
    {
        bool m_bIndividual = false;
        float m_fGroupTurn = 0.0f;

        float GetTurn(const CPlacementRun& run, float fAbsolutePosition) const;
    };

    CGenAlgOriented(CGenerator* pGenerator, std::string strPrefix)
        : CGenerationAlgorithm(pGenerator), m_strPrefix(std::move(strPrefix))
    {
    }

    void CreateAngleProperties();
    void CreateAlignProperties();
    void SetOrientationDefaults(EAlignStyle eAlignStyle);
    SAlignment GetAlignment(const CPlacementRun& run) const;

    const std::string m_strPrefix;
    CSplineProperty* m_pJumble = nullptr;
    CSplineProperty* m_pSweep = nullptr;
    CSplineProperty* m_pRoll = nullptr;

private:
    RylProperty* m_pAlignStyle = nullptr;
    RylProperty* m_pAlign = nullptr;
};
