/*
 * Turns a node's flare properties into a list of lobes, then weighs one lobe at a time against a
 * spot on the trunk. BuildFlares reads the count, the seed and the generator's curves, and draws
 * from a single random stream, so the order of the draws decides the result.
 * ComputeAngularInfluence works from its arguments alone.
 */
#include "model/nodes/shared/Flares.h"

#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"

#include <array>

namespace
{
const CSplineProperty* FindDimension(const CNode& node, int nRecord)
{
    // Null when the node has no generator or the record is not a curve; BuildFlares then leaves
    // the list empty.
    const CGenerator* pGenerator = node.GetGenerator();
    return pGenerator ? dynamic_cast<const CSplineProperty*>(pGenerator->GetPropertyRecord(nRecord)) : nullptr;
}

int GetFlareCount(const CNode& node, const SFlareRecords& records)
{
    const int nCount = node.Edit(records.m_nNumber).GetInt();
    if (nCount > c_nMaxFlares)
        Printf("<error>Node '%s' asks for %d flares; it gets %d.\n", node.GetName(), nCount, c_nMaxFlares);
    return std::min(nCount, c_nMaxFlares);
}
} // namespace

void BuildFlares(const CNode& node, const SFlareRecords& records, std::vector<SFlare>& vFlares)
{
    vFlares.clear();
    const int nCount = GetFlareCount(node, records);
    if (nCount <= 0)
        return;

    const CSplineProperty* pWidth = FindDimension(node, records.m_nWidth);
    const CSplineProperty* pHeight = FindDimension(node, records.m_nHeight);
    const CSplineProperty* pLength = FindDimension(node, records.m_nLength);
    if (!pWidth || !pHeight || !pLength)
    {
        Printf("<error>[INTERNAL ERROR - '%s']Failed to retrieve flare dimension properties from generator.\n",
               node.GetName());
        return;
    }

    const COffsetProperty& seed = node.Edit(records.m_nSeed);
    CRandomStream stream(FloatToSeed(seed.GetBaseFloat()) + static_cast<uint32_t>(seed.GetOffsetInt()));
    const float fRotation = c_fTwoPi * stream.Draw();
    std::array<float, c_nMaxFlares> afPlaces;
    // The cap on the count keeps these writes inside the array. Sorting keeps neighbours in order
    // when the balance blends each place with its even slot.
    std::generate_n(afPlaces.begin(), nCount, [&] { return 0.9f * stream.Draw() + 0.1f; });
    std::sort(afPlaces.begin(), afPlaces.begin() + nCount);

    // The node's height and length already hold the generator's Value. Stored models rely on its counting twice.
    const float fWidth = pWidth->GetCurveValue() + node.Edit(records.m_nWidth).GetOffsetValue().ToFloat();
    const float fHeight = node.Edit(records.m_nHeight).GetFloat() + pHeight->GetCurveValue();
    const float fLength = node.Edit(records.m_nLength).GetFloat() + pLength->GetCurveValue();
    const float fBalance = node.Edit(records.m_nBalance).GetFloat();
    const float fSize = node.GetSizeScalar();
    const auto fCount = static_cast<float>(nCount);

    vFlares.resize(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        SFlare& flare = vFlares[i];
        // The width is a share of the even spacing: with 4 flares, a width of 1 reaches a quarter
        // turn to either side.
        flare.m_fWidth = stream.DrawVaried(fWidth, pWidth->GetVariance()) * c_fTwoPi / fCount;
        flare.m_fHeight = std::max(0.0f, stream.DrawVaried(fSize * fHeight, fSize * pHeight->GetVariance()));
        flare.m_fLength = stream.DrawVaried(fLength, pLength->GetVariance());
        // Balance 0 keeps the random places and 1 spaces them evenly. For flare 1 of 4 at place
        // 0.4, a balance of 0.5 gives 0.325 of a turn before the rotation.
        flare.m_fAngle =
            c_fTwoPi * ((1.0f - fBalance) * afPlaces[i] + fBalance * static_cast<float>(i) / fCount) + fRotation;
        if (flare.m_fAngle > c_fTwoPi)
            flare.m_fAngle -= c_fTwoPi;
    }
}

float ComputeAngularInfluence(const SFlare& flare, float fAngle, float fDistance, const COffsetProperty& angularProfile,
                              const COffsetProperty& heightProfile, float fOffset, float fTurns)
{
    if (flare.m_fHeight == 0.0f)
        return 0.0f;
    const float fFade = 1.0f - fDistance / flare.m_fHeight;
    if (fFade <= 0.0f)
        return 0.0f;

    // The remainder takes the shorter way round: 350 and 10 degrees are 20 apart.
    const float fApart = std::abs(std::remainder(fAngle + fTurns * c_fTwoPi - flare.m_fAngle, c_fTwoPi));
    // Also turns away a width of zero, so the division below has a positive divisor.
    if (!(fApart < flare.m_fWidth))
        return 0.0f;

    const float fAcross = fApart / flare.m_fWidth;
    const float fRise = heightProfile.EvaluateCurve(Clamp01(1.0f - fFade)) * fFade;
    return ((1.0f - fAcross) * angularProfile.EvaluateCurve(fAcross) - fOffset) * flare.m_fLength * fRise;
}
