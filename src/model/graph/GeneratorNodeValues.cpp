// Turns the generator's properties into the values of single nodes. Most of this runs on compute workers, for every
// node of a tree: it reads the generator, writes only the node, and takes no lock.
#include "model/graph/Generator.h"

#include "framework/app/Messages.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/graph/MaterialGroup.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

#include <array>
#include <cmath>

namespace
{
constexpr int c_nNoRow = -1;

enum class ENegativeCascade
{
    Plain,
    Mirrored // reads the curve from its far end
};

// The product of the parent curve's values where the node and its ancestors sit. The ancestor at nLastLevel counts in
// full; the nodes below it count as far as the cascade lets them.
float Cascade(const CNode* pNode, const CSplineProperty& property, int nLastLevel, ENegativeCascade eNegative)
{
    const RylBezierSpline* pCurve = property.GetParentSpline();
    if (!pCurve)
        return 1.0f;

    const float fCascade = property.GetParentCascade();
    const bool bMirrored = fCascade < 0.0f && eNegative == ENegativeCascade::Mirrored;
    float fProduct = 1.0f;
    for (int nLevel = 0; pNode && nLevel <= nLastLevel; ++nLevel, pNode = pNode->GetParentNode())
    {
        const float x = pNode->GetRelativeStartPercent();
        if (nLevel == nLastLevel)
            fProduct *= pCurve->Evaluate(x);
        else if (bMirrored)
            fProduct *= std::max(0.0f, 1.0f - (pCurve->Evaluate(1.0f - x) - 1.0f) * fCascade);
        else
            fProduct *= std::max(0.0f, (pCurve->Evaluate(x) - 1.0f) * fCascade + 1.0f);
    }
    return fProduct;
}

// A hand-drawn node has no placement to take its size and sink from.
float EvaluateForDrawnNode(const CNode& node, const CSplineProperty* pProperty)
{
    CRandomStream stream(node.GetSeedPathId());
    return CGenerator::EvaluateCascade(&node, pProperty, &stream, node.GetRelativeStartPercent());
}

void ApplyCurve(CNode& node, int nIndex, const SPropertyRecord& record, const CSplineProperty& curve,
                CRandomStream* pStream)
{
    float fValue = 0.0f;
    if (record.m_bUniformRandom && pStream)
    {
        fValue = curve.Evaluate(node.GetRelativeStartPercent(), pStream);
        fValue *= pStream->Draw();
    }
    else
        fValue = CGenerator::EvaluateForNode(&node, &curve, pStream);

    node.SetPropertyFloat(nIndex, fValue, curve.GetProfileSpline());
    if (record.m_bVarianceOff)
        node.SetOverrideValue(nIndex, curve.GetVariance());
}

// The row whose share of the total weight holds the draw.
int ChooseRow(const CNode& node, const RylMultiProperty& group, int nWeightColumn, float fDraw)
{
    const int nRows = group.GetInstanceCount();
    if (nRows == 1)
        return 0;

    // Weights involve no draws, so evaluating them twice saves keeping a list.
    const auto Weight = [&](int nRow) {
        const auto* pWeight = static_cast<const CSplineProperty*>(group.GetElement(nRow, nWeightColumn));
        return std::max(0.0f, CGenerator::EvaluateForNode(&node, pWeight, nullptr));
    };
    float fTotal = 0.0f;
    for (int nRow = 0; nRow < nRows; ++nRow)
        fTotal += Weight(nRow);

    float fSum = 0.0f;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        fSum += Weight(nRow);
        if (fTotal * fDraw <= fSum)
            return nRow;
    }
    return c_nNoRow;
}

void MarkNode(CNode& node, bool bDirty, bool bGeometryDirty)
{
    if (bDirty)
        node.SetDirty();
    else if (bGeometryDirty)
        node.SetGeometryDirty();
}
} // namespace

