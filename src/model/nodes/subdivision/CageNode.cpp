/*
 * Gathers the polygons of the subdivision branches below a node, welds them into one mesh, refines
 * it and hands the quads back to the branches' skins. Compute() unregisters the branches and sets
 * a pending flag; the branches then build and register again, and AssignBoneId() consumes the flag
 * to run BuildCage(). Between those two steps BuildCageSkin() can weld a separate, unrefined mesh
 * for collections. The welded mesh and the list of quad counts remain until the next Compute(),
 * for export and for noticing that the set of branches has changed.
 */
#include "model/nodes/subdivision/CageNode.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/subdivision/CageSkins.h"
#include "model/nodes/subdivision/CatmullClark.h"
#include "model/nodes/subdivision/SubDivNode.h"

#include <bit>
#include <map>
#include <tuple>
#include <utility>

namespace
{
// Keys of the rows in the property table, passed to Edit() to reach a property.
enum class ECage
{
    Level,
    Relax
};

// Both statics are made on the first call and shared by all cage nodes. The table is built from
// the rows, so the rows must be declared first.
const CPropertyTable& GetCagePropertyTable()
{
    using namespace Records;
    static const SPropertyRecord s_aRows[] = {
        Integer(ECage::Level, "Subdivision:Level").Value(1).Range(0, 12).Seed(0).DirtiesNode().DirtiesGeometry(),
        Real(ECage::Relax, "Subdivision:Relax")
            .Value(0.25)
            .Range(0, 1)
            .Profile(ECurvePreset::LinearGrowth)
            .Seed(0)
            .DirtiesNode()
            .DirtiesGeometry(),
    };
    static const CPropertyTable s_cTable(s_aRows, {"Random Seeds:Cage"});
    return s_cTable;
}

bool IsForceProperty(const RylProperty* pProperty)
{
    // Matches the text anywhere in the name, not just at its start. A null property is no force
    // property.
    return pProperty && pProperty->GetName().find("Forces:") != std::string::npos;
}

// A subdivision branch grows only on a cage or on another of its kind. Parents come before their children.
void CollectBranches(const CNode& parent, std::vector<CSubDivNode*>& vBranches)
{
    for (CNode* pChild : parent.GetChildNodes())
    {
        if (!pChild->IsSubDivNode())
            continue;
        vBranches.push_back(static_cast<CSubDivNode*>(pChild));
        CollectBranches(*pChild, vBranches);
    }
}

// Dirty branches that a compute does not reach are left out: they stay dirty for good.
bool HasChangedBranch(const CNode& parent)
{
    // Where generating children has failed, nothing below counts as a change, whatever state the
    // children are in.
    if (parent.HasChildGenerationFailed())
        return false;
    return std::ranges::any_of(parent.GetChildNodes(), [](const CNode* pChild) {
        if (!pChild->IsSubDivNode())
            return false;
        // A branch that is deleted or left out matters only while it is still registered, because
        // the cage then still contains its polygons. The next Compute() unregisters it, after
        // which it no longer asks for a rebuild.
        if (!pChild->TakesPartInCompute() || pChild->IsDeleted())
            return static_cast<const CSubDivNode*>(pChild)->IsRegistered();
        return pChild->NeedsCompute() || pChild->NeedsGeometry() || HasChangedBranch(*pChild);
    });
}

// Appends the polygons that no junction has cut away.
void AppendFaces(const CSubDivNode& branch, std::vector<const SCagePolygon*>& vFaces)
{
    for (const SCagePolygon& face : branch.GetCage().m_vCageFaces)
    {
        // The pointers lead into the branch's own list of faces, so they hold only until that list
        // changes.
        if (face.m_bPresent)
            vFaces.push_back(&face);
    }
}
} // namespace

int LimitSubdivisionLevel(size_t uiCageQuads, int nWanted)
{
    int nLevel = 0;
    // Each level turns one quad into four. With 300 quads and level 6 wanted, the count goes 1200,
    // 4800, 19200, 76800, 307200; the next step would be 1228800, over the limit of 1000000, so
    // the result is 5. An empty cage counts as one quad, since zero would never reach the limit.
    for (size_t uiQuads = std::max<size_t>(uiCageQuads, 1); nLevel < nWanted && 4 * uiQuads <= c_uiMostRefinedQuads;
         uiQuads *= 4)
        ++nLevel;
    return nLevel;
}

CCageNode::CCageNode() : CNode(GetCagePropertyTable()) {}

// ---- Properties ----

void CCageNode::ReadXml(RylXMLInterface& xml)
{
    CNode::ReadXml(xml);
    SetDirty();
}

