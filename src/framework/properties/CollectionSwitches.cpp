/*
 * Maintains one saved boolean property per collection and answers which of them are on. A rebuild
 * carries the on state over by id, so a collection that was renamed stays on.
 */
#include "framework/properties/CollectionSwitches.h"

#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/RylProperty.h"

#include <algorithm>
#include <utility>

void RebuildCollectionProperties(RylPropertyContainer& cOwner, std::vector<SCollectionSwitch>& vSwitches,
                                 const std::vector<SAssetListEntry>& vCollections, const std::string& strPrefix)
{
    // Reading a switch may run the owner's Calculate, which reads the list: it is whole whenever that can happen.
    std::vector<int> vOn;
    CollectTrueProperties(vSwitches, vOn);
    // The list is emptied before the first deletion, so code that reads it meanwhile finds no
    // deleted property.
    for (const SCollectionSwitch& sSwitch : std::exchange(vSwitches, {}))
        cOwner.DeleteProperty(sSwitch.m_pProperty);

    for (const SAssetListEntry& sCollection : vCollections)
    {
        RylProperty* pSwitch = cOwner.AddProperty(strPrefix + sCollection.m_strName, RylPropertyType::Boolean, true);
        // A refused property gets no entry; the readers below use the stored pointers without a
        // null test.
        if (!pSwitch)
            continue;
        pSwitch->SetBool(std::ranges::find(vOn, sCollection.m_nId) != vOn.end());
        vSwitches.push_back({sCollection.m_nId, pSwitch});
    }
}

bool AnyBooleanPropertySet(const std::vector<SCollectionSwitch>& vSwitches)
{
    return std::ranges::any_of(vSwitches,
                               [](const SCollectionSwitch& sSwitch) { return sSwitch.m_pProperty->GetBool(); });
}

// Appends in list order and keeps what vMeshIds already holds.
void CollectTrueProperties(const std::vector<SCollectionSwitch>& vSwitches, std::vector<int>& vMeshIds)
{
    for (const SCollectionSwitch& sSwitch : vSwitches)
    {
        if (sSwitch.m_pProperty->GetBool())
            vMeshIds.push_back(sSwitch.m_nMeshId);
    }
}
