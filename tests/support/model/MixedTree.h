// A tree that has every kind of surface, for the passes that go over a whole model.
#pragma once

#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/subdivision/SubDivNode.h"
#include "model/nodes/zone/ZoneNode.h"
#include "support/model/BranchSkins.h"
#include "support/model/ForceFixture.h"
#include "support/model/LeafFixture.h"
#include "support/model/ZoneFixture.h"

// The parent must not be null, as its level sets the new one. Settings are applied last, after the
// link and the count, so they can override what was set before.
inline CGenerator* AddGenerator(CTreeModel& model, const std::string& strKind, CGenerator* pParent, int nCount,
                                const Settings& vSettings = {})
{
    CGenerator* pGenerator = CreateGenerator(&model, model.FindNodeTemplate(strKind));
    pGenerator->SetLevel(pParent->GetLevel() + 1);
    CreateLink(&model, pParent, pGenerator);
    SetCount(pGenerator, nCount);
    Configure(pGenerator, vSettings);
    return pGenerator;
}

// At three levels of detail: forked and welded limbs with caps, strip and mesh fronds, cards, leaf meshes, a
// subdivision trunk, a mesh zone and a floor that is a mesh force.
struct SMixedTree
{
    // Builds parents before their children and computes once at the end, so the generators and the
    // floor are complete before anything grows.
    explicit SMixedTree(CTreeModel& model)
    {
        CGenerator* pTree = model.GetTreeGenerator();
        SetProperty(pTree, "Level of Detail:Enabled", 1);
        m_pTrunk = AddGenerator(model, "Spine", pTree, 1, {{"Spine:Break chance", 0}, {"Geometry Types:Cap", 1}});
        m_pLimbs = AddGenerator(model, "Spine", m_pTrunk, 4,
                                {{"Spine:Length", 10},
                                 {"Spine:Start angle", 0.35},
                                 {"Bifurcation:Chance", 0.6},
                                 {"Branch:Welding:Enabled", 1},
                                 {"Geometry Types:Cap", 1}});
        // Shared by the strips and the mesh fronds, which differ only in the mesh that the second
        // one is given.
        const Settings vFronds = {{"Spine:Length", 4}, {"Spine:Start angle", 0.35}, {"Geometry Types:Frond", 1}};
        m_pStrips = AddGenerator(model, "Spine", m_pLimbs, 1, vFronds);
        m_pMeshFronds = AddGenerator(model, "Spine", m_pLimbs, 1, vFronds);
        UseFrondMesh(m_pMeshFronds, AddFrondMesh(model, 0.3f));
        m_pCards = AddGenerator(model, "Leaf", m_pLimbs, 3);
        SetLeafGeometry(m_pCards, c_nNoMeshChoice);
        m_pLeaves = AddGenerator(model, "Leaf", m_pLimbs, 3);
        // The cage between the tree and the subdivision trunk is kept in no member, and
        // GetGenerators does not return it.
        m_pSubDiv = AddGenerator(model, "SubDiv", AddGenerator(model, "Cage", pTree, 1), 1,
                                 {{"Spine:Length", 8}, {"Spine:Start angle", 0.2}});

        CAssets& assets = model.GetAssets();
        // AddMaterial gives an index, while the zone and the floor are given the ID found at that
        // index.
        const int nMaterial = assets.AddMaterial("Stone");
        model.OnMaterialsChanged(true, true);
        m_pZone = AddGenerator(model, "Zone", pTree, 1, {{"Meshes:Include in model", 1}});
        SetZoneMesh(m_pZone, AddFrondMesh(model, 0.5f), assets.GetMaterials()[nMaterial].ID);
        SetProperty(m_pZone, "Meshes:Place at origin", 0);
        // With three levels the floor holds its two triangles three times at level 0, twice at
        // level 1 and once at level 2: 18, 12 and 6 indices over four vertices each.
        m_pFloor = AddForce(model, EForceType::Mesh, AddFloorMesh(model, 3));
        m_pFloor->DropMaterial(assets.GetMaterials()[nMaterial].ID);
        // Has to follow the last mesh added, since a mesh made after this loop would not be
        // marked.
        for (SAssetMesh& mesh : assets.GetMeshes())
            mesh.Embedded = true;
        EXPECT_TRUE(model.ComputeAndCull());
    }

