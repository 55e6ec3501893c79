#include "editors/simplify/Simplification.h"

#include "assets/Assets.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/properties/PropertySnapshot.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "widgets/Shell.h"

#include <QDir>
#include <pugixml.hpp>

#include <algorithm>

namespace
{
// A frond grows where the branch it replaces grew: it takes over these groups of the branch's generator.
constexpr std::string_view c_astrPlacementGroups[] = {"Generation:", "Spine:", "Growth:", "Random Seeds:", "Forces:"};
// Of these, the lengths are stretched so that the frond reaches as far as what grew on the branch.
constexpr std::string_view c_astrLengths[] = {"Spine:Length", "Spine:Length %"};
// It grows straight along the start of the branch, where its card lies in the plane of its picture.
constexpr std::string_view c_astrBends[] = {"Spine:Perturbance", "Forces:Allow forces"};

// A frond template's count of fronds is the number of planes of its card.
constexpr char c_szCardPlanes[] = "Frond:Count";
constexpr int c_nMostCardPlanes = 3;
// Below this, a branch spreads in a plane that one card shows; above, it is a volume that crossed cards show.
constexpr float c_fFlatBranch = 0.5f;
constexpr char c_szSingleFrond[] = "Single frond";
constexpr char c_szCrossedFronds[] = "Crossed fronds";

constexpr char c_szFrondMaterial[] = "Materials:Frond:0:Material";
constexpr char c_szFrondMesh[] = "Materials:Frond:0:Geometry";

bool IsPlacement(const RylProperty& property)
{
    return std::ranges::any_of(c_astrPlacementGroups,
                               [&](std::string_view strGroup) { return property.GetName().starts_with(strGroup); });
}

std::vector<SPropertySnapshot> SnapshotPlacement(const CGenerator& generator)
{
    std::vector<SPropertySnapshot> vSnapshots;
    for (const RylProperty* pProperty : generator.GetProperties())
    {
        if (IsPlacement(*pProperty) && !pProperty->IsAction())
            AppendPropertySnapshot(pProperty, vSnapshots);
    }
    return vSnapshots;
}

// A list takes the number of rows first; the rows follow as properties of their own.
void ApplyPlacement(const std::vector<SPropertySnapshot>& vSnapshots, CGenerator& frond)
{
    for (const SPropertySnapshot& snapshot : vSnapshots)
    {
        RylProperty* pProperty = frond.FindProperty(snapshot.m_strName);
        if (!pProperty)
            continue;
        if (pProperty->IsMultiProperty())
        {
            auto& list = static_cast<RylMultiProperty&>(*pProperty);
            while (list.GetInstanceCount() > snapshot.m_nInstanceCount)
                list.RemoveInstance();
            while (list.GetInstanceCount() < snapshot.m_nInstanceCount)
                list.AddInstance();
        }
        snapshot.ApplyTo(*pProperty);
        pProperty->EnsureUpToDate();
    }
}

// The name of each part's pictures and assets. The generators' names come from the document: they may hold what a
// file name cannot, and several may be alike, where each part needs pictures of its own.
std::vector<std::string> NameParts(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<std::string> vNames;
    for (const SSimplifyPart& part : vParts)
    {
        const std::string strBase =
            MakeFileName(vParts.size() == 1 ? choice.m_strName : choice.m_strName + " " + part.m_pGenerator->GetName());
        std::string strName = strBase;
        for (int n = 2; std::ranges::find(vNames, strName) != vNames.end(); ++n)
            strName = strBase + " " + std::to_string(n);
        vNames.push_back(strName);
    }
    return vNames;
}

void StretchLengths(CGenerator& frond, const SShotFrame& frame)
{
    for (const std::string_view strName : c_astrLengths)
    {
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(frond.FindProperty(strName)))
            pCurve->SetCurveValue(pCurve->GetCurveValue() * frame.m_fStretch);
    }
    for (const std::string_view strName : c_astrBends)
    {
        if (RylProperty* pProperty = frond.FindProperty(strName))
            pProperty->SetBool(false);
    }
}

void SetInt(CGenerator& generator, const char* pszName, int nValue)
{
    if (RylProperty* pProperty = generator.FindProperty(pszName))
        pProperty->SetInt(nValue);
    else
        Printf("<error> The frond template has no property [%s].\n", pszName);
}

