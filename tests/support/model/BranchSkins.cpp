/*
 * Builds branches with predictable geometry, then extracts and checks the skins they produce.
 * Configure and SetProfile prepare a generator, ComputeBranches brings the model up to date and
 * finds its nodes, and GetSkins collects their non-empty skins. The checks work on those skins
 * alone: IsSound covers the numbers and indices that FacesItsNormals and CountOpenEdges rely on.
 */
#include "support/model/BranchSkins.h"

#include "assets/Assets.h"
#include "assets/mesh/Normalisation.h"

#include <map>

namespace
{
bool IsUnit(const RylVector3& v)
{
    return std::abs(v.Length() - 1.0f) < 1e-3f;
}

bool AreInRange(std::span<const uint32_t> indices, uint32_t uiCount)
{
    return std::ranges::all_of(indices, [=](uint32_t uiIndex) { return uiIndex < uiCount; });
}
} // namespace

void Configure(CGenerator* pGenerator, const Settings& vSettings)
{
    for (const auto& [strPath, dValue] : vSettings)
    {
        // Variance goes first, so that the curve yields the value set below without random spread.
        // Properties of other kinds fail the cast and are simply set.
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(strPath)))
            pCurve->SetVariance(0.0f);
        SetProperty(pGenerator, strPath, dValue);
    }
}

void SetProfile(CGenerator* pGenerator, const std::string& strPath, ECurvePreset ePreset)
{
    CSplineProperty& curve = GetCurve(pGenerator, strPath);
    curve.EnsureProfileSpline().SetPreset(ePreset);
    curve.NotifyChanged();
    pGenerator->RefreshIfDirty();
}

CGenerator* AddPlainBranch(CTestModel& model, CGenerator* pParent, const Settings& vSettings)
{
    CGenerator* pGenerator = model.Add("Spine", pParent, 1);
    // These values take away randomness, bending, forks and displacement. The caller's settings
    // are applied after them and the profile, so they win where both name the same property.
    Configure(pGenerator, {{"Spine:Length", 10},
                           {"Spine:Perturbance", 0},
                           {"Spine:Break chance", 0},
                           {"Bifurcation:Chance", 0},
                           {"Branch:Radius style", 0},
                           {"Branch:Radius", 1},
                           {"Displacement:Branch:Amount", 0},
                           {"Displacement:Cap:Amount", 0},
                           {"Texture Coordinates:Base:U offset", 0},
                           {"Texture Coordinates:Base:V offset", 0}});
    SetProfile(pGenerator, "Branch:Radius", ECurvePreset::Max);
    Configure(pGenerator, vSettings);
    return pGenerator;
}

int AddFrondMesh(CTreeModel& model, float fFold)
{
    // 5 columns and 9 rows of vertices enclose 4 by 8 quads, which gives 32 * 6 = 192 indices.
    constexpr uint32_t c_uiColumns = 5;
    constexpr uint32_t c_uiRows = 9;
    const int nIndex = model.GetAssets().AddMesh("Frond");
    SAssetMesh& mesh = model.GetAssets().GetMeshes()[nIndex];
    SAssetMeshLod& lod = mesh.Lods[0];
    for (uint32_t i = 0; i < c_uiColumns * c_uiRows; ++i)
    {
        SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
        vertex.TexCoord = {static_cast<float>(i % c_uiColumns) / (c_uiColumns - 1),
                           static_cast<float>(i / c_uiColumns) / (c_uiRows - 1)};
        // Runs from -1 to 1 across the mesh. The height fFold * fX * fX is therefore 0 along the
        // middle and fFold at both edges.
        const float fX = 2.0f * vertex.TexCoord.x - 1.0f;
        vertex.Position = {fX, 8.0f * vertex.TexCoord.y, fFold * fX * fX};
        // The slope of the height across the mesh is 2 * fFold * fX, so this vector is
        // perpendicular to the surface before it is scaled to unit length.
        vertex.Normal = Normalized({-2.0f * fFold * fX, 0.0f, 1.0f});
        // Each vertex outside the first column and first row closes the quad behind it. For i = 6
        // the triangles are 6, 5, 0 and 6, 0, 1, both counter-clockwise seen from +Z, which agrees
        // with the normals.
        if (i % c_uiColumns > 0 && i >= c_uiColumns)
            lod.Indices.insert(lod.Indices.end(),
                               {i, i - 1, i - 1 - c_uiColumns, i, i - 1 - c_uiColumns, i - c_uiColumns});
    }
    NormaliseLoadedLod(mesh, 0);
    model.OnMeshesChanged(true, true);
    return mesh.ID;
}

