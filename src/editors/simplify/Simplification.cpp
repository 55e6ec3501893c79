#include "editors/simplify/Simplification.h"

#include "editors/simplify/PictureFiles.h"

#include "assets/Assets.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/app/ScopedProgress.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/properties/PropertySnapshot.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "gl/RylTexture.h"
#include "model/document/Selection.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/ControlPoint.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "widgets/Shell.h"

#include <QDir>
#include <QFile>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace
{
// A frond grows where the branch it replaces grew and bends as it bent, at the same samples, and thins at the lower
// levels of detail as the branch does: it takes over these groups of the branch's generator.
constexpr std::string_view c_astrPlacementGroups[] = {
    "Generation:", "Spine:", "Growth:", "Random Seeds:", "Forces:", "Segments:Accuracy"};
// Of these, the lengths are stretched so that the frond reaches as far as what grew on the branch; its turns come at
// the same shares of its length, where its picture is straightened along them.
constexpr std::string_view c_astrLengths[] = {"Spine:Length", "Spine:Length %"};

// A frond template's count of fronds is the number of planes of its card.
constexpr char c_szCardPlanes[] = "Frond:Count";
constexpr int c_nMostCardPlanes = 3;
// Below this, a branch spreads in a plane that one card shows; above, it is a volume that crossed cards show. The
// spread is measured across the branch's spine: twigs that stand out on all sides of a bent branch read above it.
constexpr float c_fFlatBranch = 0.4f;
constexpr char c_szSingleFrond[] = "Single frond";
constexpr char c_szCrossedFronds[] = "Crossed fronds";

// The frond has a row at every sample of its spine, so that its card bends where the branch did.
constexpr char c_szSamples[] = "Segments:Accuracy";
constexpr char c_szRowStyle[] = "Segments:Style";
constexpr int c_nRowsCounted = 3; // absolute
constexpr char c_szRows[] = "Segments:Length";

// A frond wears its picture at every level of detail, the first among them: the picture, its plane and the card are
// those of the branch at full detail, whichever level the view shows.
constexpr int c_nFullDetail = 0;

// The card's planes lift off the spine's frame: the strip's own folds on the inside of a sharp bend of a wide frond.
constexpr char c_szFrondLift[] = "Frond:Mesh:Offset direction";
constexpr int c_nLiftBySpine = 1;

// At every level of detail, the fronds of a generator draw at most this share of the triangles of the branches they
// replace and of all that grows on them.
constexpr float c_fFrondShare = 0.25f;

constexpr char c_szFrondGeometry[] = "Geometry Types:Frond";
constexpr char c_szFrondMeshIndex[] = "Level of Detail:Frond mesh index";
constexpr char c_szFrondAreaThreshold[] = "Level of Detail:Frond area threshold";
constexpr char c_szLodFrondCount[] = "Level of Detail:Frond count";
constexpr char c_szLodFrondSize[] = "Level of Detail:Frond size scalar";
constexpr char c_szFrondWidth[] = "Frond:Shape:Width";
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

// The least that a frond draws: one quad.
constexpr int c_nLeastCard = 2;

// Of sizes from the largest down, how many of the first stand apart from the rest: at least the number wanted, more
// where that number would part equal sizes.
size_t CountStandingApart(const std::vector<float>& vSizes, size_t uiWanted)
{
    size_t uiKept = std::min(uiWanted, vSizes.size());
    while (uiKept > 0 && uiKept < vSizes.size() && !(vSizes[uiKept - 1] > vSizes[uiKept]))
        ++uiKept;
    return uiKept;
}

// How many of sizes sorted from the smallest up lie below a share that parts them from the rest, and that share: at
// most the number wanted, fewer where that number would part equal sizes; a share above them all when every one is.
std::pair<size_t, float> FindShareBelow(const std::vector<float>& vSizes, size_t uiWanted)
{
    if (uiWanted >= vSizes.size())
        return {vSizes.size(), 1.0f};
    size_t uiBelow = uiWanted;
    while (uiBelow > 0 && !(vSizes[uiBelow - 1] < vSizes[uiBelow]))
        --uiBelow;
    return {uiBelow, uiBelow > 0 ? 0.5f * (vSizes[uiBelow - 1] + vSizes[uiBelow]) : 0.0f};
}

// The branches of the part's generator, each of which a frond stands in for; at each level of detail, the triangles
// that they draw with all that grows on them, and the fronds drawn there. A level keeps a frond for each branch that
// draws anything there, the longest, as level of detail leaves out the smallest; where the fronds' share of the
// triangles cannot hold one quad for each of those, it draws them on a share of the nodes that the nodes' own draws
// pick, so that they thin alike over the whole crown.
struct SReplacedCost
{
    int m_nFronds = 0;
    std::vector<float> m_vLengths;    // the branches' own, the longest first, as level of detail weighs them
    std::vector<float> m_vShareDraws; // of each of those branches, in the same order
    std::array<size_t, c_nMeshLodCount> m_auiLongestKept{};
    std::array<float, c_nMeshLodCount> m_afShares{}; // 1 where every one of the longest kept is drawn
    std::array<int, c_nMeshLodCount> m_anFrondsDrawn{};
    std::array<int64_t, c_nMeshLodCount> m_anTriangles{};
};

SReplacedCost CountReplaced(const CTreeModel& model, const SSimplifyPart& part)
{
    SReplacedCost cost;
    const int nLevels = std::clamp(model.m_sLod.m_nComputedCount, 1, c_nMeshLodCount);
    std::array<int, c_nMeshLodCount> anDrawn{};
    const RylProperty* pLodSeed = part.m_pGenerator->FindProperty(CSpineNode::c_szLodSeed);
    const auto uiLodSeed = pLodSeed ? static_cast<uint32_t>(pLodSeed->GetInt()) : 0u;
    std::vector<std::pair<float, float>> vBranches; // length and draw
    for (const CNode* pNode : part.m_pGenerator->GetNodes())
    {
        if (!pNode->IsPresent() || !pNode->AreAncestorsPresent())
            continue;
        ++cost.m_nFronds;
        const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode);
        vBranches.emplace_back(
            pSpine ? pSpine->ComputeCulledLength() : 0.0f,
            CSpineNode::DrawFrondShare(uiLodSeed, pNode->GetParentNode() ? pNode->GetParentNode()->GetSeedPathId() : 0u,
                                       pNode->GetSeedId()));
        for (int nLod = 0; nLod < c_nMeshLodCount; ++nLod)
        {
            const int nTriangles = CountTriangles(*pNode, std::min(nLod, nLevels - 1));
            anDrawn[size_t(nLod)] += int(nTriangles > 0);
            cost.m_anTriangles[size_t(nLod)] += nTriangles;
        }
    }
    std::ranges::sort(vBranches, std::greater<>());
    for (const auto& [fLength, fDraw] : vBranches)
    {
        cost.m_vLengths.push_back(fLength);
        cost.m_vShareDraws.push_back(fDraw);
    }
    for (size_t i = 0; i < anDrawn.size(); ++i)
    {
        // Branches as long as the last one kept are kept with it, and the share picks among them all.
        const size_t uiKept = CountStandingApart(cost.m_vLengths, size_t(anDrawn[i]));
        const int64_t nQuads = int64_t(double(c_fFrondShare) * double(cost.m_anTriangles[i])) / c_nLeastCard;
        std::vector<float> vDraws(cost.m_vShareDraws.begin(), cost.m_vShareDraws.begin() + ptrdiff_t(uiKept));
        std::ranges::sort(vDraws);
        const auto [uiDrawn, fShare] =
            FindShareBelow(vDraws, std::min(size_t(anDrawn[i]), size_t(std::max(nQuads, int64_t{0}))));
        cost.m_auiLongestKept[i] = uiKept;
        cost.m_afShares[i] = fShare;
        cost.m_anFrondsDrawn[i] = int(uiDrawn);
    }
    return cost;
}

