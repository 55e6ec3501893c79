/*
 * Gives a drawn branch generator the bark and cap material rows of a related generator.
 * WearMaterialsOfTree tries the parent and then its children, and WearsAMaterial picks the source
 * by its bark list alone. CopyRows then makes each target list match the source in row count and
 * in values; the cap list comes along whatever it holds.
 */
#include "model/operations/DrawnMaterials.h"

#include "assets/AssetIds.h"
#include "framework/properties/PropertySnapshot.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"

namespace
{
// The lists of what a branch's bark and caps wear.
constexpr const char* c_apszMaterialLists[] = {"Materials:Branch", "Materials:Cap"};

RylMultiProperty* FindMaterialList(const CGenerator& generator, const char* pszName)
{
    // Null both when the property is absent and when it is no list, so callers test the result.
    return dynamic_cast<RylMultiProperty*>(generator.FindProperty(pszName));
}

void CopyRows(const RylMultiProperty& from, RylMultiProperty& to)
{
    while (to.GetInstanceCount() > from.GetInstanceCount())
        to.RemoveInstance();
    while (to.GetInstanceCount() < from.GetInstanceCount())
        to.AddInstance();
    // Fetched after the row counts agree, because the elements are paired by position.
    const std::vector<RylProperty*> vFrom = from.GetAllElements();
    const std::vector<RylProperty*> vTo = to.GetAllElements();
    for (size_t i = 0; i < vFrom.size() && i < vTo.size(); ++i)
    {
        // Only the first snapshot is applied, and front() relies on at least one having been
        // appended.
        std::vector<SPropertySnapshot> vSnapshot;
        AppendPropertySnapshot(vFrom[i], vSnapshot);
        vSnapshot.front().ApplyTo(*vTo[i]);
        vTo[i]->EnsureUpToDate();
    }
    to.EnsureUpToDate();
}
} // namespace

bool WearsAMaterial(const CGenerator& generator)
{
    const RylMultiProperty* pBark = FindMaterialList(generator, c_apszMaterialLists[0]);
    for (int nRow = 0; pBark && nRow < pBark->GetInstanceCount(); ++nRow)
    {
        if (std::ranges::any_of(pBark->GetInstance(nRow), [](const RylProperty* p) {
                return p->GetName().ends_with(":Material") && p->GetInt() != c_nNoMaterialId;
            }))
            return true;
    }
    return false;
}

void WearMaterialsOfTree(CGenerator& drawn, const CGenerator& parent)
{
    std::vector<CGenerator*> vChildren;
    parent.GetTreeModel()->GetChildGenerators(&parent, vChildren);
    std::vector<const CGenerator*> vCandidates = {&parent};
    vCandidates.insert(vCandidates.end(), vChildren.begin(), vChildren.end());
    // The drawn generator may already be among the parent's children, and must not be its own
    // source. With no source its lists stay as they are.
    const auto it =
        std::ranges::find_if(vCandidates, [&](const CGenerator* p) { return p != &drawn && WearsAMaterial(*p); });
    if (it == vCandidates.end())
        return;

    for (const char* pszList : c_apszMaterialLists)
    {
        const RylMultiProperty* pFrom = FindMaterialList(**it, pszList);
        if (RylMultiProperty* pTo = FindMaterialList(drawn, pszList); pFrom && pTo)
            CopyRows(*pFrom, *pTo);
    }
}
