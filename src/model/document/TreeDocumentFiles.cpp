// Saving and loading the whole model.

#include "assets/Assets.h"
#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/app/ScopedProgress.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"
#include "model/document/DocumentActivity.h"
#include "model/document/DocumentPaths.h"
#include "model/document/ObjectReader.h"
#include "model/document/ObjectWriter.h"
#include "model/document/SettingsXml.h"
#include "model/document/TreeDocument.h"
#include "model/document/UndoHistory.h"
#include "model/document/UndoStep.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/WindState.h"

#include <QFileInfo>

namespace
{
// A file goes out object by object, so that saving a large model does not hold all of its text at once.
void WriteEach(RylXMLInterface& xml, const auto& vObjects)
{
    for (RylPropertyContainer* pObject : vObjects)
    {
        SerializeObject(*pObject, xml);
        xml.FlushFinished();
    }
}

// A reader needs each node's parent before the node.
std::vector<CNode*> GetNodesBreadthFirst(const CTreeModel& model)
{
    std::vector<CNode*> vNodes;
    if (model.m_pRootNode)
        vNodes.push_back(model.m_pRootNode);
    for (size_t i = 0; i < vNodes.size(); ++i)
        std::ranges::copy(vNodes[i]->GetChildNodes(), std::back_inserter(vNodes));
    return vNodes;
}

void WarnOfMissingMeshes(const CAssets& assets)
{
    std::vector<std::string> vMissing;
    assets.CollectMissingMeshFiles(vMissing);
    for (const std::string& strMissing : vMissing)
        Printf("<warning>Unembedded mesh data detected: %s\n", strMissing);
}

// False when the user would rather not save. It comes last, because building the skins or the batches drops a layout.
bool LayOutLightmap(CTreeModel& model)
{
    if (!model.ComputeAndCull())
        return false;
    model.UpdateRenderBatches();
    return !model.m_pRootNode || model.EnsureLightmapUvs(/*bAskOnCancel=*/true);
}

// A stray link or node can be dropped. But with two roots, or two generators of one identity, there is no telling
// what the links mean. Why the document contradicts itself, or nothing.
std::string FindContradiction(RylXMLInterface& xml)
{
    int nRoots = 0;
    std::string strShared;
    std::set<std::string_view> setIdentities;
    ForEachElement(xml, EObjectKind::Generator, [&] {
        nRoots += xml.ReadAttributeString("Type") == "Tree";
        const std::string_view strIdentity = xml.ReadText("GUID");
        if (!strIdentity.empty() && !setIdentities.insert(strIdentity).second && strShared.empty())
            strShared = strIdentity;
    });
    if (nRoots > 1)
        return FormatString("it has %d generators of the kind Tree, where a tree grows from one", nRoots);
    if (!strShared.empty())
        return FormatString("two generators have the GUID '%s', so the links cannot tell them apart",
                            ShowInMessage(strShared));
    return {};
}

// A generator takes memory for each record of its kind, whatever it holds, and a few bytes of text make one: a
// document's generators may take half of the read budget, an eighth of the memory budget. Answers why generators of
// so many records would take more, or nothing.
std::string ExplainTooManyGenerators(int nGenerators, int64_t nRecords)
{
    constexpr int64_t c_nBytesPerRecord = 640;
    const int64_t nBudget = GetReadBudgetBytes() / 2;
    if (nRecords * c_nBytesPerRecord <= nBudget)
        return {};
    return FormatString("its %d generators would take more than the %s of memory that the program gives to the "
                        "generators of one document",
                        nGenerators, DescribeMemorySize(nBudget));
}

std::string ExplainTooManyGenerators(RylXMLInterface& xml, const CTreeModel& model)
{
    int64_t nRecords = 0;
    int nGenerators = 0;
    std::map<std::string, int64_t, std::less<>> mapRecords;
    ForEachElement(xml, EObjectKind::Generator, [&] {
        const std::string strType = xml.ReadAttributeString("Type");
        auto it = mapRecords.find(strType);
        if (it == mapRecords.end())
        {
            const CNode* pTemplate = model.FindNodeTemplate(strType);
            it = mapRecords.emplace(strType, pTemplate ? std::ssize(pTemplate->GetPropertyRecords()) : 0).first;
        }
        nRecords += it->second;
        ++nGenerators;
    });
    return ExplainTooManyGenerators(nGenerators, nRecords);
}

// The same of the model, which a save would write.
std::string ExplainTooManyGenerators(const CTreeModel& model)
{
    int64_t nRecords = 0;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        const CNode* pTemplate = model.FindNodeTemplate(pGenerator->GetTemplateNode()->GetClassName());
        nRecords += pTemplate ? std::ssize(pTemplate->GetPropertyRecords()) : 0;
    }
    return ExplainTooManyGenerators(int(model.m_vGenerators.size()), nRecords);
}