// The triangles that each level of the part's card may have: of the triangles that the generator's branches draw at
// that level with all that grows on them, the fronds' share, over the fronds drawn there.
std::array<int, c_nMeshLodCount> BudgetCard(const SReplacedCost& cost)
{
    std::array<int, c_nMeshLodCount> anBudgets{};
    for (size_t i = 0; i < anBudgets.size(); ++i)
        anBudgets[i] = cost.m_anFrondsDrawn[i] > 0
                           ? int(double(c_fFrondShare) * double(cost.m_anTriangles[i]) / cost.m_anFrondsDrawn[i])
                           : 0;
    return anBudgets;
}

// A curve that holds each level's value flat about the level, so that it holds there however finely it is looked up.
RylBezierSpline MakeLevelSteps(const std::vector<float>& vValues)
{
    RylBezierSpline profile;
    const int nLevels = int(vValues.size());
    const float fLevelWidth = 1.0f / float(std::max(nLevels - 1, 1));
    for (int nLevel = 0; nLevel < nLevels; ++nLevel)
    {
        const float fValue = vValues[size_t(nLevel)];
        const float fAt = float(nLevel) * fLevelWidth;
        if (nLevel > 0)
            profile.AddControlPoint(fAt - 0.25f * fLevelWidth, fValue, 1.0f, 0.0f, 0.0f);
        profile.AddControlPoint(fAt, fValue, 1.0f, 0.0f, 0.0f);
        if (nLevel + 1 < nLevels)
            profile.AddControlPoint(fAt + 0.25f * fLevelWidth, fValue, 1.0f, 0.0f, 0.0f);
    }
    return profile;
}

// How much a level of a card covers, as its width seen from across its spine on the mean over a half turn about it: a
// lone plane covers nothing edge-on, crossed planes much of their width from every side.
float MeasureCardCover(const SAssetMeshLod& level)
{
    constexpr int c_nTurns = 16;
    double dSum = 0.0;
    for (int nTurn = 0; nTurn < c_nTurns; ++nTurn)
    {
        const double dAngle = std::numbers::pi * double(nTurn) / double(c_nTurns);
        const RylVector3 vecAcross(float(std::cos(dAngle)), 0.0f, float(std::sin(dAngle)));
        float fLeast = std::numeric_limits<float>::max(), fMost = std::numeric_limits<float>::lowest();
        for (const uint32_t uiCorner : level.Indices)
        {
            const float fAt = Dot(level.Vertices[uiCorner].Position, vecAcross);
            fLeast = std::min(fLeast, fAt);
            fMost = std::max(fMost, fAt);
        }
        if (fMost > fLeast)
            dSum += double(fMost - fLeast);
    }
    return float(dSum / c_nTurns);
}

// Wider than this, a frond would no longer read as the branch that its picture shows, and would reach out of the
// crown into the gaps between its neighbours.
constexpr float c_fMostFrondGrowth = 2.0f;

// Where a level draws only a share of the fronds that stand for the branches drawn there, or its card covers less than
// the first level's, the fronds drawn grow wider about their spines, so that together they cover about what all of
// those would with the first level's card: as a tree keeps the density of its crown at its lower levels by thinning
// its leaves and enlarging the rest. A frond's width grows by 1 + (scalar - 1) x the level's fraction, and only on the
// fronds that are drawn at every level (one that some level leaves out keeps its size), so one scalar serves all
// levels: the one that comes nearest over them to the cover of the fronds kept there, up to the most a frond may grow.
// Areas are those of each frond, in the order of the branches' lengths; covers those of each level of the card.
float FindFrondSizeScalar(const SReplacedCost& cost, const std::vector<float>& vAreas,
                          const std::array<float, c_nMeshLodCount>& afCardCovers, int nLevels)
{
    const auto LevelOf = [](int nLevel) { return size_t(std::min(nLevel, c_nMeshLodCount - 1)); };
    const auto IsDrawn = [&](size_t uiFrond, int nLevel) {
        const size_t uiLevel = LevelOf(nLevel);
        return uiFrond < cost.m_auiLongestKept[uiLevel] &&
               (cost.m_afShares[uiLevel] >= 1.0f || cost.m_vShareDraws[uiFrond] < cost.m_afShares[uiLevel]);
    };
    double dToward = 0.0, dWeight = 0.0;
    for (int nLevel = 1; nLevel < nLevels && afCardCovers[0] > 0.0f; ++nLevel)
    {
        const double dFraction = double(nLevel) / double(nLevels - 1);
        const double dCardShare = double(afCardCovers[LevelOf(nLevel)]) / double(afCardCovers[0]);
        double dKept = 0.0, dDrawn = 0.0, dGrowing = 0.0;
        for (size_t i = 0; i < vAreas.size() && i < cost.m_auiLongestKept[LevelOf(nLevel)]; ++i)
        {
            dKept += vAreas[i];
            if (!IsDrawn(i, nLevel))
                continue;
            dDrawn += vAreas[i];
            bool bAlways = true;
            for (int nOther = 0; nOther < nLevels && bAlways; ++nOther)
                bAlways = IsDrawn(i, nOther);
            if (bAlways)
                dGrowing += vAreas[i];
        }
        if (dKept <= 0.0 || dCardShare <= 0.0)
            continue;
        // There the fronds cover the card's share x (drawn + growing x fraction x (scalar - 1)) of the kept ones.
        const double dPerScalar = dCardShare * dGrowing * dFraction / dKept;
        dToward += dPerScalar * (1.0 - dCardShare * dDrawn / dKept);
        dWeight += dPerScalar * dPerScalar;
    }
    const double dScalar = dWeight > 0.0 ? 1.0 + std::max(dToward / dWeight, 0.0) : 1.0;
    return float(std::min(dScalar, double(c_fMostFrondGrowth)));
}

