// A node's identity, its place in the tree and its state.
#include "model/graph/Node.h"

#include "framework/app/RylSysApp.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "model/graph/Generator.h"
#include "model/graph/HandDrawnData.h"
#include "model/graph/PropertyRecord.h"

// Answers questions about a node from its property table, its generator, its own flags and the
// chain of its ancestors. GetParentNode is the one step up the tree, on which the seed path, the
// presence tests and the default wind answer are built. Hiding by the user and by a focus both run
// through SetHidden, and m_bHiddenByFocus tells them apart.
CNode::CNode(const CPropertyTable& table) : m_cPropertyTable(table), m_pValueLayout(&table.GetDefaultLayout()) {}

CNode::~CNode() = default;

const std::string& CNode::GetName() const
{
    std::string strName =
        FormatString("%s_node_%s", m_pGenerator ? m_pGenerator->GetName() : GetTypeName(), FormatPoint(m_vecStartPos));
    // Assigning into the existing string keeps references from earlier calls valid, though they
    // then read the new name.
    if (!m_pDerivedName)
        m_pDerivedName = std::make_unique<std::string>(std::move(strName));
    else
        *m_pDerivedName = std::move(strName);
    return *m_pDerivedName;
}

bool CNode::SetName(const std::string&)
{
    return true;
}

// ---- The kind's table ----

const std::vector<SPropertyRecord>& CNode::GetPropertyRecords() const
{
    return m_cPropertyTable.GetRecords();
}

const std::vector<int>& CNode::GetPropertyOrder() const
{
    return m_cPropertyTable.GetOrder();
}

const std::vector<std::string>& CNode::GetRandomSeedNames() const
{
    return m_cPropertyTable.GetSeedNames();
}

int CNode::GetSeedPropertyPosition() const
{
    return m_cPropertyTable.GetSeedPosition();
}

bool CNode::IsRecord(int nRecord) const
{
    return nRecord >= 0 && static_cast<size_t>(nRecord) < GetPropertyRecords().size();
}

int CNode::GetDropTargetIndex(int nRecord) const
{
    return IsRecord(nRecord) ? GetPropertyRecords()[nRecord].m_nDropTargetIndex : -1;
}

// ---- The tree ----

CTreeModel* CNode::GetTreeModel() const
{
    return m_pGenerator ? m_pGenerator->GetTreeModel() : nullptr;
}

CNode* CNode::GetParentNode() const
{
    // Only the root hangs below something that is not a node: the model. No link leads to the root's generator, so
    // its one node is the root.
    if (m_pGenerator)
        return m_pGenerator->IsRootGenerator() ? nullptr : static_cast<CNode*>(GetParent());
    // Without a generator the parent may be of another type, so the cast is checked and gives null
    // for anything but a node.
    return dynamic_cast<CNode*>(GetParent());
}

uint32_t CNode::GetSeedPathId() const
{
    uint32_t uiSum = 0;
    uint32_t uiWeight = 100000;
    for (const CNode* pNode = this; pNode; pNode = pNode->GetParentNode())
    {
        // The + 1 makes seed id 0 count too. Seed id 2 below two ancestors with id 0 gives 300000
        // + 33333 + 11111 = 344444. From the tenth ancestor on the weight stays 1, so different
        // paths can share a sum.
        uiSum += uiWeight * (pNode->m_uiSeedId + 1);
        uiWeight = std::max(uiWeight / 3, 1u);
    }
    return uiSum;
}

// ---- State ----

void CNode::SetHidden(bool bHidden)
{
    m_bHiddenByFocus = false;
    RylDisplayObject::SetHidden(bHidden);
    SetDirty();
    // A hidden node has missed its generator's changes.
    if (!IsHidden() && m_pGenerator && !SysApp().IsRestoringObjects())
        m_pGenerator->InitializeNode(this);
}

void CNode::HideForFocus()
{
    // A node that is already hidden gets no mark, so ShowAfterFocus leaves it hidden.
    if (GetHiddenFlag())
        return;
    SetHidden(true);
    // Must follow SetHidden, which clears the mark.
    m_bHiddenByFocus = true;
}

void CNode::ShowAfterFocus()
{
    if (m_bHiddenByFocus)
        SetHidden(false);
}

// Hiding a node for isolation changes what a compute reaches, though it changes no value.
void CNode::SetIsolateHidden(bool bHidden)
{
    // Compared before the base call below replaces the old state.
    if (bHidden != IsIsolateHidden())
        MarkVisitDue();
    RylDisplayObject::SetIsolateHidden(bHidden);
}

void CNode::MarkDeleted()
{
    m_bDeleted = true;
    RemoveControlPoints(false);
    SetSelected(false);
}

bool CNode::IsSelfOrGeneratorSelected() const
{
    return IsSelected() || (m_pGenerator && m_pGenerator->IsSelected());
}

bool CNode::IsSelfOrGeneratorHidden() const
{
    return IsHidden() || (m_pGenerator && m_pGenerator->IsHidden());
}

bool CNode::AreAncestorsPresent() const
{
    for (const CNode* pNode = GetParentNode(); pNode; pNode = pNode->GetParentNode())
    {
        if (!pNode->IsPresentForChildren())
            return false;
    }
    return true;
}

// The node's own pruning does not count, nor does an ancestor's deletion or invalid position.
bool CNode::IsDormant() const
{
    const CNode* pParent = GetParentNode();
    return pParent && (pParent->m_bPruned || pParent->m_bChildGenerationFailed || pParent->IsDormant());
}

// Stricter than IsRenderable: the walk starts at the node itself, so its own failed child
// generation counts, as does a hidden ancestor. Culling and a hidden generator are tested for this
// node alone.
bool CNode::IsEffectivelyValid() const
{
    if (m_bCulled || IsSelfOrGeneratorHidden())
        return false;
    for (const CNode* pNode = this; pNode; pNode = pNode->GetParentNode())
    {
        if (!pNode->IsPresent() || pNode->m_bChildGenerationFailed || pNode->IsHidden())
            return false;
    }
    return true;
}

bool CNode::IsRenderable(bool bCheckAncestors) const
{
    return IsPresent() && m_bHasSkin && !IsSelfOrGeneratorHidden() && (!bCheckAncestors || AreAncestorsPresent());
}

SNodeWindData CNode::GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const
{
    const CNode* pParent = GetParentNode();
    // The percent goes up unchanged until a kind that overrides this answers; a node without a
    // parent gives default data.
    return pParent ? pParent->GetWindDataAtPercent(fPercent, uiSeedId) : SNodeWindData();
}
