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

#include <algorithm>

namespace
{
// A frond grows where the branch it replaces grew: it takes over these groups of the branch's generator.
constexpr std::string_view c_astrPlacementGroups[] = {"Generation:", "Spine:", "Growth:", "Random Seeds:", "Forces:"};
// Of these, the lengths are stretched so that the frond reaches as far as what grew on the branch.
constexpr std::string_view c_astrLengths[] = {"Spine:Length", "Spine:Length %"};
constexpr float c_fMostStretch = 10.0f;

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

void StretchLengths(CGenerator& frond, const SShotFrame& frame)
{
    if (frame.m_fOwnLength <= 0.0f)
        return;
    const float fStretch = std::clamp(frame.GetHeight() / frame.m_fOwnLength, 1.0f, c_fMostStretch);
    for (const std::string_view strName : c_astrLengths)
    {
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(frond.FindProperty(strName)))
            pCurve->SetCurveValue(pCurve->GetCurveValue() * fStretch);
    }
}

void SetInt(CGenerator& generator, const char* pszName, int nValue)
{
    if (RylProperty* pProperty = generator.FindProperty(pszName))
        pProperty->SetInt(nValue);
    else
        Printf("<error> The frond template has no property [%s].\n", pszName);
}

// A card of the frame's shape that shows the whole picture. A frond lays a mesh's x out from its far side, so the
// card runs the other way, and the picture keeps its sides.
SAssetMeshLod MakeCard(const SShotFrame& frame)
{
    const RylBoundingBox& box = frame.m_box;
    SAssetMeshLod lod;
    for (const int nCorner : {0, 1, 2, 3})
    {
        const float u = float(nCorner & 1);
        const float v = float(nCorner >> 1);
        SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
        vertex.Position = {std::lerp(box.m_vecMax.x, box.m_vecMin.x, u), std::lerp(box.m_vecMin.y, box.m_vecMax.y, v),
                           0.0f};
        vertex.Normal = {0.0f, 0.0f, 1.0f};
        vertex.Binormal = {0.0f, 1.0f, 0.0f};
        vertex.Tangent = {-1.0f, 0.0f, 0.0f};
        vertex.TexCoord = vertex.TexCoord2 = vertex.LightmapTexCoord = {u, v};
    }
    lod.Indices = {0, 2, 1, 2, 3, 1};
    lod.OrigExtents = lod.ComputeExtents();
    MeasureOrigScale(lod);
    lod.Extents = lod.OrigExtents;
    lod.Scale(lod.OrigScale > 0.0f ? 1.0f / lod.OrigScale : 0.0f);
    ComputeMeshVertexDistances(lod);
    BuildQuadIndices(lod);
    return lod;
}

std::string WithSuffix(const std::string& strColorPath, const char* pszSuffix)
{
    return StripExtension(strColorPath) + pszSuffix + "." + GetExtension(strColorPath);
}

bool WritePictures(const SFrondMaps& maps, const std::string& strColorPath)
{
    for (const auto& [pImage, strPath] :
         {std::pair(&maps.m_cColor, strColorPath), std::pair(&maps.m_cNormal, WithSuffix(strColorPath, "_Normal")),
          std::pair(&maps.m_cSpecular, WithSuffix(strColorPath, "_Spec"))})
    {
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
                                   const SShotFrame& frame)
{
    const int nColorSet = assets.AddDefaultColorSet(strName);
    const int nMaterial = assets.AddMaterialFromImage(strColorPath, nColorSet, /*bEnableNormalAndSpecular=*/true);
    SAssetMesh& mesh = assets.GetMeshes()[size_t(assets.AddMesh(strName))];
    mesh.Embedded = true;
    mesh.Lods[0] = MakeCard(frame);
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
                     const std::vector<std::string>& vPaths)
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
    const std::vector<std::string> vNames = [&] {
        std::vector<std::string> v;
        for (const SSimplifyPart& part : vParts)
            v.push_back(vParts.size() == 1 ? choice.m_strName : choice.m_strName + " " + part.m_pGenerator->GetName());
        return v;
    }();

    if (!model.DeleteObjects(ListReplaced(model, vParts), /*bRecordUndo=*/true))
        return false;

    CAssets& assets = model.GetAssets();
    window.RecordUndo(&assets, "simplification");
    std::vector<std::pair<int, int>> vAssets;
    for (size_t i = 0; i < vParts.size(); ++i)
        vAssets.push_back(AddFrondAssets(assets, vNames[i], vPaths[i], vParts[i].m_sFrame));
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
    for (const SSimplifyPart& part : vParts)
    {
        const std::string strName =
            vParts.size() == 1 ? choice.m_strName : choice.m_strName + " " + part.m_pGenerator->GetName();
        vPaths.push_back(JoinPath(choice.m_strFolder, strName + ".png"));
    }
    return vPaths;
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
    if (!std::ranges::all_of(vPaths, &CAssets::IsValidFilename))
        return false;
    if (!QDir().mkpath(QString::fromStdString(choice.m_strFolder)))
    {
        Printf("<alert>Failed to create the folder '%s'.\n", choice.m_strFolder);
        return false;
    }

    COpenGLShotMaker shots(window);
    for (size_t i = 0; i < vParts.size(); ++i)
    {
        const SFrondMaps maps =
            shots.RenderMaps(*vParts[i].m_pNode, vParts[i].m_sFrame, choice.m_nMapSize, choice.m_nPasses);
        if (maps.IsEmpty() || !WritePictures(maps, vPaths[i]))
            return false;
    }

    window.CloseUndoStep();
    const size_t uiStepsBefore = window.GetUndoCount();
    const bool bDone = ReplaceByFronds(window, vParts, choice, vPaths);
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