// At each level of detail, the fronds thin as the branches that they replace did: as many are kept as the branches
// that draw there, the longest, and none where the branches drew nothing; where the budget holds fewer, those are
// drawn on the share of the nodes that the cost found. A frond is as long as its branch, stretched as the card is, and
// as wide as the frond generator makes all its fronds; the generator's area threshold at each level lies between the
// smallest frond that is kept there and the largest that is left out. A mesh frond is drawn on the share of the nodes
// that a frond count below one gives.
void FollowBranchLevels(CGenerator& frond, const SReplacedCost& cost, const SAssetMesh& card, float fStretch,
                        int nLevels)
{
    auto* pThreshold = dynamic_cast<CSplineProperty*>(frond.FindProperty(c_szFrondAreaThreshold));
    auto* pCount = dynamic_cast<CSplineProperty*>(frond.FindProperty(c_szLodFrondCount));
    const auto* pWidth = dynamic_cast<const CSplineProperty*>(frond.FindProperty(c_szFrondWidth));
    const auto* pPlanes = dynamic_cast<const CSplineProperty*>(frond.FindProperty(c_szCardPlanes));
    frond.BuildLodBasis();
    const std::optional<SLodBasis>& basis = frond.GetLodBasis();
    if (!pThreshold || !pCount || !pWidth || !pPlanes || !basis || basis->m_fFrondArea <= 0.0f || nLevels < 2)
        return;
    // Each frond's area as a share of the largest.
    std::vector<float> vShares;
    for (const float fLength : cost.m_vLengths)
        vShares.push_back(CSpineNode::MeasureFrondArea(pWidth->GetCurveValue(), fStretch * fLength) /
                          basis->m_fFrondArea);

    // A frond is left out where its share is at most one less the threshold's profile.
    std::vector<float> vProfile, vCounts;
    // A node's count of fronds is a whole number of them.
    const float fPlanes = std::max(std::trunc(pPlanes->GetCurveValue()), 1.0f);
    for (int nLevel = 0; nLevel < nLevels; ++nLevel)
    {
        const size_t uiLevel = size_t(std::min(nLevel, c_nMeshLodCount - 1));
        const size_t uiKept = std::min(cost.m_auiLongestKept[uiLevel], vShares.size());
        float fProfile = 1.0f;
        if (uiKept == 0)
            fProfile = 0.0f;
        else if (uiKept < vShares.size())
            fProfile = 1.0f - 0.5f * (vShares[uiKept - 1] + vShares[uiKept]);
        vProfile.push_back(fProfile);
        vCounts.push_back(cost.m_afShares[uiLevel] < 1.0f ? cost.m_afShares[uiLevel] / fPlanes : 1.0f);
    }
    pThreshold->SetProfileSpline(MakeLevelSteps(vProfile));
    pThreshold->SetCurveValue(1.0f);
    pThreshold->SetVariance(0.0f);
    pThreshold->EnsureUpToDate();
    pCount->SetProfileSpline(MakeLevelSteps(vCounts));
    pCount->EnsureUpToDate();

    if (auto* pSize = dynamic_cast<CSplineProperty*>(frond.FindProperty(c_szLodFrondSize)))
    {
        std::array<float, c_nMeshLodCount> afCardCovers{};
        for (size_t i = 0; i < afCardCovers.size(); ++i)
            afCardCovers[i] = MeasureCardCover(card.Lods[i]);
        pSize->SetCurveValue(FindFrondSizeScalar(cost, vShares, afCardCovers, nLevels));
        pSize->SetVariance(0.0f);
        pSize->SetParentPreset(ECurvePreset::Max);
        pSize->EnsureUpToDate();
    }
}

// At each level of detail the fronds wear the card's level of the same number, which has that level's budget: a model
// of two levels would otherwise wear the card's last level at its second. A frond wears the mesh's level 2 (1 - the
// curve's value x its profile), rounded, so the profile falls by a half at each level, and is flat about each level.
void WearCardLevelsAtTheirOwn(CGenerator& frond, int nLevels)
{
    auto* pIndex = dynamic_cast<CSplineProperty*>(frond.FindProperty(c_szFrondMeshIndex));
    if (!pIndex || nLevels < 2)
        return;
    std::vector<float> vProfile;
    for (int nLevel = 0; nLevel < nLevels; ++nLevel)
        vProfile.push_back(1.0f - float(std::min(nLevel, c_nMeshLodCount - 1)) / float(c_nMeshLodCount - 1));
    pIndex->SetProfileSpline(MakeLevelSteps(vProfile));
    pIndex->SetCurveValue(1.0f);
    pIndex->EnsureUpToDate();
}

// The name of each part's pictures and assets. The generators' names come from the document: they may hold what a
// file name cannot.
std::vector<std::string> NameParts(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<std::string> vWanted;
    for (const SSimplifyPart& part : vParts)
        vWanted.push_back(MakeFileName(vParts.size() == 1 ? choice.m_strName
                                                          : choice.m_strName + " " + part.m_pGenerator->GetName()));
    return NamePictures(vWanted);
}

