// Copying and pasting generators, links, forces and collision objects. Nodes are never copied: they grow again.

#include "model/document/DocumentActivity.h"
#include "model/document/ObjectReader.h"
#include "model/document/ObjectWriter.h"
#include "model/document/TreeDocument.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"

namespace
{
RylXMLInterface g_cClipboardXml;
bool g_bClipboardHoldsSingleGenerator = false;

// Takes null, so a link with a null end counts as having an unselected end and is not copied.
bool IsSelected(const RylSandboxIcon* pObject)
{
    return pObject && pObject->IsSelected();
}

std::vector<RylPropertyContainer*> GetObjectsToCopy(const CTreeModel& model)
{
    std::vector<RylPropertyContainer*> vObjects;
    const auto out = std::back_inserter(vObjects);
    std::ranges::copy_if(model.m_vGenerators, out, IsSelected);
    // A link follows its two generators; whether the link itself is selected plays no part. With A
    // and B selected in a chain A to B to C, the link from A to B is copied and the one from B to
    // C is not.
    std::ranges::copy_if(model.m_vLinks, out, [](const CLink* pLink) {
        return IsSelected(pLink->GetSource()) && IsSelected(pLink->GetTarget());
    });
    std::ranges::copy_if(model.m_vForceObjects, out, IsSelected);
    std::ranges::copy_if(model.m_vCollisionObjects, out, IsSelected);
    return vObjects;
}

// Answers the new objects.
std::vector<RylPropertyContainer*> ReadCopies(CTreeModel& model, RylXMLInterface& xml)
{
    using enum EObjectKind;
    const CScopedActivity restoring({.m_bRestoringObjects = true, .m_strFolder = GetSnapshotFolder()});
    CObjectReader reader(model, EReadMode::Copy);
    std::vector<RylPropertyContainer*> vCopies;
    xml.ReturnToTop();
    // Generators are read before links, because a link names the generators at its ends and these
    // must exist by then.
    for (const EObjectKind eKind : {Force, Generator, Link, CollisionObject})
    {
        ForEachElement(xml, eKind, [&] {
            // A second root would make the model one that cannot be opened again once saved:
            // loading refuses a document with more than one generator of this type.
            if (xml.ReadAttributeString("Type") == "Tree")
                Printf("<warning> The 'Tree' generator cannot be pasted or duplicated - use 'Paste into' instead.\n");
            else if (RylPropertyContainer* pCopy = reader.LoadObjects(xml))
                vCopies.push_back(pCopy);
        });
        model.DistributeForceObjects();
    }
    return vCopies;
}
} // namespace

bool CTreeDocument::CanPaste()
{
    return g_cClipboardXml.IsValid();
}

bool CTreeDocument::ClipboardHoldsSingleGenerator()
{
    return g_bClipboardHoldsSingleGenerator;
}

void CTreeDocument::Copy(RylXMLInterface* pXml, bool bCut)
{
    const std::vector<RylPropertyContainer*> vObjects = GetObjectsToCopy(m_cTreeModel);
    g_bClipboardHoldsSingleGenerator = vObjects.size() == 1 && GetKindOfObject(*vObjects[0]) == EObjectKind::Generator;
    // Returning here leaves the XML as it was and, on a cut, deletes nothing.
    if (vObjects.empty() || !IsSerializerFree())
        return;

    {
        const CScopedActivity copying({.m_bSerializing = true, .m_strFolder = GetSnapshotFolder()});
        RylXMLInterface& xml = pXml ? *pXml : g_cClipboardXml;
        xml.SetExactNumbers(true);
        WriteHeader(xml, m_cTreeModel);
        for (RylPropertyContainer* pObject : vObjects)
            SerializeObject(*pObject, xml);
    }
    // The copy is complete and its activity has ended with the block above, so the deletion does
    // not run as part of serializing.
    if (bCut)
        DeleteSelection();
}

void CTreeDocument::Paste(RylXMLInterface* pXml)
{
    m_cTreeModel.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    // ReadCopies runs once, before the first pass, so every copy exists by the time one is
    // selected or recorded.
    for (RylPropertyContainer* pCopy : ReadCopies(m_cTreeModel, pXml ? *pXml : g_cClipboardXml))
    {
        pCopy->SetSelected(true);
        RecordUndo(pCopy, "paste", /*bCreated=*/true);
    }
    OnObjectsRead();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedraw();
}

void CTreeDocument::PasteInto()
{
    RylXMLInterface& xml = g_cClipboardXml;
    if (!xml.ReturnToTop())
        return;

    const auto section = CXmlScope::Enter(xml, GetSectionName(EObjectKind::Generator));
    // A single element is entered, not each one: however many generators were copied, one supplies
    // the properties for all the selected ones.
    if (const auto element = CXmlScope::Enter(xml, GetElementName(EObjectKind::Generator)))
    {
        for (CGenerator* pGenerator : m_cTreeModel.GetSelectedGenerators())
        {
            // Recorded before LoadInto overwrites the generator, and outside the restoring
            // activity, which starts afresh for each generator.
            RecordUndo(pGenerator, "Paste into");
            const CScopedActivity restoring({.m_bRestoringObjects = true, .m_strFolder = GetSnapshotFolder()});
            CObjectReader(m_cTreeModel, EReadMode::Copy).LoadInto(xml, *pGenerator);
            pGenerator->DirtyNodes();
        }
    }
    OnObjectsRead();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedrawAll();
}

void CTreeDocument::Duplicate()
{
    // A local document keeps the clipboard's own XML for a later paste. Copy must come first,
    // since Paste clears the selection that Copy reads.
    RylXMLInterface xml;
    Copy(&xml);
    Paste(&xml);
}
