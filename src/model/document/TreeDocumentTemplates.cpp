// Template files: a group of generators with the links between them, and the materials they use.

#include "assets/Assets.h"
#include "framework/app/Memory.h"
#include "framework/files/Files.h"
#include "model/document/DocumentActivity.h"
#include "model/document/DocumentPaths.h"
#include "model/document/ObjectReader.h"
#include "model/document/ObjectWriter.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"
#include "model/operations/DrawnMaterials.h"

namespace
{
constexpr char c_szUndoLabel[] = "load template";

bool WriteTemplate(const CTreeModel& model, const std::string& strPath)
{
    // The null test lets the same check serve for the ends of a link, where either may be missing.
    const auto IsWanted = [](const CGenerator* pGenerator) {
        return pGenerator && pGenerator->IsSelected() && !pGenerator->IsRootGenerator();
    };
    std::vector<CGenerator*> vGenerators;
    std::ranges::copy_if(model.m_vGenerators, std::back_inserter(vGenerators), IsWanted);

    RylXMLInterface xml;
    WriteHeader(xml, model);
    for (CGenerator* pGenerator : vGenerators)
    {
        // Levels are shifted so that the lowest one written becomes 1: for selected levels 3, 4
        // and 5 the offset is 1 - 3 = -2. LoadTemplate adds the level it loads onto. Taking the
        // minimum needs a list with something in it, which holds inside this loop.
        const int nLowestLevel = std::ranges::min(vGenerators, {}, &CGenerator::GetLevel)->GetLevel();
        SerializeObject(*pGenerator, xml, {.m_bTemplate = true, .m_nLevelOffset = 1 - nLowestLevel});
    }
    for (CLink* pLink : model.m_vLinks)
    {
        // A link is written only with both of its generators. One that leads out of the selection
        // would have an end that the file does not hold.
        if (IsWanted(pLink->GetSource()) && IsWanted(pLink->GetTarget()))
            SerializeObject(*pLink, xml, {.m_bTemplate = true});
    }
    return xml.SaveFile(strPath, /*bCompressed=*/true);
}

// A template that the program itself asks for fails on the console, not in the user's face.
void ReportBadFile(const std::string& strProblem, const std::string& strPath, bool bInternal)
{
    Printf(bInternal ? "<error>File [%s] %s.\n" : "<alert>File [%s] %s.\n", strPath, strProblem);
}

bool ReadTemplateFile(const std::string& strPath, bool bInternal, RylXMLInterface& xml)
{
    // Declared first so that it covers the load and is still in force when the failure message
    // asks whether it was reached.
    const CXmlMemoryBound bound(GetXmlBuildBudgetBytes());
    if (!FileExists(strPath))
        ReportBadFile("cannot be found", strPath, bInternal);
    else if (!xml.LoadFile(strPath))
        ReportBadFile("is invalid or corrupt" +
                          (CXmlMemoryBound::IsReached() ? CXmlMemoryBound::Explain() : TakeReadFailureNote()),
                      strPath, bInternal);
    else if (xml.GetTopName() != c_szDocumentRoot)
        Printf("<alert>File [%s] is not a valid Quercoria template file.\n", strPath);
    else
        return true;
    return false;
}

// Of several selected generators, the highest one that shows nothing below it is meant.
std::vector<CGenerator*> ChooseParents(const std::vector<CGenerator*>& vSelected)
{
    CGenerator* pBest = nullptr;
    for (CGenerator* pGenerator : vSelected)
    {
        // The comparison is strict, so the first of several at the same level wins: of levels 2, 4
        // and 4, all without visible children, the first 4 is taken.
        if (pGenerator->HasNoVisibleChildGenerators() && (!pBest || pGenerator->GetLevel() > pBest->GetLevel()))
            pBest = pGenerator;
    }
    // When each selected generator has visible children, all of them become parents. An empty
    // selection gives an empty list, and then nothing is linked.
    return pBest ? std::vector{pBest} : vSelected;
}

// Records its links for undo without asking whether the load is internal, because an internal load
// passes no parents and the loop does not run.
void LinkBelow(CTreeModel& model, const std::vector<CGenerator*>& vParents, CGenerator& generator)
{
    for (CGenerator* pParent : vParents)
    {
        CLink* pLink =
            pParent->GetTemplateNode()->CanHaveChildren() ? CreateLink(&model, pParent, &generator) : nullptr;
        if (!pLink)
            continue;
        // Replaces the level that LoadTemplate has just set. With several parents the last one
        // linked decides: after parents at levels 2 and 4 the generator ends at 5.
        generator.SetLevel(pParent->GetLevel() + 1);
        generator.m_bEverBeenLinked = true;
        model.GetOwner().RecordUndo(pLink, c_szUndoLabel, /*bCreated=*/true);
    }
}

// A generator of drawn branches that its template dresses in nothing wears what the tree it is added to wears.
void WearMaterialsOfParent(const CTreeModel& model, CGenerator& generator)
{
    // The parents are looked up in the model, so the generator must have been linked before this
    // is called. Only the first parent counts, and a generator without one keeps what it has.
    std::vector<CGenerator*> vParents;
    model.GetParentGenerators(&generator, vParents);
    if (generator.IsHandDrawn() && !vParents.empty() && !WearsAMaterial(generator))
        WearMaterialsOfTree(generator, *vParents.front());
}

// A template may bring materials. Those that the model has already are not added again.
void AddTemplateMaterials(CTreeModel& model, RylXMLInterface& xml, bool bRecordUndo, CObjectReader& reader)
{
    const auto element = CXmlScope::Enter(xml, GetElementName(EObjectKind::Assets));
    if (!element)
        return;
    CAssets brought;
    {
        const CXmlFence fence(xml);
        brought.ReadXml(xml);
    }
    // The library is recorded before the merge below changes it, so that the step holds it as it
    // was. A template without materials leaves no record of it.
    if (bRecordUndo && !brought.GetMaterials().empty())
        model.GetOwner().RecordUndo(&model.GetAssets(), c_szUndoLabel);
    // From here on the reader knows which materials of the model stand for those of the file. The
    // generators that refer to them must therefore be read later.
    reader.MapMaterialIds(model.GetAssets().MergeMaterials(brought));
}

// Answers the new generators.
std::vector<CGenerator*> ReadTemplate(CTreeModel& model, RylXMLInterface& xml, bool bRecordUndo)
{
    std::vector<CGenerator*> vGenerators;
    CObjectReader reader(model, EReadMode::Copy);
    ReadVersion(xml, model);
    AddTemplateMaterials(model, xml, bRecordUndo, reader);
    // Generators come before links, since a link needs both of its ends to exist.
    for (const EObjectKind eKind : {EObjectKind::Generator, EObjectKind::Link})
    {
        ForEachElement(xml, eKind, [&] {
            RylPropertyContainer* pCreated = reader.LoadObjects(xml);
            // Recorded as created, so that undoing the step deletes the object instead of
            // restoring an earlier state.
            if (pCreated && bRecordUndo)
                model.GetOwner().RecordUndo(pCreated, c_szUndoLabel, /*bCreated=*/true);
            // The cast relies on the test of the kind, as links pass through this same callback.
            if (pCreated && eKind == EObjectKind::Generator)
                vGenerators.push_back(static_cast<CGenerator*>(pCreated));
        });
    }
    return vGenerators;
}
} // namespace

