// The vocabulary that model documents, templates, the clipboard, undo steps and wind data files share.
#pragma once

#include "framework/object/ObjectGuid.h"
#include "framework/xml/RylXMLInterface.h"

#include <optional>

class CTreeModel;
class RylPropertyContainer;

inline constexpr char c_szDocumentRoot[] = "Quercoria";

enum class EObjectKind
{
    Window,
    Light,
    Fan,
    Assets,
    Force,
    Generator,
    Link,
    Node,
    CollisionObject
};

// A model has one of each of these, and they stand directly under the root.
inline constexpr EObjectKind c_aeSingleKinds[] = {EObjectKind::Window, EObjectKind::Light, EObjectKind::Fan,
                                                  EObjectKind::Assets};
// These stand in sections. They are read in this order, since each may refer to those before it.
inline constexpr EObjectKind c_aeListedKinds[] = {EObjectKind::Force, EObjectKind::Generator, EObjectKind::Link,
                                                  EObjectKind::Node, EObjectKind::CollisionObject};

const char* GetElementName(EObjectKind eKind);
const char* GetSectionName(EObjectKind eKind); // null for a single kind
std::optional<EObjectKind> GetKindOfElement(std::string_view strName);
// Nothing for an object that documents do not store.
std::optional<EObjectKind> GetKindOfObject(const RylPropertyContainer& object);
// Null for the window of a model that no document holds.
RylPropertyContainer* GetSingleObject(CTreeModel& model, EObjectKind eKind);

// Starts a new document with the root element and the model's version.
void WriteHeader(RylXMLInterface& xml, const CTreeModel& model);
// The cursor is on the root.
void ReadVersion(const RylXMLInterface& xml, CTreeModel& model);

void WriteGuid(RylXMLInterface& xml, const char* pszName, const SObjectGuid& guid);
// Null when the child is missing or holds no identity.
SObjectGuid ReadGuid(const RylXMLInterface& xml, const char* pszName = "GUID");

// Keeps an object's own reader or writer inside the element at the cursor, and returns there afterwards.
class [[nodiscard]] CXmlFence
{
public:
    explicit CXmlFence(RylXMLInterface& xml) : m_xml(xml) { xml.SetMark(); }
    ~CXmlFence() { m_xml.RestoreMark(); }
    CXmlFence(const CXmlFence&) = delete;
    CXmlFence& operator=(const CXmlFence&) = delete;

private:
    RylXMLInterface& m_xml;
};

// Runs the function with the cursor on each element of that kind. The cursor starts and ends on the root.
template <typename TFunction>
void ForEachElement(RylXMLInterface& xml, EObjectKind eKind, TFunction&& visit)
{
    const char* pszSection = GetSectionName(eKind);
    const auto entered = CXmlScope::Enter(xml, pszSection ? pszSection : GetElementName(eKind));
    if (entered && pszSection)
        xml.ForEachChild(GetElementName(eKind), visit);
    else if (entered)
        visit();
}