float CGenerator::EvaluateForNode(const CNode* pNode, const CSplineProperty* pProperty, CRandomStream* pStream)
{
    const auto Varied = [&] { return pStream->DrawVaried(pProperty->GetCurveValue(), pProperty->GetVariance()); };

    if (!pProperty->HasFlag(ESplineFlag::HasParentCurve))
        return pStream && pProperty->HasFlag(ESplineFlag::HasVariance) ? Varied() : pProperty->GetCurveValue();
    if (pProperty->GetParentLevel() <= 0)
        return pProperty->Evaluate(pNode ? pNode->GetRelativeStartPercent() : 0.0f, pStream);

    const float fValue = Cascade(pNode, *pProperty, pProperty->GetParentLevel(), ENegativeCascade::Mirrored) *
                         (pStream ? Varied() : pProperty->GetCurveValue());
    return pProperty->HasFlag(ESplineFlag::Integer) ? fValue + 0.5f : fValue;
}

float CGenerator::EvaluateCascade(const CNode* pNode, const CSplineProperty* pProperty, CRandomStream* pStream, float x)
{
    if (pProperty->GetParentLevel() <= 0)
        return pProperty->Evaluate(x, pStream);
    return Cascade(pNode, *pProperty, pProperty->GetParentLevel(), ENegativeCascade::Plain) *
           pProperty->GetCurveValue();
}

float CGenerator::EvaluateCascadeShort(const CNode* pNode, const CSplineProperty* pProperty, float x)
{
    if (pProperty->GetParentLevel() <= 0)
        return pProperty->Evaluate(x);
    return Cascade(pNode, *pProperty, pProperty->GetParentLevel() - 1, ENegativeCascade::Plain) *
           pProperty->GetCurveValue();
}

bool CGenerator::GeneratePlacements(uint32_t uiParentSeedId, std::vector<SChildPlacement>& vPlacements,
                                    float fParentLength, const CNode* pParent) const
{
    if (m_bHandDrawn)
        return false;
    m_sShared.m_pMode->EnsureUpToDate();
    return m_apAlgorithms[m_nAlgorithm]->Generate(uiParentSeedId, vPlacements, fParentLength, pParent);
}

CNode* CGenerator::CreateNode()
{
    std::unique_ptr<CNode> pNode = m_pTemplateNode->CreateInstance();
    pNode->SetGenerator(this);
    if (m_pValueLayout)
        pNode->UseValueLayout(*m_pValueLayout);
    else
        pNode->KeepOwnValues();
    AddForceEntriesToNode(pNode.get());
    return pNode.release();
}

// A record's value is shared when it is the same for every node: nothing that the node draws and no place on its
// parent changes it. The answer is the number of draws that evaluating it takes, which a node still takes, so that the
// records after it draw the same numbers; -1 when the value varies. A draw that is weighed by a variance of zero
// changes nothing, unless it turns a value of -0 into +0.
int CGenerator::CountSharedDraws(size_t uiIndex) const
{
    constexpr int c_nVaries = -1;
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    const bool bStream = IsKindSeed(record.m_nSeedIndex);
    if (record.m_bMaterialGroup) // a list of one row draws for its row all the same
    {
        const auto& group = *static_cast<const RylMultiProperty*>(m_vProperties[uiIndex]);
        return group.GetInstanceCount() > 1 ? c_nVaries : bStream ? 1 : 0;
    }
    if (!record.IsCurve())
        return 0;

    const auto& curve = *static_cast<const CSplineProperty*>(m_vProperties[uiIndex]);
    const float fValue = curve.GetCurveValue();
    const bool bNeutralDraw =
        curve.GetVariance() == 0.0f && !std::isnan(fValue) && !(fValue == 0.0f && std::signbit(fValue));
    const auto Draws = [&](bool bDraws) { return !bDraws ? 0 : bNeutralDraw ? 1 : c_nVaries; };
    if (record.m_bUniformRandom && bStream)
        return c_nVaries;

    // As EvaluateForNode: without a parent curve, with one read at the node's place, and with a cascade.
    if (!curve.HasFlag(ESplineFlag::HasParentCurve))
        return Draws(bStream && curve.HasFlag(ESplineFlag::HasVariance));
    const RylBezierSpline* pParent = curve.GetParentSpline();
    if (curve.GetParentLevel() <= 0)
    {
        if (!pParent || !pParent->IsConstantOne())
            return c_nVaries;
        return Draws(bStream && curve.HasFlag(ESplineFlag::HasVariance) && !curve.HasFlag(ESplineFlag::VarianceOff));
    }
    // A constant parent curve of 1 makes every factor of the cascade exactly 1.
    if (pParent && (!pParent->IsConstantOne() || !std::isfinite(curve.GetParentCascade())))
        return c_nVaries;
    return Draws(bStream);
}