// Reading a large model takes a while: it shows how far it has come, first through the file and then object by
// object, and the user may cancel it at any point.
class CLoadProgress
{
public:
    explicit CLoadProgress(const std::string& strPath)
        : m_strName(StripPath(strPath)), m_progress("Opening Model", 100, /*bCancelButton=*/true)
    {
        Tell(0, "Reading");
    }

    // The parser cannot say how far it is, so the bar stands while it runs.
    ReadProgress ForFile()
    {
        return [this](EReadStage eStage, uint64_t uiDone, uint64_t uiTotal) {
            const SShare& share = c_aFileShares[static_cast<int>(eStage)];
            return Tell(Within(share, uiTotal > 0 ? double(uiDone) / double(uiTotal) : 0.0), share.m_pszDoing);
        };
    }

    void CountObjects(RylXMLInterface& xml)
    {
        for (const EObjectKind eKind : c_aeListedKinds)
            ForEachElement(xml, eKind, [&] { ++m_nObjects; });
    }

    // False once the user has cancelled.
    bool Step()
    {
        constexpr int c_nObjectsPerUpdate = 64;
        if (++m_nRead % c_nObjectsPerUpdate == 0 && m_nObjects > 0)
            Tell(Within(c_sObjectShare, double(std::min(m_nRead, m_nObjects)) / m_nObjects), c_sObjectShare.m_pszDoing);
        return !m_bCancelled;
    }
    bool IsCancelled() const { return m_bCancelled; }

private:
    // The part of the bar that a stage fills, in percent, after what each took of opening a large model.
    struct SShare
    {
        int m_nFrom;
        int m_nTo;
        const char* m_pszDoing;
    };
    static constexpr SShare c_aFileShares[] = {
        {0, 3, "Reading"},    // EReadStage::Reading
        {3, 40, "Unpacking"}, // EReadStage::Unpacking
        {40, 68, "Parsing"},  // EReadStage::Parsing
    };
    static constexpr SShare c_sObjectShare = {68, 100, "Loading"};

    static int Within(const SShare& share, double dFraction)
    {
        return share.m_nFrom + static_cast<int>(dFraction * (share.m_nTo - share.m_nFrom));
    }

    bool Tell(int nPercent, const char* pszDoing)
    {
        m_bCancelled = m_bCancelled || !m_progress.Update(nPercent, std::string(pszDoing) + " " + m_strName);
        return !m_bCancelled;
    }

    std::string m_strName;
    CScopedProgress m_progress;
    int m_nObjects = 0;
    int m_nRead = 0;
    bool m_bCancelled = false;
};

