/*
 * Ties each kind of stored object to its element name, its section and its C++ class through one
 * table, which the look-ups search in both directions. Kinds with a section occur many times in a
 * model; the others are fetched from the model by GetSingleObject. The remaining functions read
 * and write the version on the root and the identities of objects.
 */
#include "model/document/DocumentFormat.h"

#include "assets/Assets.h"
#include "model/document/TreeDocument.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/wind/Fan.h"

namespace
{
// Used for a root without a version. WriteHeader writes the model's own version, not this one.
constexpr float c_fCurrentVersion = 7.0f;

template <class T>
bool IsA(const RylPropertyContainer& object)
{
    return dynamic_cast<const T*>(&object) != nullptr;
}

// One row of the table. The section is null for a kind that stands directly under the root.
struct SKindRecord
{
    EObjectKind m_eKind;
    const char* m_pszElement;
    const char* m_pszSection;
    bool (*m_pfnMatches)(const RylPropertyContainer&);
};

// Nodes come first, being by far the most.
constexpr SKindRecord c_aKinds[] = {
    {EObjectKind::Node, "Node", "Nodes", IsA<CNode>},
    {EObjectKind::Generator, "Generator", "Generators", IsA<CGenerator>},
    {EObjectKind::Link, "Link", "Links", IsA<CLink>},
    {EObjectKind::Force, "Force", "Forces", IsA<CForceObject>},
    {EObjectKind::CollisionObject, "CollisionObject", "CollisionObjects", IsA<CCollisionObject>},
    {EObjectKind::Window, "Window", nullptr, IsA<CTreeDocument>},
    {EObjectKind::Light, "Light", nullptr, IsA<RylLight>},
    {EObjectKind::Fan, "Fan", nullptr, IsA<CFan>},
    {EObjectKind::Assets, "Assets", nullptr, IsA<CAssets>},
};

const SKindRecord& GetRecord(EObjectKind eKind)
{
    // The result of the search is not checked, so every EObjectKind needs a row in c_aKinds, a
    // newly added one too.
    return *std::ranges::find(c_aKinds, eKind, &SKindRecord::m_eKind);
}

std::optional<EObjectKind> FindKind(const auto& matches)
{
    // The first matching row wins, which matters if an object passes the cast of more than one
    // row.
    const auto it = std::ranges::find_if(c_aKinds, matches);
    return it == std::end(c_aKinds) ? std::nullopt : std::optional(it->m_eKind);
}
} // namespace

const char* GetElementName(EObjectKind eKind)
{
    return GetRecord(eKind).m_pszElement;
}

const char* GetSectionName(EObjectKind eKind)
{
    return GetRecord(eKind).m_pszSection;
}

std::optional<EObjectKind> GetKindOfElement(std::string_view strName)
{
    return FindKind([&](const SKindRecord& record) { return strName == record.m_pszElement; });
}

std::optional<EObjectKind> GetKindOfObject(const RylPropertyContainer& object)
{
    return FindKind([&](const SKindRecord& record) { return record.m_pfnMatches(object); });
}

RylPropertyContainer* GetSingleObject(CTreeModel& model, EObjectKind eKind)
{
    switch (eKind)
    {
    case EObjectKind::Window:
        // The owner need not be a document, and the cast then gives null.
        return dynamic_cast<CTreeDocument*>(&model.GetOwner());
    case EObjectKind::Light:
        return model.GetLight();
    case EObjectKind::Fan:
        return model.GetFan();
    case EObjectKind::Assets:
        return &model.GetAssets();
    default:
        return nullptr;
    }
}

void WriteHeader(RylXMLInterface& xml, const CTreeModel& model)
{
    xml.NewDocument(c_szDocumentRoot);
    xml.WriteAttributeFloat("Version", model.m_fVersion);
}

void ReadVersion(const RylXMLInterface& xml, CTreeModel& model)
{
    model.m_fVersion = xml.ReadAttributeFloat("Version", c_fCurrentVersion);
}

void WriteGuid(RylXMLInterface& xml, const char* pszName, const SObjectGuid& guid)
{
    // The identity is stored as the raw bytes of the struct, so a change to its layout changes the
    // format.
    xml.WriteBinary(pszName, &guid, sizeof(guid));
}

SObjectGuid ReadGuid(const RylXMLInterface& xml, const char* pszName)
{
    SObjectGuid guid;
    // After a failed read a fresh identity is returned, not what the read may have left in guid.
    return xml.ReadBinary(pszName, &guid, sizeof(guid)) ? guid : SObjectGuid();
}