// What ApplyPropertyToNode gives every node for a record that CountSharedDraws finds shared.
void CGenerator::SetSharedValue(size_t uiIndex, COffsetProperty& value) const
{
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    if (record.m_bMaterialGroup)
    {
        const auto& group = *static_cast<const RylMultiProperty*>(m_vProperties[uiIndex]);
        const auto Chosen = [&](int nColumn) {
            return group.GetInstanceCount() == 1 ? group.GetElement(0, nColumn)->GetInt() : 0;
        };
        value.SetValue(Chosen(GetMaterialColumn(record)));
        if (record.m_bGeometryColumn)
            value.SetInheritedValue(Chosen(c_nGeometryColumn));
        return;
    }
    if (!record.IsCurve())
    {
        value.SetValue(m_vProperties[uiIndex]->GetValue());
        return;
    }

    // A shared value's parent curve, if any, is 1 everywhere, and its draws change nothing.
    const auto& curve = *static_cast<const CSplineProperty*>(m_vProperties[uiIndex]);
    value.SetFloat(EvaluateForNode(nullptr, &curve, nullptr), curve.GetProfileSpline());
    if (record.m_bVarianceOff)
        value.SetInheritedValue(curve.GetVariance());
}

void CGenerator::UpdateValueLayout()
{
    if (m_bRootGenerator)
        return; // the root's kind hands some of its values on to the model as they arrive

    auto pLayout = std::make_unique<CNodeValueLayout>(m_aPropertyRecords.size());
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        const int nDraws = CountSharedDraws(i);
        if (nDraws < 0)
        {
            pLayout->AddSlot(i);
            continue;
        }
        pLayout->SetSharedDraws(i, nDraws);
        SetSharedValue(i, pLayout->GetSharedValue(i));
    }

    m_vAppliedRecords.clear();
    m_bAnyRecordDirtiesGeometry = false;
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        // Most of a fresh node's records are shared and draw nothing, and applying them would change nothing.
        const SAppliedRecord applied = DescribeAppliedRecord(*pLayout, i);
        if (!applied.m_bOnlyDraws || pLayout->GetSharedDraws(i) > 0)
            m_vAppliedRecords.push_back(applied);
        m_bAnyRecordDirtiesGeometry |= m_aPropertyRecords[i].m_bDirtyNodeGeometry;
    }

    if (m_pValueLayout && m_pValueLayout->HasSameSlots(*pLayout))
    {
        *m_pValueLayout = std::move(*pLayout);
        return;
    }
    // Every node of the generator is on one of its lists whenever its properties change.
    for (CNode* pNode : m_aNodes)
        pNode->UseValueLayout(*pLayout);
    m_pValueLayout = std::move(pLayout);
}