void StretchLengths(CGenerator& frond, const SShotFrame& frame)
{
    for (const std::string_view strName : c_astrLengths)
    {
        // Each branch's length is its own draw about the value: both are stretched, so that the draw is too.
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(frond.FindProperty(strName)))
        {
            pCurve->SetCurveValue(pCurve->GetCurveValue() * frame.m_fStretch);
            pCurve->SetVariance(pCurve->GetVariance() * frame.m_fStretch);
        }
    }
}

// False, reported, when the generator has no such property.
bool SetInt(CGenerator& generator, const char* pszName, int nValue)
{
    RylProperty* pProperty = generator.FindProperty(pszName);
    if (!pProperty)
    {
        Printf("<error> The frond template has no property [%s].\n", pszName);
        return false;
    }
    pProperty->SetInt(nValue);
    return true;
}

void LayRowsAtEverySample(CGenerator& frond)
{
    const RylProperty* pSamples = frond.FindProperty(c_szSamples);
    auto* pRows = dynamic_cast<CSplineProperty*>(frond.FindProperty(c_szRows));
    if (!pSamples || !pRows)
        return;
    SetInt(frond, c_szRowStyle, c_nRowsCounted);
    pRows->SetCurveValue(float(std::max(pSamples->GetInt(), 2) - 1));
}

// The longest name of a file or a folder, in bytes.
constexpr size_t c_uiLongestName = 255;

// Every window shows the pictures as the files now hold them, in the materials of other models too.
void ShowPicturesAsWritten(CTreeModel& model, const std::vector<std::string>& vFiles)
{
    for (const std::string& strFile : vFiles)
    {
        if (!FileExists(strFile))
            continue;
        RylTexture::ReadAgain(strFile);
        model.GetAssets().MarkTextureForReload(strFile);
        Shell().ReloadAssetInAllWindows(strFile);
    }
}

// A link from one more parent, which keeps the links that lead into the frond already.
bool LinkFurtherParent(CTreeWindow& window, CGenerator& parent, CGenerator& frond)
{
    CTreeModel& model = window.m_cTreeModel;
    auto pNew = std::make_unique<CLink>(&model);
    CLink* pLink = pNew->SetEnds(&parent, &frond) ? model.AddLink(std::move(pNew)) : nullptr;
    if (!pLink)
    {
        Printf("<alert>A frond cannot grow on [%s].\n", parent.GetName());
        return false;
    }
    parent.DirtyNodeChildren();
    model.Invalidate();
    window.RecordUndo(pLink, "simplification", /*bCreated=*/true);
    return true;
}

// The frond generators: the first from the template, below the first part's first parent; the others copies of it.
// Each grows on every parent of its part. Empty when one cannot.
std::vector<CGenerator*> CreateFronds(CTreeWindow& window, const std::string& strTemplate,
                                      const std::vector<std::vector<CGenerator*>>& vParents)
{
    CTreeModel& model = window.m_cTreeModel;
    model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    vParents.front().front()->SetSelected(true);
    if (!window.LoadTemplate(strTemplate))
        return {};
    const std::vector<CGenerator*> vLoaded = model.GetSelectedGenerators();
    if (vLoaded.size() != 1)
    {
        Printf("<alert>The frond template [%s] must hold one generator.\n", strTemplate);
        return {};
    }
    // A template of leaves, or of branches, loads as well, but its generator would wear neither the card nor the
    // pictures.
    const RylProperty* pShowsFronds = vLoaded.front()->FindProperty(c_szFrondGeometry);
    if (vLoaded.front()->GetTemplateNode()->GetClassName() != "Spine" || !pShowsFronds || !pShowsFronds->GetBool())
    {
        Printf("<alert>The frond template [%s] holds no generator of fronds.\n", strTemplate);
        return {};
    }

    std::vector<CGenerator*> vFronds = vLoaded;
    for (size_t i = 1; i < vParents.size(); ++i)
    {
        model.SetAllSelected(false, false);
        vFronds.front()->SetSelected(true);
        window.Duplicate();
        CGenerator* pCopy = model.GetSelectedGenerators().front();
        if (CLink* pLink = CreateLink(&model, vParents[i].front(), pCopy))
        {
            pCopy->SetLevel(vParents[i].front()->GetLevel() + 1);
            pCopy->m_bEverBeenLinked = true;
            window.RecordUndo(pLink, "simplification", /*bCreated=*/true);
        }
        vFronds.push_back(pCopy);
    }
    for (size_t i = 0; i < vParents.size(); ++i)
    {
        for (size_t j = 1; j < vParents[i].size(); ++j)
        {
            if (!LinkFurtherParent(window, *vParents[i][j], *vFronds[i]))
                return {};
        }
    }
    return vFronds;
}

// The colour set, shaded as that of the pictured material (the colour picture is unlit), the material with the part's
// maps, and the card; answers the material's and the mesh's IDs.
std::pair<int, int> AddFrondAssets(CAssets& assets, const std::string& strName, const std::string& strColorPath,
                                   const std::vector<SShotFrame>& vPlanes, int nPicturedMaterial, int nMapSize,
                                   const std::array<int, c_nMeshLodCount>& anBudgets)
{
    const int nColorSet = assets.AddDefaultColorSet(strName);
    if (const SAssetMaterial* pPictured = assets.FindMaterial(nPicturedMaterial))
    {
        SAssetColorSet shading = assets.GetMaterialColorSet(*pPictured);
        for (SAssetColorSet& colorSet : assets.GetColorSets())
        {
            if (colorSet.ID == nColorSet)
            {
                shading.Name = colorSet.Name;
                shading.ID = colorSet.ID;
                colorSet = shading;
            }
        }
    }
    // The material wears the maps written for this part and no other file: not one that the user left in the folder,
    // nor one of another part whose name is this one's with a companion's suffix.
    MaterialImages astrMaps;
    for (size_t nMap = 0; nMap < std::size(c_apszPictureSuffixes); ++nMap)
        astrMaps[nMap] = WithSuffix(strColorPath, c_apszPictureSuffixes[nMap]);
    const int nMaterial = assets.AddMaterialFromImages(astrMaps, nColorSet);
    SAssetMesh& mesh = assets.GetMeshes()[size_t(assets.AddMesh(strName))];
    mesh.Embedded = true;
    mesh.Lods = MakeCardLevels(vPlanes, nMapSize, anBudgets);
    return {nMaterial, mesh.ID};
}