bool ReadDocumentFile(const std::string& strPath, RylXMLInterface& xml, CLoadProgress& progress,
                      const CTreeModel& model)
{
    if (!FileExists(strPath))
    {
        const QFileInfo info(QString::fromStdString(strPath));
        if (info.exists())
            Printf("<alert>File [%s] is not a file that can be read: it is a folder, a device or a pipe.\n",
                   ShowInMessage(strPath));
        else if (info.isSymLink())
            Printf("<alert>File [%s] cannot be read: it is a link that leads to nothing or round in a circle.\n",
                   ShowInMessage(strPath));
        else
            Printf("<alert>File [%s] cannot be found.\n", ShowInMessage(strPath));
    }
    else if (!xml.LoadFile(strPath, progress.ForFile()))
    {
        if (CXmlMemoryBound::IsReached())
            Printf("<alert>There was not enough memory to open the file [%s]%s.\n", ShowInMessage(strPath),
                   CXmlMemoryBound::Explain());
        else if (!progress.IsCancelled())
            Printf("<alert>File [%s] is invalid or corrupt%s.\n", ShowInMessage(strPath), TakeReadFailureNote());
    }
    else if (const std::string strTooMany = ExplainTooManyGenerators(xml, model); !strTooMany.empty())
        Printf("<alert>There was not enough memory to open the file [%s]: %s.\n", ShowInMessage(strPath), strTooMany);
    else if (const std::string strContradiction = FindContradiction(xml); !strContradiction.empty())
        Printf("<alert>File [%s] is invalid or corrupt: %s.\n", ShowInMessage(strPath), strContradiction);
    else if (xml.GetTopName() != c_szDocumentRoot || !xml.HasChild(GetElementName(EObjectKind::Window)))
        Printf("<alert>File [%s] is not a valid Quercoria file.\n", ShowInMessage(strPath));
    else
        return true;
    return false;
}

// Everything else grows from the root, so a document may leave it out.
void EnsureRoot(CTreeModel& model)
{
    if (!model.GetTreeGenerator())
        model.CreateTreeGenerator();
    else if (!model.m_pRootNode)
        model.CreateRootNode(model.GetTreeGenerator());
}
} // namespace

// ---- Saving ----

bool CTreeDocument::Save(const std::string& strPath, bool bWithAssets)
{
    const std::string strTarget = strPath.empty() ? m_strFilename : strPath;
    if (!strTarget.empty() && IsSerializerFree() && !m_cTreeModel.IsComputing() && !LayOutLightmap(m_cTreeModel))
        return false;

    WarnOfMissingMeshes(m_cTreeModel.GetAssets());
    if (!WriteFile(strTarget, bWithAssets, /*bAutoSave=*/false))
    {
        Printf("<alert>There was an error saving to the file [%s]%s\n", strTarget, TakeWriteFailureNote());
        return false;
    }

    m_strFilename = strTarget;
    m_strLastFolder = GetFolderOf(strTarget);
    m_pUndoHistory->MarkSaved();
    UpdateDocumentName();
    if (bWithAssets)
        SysApp().OnSelectionChanged(); // the panes show the assets' new paths
    return true;
}

bool CTreeDocument::AutoSave(const std::string& strPath)
{
    return WriteFile(strPath, /*bWithAssets=*/false, /*bAutoSave=*/true);
}

bool CTreeDocument::SaveIncremental()
{
    const std::string strNext = MakeIncrementalName(m_strFilename);
    if (m_strFilename.empty())
        Printf("<alert>Cannot save incremental version with no current save file.\n");
    else if (FileExists(strNext))
        Printf("<alert>Incremented file already exists. File not saved.\n");
    else
        return Save(strNext);
    return false;
}