bool CTreeDocument::SaveAsTemplate(const std::string& strPath)
{
    if (!strPath.empty() && IsSerializerFree())
    {
        // While this is set, RecordUndo refuses every object with an error message.
        const CScopedValue busy(m_bSerializerBusy, true);
        const CScopedActivity saving({.m_bSerializing = true, .m_strFolder = GetFolderOf(strPath)});
        if (WriteTemplate(m_cTreeModel, strPath))
            return true;
    }
    // An empty path, a busy serializer and a failed write all end here, after the scopes above
    // have been left.
    Printf("<alert>There was an error saving to the file [%s]%s\n", strPath, TakeWriteFailureNote());
    return false;
}

bool CTreeDocument::LoadTemplate(const std::string& strPath, bool bInternal, bool bNoSelect)
{
    // The flag is tested but not set for the load, because RecordUndo would then turn away the
    // records of the new objects.
    if (!IsSerializerFree())
    {
        ReportBadFile("is invalid or corrupt", strPath, bInternal);
        return false;
    }
    RylXMLInterface xml;
    // The file is read before the selection is touched, so a file that fails leaves the model as
    // it was.
    if (!ReadTemplateFile(strPath, bInternal, xml))
        return false;

    // Taken before the selection is cleared below. An internal load ignores it, and so gets no
    // parents and a base level of 0.
    const std::vector<CGenerator*> vSelected =
        bInternal ? std::vector<CGenerator*>() : m_cTreeModel.GetSelectedGenerators();
    const std::vector<CGenerator*> vParents = ChooseParents(vSelected);
    // The highest level of the whole selection counts, not that of the chosen parent. If it is 3,
    // levels 1 and 2 of the file become 4 and 5.
    const int nBaseLevel = vSelected.empty() ? 0 : std::ranges::max(vSelected, {}, &CGenerator::GetLevel)->GetLevel();
    m_cTreeModel.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    {
        const CScopedActivity restoring({.m_bRestoringObjects = true, .m_strFolder = GetFolderOf(strPath)});
        // The whole template, links included, has been read before the first pass of this loop, so
        // the test for an incoming link sees the template's own links.
        for (CGenerator* pGenerator : ReadTemplate(m_cTreeModel, xml, /*bRecordUndo=*/!bInternal))
        {
            pGenerator->SetLevel(pGenerator->GetLevel() + nBaseLevel);
            pGenerator->SetSelected(!bNoSelect);
            // Only the tops of the template are hung below the selection; the others already have
            // a parent from the file.
            if (!m_cTreeModel.HasIncomingLink(pGenerator))
                LinkBelow(m_cTreeModel, vParents, *pGenerator);
            WearMaterialsOfParent(m_cTreeModel, *pGenerator);
        }
    }
    // Called once the restoring activity has ended.
    OnObjectsRead();
    return true;
}