// Hidden by the user, or below a branch that is.
bool IsHiddenInView(const CNode& node)
{
    for (const CNode* pNode = &node; pNode; pNode = pNode->GetParentNode())
    {
        if (pNode->IsHidden())
            return true;
    }
    return false;
}

// The generators whose every node grows on a node of one of the given ones, or further below: these, and each one whose
// every parent is among them, in the model's order. What also grows on a generator that stays stays too.
std::vector<CGenerator*> ListGrowingOnlyBelow(const CTreeModel& model, const std::vector<CGenerator*>& vTops)
{
    std::unordered_map<const CGenerator*, bool> mapBelow;
    for (const CGenerator* pTop : vTops)
        mapBelow[pTop] = true;
    const std::function<bool(const CGenerator*)> IsBelow = [&](const CGenerator* pGenerator) {
        if (const auto it = mapBelow.find(pGenerator); it != mapBelow.end())
            return it->second;
        std::vector<CGenerator*> vParents;
        model.GetParentGenerators(pGenerator, vParents);
        const bool bBelow = !vParents.empty() && std::ranges::all_of(vParents, IsBelow);
        mapBelow[pGenerator] = bBelow;
        return bBelow;
    };
    std::vector<CGenerator*> vBelow;
    for (CGenerator* pGenerator : model.m_vGenerators)
    {
        if (IsBelow(pGenerator))
            vBelow.push_back(pGenerator);
    }
    return vBelow;
}

// What goes: the parts' generators, and what grows only below them.
std::vector<CGenerator*> ListReplacedGenerators(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    std::vector<CGenerator*> vGenerators;
    for (const SSimplifyPart& part : vParts)
        vGenerators.push_back(part.m_pGenerator);
    return ListGrowingOnlyBelow(model, vGenerators);
}

// Whether every parent of the generator is among those given: all its branches grow on them.
bool GrowsOnlyOn(const CTreeModel& model, const CGenerator& generator, const std::vector<CGenerator*>& vGenerators)
{
    std::vector<CGenerator*> vParents;
    model.GetParentGenerators(&generator, vParents);
    return !vParents.empty() && std::ranges::all_of(vParents, [&](const CGenerator* pParent) {
        return std::ranges::find(vGenerators, pParent) != vGenerators.end();
    });
}

// Where the fronds of each part grow: on every parent of its generator that stays, in the order of the links, so that
// a frond grows wherever one of its branches grew. Branches on a parent that goes are pictured with it. Empty, with an
// alert that names the cause, when a part has nowhere to grow.
std::vector<std::vector<CGenerator*>> FindFrondParents(const CTreeModel& model,
                                                       const std::vector<SSimplifyPart>& vParts)
{
    // A generator given twice would get fronds twice, each with pictures of its own.
    for (auto it = vParts.begin(); it != vParts.end(); ++it)
    {
        if (std::any_of(vParts.begin(), it,
                        [&](const SSimplifyPart& part) { return part.m_pGenerator == it->m_pGenerator; }))
        {
            Printf("<alert>The generator [%s] is given twice, and can give way to fronds only once.\n",
                   it->m_pGenerator->GetName());
            return {};
        }
    }
    const std::vector<CGenerator*> vReplaced = ListReplacedGenerators(model, vParts);
    std::vector<std::vector<CGenerator*>> vAllParents;
    for (const SSimplifyPart& part : vParts)
    {
        std::vector<CGenerator*> vParents;
        model.GetParentGenerators(part.m_pGenerator, vParents);
        if (vParents.empty())
        {
            Printf("<alert>The generator [%s] hangs below no other and cannot be replaced.\n",
                   part.m_pGenerator->GetName());
            return {};
        }
        std::erase_if(vParents, [&](const CGenerator* pParent) {
            return std::ranges::find(vReplaced, pParent) != vReplaced.end();
        });
        if (vParents.empty())
        {
            Printf("<alert>The generator [%s] grows only below others that are replaced, and is pictured with "
                   "them.\n",
                   part.m_pGenerator->GetName());
            return {};
        }
        vAllParents.push_back(std::move(vParents));
    }
    return vAllParents;
}

// What goes, as objects to delete.
std::vector<RylDisplayObject*> ListReplaced(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    const std::vector<CGenerator*> vReplaced = ListReplacedGenerators(model, vParts);
    return {vReplaced.begin(), vReplaced.end()};
}

// The generators that stay and grow somewhere below one that goes: they lose their nodes with its links, and those
// nodes that grew on what stays grow again. In the model's order.
std::vector<CGenerator*> ListRegrown(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    return ListGrownAgain(model, ListReplacedGenerators(model, vParts), {});
}

// The nodes that the user hid or deleted and that neither a frond nor a node that grows again keeps so: those that
// stand below a node that goes. They are pictured with one branch, and every frond wears that picture, whatever the
// user took away in its own place. A node whose edits are counted already counts once.
int CountLostTakenAway(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    if (!SysApp().GetWarnAboutNodeEditLosses())
        return 0;
    const std::vector<CGenerator*> vReplaced = ListReplacedGenerators(model, vParts);
    const auto IsReplaced = [&](const CGenerator* pGenerator) {
        return std::ranges::find(vReplaced, pGenerator) != vReplaced.end();
    };
    const auto IsPart = [&](const CGenerator* pGenerator) {
        return std::ranges::find(vParts, pGenerator, &SSimplifyPart::m_pGenerator) != vParts.end();
    };
    std::vector<CGenerator*> vAffected = vReplaced;
    std::ranges::copy(ListRegrown(model, vParts), std::back_inserter(vAffected));
    int nLost = 0;
    for (const CGenerator* pGenerator : vAffected)
    {
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            if (!(pNode->IsHiddenByUser() || pNode->IsDeleted()) || (pNode->IsEdited() && !pNode->IsDeleted()))
                continue;
            bool bLost = IsReplaced(pGenerator) && !IsPart(pGenerator);
            for (const CNode* pAbove = pNode->GetParentNode(); pAbove && !bLost; pAbove = pAbove->GetParentNode())
                bLost = IsReplaced(pAbove->GetGenerator());
            nLost += int(bLost);
        }
    }
    return nLost;
}