void CCageNode::Calculate()
{
    CNode::Calculate();
    if (m_bRebuildingNodeEdits || !HasProperties())
        return;

    for (const ECage eRecord : {ECage::Level, ECage::Relax})
    {
        if (!Edit(eRecord).IsOffsetChanged())
            continue;
        // The edited flag is only ever raised here. Setting an offset back to none still dirties
        // the node, but leaves the flag as it was.
        m_bEdited = m_bEdited || !Edit(eRecord).HasNoOffset();
        SetDirty();
    }
}

bool CCageNode::IsPropertyShown(const RylProperty* pProperty) const
{
    return !IsForceProperty(pProperty) && !(HasProperties() && pProperty == m_pCommonProperties->m_pChildCount);
}

bool CCageNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList&, bool) const
{
    return !IsForceProperty(pProperty);
}

// ---- Placement ----

float CCageNode::GetLength() const
{
    const CNode* pParent = GetParentNode();
    return pParent ? pParent->GetLength() : 0.0f;
}

bool CCageNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    // The cage's own position must be valid before the request is passed on to the parent, which
    // then decides on the spot.
    if (!m_bValidPosition)
        return false;
    if (const CNode* pParent = GetParentNode())
        return pParent->PlaceChild(request, spot);
    spot = {m_vecStartPos, m_matStart, m_matStart};
    return true;
}

// ---- Computing ----

// Every branch is rebuilt after this, and registers anew.
void CCageNode::Compute()
{
    // The list is a copy, so unregistering branches does not disturb the loop.
    for (CSubDivNode* pBranch : GetRegisteredBranches())
        pBranch->Unregister();
    m_sWelded = {};
    m_vQuadCounts.clear();
    // Stays set until AssignBoneId(). Meanwhile the quad counts are empty, which is why
    // IsOutdatedFromBelow() does not compare them while this is set.
    m_bRebuildPending = true;
    m_bValidPosition = GetParentNode() && ComputeStartPosition();
}

// A junction depends on the siblings before it, and relaxing on the whole cage, so no branch can be rebuilt alone.
bool CCageNode::IsOutdatedFromBelow() const
{
    // BuildCage() stores one count for each registered branch. Three counts with only two branches
    // registered mean that one has gone since the build, even if no remaining branch is dirty.
    return HasChangedBranch(*this) || (!m_bRebuildPending && GetRegisteredBranches().size() != m_vQuadCounts.size());
}

void CCageNode::AssignBoneId(int nLod, SBone& parentBone)
{
    CNode::AssignBoneId(nLod, parentBone);
    // Clearing the flag along with the test lets only the first call after a Compute() build the
    // cage. BuildCage() appends to the quad counts without emptying them, so a second run would
    // double the entries.
    if (std::exchange(m_bRebuildPending, false))
        BuildCage();
}

std::vector<CSubDivNode*> CCageNode::GetRegisteredBranches() const
{
    std::vector<CSubDivNode*> vBranches;
    CollectBranches(*this, vBranches);
    // Filtering after the walk keeps registered branches that sit below an unregistered one, and
    // keeps the tree order.
    std::erase_if(vBranches, [](const CSubDivNode* pBranch) { return !pBranch->IsRegistered(); });
    return vBranches;
}

SRelaxSettings CCageNode::GetRelaxSettings() const
{
    const COffsetProperty& relax = Edit(ECage::Relax);
    // The function refers to the property instead of copying its curve, so the settings must not
    // outlive the property.
    return {Clamp01(relax.GetFloat()), [&relax](float fWeight) { return relax.EvaluateCurve(fWeight); }};
}

int CCageNode::ChooseLevel() const
{
    // Both the compute state and the application must report interactive editing. Level 0 shows
    // the plain cage and also skips the search for conflicts in BuildCage().
    if (GetComputeState().m_bInteractiveEditing && SysApp().IsInteractiveEditing())
        return 0;

    const int nWanted = Edit(ECage::Level).GetInt();
    const int nLevel = LimitSubdivisionLevel(m_sWelded.GetQuadCount(), nWanted);
    if (nLevel < nWanted)
        Printf("<warning>Subdivision level %d of '%s' needs too much memory; level %d is used instead.\n", nWanted,
               m_pGenerator->GetName(), nLevel);
    return nLevel;
}