bool CTreeDocument::WriteFile(const std::string& strPath, bool bWithAssets, bool bAutoSave)
{
    TakeWriteFailureNote(); // a note of an earlier write would say why this one failed where it wrote nothing
    if (strPath.empty() || !IsSerializerFree() || m_cTreeModel.IsComputing())
        return false;

    // A model that the program would refuse to open is not saved, and the file that was there stays.
    if (const std::string strTooMany = ExplainTooManyGenerators(m_cTreeModel); !strTooMany.empty())
        return RefuseWrite(strTooMany + ", so it could not be opened again");

    // The file holds the nodes and their triangle count, so these must be those of the last edit.
    const CScopedValue busy(m_bSerializerBusy, true);
    try
    {
        if (!m_cTreeModel.ComputeAndCull())
            return false;
        m_cTreeModel.UpdateRenderBatches();

        const CScopedActivity saving(
            {.m_bSerializing = true, .m_bAutoSaving = bAutoSave, .m_strFolder = GetFolderOf(strPath)});
        // A text that the read budget would not hold could not be opened again: such a save fails, and the file
        // that was there stays.
        RylXMLInterface xml;
        return xml.SaveFileAsWritten(
            ToForwardSlashes(strPath), /*bCompressed=*/true, [&] { WriteContents(xml, bWithAssets); },
            GetReadBudgetBytes());
    }
    catch (const std::bad_alloc&)
    {
        // The old file stays as it was.
        Printf("<alert>There was not enough memory to save the file [%s].\n", strPath);
        return false;
    }
}

void CTreeDocument::WriteContents(RylXMLInterface& xml, bool bWithAssets)
{
    CTreeModel& model = m_cTreeModel;
    WriteHeader(xml, model);
    SaveStatistics(xml, model);
    SaveCoreCollisionObjects(xml, model);
    WriteSettings(xml, model);
    model.GetWindState().WriteXml(xml);

    for (const EObjectKind eKind : c_aeSingleKinds)
    {
        if (eKind == EObjectKind::Window && m_pUnreadWindow)
            xml.AppendCopy(*m_pUnreadWindow);
        else
            SerializeObject(*GetSingleObject(model, eKind), xml, {.m_bWithAssets = bWithAssets});
    }
    WriteEach(xml, model.m_vForceObjects);
    WriteEach(xml, model.m_vGenerators);
    WriteEach(xml, model.m_vLinks);
    WriteEach(xml, model.m_vCollisionObjects);
    WriteEach(xml, GetNodesBreadthFirst(model));
    WriteHeldNodes(xml, model);
}

// ---- Loading ----

bool CTreeDocument::Load(const std::string& strPath)
{
    if (GetExtension(StripPath(strPath)) == "qlw")
    {
        ShowCompiledFileWarning();
        return false;
    }
    if (!IsSerializerFree())
    {
        Printf("<alert>File [%s] is invalid or corrupt.\n", strPath);
        return false;
    }
    // What the parser builds of a text, and what is kept of it unread, may take what the memory budget leaves beside
    // the text: a saved model builds about twice its text.
    const CXmlMemoryBound bound(GetXmlBuildBudgetBytes());
    // A document may hold one fault many times over: a few of each kind say what it is.
    const CRepeatedMessageLimit repeats;
    try
    {
        return ReadDocument(strPath);
    }
    catch (const std::bad_alloc&)
    {
        // What was read so far is no model that anyone asked for.
        m_cTreeModel.DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
        EnsureRoot(m_cTreeModel);
        Printf("<alert>There was not enough memory to open the file [%s]%s.\n", ShowInMessage(strPath),
               CXmlMemoryBound::Explain());
        return false;
    }
}

bool CTreeDocument::ReadDocument(const std::string& strPath)
{
    m_bLoadCancelled = false;
    CLoadProgress progress(strPath);
    RylXMLInterface xml;
    if (!ReadDocumentFile(strPath, xml, progress, m_cTreeModel))
    {
        // Nothing has changed yet.
        if (progress.IsCancelled())
            ReportLoadCancelled(strPath);
        return false;
    }
    progress.CountObjects(xml);

    ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
    ClearSelectionHistory();
    const std::string strPreviousFile = std::exchange(m_strFilename, strPath);
    const std::string strPreviousFolder = std::exchange(m_strLastFolder, GetFolderOf(strPath));
    {
        const CScopedValue busy(m_bSerializerBusy, true);
        const CScopedActivity loading(
            {.m_bLoading = true, .m_bRestoringObjects = true, .m_strFolder = m_strLastFolder});
        ReadContents(xml, [&] { return progress.Step(); });
        if (!progress.IsCancelled())
            OnObjectsRead();
    }
    if (progress.IsCancelled())
    {
        // Half a model is no model that anyone asked for.
        m_cTreeModel.DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
        EnsureRoot(m_cTreeModel);
        m_strFilename = strPreviousFile;
        m_strLastFolder = strPreviousFolder;
        UpdateDocumentName();
        ReportLoadCancelled(strPath);
        return false;
    }

    for (CGenerator* pGenerator : m_cTreeModel.m_vGenerators)
        pGenerator->RebuildVisibleNodeList();
    m_cTreeModel.UpdateIsolationState();
    m_pUndoHistory->MarkSaved();
    UpdateDocumentName();
    return true;
}

