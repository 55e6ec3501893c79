#include "model/document/ObjectWriter.h"

#include "assets/Assets.h"
#include "model/document/DocumentFormat.h"
#include "model/document/PropertyXml.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"

namespace
{
void WriteReference(RylXMLInterface& xml, const char* pszName, const RylSandboxIcon* pObject)
{
    if (pObject)
        WriteGuid(xml, pszName, pObject->GetGuid());
}

// What a reader needs before it can make the object.
void WriteKindPart(RylPropertyContainer& object, EObjectKind eKind, RylXMLInterface& xml, const SWriteOptions& options)
{
    if (eKind == EObjectKind::Assets)
    {
        const CXmlFence fence(xml);
        static_cast<CAssets&>(object).WriteAssetsXml(xml, options.m_bWithAssets);
    }
    else if (eKind == EObjectKind::Node)
    {
        const auto& node = static_cast<const CNode&>(object);
        xml.WriteAttributeString("Type", node.GetClassName());
        WriteReference(xml, "GeneratorGUID", node.GetGenerator());
        WriteReference(xml, "ParentGUID", node.GetParent());
    }
    else if (eKind == EObjectKind::Generator)
    {
        const auto& generator = static_cast<const CGenerator&>(object);
        xml.WriteAttributeString("Type", generator.GetTemplateNode()->GetClassName());
        xml.WriteInt("Level", generator.GetLevel() + options.m_nLevelOffset);
    }
    else if (eKind == EObjectKind::Link)
    {
        const auto& link = static_cast<const CLink&>(object);
        WriteReference(xml, "SourceGUID", link.GetSource());
        WriteReference(xml, "TargetGUID", link.GetTarget());
    }
}

void WriteElement(RylPropertyContainer& object, EObjectKind eKind, RylXMLInterface& xml, const SWriteOptions& options)
{
    const auto element = CXmlScope::Add(xml, GetElementName(eKind));
    WriteKindPart(object, eKind, xml, options);

    xml.WriteString("Name", object.GetName());
    WriteGuid(xml, "GUID", object.GetGuid());
    if (eKind != EObjectKind::Window)
    {
        const auto& sceneObject = static_cast<const RylNode&>(object);
        // A node that a compute focus hides is the user's to see again.
        xml.WriteBool("Hidden", eKind == EObjectKind::Node ? static_cast<const CNode&>(object).IsHiddenByUser()
                                                           : sceneObject.GetHiddenFlag());
        // Written only while an isolation hides it, so that files saved without one stay as they were.
        if (sceneObject.IsIsolateHidden())
            xml.WriteBool("IsolateHidden", true);
    }
    if (eKind != EObjectKind::Assets)
    {
        const auto extra = CXmlScope::Add(xml, "Extra");
        const CXmlFence fence(xml);
        object.WriteXml(xml);
    }
    WriteProperties(object, xml, options.m_bTemplate);
}
} // namespace

void SerializeObject(RylPropertyContainer& object, RylXMLInterface& xml, const SWriteOptions& options)
{
    const std::optional<EObjectKind> eKind = GetKindOfObject(object);
    if (!eKind || (options.m_bTemplate && eKind != EObjectKind::Generator && eKind != EObjectKind::Link))
        return;

    // Reacting to a pending change may delete nodes and so write them to an undo step: not from inside an element.
    object.RefreshIfDirty();
    const char* pszSection = GetSectionName(*eKind);
    if (pszSection && !xml.GoToChild(pszSection))
        xml.AddChild(pszSection);
    WriteElement(object, *eKind, xml, options);
    if (pszSection)
        xml.GoToParent();
}