void CCageNode::BuildCage()
{
    const std::vector<CSubDivNode*> vBranches = GetRegisteredBranches();
    if (vBranches.empty())
        return;

    std::vector<const SCagePolygon*> vFaces;
    std::vector<SCageShare> vShares;
    for (CSubDivNode* pBranch : vBranches)
    {
        const size_t uiFirst = vFaces.size();
        AppendFaces(*pBranch, vFaces);
        // Counts only the faces that are present, so shares lie end to end in the welded mesh.
        // Branches with 40 and 24 such faces get the ranges starting at 0 and 40.
        m_vQuadCounts.push_back(vFaces.size() - uiFirst);
        vShares.push_back({uiFirst,
                           m_vQuadCounts.back(),
                           pBranch->GetCage().m_afWindConstant,
                           {pBranch->GetSubDivSkin(SUBDIV_BRANCH_SKIN), pBranch->GetSubDivSkin(SUBDIV_CAP_SKIN)}});
    }
    m_sWelded = WeldCage(vFaces, GetRelaxSettings());

    const bool bKeepQuads = GetTreeModel()->UseQuadsForSubDBranches();
    // The level limit reads the quad count of the welded mesh, so this must follow WeldCage().
    const int nLevel = ChooseLevel();
    const std::optional<size_t> uiConflict = nLevel > 0 ? FindFirstConflict(m_sWelded) : std::nullopt;
    for (size_t i = 0; uiConflict && i < vShares.size(); ++i)
    {
        // True for the branch whose range holds the conflicting quad and for all later ones. With
        // ranges of 40 and 24 quads and a conflict at quad 50, the first ends at 40 and is passed
        // over; the second ends at 64 and is marked.
        if (vShares[i].m_uiFirstQuad + vShares[i].m_uiQuadCount > *uiConflict)
            vBranches[i]->MarkCageConflict();
    }

    bool bSubdivided = false;
    if (nLevel > 0 && !uiConflict)
    {
        try
        {
            DistributeQuads(SubdivideCatmullClark(m_sWelded, nLevel), nLevel, vFaces, vShares, bKeepQuads);
            // Set last, so an exception from either the subdivision or the distribution leads to
            // the plain cage below.
            bSubdivided = true;
        }
        catch (const std::exception&)
        {
            Printf("<error>Subdivision exception encountered, displaying cage instead.\n");
        }
    }
    // Reached at level 0, after a conflict and after an exception alike.
    if (!bSubdivided)
        DistributeQuads(m_sWelded, 0, vFaces, vShares, bKeepQuads);

    for (CSubDivNode* pBranch : vBranches)
        pBranch->DropSkinsOutOfReach();
}

// ---- Collections ----

std::vector<int> CCageNode::GetFedCollections() const
{
    std::vector<int> vMeshIds;
    m_pGenerator->GetEnabledCollections(vMeshIds);
    return vMeshIds;
}

// What avoids a collection waits until the first pass has filled it, unless it helps to fill one.
bool CCageNode::AdmitsToPass(const CNode& node, int nPass) const
{
    const CAssets& assets = GetTreeModel()->GetAssets();
    // The forces are those of the given node, but the collections are those of the cage's
    // generator. In pass 0, one enabled mesh force on a collection is enough to hold the node
    // back, unless that generator feeds a collection; any other pass admits it.
    return nPass != 0 || m_pGenerator->HasEnabledCollections() ||
           std::ranges::none_of(node.GetForceProperties(), [&](const SForceProperty& force) {
               return force.IsEnabled() && force.m_pForce->IsMeshForce() &&
                      assets.IsMeshCollection(force.m_pForce->GetMeshIndex());
           });
}

void CCageNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetFedCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

void CCageNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    // A cage is affected in two ways: its own force uses one of the meshes, or it contributes to
    // one of them and has to add its part again.
    if (std::ranges::any_of(setMeshIds, [&](int nId) { return UsesMeshForce(nId); }) ||
        std::ranges::any_of(GetFedCollections(), [&](int nId) { return setMeshIds.contains(nId); }))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