    // Leaves out the tree generator, the cage and the floor, which is a force and not a generator.
    std::vector<CGenerator*> GetGenerators() const
    {
        return {m_pTrunk, m_pLimbs, m_pStrips, m_pMeshFronds, m_pCards, m_pLeaves, m_pSubDiv, m_pZone};
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pLimbs;
    CGenerator* m_pStrips;
    CGenerator* m_pMeshFronds;
    CGenerator* m_pCards;
    CGenerator* m_pLeaves;
    CGenerator* m_pSubDiv;
    CGenerator* m_pZone;
    CForceObject* m_pFloor;
};

// The skins that a node or a force shows at one level of detail.
inline std::vector<const CSkin*> GetShownSkins(RylDisplayObject* pObject, int nLod)
{
    // Forces are sorted out first because whatever remains is cast to a node unchecked. A node
    // that is not effectively valid shows nothing, and a node of a kind not named here gives an
    // empty list.
    std::vector<const CSkin*> vSkins;
    if (auto* pForce = dynamic_cast<CForceObject*>(pObject))
        vSkins = {pForce->GetLodSkin(nLod)};
    else if (!static_cast<CNode*>(pObject)->IsEffectivelyValid())
        return {};
    else if (auto* pBranch = dynamic_cast<CSpineNode*>(pObject))
        vSkins = GetSkins(*pBranch, nLod);
    else if (auto* pLeaf = dynamic_cast<CLeafNode*>(pObject))
        vSkins = {pLeaf->GetSkin(nLod)};
    else if (auto* pZone = dynamic_cast<CZoneNode*>(pObject))
        vSkins = {pZone->GetSkin(nLod)};
    else if (auto* pSubDiv = dynamic_cast<CSubDivNode*>(pObject))
        vSkins = {pSubDiv->GetSubDivSkin(SUBDIV_BRANCH_SKIN), pSubDiv->GetSubDivSkin(SUBDIV_CAP_SKIN)};
    // Removes null and empty skins, which is why ForEachShownSkin can dereference each pointer
    // without a test.
    std::erase_if(vSkins, [](const CSkin* pSkin) { return !pSkin || !pSkin->HasGeometry(); });
    return vSkins;
}

// Calls visit(owner, skin) for the skins of all nodes and forces.
template <class TVisit>
void ForEachShownSkin(const CTreeModel& model, int nLod, const TVisit& visit)
{
    // Forces come first, then the nodes in tree order, so values gathered from two models built
    // alike line up by position.
    std::vector<RylDisplayObject*> vObjects(model.m_vForceObjects.begin(), model.m_vForceObjects.end());
    std::ranges::copy(GetNodesInTreeOrder(model), std::back_inserter(vObjects));
    for (RylDisplayObject* pObject : vObjects)
    {
        for (const CSkin* pSkin : GetShownSkins(pObject, nLod))
            visit(pObject, *pSkin);
    }
}

// One field of every vertex's side record, at all levels of detail.
template <class T>
std::vector<T> CollectExtras(const CTreeModel& model, T SSkinVertexExtra::*pField)
{
    // The model must have been computed, as the number of computed levels bounds the loop. Values
    // are appended level by level, so skins that ignore the level come up once for each: three
    // times in a model with three levels.
    std::vector<T> vValues;
    for (int nLod = 0; nLod < model.GetComputedLodCount(); ++nLod)
    {
        ForEachShownSkin(model, nLod, [&](RylDisplayObject*, const CSkin& skin) {
            for (const SSkinVertexExtra& extra : skin.Extras())
                vValues.push_back(extra.*pField);
        });
    }
    return vValues;
}