// The pictures change no link, so the parents found before them still hold.
bool ReplaceByFronds(CTreeWindow& window, const std::vector<SSimplifyPart>& vParts,
                     const std::vector<std::vector<CGenerator*>>& vParents, const SSimplifyChoice& choice,
                     const std::vector<std::string>& vPaths, const std::vector<std::vector<SShotFrame>>& vCards)
{
    CTreeModel& model = window.m_cTreeModel;
    std::vector<std::vector<SPropertySnapshot>> vPlacements;
    std::vector<int> vPicturedMaterials;
    std::vector<std::vector<STakenAwayPlace>> vTakenAway;
    std::vector<SReplacedCost> vReplaced;
    for (const SSimplifyPart& part : vParts)
    {
        vReplaced.push_back(CountReplaced(model, part));
        vPicturedMaterials.push_back(FindLargestMaterial(*part.m_pNode, c_nFullDetail));
        vPlacements.push_back(SnapshotPlacement(*part.m_pGenerator));
        vTakenAway.push_back(part.m_pGenerator->ListTakenAwayPlaces());
    }
    // A branch that the user hid or deleted stays so as the frond that grows in its place, and so does one of a
    // generator that stays below one that goes: the nodes of such a generator go with the links from what goes and grow
    // again as new objects, wherever they also grew on what stays.
    TakenAwayPlaces vRegrownTakenAway = ListTakenAwayPlaces(ListRegrown(model, vParts));
    const std::vector<std::string> vNames = NameParts(choice, vParts);

    // The user agreed to lose the node edits before the pictures were made.
    if (!model.DeleteObjects(ListReplaced(model, vParts), /*bRecordUndo=*/true, /*bEditLossAgreed=*/true))
        return false;

    CAssets& assets = model.GetAssets();
    window.RecordUndo(&assets, "simplification");
    std::vector<std::pair<int, int>> vAssets;
    for (size_t i = 0; i < vParts.size(); ++i)
        vAssets.push_back(AddFrondAssets(assets, vNames[i], vPaths[i], vCards[i], vPicturedMaterials[i],
                                         choice.m_nMapSize, BudgetCard(vReplaced[i])));
    model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    model.OnMeshesChanged(/*bGenerators=*/true, /*bNodes=*/true);

    const std::vector<CGenerator*> vFronds = CreateFronds(window, choice.m_strTemplate, vParents);
    for (size_t i = 0; i < vFronds.size(); ++i)
    {
        CGenerator& frond = *vFronds[i];
        ApplyPlacement(vPlacements[i], frond);
        StretchLengths(frond, vParts[i].m_sFrame);
        if (!SetInt(frond, c_szFrondMaterial, vAssets[i].first) || !SetInt(frond, c_szFrondMesh, vAssets[i].second) ||
            !SetInt(frond, c_szFrondLift, c_nLiftBySpine))
            return false;
        LayRowsAtEverySample(frond);
        const SAssetMesh* pCard = assets.GetMesh(vAssets[i].second);
        if (!pCard)
            return false;
        FollowBranchLevels(frond, vReplaced[i], *pCard, vParts[i].m_sFrame.m_fStretch, model.m_sLod.m_nComputedCount);
        WearCardLevelsAtTheirOwn(frond, model.m_sLod.m_nComputedCount);
        frond.SetName(vNames[i]);
        frond.SetSelected(true);
    }
    if (vFronds.size() != vParts.size())
        return false;
    for (size_t i = 0; i < vFronds.size(); ++i)
        vRegrownTakenAway.emplace_back(vFronds[i], std::move(vTakenAway[i]));
    return TakeAwayAgain(model, vRegrownTakenAway);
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

std::vector<SShotFrame> MeasureCards(const CTreeModel& /*model*/, const SSimplifyPart& part,
                                     const std::string& strTemplate)
{
    return MeasureCardShots(*part.m_pNode, c_nFullDetail, part.m_sFrame, CountCardPlanes(strTemplate));
}

namespace
{
bool IsKind(const CGenerator* pGenerator, std::string_view strKind)
{
    return !pGenerator->IsRootGenerator() && pGenerator->GetTemplateNode()->GetClassName() == strKind;
}

// Why the generator's kind keeps it from giving way to fronds; empty for branches, which alone can, and for the tree
// itself, which hangs below no other generator and is refused for that.
std::string FindKindFault(const CGenerator& generator)
{
    if (generator.IsRootGenerator() || IsKind(&generator, "Spine"))
        return {};
    if (IsKind(&generator, "SubDiv"))
        return FormatString("The generator [%s] makes subdivision branches, which their cage smooths into one "
                            "surface with the branches they join: a frond cannot take the place of a part of that "
                            "surface.",
                            generator.GetName());
    return FormatString("The generator [%s] makes no branches, and only branches can give way to fronds.",
                        generator.GetName());
}
} // namespace

SFrondCost CountFrondCost(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts,
                          const std::string& strTemplate, int nMapSize)
{
    SFrondCost cost;
    const size_t uiLevel = size_t(std::clamp(model.m_sLod.m_nCurrentIndex, 0, c_nMeshLodCount - 1));
    for (const SSimplifyPart& part : vParts)
    {
        const SReplacedCost replaced = CountReplaced(model, part);
        const std::array<SAssetMeshLod, c_nMeshLodCount> aLevels =
            MakeCardLevels(MeasureCards(model, part, strTemplate), nMapSize, BudgetCard(replaced));
        cost.m_nFronds += int64_t{replaced.m_anFrondsDrawn[uiLevel]} * int64_t(aLevels[uiLevel].Indices.size() / 3);
        cost.m_nReplaced += replaced.m_anTriangles[uiLevel];
    }
    return cost;
}

std::vector<CGenerator*> ChooseGeneratorsToSimplify(const CTreeModel& model)
{
    const std::vector<CGenerator*> vSelected = model.GetSelectedGenerators();
    // What grows only below the selected branches goes with them. A generator that grows elsewhere too is replaced
    // there by fronds of its own.
    std::vector<CGenerator*> vBranches;
    std::ranges::copy_if(vSelected, std::back_inserter(vBranches),
                         [&](const CGenerator* pGenerator) { return IsKind(pGenerator, "Spine"); });
    const std::vector<CGenerator*> vReplaced = ListGrowingOnlyBelow(model, vBranches);
    std::vector<CGenerator*> vChosen;
    for (CGenerator* pGenerator : vSelected)
    {
        if (GrowsOnlyOn(model, *pGenerator, vReplaced))
            continue;
        if (IsKind(pGenerator, "SubDiv"))
        {
            Printf("<alert>%s\n", FindKindFault(*pGenerator));
            return {};
        }
        // Only a branch can give way to a frond.
        if (IsKind(pGenerator, "Spine"))
            vChosen.push_back(pGenerator);
    }
    if (vChosen.empty())
        Printf("<alert>Select the branch generators that fronds are to replace.\n");
    return vChosen;
}

std::vector<SSimplifyPart> PlanSimplification(const CTreeModel& model, const std::vector<CGenerator*>& vGenerators)
{
    std::vector<SSimplifyPart> vParts;
    for (CGenerator* pGenerator : vGenerators)
    {
        // What the menu does not offer is refused here too.
        if (const std::string strFault = FindKindFault(*pGenerator); !strFault.empty())
        {
            Printf("<alert>%s\n", strFault);
            return {};
        }
        // A frond grows as the branches grew; where the user drew them, it cannot follow.
        if (pGenerator->IsHandDrawn())
        {
            Printf("<alert>The generator [%s] is drawn by hand, and fronds cannot grow where its branches are.\n",
                   pGenerator->GetName());
            return {};
        }
        // What the user has hidden shows nothing to stand in for, and is no reason to think the branches absent.
        if (pGenerator->IsHidden())
        {
            Printf("<alert>The generator [%s] is hidden. Show it to simplify it.\n", pGenerator->GetName());
            return {};
        }
        SSimplifyPart part{.m_pGenerator = pGenerator};
        bool bAnyPresent = false;
        for (CNode* pNode : pGenerator->GetNodes())
        {
            bAnyPresent = bAnyPresent || (pNode->IsPresent() && pNode->AreAncestorsPresent());
            if (pNode->IsPresent() && !pNode->IsHidden() && !pNode->IsCulled())
            {
                if (const std::optional<SShotFrame> frame = MeasureShot(*pNode, c_nFullDetail))
                {
                    part.m_pNode = pNode;
                    part.m_sFrame = *frame;
                    break;
                }
            }
        }
        if (!part.m_pNode)
        {
            if (bAnyPresent && std::ranges::all_of(pGenerator->GetNodes(), [](const CNode* pNode) {
                    return !pNode->IsPresent() || !pNode->AreAncestorsPresent() || IsHiddenInView(*pNode);
                }))
                Printf("<alert>Every branch of the generator [%s] is hidden. Show one of them to simplify them.\n",
                       pGenerator->GetName());
            else
                Printf("<alert>The generator [%s] shows nothing that a frond could stand in for.\n",
                       pGenerator->GetName());
            return {};
        }
        vParts.push_back(part);
    }
    if (FindFrondParents(model, vParts).size() != vParts.size())
        return {};
    return vParts;
}

std::vector<std::string> GetPicturePaths(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    return ListColorPictures(choice.m_strFolder, NameParts(choice, vParts));
}

std::vector<std::string> ListPictureFiles(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    return ListWithCompanions(GetPicturePaths(choice, vParts));
}

std::string ResolveFolder(const std::string& strFolder)
{
    if (!strFolder.starts_with('/'))
        return strFolder;
    // Only a ".." makes the system's path differ from the text, since the system takes it from where the links before
    // it lead. Elsewhere the links stay as they are typed, so that a folder beside the model is stored relative to it
    // in the saved model, however the user reaches the model's folder.
    std::filesystem::path resolved("/");
    for (const std::filesystem::path& part : std::filesystem::path(strFolder).relative_path())
    {
        if (part.empty() || part == ".")
            continue;
        if (part != "..")
        {
            resolved /= part;
            continue;
        }
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(resolved, error);
        if (std::filesystem::is_directory(status))
        {
            resolved = std::filesystem::canonical(resolved, error).parent_path();
            if (error)
                return strFolder;
        }
        // A folder still to be made is made in the one above it, which is then where its ".." leads.
        else if (status.type() == std::filesystem::file_type::not_found &&
                 !std::filesystem::is_symlink(std::filesystem::symlink_status(resolved, error)))
            resolved = resolved.parent_path();
        // The system cannot go up from a file or through a link that leads nowhere: the folder stays as it is, and
        // cannot be made.
        else
            return strFolder;
    }
    return resolved.string();
}

std::string FindNamingFault(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    // The dialog shows these beside its fields, where a long name would stretch it: they say what is wrong, and leave
    // the names to the fields that show them.
    if (choice.m_strName.empty())
        return "Give the pictures a name.";
    if (choice.m_strFolder.empty())
        return "Choose the folder where the pictures go.";
    // A relative folder would be taken from the program's current folder, and the saved model would look for it in
    // its own.
    if (!IsSystemAbsolutePath(choice.m_strFolder))
        return "Give the folder with its whole path.";
    // A material takes only plain file names. The pictures' own names are made of them already.
    if (!CAssets::IsPlainFilename(choice.m_strFolder))
        return "The folder contains invalid characters: the file names of a material may hold only plain ASCII "
               "characters.";
    if (std::string strFault = FindFolderFaultForDocument(choice.m_strFolder); !strFault.empty())
        return strFault;
    for (const std::filesystem::path& folder : std::filesystem::path(choice.m_strFolder))
    {
        if (const size_t uiLength = folder.string().size(); uiLength > c_uiLongestName)
            return FormatString("The folder is named through a folder whose name has %d characters, and a name may "
                                "have at most %d.",
                                uiLength, c_uiLongestName);
    }
    // The folder can be made only below a folder: the nearest of its path that is there must be one, not a file nor a
    // link that leads nowhere or round in a loop.
    std::error_code error;
    std::filesystem::path there(choice.m_strFolder);
    while (!std::filesystem::exists(std::filesystem::symlink_status(there, error)) && there != there.parent_path())
        there = there.parent_path();
    if (!std::filesystem::is_directory(std::filesystem::status(there, error)))
        return "The folder cannot be made: its path runs through a file, or through a link that leads nowhere or "
               "round in a loop.";
    return FindNameLengthFault(choice, vParts);
}

std::string FindNameLengthFault(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts)
{
    for (const std::string& strFile : ListPictureFiles(choice, vParts))
    {
        const std::string strName = StripPath(strFile);
        if (strName.size() > c_uiLongestName)
        {
            const std::string strEnding = strName.substr(std::min(choice.m_strName.size(), strName.size()));
            return FormatString("The name is too long: with \"%s\", a picture's file name would have %d characters, "
                                "and a file's name may have at most %d.",
                                ShowInMessage(strEnding), strName.size(), c_uiLongestName);
        }
        // The files that stand in for the pictures on the way have longer names.
        if (const size_t uiLength = MeasureLongestPath(strFile); uiLength > c_uiLongestPath)
            return FormatString("The folder is too long: a path that the pictures are written to would have %d "
                                "characters, and a path may have at most %d.",
                                uiLength, c_uiLongestPath);
    }
    return {};
}

int CountLostNodeEdits(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts)
{
    return model.CountEditsLostByDeleting(ListReplaced(model, vParts)) + CountLostTakenAway(model, vParts);
}

bool Simplify(CTreeWindow& window, const std::vector<SSimplifyPart>& vParts, const SSimplifyChoice& given)
{
    const std::vector<std::vector<CGenerator*>> vParents = FindFrondParents(window.m_cTreeModel, vParts);
    if (vParts.empty() || vParents.size() != vParts.size())
        return false;
    if (!FileExists(given.m_strTemplate))
    {
        Printf("<alert>The frond template [%s] cannot be found.\n", given.m_strTemplate);
        return false;
    }
    // One folder for everything that follows: the checks, the folders made, the materials' file names, and so the
    // paths that the saved model keeps.
    SSimplifyChoice choice = given;
    choice.m_strFolder = ResolveFolder(given.m_strFolder);
    if (const std::string strFault = FindNamingFault(choice, vParts); !strFault.empty())
    {
        Printf("<alert>%s\n", strFault);
        return false;
    }
    // Every file of the run is looked at before the first shot, and the user asked what the run would lose, so that
    // the user does not wait for a run that cannot end well.
    const std::vector<std::string> vPaths = GetPicturePaths(choice, vParts);
    const std::vector<std::string> vFiles = ListPictureFiles(choice, vParts);
    const auto CanWriteThere = [&] {
        if (!CanTakeThePlaces(vFiles))
            return false;
        // Pictures that materials of the model wear would change what they show, and an undo would not take that
        // back.
        const std::string strWorn = FindWornPictures(window, vFiles);
        if (!strWorn.empty())
            Printf("<alert>%s\n", strWorn);
        return strWorn.empty();
    };
    if (!CanWriteThere())
        return false;
    // A file that is there is replaced only as the user agreed, and one that has come since the user was asked is
    // not.
    if (const std::string strThere = FindFilesNotToReplace(vFiles, choice.m_vReplaceable); !strThere.empty())
    {
        Printf("<alert>%s\n", strThere);
        return false;
    }
    CPictureFiles files(choice.m_vReplaceable);
    if (const int nLost = CountLostNodeEdits(window.m_cTreeModel, vParts);
        nLost > 0 && !SysApp().ConfirmNodeEditLoss(nLost))
        return false;
    // The places are held from here on, and looked at again as they are held: the question left time to change them.
    if (!files.MakeFolder(choice.m_strFolder) || !CPictureFiles::CanWrite(vFiles) || !files.Hold(vFiles) ||
        !CanWriteThere())
        return false;

    std::vector<std::vector<SShotFrame>> vCards;
    int nShots = 0;
    for (const SSimplifyPart& part : vParts)
    {
        vCards.push_back(MeasureCards(window.m_cTreeModel, part, choice.m_strTemplate));
        nShots += COpenGLShotMaker::CountShots(vCards.back());
    }
    {
        // The bar moves with every shot, the last step replaces the branches. Within a shot the user's Cancel is
        // heard after every pass.
        const int nParts = int(vParts.size());
        CScopedProgress progress("Simplifying", nShots + 1, /*bCancelButton=*/true);
        COpenGLShotMaker shots(window);
        int nShotsTaken = 0;
        std::string strText;
        shots.SetShotTaken([&] { return progress.Update(++nShotsTaken, strText); });
        for (size_t i = 0; i < vParts.size(); ++i)
        {
            strText = FormatString("Pictures of [%s], %d of %d", vParts[i].m_pGenerator->GetName(), int(i) + 1, nParts);
            if (!progress.Update(nShotsTaken, strText))
                return false;
            const SFrondMaps maps =
                shots.RenderMaps(*vParts[i].m_pNode, vCards[i], choice.m_nMapSize, choice.m_nPasses);
            if (maps.IsEmpty())
                return false;
            const RylImage* apImages[] = {&maps.m_cColor, &maps.m_cNormal, &maps.m_cSpecular};
            for (size_t nMap = 0; nMap < std::size(apImages); ++nMap)
            {
                if (!files.Write(*apImages[nMap], WithSuffix(vPaths[i], c_apszPictureSuffixes[nMap])))
                    return false;
            }
        }
        if (!progress.Update(nShots + 1, "Replacing the branches"))
            return false;
    }
    if (!files.PutInPlace())
        return false;
    ShowPicturesAsWritten(window.m_cTreeModel, vFiles);

    window.CloseUndoStep();
    const SSelectionSet selection = IdentifySelection(window.m_cTreeModel);
    // What was done before the failure goes back, and leaves no step behind: the redo of an earlier run stays. What
    // undo brings back are new objects, which are selected as those they stand for were.
    const bool bDone = window.EditOrTakeBack(
        [&] { return ReplaceByFronds(window, vParts, vParents, choice, vPaths, vCards); }, "simplification");
    if (!bDone)
        SelectExactly(window.m_cTreeModel, selection);
    if (bDone)
        files.Keep();
    else
    {
        files.TakeBack();
        ShowPicturesAsWritten(window.m_cTreeModel, vFiles);
    }
    SysApp().OnSelectionChanged();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().LayoutGenerationEditor(/*bAnimate=*/false);
    SysApp().RequestRedrawAll();
    Shell().UpdateAssetPanes();
    return bDone;
}