void CCageNode::BuildCageSkin() const
{
    const std::vector<int> vMeshIds = GetFedCollections();
    // Works only between Compute() and AssignBoneId(), while the branches are registered but the
    // cage is still pending.
    if (!m_bRebuildPending || vMeshIds.empty() || !IsPresent())
        return;

    std::vector<const SCagePolygon*> vFaces;
    for (const CSubDivNode* pBranch : GetRegisteredBranches())
    {
        if (pBranch->Edit(ESubDiv::ContributeToCollections).GetBool())
            AppendFaces(*pBranch, vFaces);
    }
    if (vFaces.empty())
        return;

    // Welded separately because only the contributing branches belong in it, whereas the cage
    // proper takes all registered ones. It is relaxed in the same way but never subdivided.
    const SQuadMesh mesh = WeldCage(vFaces, GetRelaxSettings());
    CSkin skin;
    skin.ResizeVertices(static_cast<uint32_t>(mesh.m_vPositions.size()));
    for (size_t i = 0; i < mesh.m_vPositions.size(); ++i)
    {
        skin.Vertices()[i].SetUnitDefaults();
        skin.Vertices()[i].m_vecPosition = mesh.m_vPositions[i];
    }
    skin.SetQuadIndices(std::vector<uint32_t>(mesh.m_vQuadIndices.begin(), mesh.m_vQuadIndices.end()), /*bKeep=*/false);

    for (const int nMeshId : vMeshIds)
        GetTreeModel()->AddSkinToCollection(&skin, nMeshId, m_vecStartPos, GEOMETRY_SUBD_BRANCHES, nullptr);
}

// ---- Export ----

void CCageNode::AppendWeldedCage(SAssetMeshLod& lod) const
{
    std::vector<const SCagePolygon*> vFaces;
    for (const CSubDivNode* pBranch : GetRegisteredBranches())
        AppendFaces(*pBranch, vFaces);
    // Quad i of the cage is face i, unless the branches have changed since the cage was built.
    if (vFaces.empty() || vFaces.size() != m_sWelded.GetQuadCount())
        return;

    // As on the skins: the bark and the cut face keep normals of their own, which creases the edge between them.
    const std::vector<RylVector3>& vPositions = m_sWelded.m_vPositions;
    std::vector<std::array<RylVector3, SUBDIV_SKIN_COUNT>> vNormals(vPositions.size());
    for (size_t uiQuad = 0; uiQuad < vFaces.size(); ++uiQuad)
    {
        const std::span<const int, 4> quad = m_sWelded.GetQuad(uiQuad);
        // The cross product of the diagonals uses all four corners, so it also suits a quad that
        // is not flat. For (0,0,0), (1,0,0), (1,1,0), (0,1,0) it gives (0,0,2), normalized to
        // (0,0,1). Normalizing first gives large and small quads equal say in the sum.
        const RylVector3 vecNormal =
            Normalized(Cross(vPositions[quad[0]] - vPositions[quad[2]], vPositions[quad[1]] - vPositions[quad[3]]));
        for (const int nVertex : quad)
            vNormals[nVertex][vFaces[uiQuad]->m_eSkin] += vecNormal;
    }

    // A corner is a vertex of its own where its texture coordinates or its skin differ from the others' there.
    using CornerKey = std::tuple<int, ESubDivSkin, uint32_t, uint32_t>; // the coordinates bit for bit
    // Comparing bits keeps the ordering of the map strict even for a NaN. It also makes 0.0 and
    // -0.0 separate vertices.
    std::map<CornerKey, uint32_t> mapVertices;
    const size_t uiFirstQuad = lod.QuadIndices.size();
    for (size_t uiQuad = 0; uiQuad < vFaces.size(); ++uiQuad)
    {
        const SCagePolygon& face = *vFaces[uiQuad];
        const std::span<const int, 4> quad = m_sWelded.GetQuad(uiQuad);
        for (size_t k = 0; k < 4; ++k)
        {
            const RylVector2& vecUv = face.m_asCorners[k].m_vecBaseUv;
            const CornerKey key{quad[k], face.m_eSkin, std::bit_cast<uint32_t>(vecUv.x),
                                std::bit_cast<uint32_t>(vecUv.y)};
            // The mesh may already hold vertices, so the index is the place the new one will take
            // in the whole list: with 100 there already, the first corner gets 100. A known key
            // keeps its earlier index.
            const auto [it, bNew] = mapVertices.try_emplace(key, static_cast<uint32_t>(lod.Vertices.size()));
            if (bNew)
            {
                SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
                vertex.Position = vPositions[quad[k]];
                vertex.Normal = Normalized(vNormals[quad[k]][face.m_eSkin]);
                vertex.TexCoord = vecUv;
            }
            lod.QuadIndices.push_back(it->second);
        }
    }
    // Starts at the quads added by this call, so that those already in the mesh are not split
    // again.
    for (size_t i = uiFirstQuad; i < lod.QuadIndices.size(); i += 4)
    {
        const uint32_t* pQuad = &lod.QuadIndices[i];
        // Quad 5, 6, 7, 8 becomes the triangles 5, 6, 7 and 5, 7, 8, which keep its winding.
        lod.Indices.insert(lod.Indices.end(), {pQuad[0], pQuad[1], pQuad[2], pQuad[0], pQuad[2], pQuad[3]});
    }
}