void UseFrondMesh(CGenerator* pGenerator, int nMeshId)
{
    pGenerator->ApplyDroppedMesh(0, 0, nMeshId, static_cast<int>(EBranch::FrondMaterial), /*bAllRows=*/true,
                                 /*bAdd=*/false);
}

std::vector<CSpineNode*> ComputeBranches(CTreeModel& model, const CGenerator* pGenerator)
{
    // Nodes are gathered only after the computation, so that the list reflects the pending
    // changes.
    model.ComputeAndCull();
    std::vector<CSpineNode*> vBranches;
    for (CNode* pNode : GetNodesInTreeOrder(model))
    {
        // The cast below is unchecked, so the generator must be one that makes spine nodes.
        if (pNode->GetGenerator() == pGenerator)
            vBranches.push_back(static_cast<CSpineNode*>(pNode));
    }
    return vBranches;
}

std::vector<const CSkin*> GetSkins(const CSpineNode& node, int nLod)
{
    std::vector<const CSkin*> vSkins;
    for (const auto& pPart : node.GetParts(node.GetLods()[nLod]))
        std::ranges::copy_if(pPart->GetSkins(), std::back_inserter(vSkins),
                             [](const CSkin* p) { return p && p->HasGeometry(); });
    return vSkins;
}

testing::AssertionResult IsSound(const CSkin& skin)
{
    if (skin.GetIndexCount() % 3 != 0 || !AreInRange(skin.Indices(), skin.GetVertexCount()) ||
        !AreInRange(skin.QuadIndices(), skin.GetVertexCount()))
        return testing::AssertionFailure() << "bad indices";

    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const SSkinVertex& vertex = skin.Vertices()[i];
        const auto afSlots = vertex.GetSlots();
        if (!std::ranges::all_of(afSlots, [](float f) { return std::isfinite(f); }) || !IsUnit(vertex.m_vecNormal) ||
            !IsUnit(vertex.m_vecTangent) || !IsUnit(vertex.m_vecBinormal))
            return testing::AssertionFailure() << "vertex " << i << " is " << testing::PrintToString(afSlots);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult FacesItsNormals(const CSkin& skin)
{
    for (uint32_t i = 0; i < skin.GetIndexCount(); i += 3)
    {
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area. Triangles with almost no area are skipped
        // below, as their direction means nothing.
        const RylVector3 vecFace =
            Cross(skin.GetCorner(i, 1) - skin.GetCorner(i, 0), skin.GetCorner(i, 2) - skin.GetCorner(i, 0));
        RylVector3 vecNormals;
        for (uint32_t uiCorner = 0; uiCorner < 3; ++uiCorner)
            vecNormals += skin.Vertices()[skin.GetIndex(i + uiCorner)].m_vecNormal;
        if (vecFace.Length() > 1e-6f && Dot(vecFace, vecNormals) <= 0.0f)
            return testing::AssertionFailure()
                   << "triangle " << i / 3 << " of " << skin.GetTriangleCount() << " faces away";
    }
    return testing::AssertionSuccess();
}

int CountOpenEdges(const std::vector<const CSkin*>& vSkins)
{
    using Point = std::array<float, 3>;
    // Edges are keyed by their two end points in sorted order, and the value counts +1 for one
    // direction and -1 for the other. Two triangles that share an edge and are wound alike cross
    // it in opposite directions, which leaves 0. A lone triangle has 3 open edges, and a square of
    // two triangles has 4.
    std::map<std::pair<Point, Point>, int> mapBalance;
    for (const CSkin* pSkin : vSkins)
    {
        for (uint32_t i = 0; i < pSkin->GetIndexCount(); ++i)
        {
            // Positions must match exactly, as there is no tolerance. For i = 5 the triangle
            // starts at 3, and the edge runs from corner 2 back to corner 0.
            const auto from = std::bit_cast<Point>(pSkin->GetCorner(i - i % 3, i % 3));
            const auto to = std::bit_cast<Point>(pSkin->GetCorner(i - i % 3, (i + 1) % 3));
            if (from != to)
                mapBalance[std::minmax(from, to)] += from < to ? 1 : -1;
        }
    }
    return static_cast<int>(std::ranges::count_if(mapBalance, [](const auto& edge) { return edge.second != 0; }));
}
