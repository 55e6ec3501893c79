// Makes or restores the objects of a model from their XML elements. A reader serves one file, snapshot or clipboard:
// it remembers the generators and nodes that it has read, because later elements refer to them.
#pragma once

#include "model/document/DocumentFormat.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CGenerator;
class CLink;
class CNode;

enum class EReadMode
{
    Copy,   // every element makes a new object with a new identity
    Load,   // likewise, but generators and nodes take the stored identity
    Restore // an element restores the object of its identity, or makes it again with that identity
};

class CObjectReader
{
public:
    CObjectReader(CTreeModel& model, EReadMode eMode) : m_model(model), m_eMode(eMode) {}

    // Reads the element at the cursor, which stays there, and answers the object if it had to be created. The window,
    // the light, the fan and the assets are always restored in place. An element that does not fit the model is
    // dropped.
    RylPropertyContainer* LoadObjects(RylXMLInterface& xml);

    // From now on a stored material ID is looked up here, and one that is not listed stands for none. Templates that
    // bring their own materials number them apart from the model's.
    void MapMaterialIds(std::map<int, int> mapIds) { m_mapMaterialIds = std::move(mapIds); }

    // Gives a generator the properties of a "Generator" element of its own kind, except seeds and placement.
    void LoadInto(RylXMLInterface& xml, CGenerator& target);

    // The model's object of that identity, if any. From the first look-up of a node on, the model's nodes may come
    // and go only through this reader.
    RylPropertyContainer* FindByGuid(EObjectKind eKind, const SObjectGuid& guid);

    // The links of a loaded file that were dropped for naming a generator it does not have.
    int CountLinksToNobody() const { return m_nLinksToNobody; }
    // The identities they named that no generator of the file has: the first few, in the order read, and how many
    // others there were.
    const std::vector<std::string>& GetFirstMissingGenerators() const { return m_vFirstMissingGenerators; }
    size_t CountOtherMissingGenerators() const
    {
        return m_setMissingGenerators.size() - m_vFirstMissingGenerators.size();
    }

private:
    struct SResolved
    {
        RylPropertyContainer* m_pObject = nullptr;
        bool m_bCreated = false;
    };

    SResolved Resolve(RylXMLInterface& xml, EObjectKind eKind);
    SResolved ResolveSingleObject(const RylXMLInterface& xml, EObjectKind eKind);
    SResolved ResolveSceneObject(const RylXMLInterface& xml, EObjectKind eKind);
    SResolved ResolveGenerator(const RylXMLInterface& xml);
    SResolved ResolveLink(const RylXMLInterface& xml);
    SResolved ResolveNode(const RylXMLInterface& xml);
    void ReadCommonPart(RylXMLInterface& xml, RylPropertyContainer& object, EObjectKind eKind);
    void ReadValues(RylXMLInterface& xml, RylPropertyContainer& object, EObjectKind eKind, bool bKeepGeneration);
    RylPropertyContainer* FindExisting(const RylXMLInterface& xml, EObjectKind eKind);
    CGenerator* FindGenerator(const RylXMLInterface& xml, const char* pszReference);
    CNode* CreateNode(const RylXMLInterface& xml, CGenerator& generator);
    CNode* FindNodeByGuid(const SObjectGuid& guid);

    CTreeModel& m_model;
    const EReadMode m_eMode;
    std::map<std::string, CGenerator*, std::less<>> m_mapGenerators; // by the identity's text in the source
    std::unordered_map<SObjectGuid, CNode*> m_mapNodes;              // filled by the first look-up
    std::optional<std::map<int, int>> m_mapMaterialIds;
    int m_nLinksToNobody = 0;
    std::vector<std::string> m_vFirstMissingGenerators;
    std::unordered_set<std::string> m_setMissingGenerators;
    bool m_bWarnedOfRepeatedLink = false;
    bool m_bWarnedOfRepeatedNode = false;
};
