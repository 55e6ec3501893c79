// The template node of each kind, and the "Tree" generator that every model starts with.

#include "framework/app/Messages.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"

// Builds one template per entry of the node kind table and files it under its enum value, so that
// a kind can serve directly as an index. The table's order does not matter, but SubDiv must stay
// the highest kind, since it sets the size. A value without a table entry leaves a null slot.
void CTreeModel::CreateNodeTemplates()
{
    m_vNodeTemplates.resize(static_cast<size_t>(ENodeKind::SubDiv) + 1);
    for (const SNodeKind& sKind : GetNodeKinds())
    {
        std::unique_ptr<CNode> pTemplate = sKind.m_pfnCreate();
        pTemplate->RylBase::SetName(sKind.m_szTemplateName);
        m_vNodeTemplates[static_cast<size_t>(sKind.m_eKind)] = std::move(pTemplate);
    }
}

CNode* CTreeModel::GetNodeTemplate(uint32_t uiIndex) const
{
    // An index out of range is reported and gives null, so callers must be ready for that.
    if (uiIndex < GetNodeTemplateCount())
        return m_vNodeTemplates[uiIndex].get();

    Printf("<error>[INTERNAL ERROR - CTreeModel::GetNodeTemplate( )]Node template index out of range (%d not int [0, "
           "%d))",
           static_cast<int>(uiIndex), static_cast<int>(GetNodeTemplateCount()));
    return nullptr;
}

CNode* CTreeModel::FindNodeTemplate(const std::string& strClassName) const
{
    for (const std::unique_ptr<CNode>& pTemplate : m_vNodeTemplates)
    {
        // Slots can be empty, hence the null check. The first match wins.
        if (pTemplate && pTemplate->GetClassName() == strClassName)
            return pTemplate.get();
    }
    return nullptr;
}

CNode* CTreeModel::AddNodeTemplate(std::unique_ptr<CNode> pTemplate)
{
    // Extra templates go behind the built-in ones, so CreateNodeTemplates must have run first or
    // it would overwrite them. The returned pointer survives later growth of the vector, because
    // only the owning pointers move.
    return m_vNodeTemplates.emplace_back(std::move(pTemplate)).get();
}

void CTreeModel::CreateTreeGenerator()
{
    // Needs the Start template to be in place already.
    CGenerator* pGenerator = CreateGenerator(this, GetNodeTemplate(ENodeKind::Start));
    pGenerator->SetLevel(0);
    CreateRootNode(pGenerator);
}

void CTreeModel::CreateRootNode(CGenerator* pTreeGenerator)
{
    // The cast is unchecked: pTreeGenerator must be one that creates CStartNode objects.
    m_pRootNode = static_cast<CStartNode*>(pTreeGenerator->CreateNode());
    m_pRootNode->RylBase::SetName("Tree");
    AddChild(m_pRootNode);
    pTreeGenerator->AddNode(m_pRootNode);
    pTreeGenerator->InitializeNode(m_pRootNode, /*bForces=*/false, /*bFull=*/true);
    DirtyRootNode();
}