void CGenerator::InitializeNode(CNode* pNode, bool bForces, bool bFull) const
{
    if (pNode->IsHidden())
        return;

    // The streams are positioned afresh for every use, so the node need not keep them.
    std::array<CRandomStream, c_uiMaxSeeds> aStreams;
    const uint32_t uiSeedPathId = pNode->GetSeedPathId();
    for (size_t i = 0; i < m_vRandomSeeds.size(); ++i)
    {
        const SGeneratorSeed& seed = m_vRandomSeeds[i];
        if (bFull || seed.m_bChanged)
            aStreams[i].Seed(static_cast<uint32_t>(seed.m_pProperty->GetInt()) * uiSeedPathId);
    }
    if (m_bRootGenerator)
        ApplyRootSizeScalar(*pNode);

    bool bDirty = bForces || bFull;
    bool bGeometryDirty = false;
    int nSharedGroupChoice = c_nNoRow;
    const std::span<CRandomStream> vStreams = std::span(aStreams).first(m_vRandomSeeds.size());
    if (bFull && m_pValueLayout && pNode->GetValueLayout() == m_pValueLayout.get())
    {
        for (const SAppliedRecord& applied : m_vAppliedRecords)
        {
            if (!applied.m_bOnlyDraws)
                ApplyPropertyToNode(*pNode, applied.m_uiRecord, vStreams, nSharedGroupChoice);
            else if (applied.m_nStream >= 0)
                vStreams[static_cast<size_t>(applied.m_nStream)].Skip(applied.m_uiSharedDraws);
        }
        bGeometryDirty = m_bAnyRecordDirtiesGeometry;
    }
    else
    {
        for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
        {
            const SPropertyRecord& record = m_aPropertyRecords[i];
            if (bFull || (IsKindSeed(record.m_nSeedIndex) && m_vRandomSeeds[record.m_nSeedIndex].m_bChanged))
            {
                ApplyPropertyToNode(*pNode, i, vStreams, nSharedGroupChoice);
                bDirty |= record.m_bDirtyNode;
                bGeometryDirty |= record.m_bDirtyNodeGeometry;
            }
        }
    }

    if (bForces || bFull)
        ApplyForcesToNode(*pNode, uiSeedPathId);
    MarkNode(*pNode, bDirty, bGeometryDirty);
}

void CGenerator::ReinitializeNodes(bool bForces)
{
    ForEachNodeInParallel(m_aShownNodes, [&](CNode& node) { InitializeNode(&node, bForces, /*bFull=*/false); });
}

void CGenerator::ApplyPropertyToNodes(size_t uiIndex)
{
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    ForEachNodeInParallel(m_aShownNodes, [&](CNode& node) {
        int nSharedGroupChoice = c_nNoRow;
        ApplyPropertyToNode(node, uiIndex, {}, nSharedGroupChoice);
        MarkNode(node, record.m_bDirtyNode, record.m_bDirtyNodeGeometry);
    });
}

// What ApplyPropertyToNode does to a node of the layout for the record, when that is only to take the shared draws.
CGenerator::SAppliedRecord CGenerator::DescribeAppliedRecord(const CNodeValueLayout& layout, size_t uiIndex) const
{
    const int nSeed = m_aPropertyRecords[uiIndex].m_nSeedIndex;
    const bool bOnlyDraws = layout.GetSlot(uiIndex) == CNodeValueLayout::c_nShared &&
                            static_cast<int>(uiIndex) != m_nFirstGroupRecord && (nSeed < 0 || IsKindSeed(nSeed));
    return {static_cast<uint16_t>(uiIndex), bOnlyDraws, static_cast<int8_t>(IsKindSeed(nSeed) ? nSeed : -1),
            static_cast<uint8_t>(layout.GetSharedDraws(uiIndex))};
}