std::string WithSuffix(const std::string& strColorPath, const char* pszSuffix)
{
    return StripExtension(strColorPath) + pszSuffix + "." + GetExtension(strColorPath);
}

// The colour picture's companions, in the order of the maps, as the material finds them.
constexpr const char* c_apszPictureSuffixes[] = {"", "_Normal", "_Spec"};

bool WritePictures(const SFrondMaps& maps, const std::string& strColorPath)
{
    const RylImage* apImages[] = {&maps.m_cColor, &maps.m_cNormal, &maps.m_cSpecular};
    for (size_t i = 0; i < std::size(apImages); ++i)
    {
        const RylImage* pImage = apImages[i];
        const std::string strPath = WithSuffix(strColorPath, c_apszPictureSuffixes[i]);
        if (!SaveExportedImage(*pImage, strPath))
        {
            Printf("<alert>Failed to save the image '%s'.\n", strPath);
            return false;
        }
    }
    return true;
}

// The frond generators: the first from the template, below the first part's parent; the others copies of it.
std::vector<CGenerator*> CreateFronds(CTreeWindow& window, const std::string& strTemplate,
                                      const std::vector<CGenerator*>& vParents)
{
    CTreeModel& model = window.m_cTreeModel;
    model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    vParents.front()->SetSelected(true);
    if (!window.LoadTemplate(strTemplate))
        return {};
    const std::vector<CGenerator*> vLoaded = model.GetSelectedGenerators();
    if (vLoaded.size() != 1)
    {
        Printf("<alert>The frond template [%s] must hold one generator.\n", strTemplate);
        return {};
    }

    std::vector<CGenerator*> vFronds = vLoaded;
    for (size_t i = 1; i < vParents.size(); ++i)
    {
        model.SetAllSelected(false, false);
        vFronds.front()->SetSelected(true);
        window.Duplicate();
        CGenerator* pCopy = model.GetSelectedGenerators().front();
        if (CLink* pLink = CreateLink(&model, vParents[i], pCopy))
        {
            pCopy->SetLevel(vParents[i]->GetLevel() + 1);
            pCopy->m_bEverBeenLinked = true;
            window.RecordUndo(pLink, "simplification", /*bCreated=*/true);
        }
        vFronds.push_back(pCopy);
    }
    return vFronds;
}

// The colour set, the material with its companion pictures, and the card; answers the material's and the mesh's IDs.
std::pair<int, int> AddFrondAssets(CAssets& assets, const std::string& strName, const std::string& strColorPath,
                                   const std::vector<SShotFrame>& vPlanes)
{
    const int nColorSet = assets.AddDefaultColorSet(strName);
    const int nMaterial = assets.AddMaterialFromImage(strColorPath, nColorSet, /*bEnableNormalAndSpecular=*/true);
    SAssetMesh& mesh = assets.GetMeshes()[size_t(assets.AddMesh(strName))];
    mesh.Embedded = true;
    mesh.Lods[0] = MakeCard(vPlanes);
    return {nMaterial, mesh.ID};
}

std::vector<RylDisplayObject*> ListReplaced(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<RylDisplayObject*> vReplaced;
    for (const SSimplifyPart& part : vParts)
    {
        std::vector<CGenerator*> vBelow{part.m_pGenerator};
        model.GetDescendantGenerators(part.m_pGenerator, vBelow);
        for (CGenerator* pGenerator : vBelow)
        {
            if (std::ranges::find(vReplaced, pGenerator) == vReplaced.end())
                vReplaced.push_back(pGenerator);
        }
    }
    return vReplaced;
}