void CTreeDocument::ReportLoadCancelled(const std::string& strPath)
{
    m_bLoadCancelled = true;
    Printf("Opening [%s] was cancelled.\n", strPath);
}

void CTreeDocument::ReadContents(RylXMLInterface& xml, const std::function<bool()>& keepReading)
{
    ClearPropertyBar();
    m_cTreeModel.DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
    KeepUnreadWindow(xml);
    ReadVersion(xml, m_cTreeModel);

    CObjectReader reader(m_cTreeModel, EReadMode::Load);
    const auto ReadAll = [&](EObjectKind eKind) {
        ForEachElement(xml, eKind, [&] {
            if (keepReading())
                reader.LoadObjects(xml);
        });
    };
    std::ranges::for_each(c_aeSingleKinds, ReadAll);
    for (const EObjectKind eKind : c_aeListedKinds)
    {
        const CTreeModel::CLinkBatch links(m_cTreeModel);
        ReadAll(eKind);
    }
    ReadHeldNodes(xml, m_cTreeModel);
    if (const int nDropped = reader.CountLinksToNobody(); nDropped > 0)
    {
        std::string strNamed;
        for (const std::string& strGuid : reader.GetFirstMissingGenerators())
            strNamed += (strNamed.empty() ? "" : ", ") +
                        (strGuid.empty() ? "an empty GUID" : "'" + ShowInMessage(strGuid) + "'");
        if (const size_t uiOthers = reader.CountOtherMissingGenerators(); uiOthers > 0)
            strNamed += FormatString(" and %d more", uiOthers);
        Printf("<warning>%d %s generators that the file does not have (%s), and %s dropped.\n", nDropped,
               nDropped == 1 ? "link names" : "links name", strNamed, nDropped == 1 ? "it was" : "they were");
    }
    EnsureRoot(m_cTreeModel);
    ReadSettings(xml, m_cTreeModel);
}

// Without a view, the cameras and window settings in the element have nowhere to go but back into the next save.
void CTreeDocument::KeepUnreadWindow(RylXMLInterface& xml)
{
    if (HasView())
        return;
    ForEachElement(xml, EObjectKind::Window, [&] {
        m_pUnreadWindow = std::make_unique<RylXMLInterface>();
        m_pUnreadWindow->NewDocument(c_szDocumentRoot);
        if (!m_pUnreadWindow->AppendCopy(xml))
            throw std::bad_alloc();
        m_pUnreadWindow->GoToFirstChild();
    });
}

void CTreeDocument::ShowCompiledFileWarning()
{
    Printf("<alert> %s", "WARNING:  You have attempted to open a compiled Quercoria Model ('.qlw' file).\n"
                         "'.qlw' files are tree models that have been optimized for use in real-time\n"
                         "applications by the Quercoria Compiler and can not be edited.\n\n"
                         "In order to edit this model you must locate the '.qzh' (Quercoria Procedural\n"
                         "Model) that was used to generate this file, edit that file in the Quercoria\n"
                         "Modeler, and recompile it.\n\n"
                         "Please see the help page entitled 'The Quercoria Pipeline' for more information.");
}