void CGenerator::ApplyPropertyToNode(CNode& node, size_t uiIndex, std::span<CRandomStream> vStreams,
                                     int& nSharedGroupChoice) const
{
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    const bool bKindSeed = IsKindSeed(record.m_nSeedIndex);
    if (!bKindSeed && record.m_nSeedIndex >= 0)
    {
        Printf("<error>[INTERNAL ERROR] '%s' seed reference greater than the number of reported seeds",
               record.m_strName);
        return;
    }
    // Only the records with a seed are given streams.
    CRandomStream* pStream = bKindSeed && static_cast<size_t>(record.m_nSeedIndex) < vStreams.size()
                                 ? &vStreams[record.m_nSeedIndex]
                                 : nullptr;

    const int nIndex = static_cast<int>(uiIndex);
    const CNodeValueLayout* pLayout = node.GetValueLayout();
    if (pLayout && pLayout->GetSlot(uiIndex) == CNodeValueLayout::c_nShared)
    {
        for (int nDraw = 0; pStream && nDraw < pLayout->GetSharedDraws(uiIndex); ++nDraw)
            pStream->Draw();
        if (nIndex == m_nFirstGroupRecord)
            nSharedGroupChoice =
                static_cast<const RylMultiProperty*>(m_vProperties[uiIndex])->GetInstanceCount() == 1 ? 0 : c_nNoRow;
        return;
    }
    if (record.IsCurve())
        ApplyCurve(node, nIndex, record, *static_cast<const CSplineProperty*>(m_vProperties[uiIndex]), pStream);
    else if (record.m_bMaterialGroup)
        ApplyMaterialGroup(node, uiIndex, pStream, nSharedGroupChoice);
    else
        node.SetPropertyValue(nIndex, m_vProperties[uiIndex]->GetValue());
}

void CGenerator::ApplyMaterialGroup(CNode& node, size_t uiIndex, CRandomStream* pStream, int& nSharedGroupChoice) const
{
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    const auto& group = *static_cast<const RylMultiProperty*>(m_vProperties[uiIndex]);
    const int nIndex = static_cast<int>(uiIndex);

    int nRow = ChooseRow(node, group, GetWeightColumn(record), pStream ? pStream->Draw() : 0.0f);
    if (nIndex == m_nFirstGroupRecord)
        nSharedGroupChoice = nRow;
    else if (nSharedGroupChoice != c_nNoRow && nSharedGroupChoice < group.GetInstanceCount() &&
             m_pTemplateNode->UsesSharedGroupChoice(m_vProperties))
        nRow = nSharedGroupChoice;

    const auto Chosen = [&](int nColumn) { return nRow == c_nNoRow ? 0 : group.GetElement(nRow, nColumn)->GetInt(); };
    node.SetPropertyValue(nIndex, Chosen(GetMaterialColumn(record)));
    if (record.m_bGeometryColumn)
        node.SetOverrideValue(nIndex, Chosen(c_nGeometryColumn));
}

void CGenerator::ApplyForcesToNode(CNode& node, uint32_t uiSeedPathId) const
{
    const bool bAllowed = m_sShared.m_pAllowForces->GetBool();
    CRandomStream stream(static_cast<uint32_t>(m_sShared.m_pForcesSeed->GetInt()) * uiSeedPathId);
    for (int i = 0; i < std::ssize(m_vForceGroups); ++i)
    {
        const CSplineProperty* pCurve = m_vForceGroups[i].GetProperty();
        node.SetForceProperty(i, bAllowed && pCurve->GetEnabledValue(), EvaluateForNode(&node, pCurve, &stream),
                              pCurve->GetProfileSpline());
    }
}

void CGenerator::ApplyRootSizeScalar(CNode& node) const
{
    node.SetLocalSizeScalar(m_sShared.m_pSizeScalar->Evaluate(0.0f));
}

void CGenerator::UpdateNodeSizeScalars()
{
    for (CNode* pNode : m_aNodes)
        pNode->SetLocalSizeScalar(EvaluateForDrawnNode(*pNode, m_sShared.m_pSizeScalar));
}

void CGenerator::UpdateNodeSinks()
{
    for (CNode* pNode : m_aNodes)
        pNode->SetSink(EvaluateForDrawnNode(*pNode, m_sShared.m_pSink));
}