bool ReplaceByFronds(CTreeWindow& window, const std::vector<SSimplifyPart>& vParts, const SSimplifyChoice& choice,
                     const std::vector<std::string>& vPaths, const std::vector<std::vector<SShotFrame>>& vCards)
{
    CTreeModel& model = window.m_cTreeModel;
    std::vector<CGenerator*> vParents;
    std::vector<std::vector<SPropertySnapshot>> vPlacements;
    for (const SSimplifyPart& part : vParts)
    {
        std::vector<CGenerator*> vParentsOfPart;
        model.GetParentGenerators(part.m_pGenerator, vParentsOfPart);
        if (vParentsOfPart.empty())
        {
            Printf("<alert>The generator [%s] hangs below no other and cannot be replaced.\n",
                   part.m_pGenerator->GetName());
            return false;
        }
        vParents.push_back(vParentsOfPart.front());
        vPlacements.push_back(SnapshotPlacement(*part.m_pGenerator));
    }
    const std::vector<std::string> vNames = NameParts(choice, vParts);

    if (!model.DeleteObjects(ListReplaced(model, vParts), /*bRecordUndo=*/true))
        return false;

    CAssets& assets = model.GetAssets();
    window.RecordUndo(&assets, "simplification");
    std::vector<std::pair<int, int>> vAssets;
    for (size_t i = 0; i < vParts.size(); ++i)
        vAssets.push_back(AddFrondAssets(assets, vNames[i], vPaths[i], vCards[i]));
    model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    model.OnMeshesChanged(/*bGenerators=*/true, /*bNodes=*/true);

    const std::vector<CGenerator*> vFronds = CreateFronds(window, choice.m_strTemplate, vParents);
    for (size_t i = 0; i < vFronds.size(); ++i)
    {
        CGenerator& frond = *vFronds[i];
        ApplyPlacement(vPlacements[i], frond);
        StretchLengths(frond, vParts[i].m_sFrame);
        SetInt(frond, c_szFrondMaterial, vAssets[i].first);
        SetInt(frond, c_szFrondMesh, vAssets[i].second);
        frond.SetName(vNames[i]);
        frond.SetSelected(true);
    }
    return vFronds.size() == vParts.size();
}
} // namespace

std::string MakeFileName(const std::string& strName)
{
    std::string strFile;
    for (const char c : strName)
        strFile +=
            (c >= 0x20 && c <= 0x7e && std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos) ? c : '_';
    return strFile;
}

std::string GetFrondTemplateFolder()
{
    return SysApp().GetApplicationFolder() + "/../app_data/Simplify/";
}

std::vector<std::string> ListFrondTemplates()
{
    std::vector<std::string> vNames;
    for (const QString& strFile :
         QDir(QString::fromStdString(GetFrondTemplateFolder())).entryList({"*.qnp"}, QDir::Files, QDir::Name))
        vNames.push_back(StripExtension(strFile.toStdString()));
    return vNames;
}

int CountCardPlanes(const std::string& strTemplate)
{
    pugi::xml_document document;
    if (!document.load_file(strTemplate.c_str()))
        return 1;
    for (const pugi::xpath_node& property : document.select_nodes("//Generator/Properties/Property"))
    {
        if (std::string_view(property.node().child_value("Name")) == c_szCardPlanes)
            return std::clamp(property.node().child("Value").text().as_int(1), 1, c_nMostCardPlanes);
    }
    return 1;
}

std::string ProposeFrondTemplate(const std::vector<SSimplifyPart>& vParts)
{
    const bool bFlat = std::ranges::all_of(
        vParts, [](const SSimplifyPart& part) { return part.m_sFrame.m_fFlatness < c_fFlatBranch; });
    return bFlat ? c_szSingleFrond : c_szCrossedFronds;
}

std::vector<SShotFrame> MeasureCards(const CTreeModel& model, const SSimplifyPart& part, const std::string& strTemplate)
{
    return MeasureCardShots(*part.m_pNode, model.m_sLod.m_nCurrentIndex, part.m_sFrame, CountCardPlanes(strTemplate));
}

std::vector<CGenerator*> ChooseGeneratorsToSimplify(const CTreeModel& model)
{
    const std::vector<CGenerator*> vSelected = model.GetSelectedGenerators();
    std::vector<CGenerator*> vChosen;
    // Only a branch can give way to a frond.
    const auto IsBranch = [](const CGenerator* pGenerator) {
        return !pGenerator->IsRootGenerator() && pGenerator->GetTemplateNode()->GetClassName() == "Spine";
    };
    for (CGenerator* pGenerator : vSelected)
    {
        if (!IsBranch(pGenerator))
            continue;
        const auto IsAbove = [&](const CGenerator* pOther) {
            std::vector<CGenerator*> vBelow;
            model.GetDescendantGenerators(pOther, vBelow);
            return pOther != pGenerator && std::ranges::find(vBelow, pGenerator) != vBelow.end();
        };
        if (std::ranges::none_of(vSelected, [&](const CGenerator* p) { return IsBranch(p) && IsAbove(p); }))
            vChosen.push_back(pGenerator);
    }
    return vChosen;
}

std::vector<SSimplifyPart> PlanSimplification(const CTreeModel& model, const std::vector<CGenerator*>& vGenerators)
{
    std::vector<SSimplifyPart> vParts;
    for (CGenerator* pGenerator : vGenerators)
    {
        // A frond grows as the branches grew; where the user drew them, it cannot follow.
        if (pGenerator->IsHandDrawn())
        {
            Printf("<alert>The generator [%s] is drawn by hand, and fronds cannot grow where its branches are.\n",
                   pGenerator->GetName());
            return {};
        }
        SSimplifyPart part{.m_pGenerator = pGenerator};
        for (CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode->IsPresent() && !pNode->IsHidden() && !pNode->IsCulled())
            {
                if (const std::optional<SShotFrame> frame = MeasureShot(*pNode, model.m_sLod.m_nCurrentIndex))
                {
                    part.m_pNode = pNode;
                    part.m_sFrame = *frame;
                    break;
                }
            }
        }
        if (!part.m_pNode)
        {
            Printf("<alert>The generator [%s] shows nothing that a frond could stand in for.\n", pGenerator->GetName());
            return {};
        }
        vParts.push_back(part);
    }
    return vParts;
}

std::vector<std::string> GetPicturePaths(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<std::string> vPaths;
    for (const std::string& strName : NameParts(choice, vParts))
        vPaths.push_back(JoinPath(choice.m_strFolder, strName + ".png"));
    return vPaths;
}

std::vector<std::string> ListPictureFiles(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<std::string> vFiles;
    for (const std::string& strColorPath : GetPicturePaths(choice, vParts))
    {
        for (const char* pszSuffix : c_apszPictureSuffixes)
            vFiles.push_back(WithSuffix(strColorPath, pszSuffix));
    }
    return vFiles;
}

bool Simplify(CTreeWindow& window, const std::vector<SSimplifyPart>& vParts, const SSimplifyChoice& choice)
{
    if (vParts.empty())
        return false;
    if (!FileExists(choice.m_strTemplate))
    {
        Printf("<alert>The frond template [%s] cannot be found.\n", choice.m_strTemplate);
        return false;
    }
    const std::vector<std::string> vPaths = GetPicturePaths(choice, vParts);
    // A material takes only such file names; the console says which, and the user must hear of it.
    if (!std::ranges::all_of(vPaths, &CAssets::IsValidFilename))
    {
        Printf("<alert>The pictures' folder and name may hold only plain ASCII characters.\n");
        return false;
    }
    if (!QDir().mkpath(QString::fromStdString(choice.m_strFolder)))
    {
        Printf("<alert>Failed to create the folder '%s'.\n", choice.m_strFolder);
        return false;
    }

    COpenGLShotMaker shots(window);
    std::vector<std::vector<SShotFrame>> vCards;
    for (size_t i = 0; i < vParts.size(); ++i)
    {
        vCards.push_back(MeasureCards(window.m_cTreeModel, vParts[i], choice.m_strTemplate));
        const SFrondMaps maps = shots.RenderMaps(*vParts[i].m_pNode, vCards[i], choice.m_nMapSize, choice.m_nPasses);
        if (maps.IsEmpty() || !WritePictures(maps, vPaths[i]))
            return false;
    }

    window.CloseUndoStep();
    const size_t uiStepsBefore = window.GetUndoCount();
    const bool bDone = ReplaceByFronds(window, vParts, choice, vPaths, vCards);
    window.CloseUndoStepAs("simplification");
    // What was done before the failure goes back, and leaves no step behind.
    if (!bDone && window.GetUndoCount() > uiStepsBefore)
        window.RevertToLastStep();
    SysApp().OnSelectionChanged();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().LayoutGenerationEditor(/*bAnimate=*/false);
    SysApp().RequestRedrawAll();
    Shell().UpdateAssetPanes();
    return bDone;
}
