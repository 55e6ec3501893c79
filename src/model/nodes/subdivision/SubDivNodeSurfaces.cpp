// The model-wide passes over a subdivision branch's finished skins, and the skins' place in documents.
#include "assets/Assets.h"
#include "framework/xml/RylXMLInterface.h"
#include "geometry/LightmapCharts.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/subdivision/SubDivNode.h"

namespace
{
// Indexed like m_asSurfaces. WriteXml passes the bare name to Save, while ReadXml looks for a
// child with "Skin" added, such as "BranchSkin", so a changed name leaves the skins of earlier
// documents unread.
constexpr const char* c_apszSkinNames[SUBDIV_SKIN_COUNT] = {"Branch", "Cap"};

// The branch skin follows the setting for branches, the cap the one for caps. Gathering and
// applying each ask again, so the settings must stay the same between the two.
EChartMode GetChartMode(int nSkin)
{
    const SUnwrapSettings& settings = GetUnwrapSettings();
    return static_cast<EChartMode>(nSkin == SUBDIV_BRANCH_SKIN ? settings.m_nBranches : settings.m_nCaps);
}

// The twist would shear the chart.
void RemoveTwist(CSkin& skin, float fTwist)
{
    // V stays and U moves back in proportion to it: with a twist of 2, the point (1.5, 0.5)
    // becomes (0.5, 0.5). The change is made in place, so a second call on the same coordinates
    // would subtract the twist again.
    for (SSkinVertexExtra& extra : skin.Extras())
        extra.m_vecUnwrappedUv.x -= fTwist * extra.m_vecUnwrappedUv.y;
}
} // namespace

void CSubDivNode::ExtendBounds(RylBoundingBox& box) const
{
    CNode::ExtendBounds(box);
    if (!IsEffectivelyValid())
        return;
    for (const SSurface& surface : m_asSurfaces)
        surface.m_cSkin.GrowBox(box);
}

bool CSubDivNode::GetMeshAssetGeometry(EGeometryKind eKind, int, SMeshAssetPiece& piece) const
{
    // The surface is found by its kind, so its place in m_asSurfaces does not matter here. When
    // the answer is false, the piece is left untouched.
    const auto it = std::ranges::find(m_asSurfaces, eKind, &SSurface::m_eKind);
    if (it == m_asSurfaces.end() || !it->m_cSkin.HasGeometry() || !IsEffectivelyValid())
        return false;
    it->m_cSkin.CopyGeometry(piece.m_vVertices, piece.m_vIndices);
    piece.m_nMaterialId = it->m_nMaterialId;
    return true;
}

// ---- Ambient occlusion ----

// The levels of detail are worked on side by side, and all show the same skins.
bool CSubDivNode::TakesOcclusion(int nLod, uint32_t uiMask) const
{
    // Collecting and applying both ask this, so that one result comes back for each point sent. A
    // test added to only one of them would shift the results of whatever follows.
    return nLod == 0 && (uiMask & OCCLUDE_BRANCHES) && IsEffectivelyValid();
}

void CSubDivNode::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    CNode::CollectOcclusionGeometry(nLod, uiMask, points);
    if (!TakesOcclusion(nLod, uiMask))
        return;
    for (const SSurface& surface : m_asSurfaces)
    {
        const bool bTwoSided = GetTreeModel()->GetAssets().IsMaterialTwoSided(surface.m_nMaterialId);
        for (const SSkinVertex& vertex : surface.m_cSkin.Vertices())
            points.Add(vertex.m_vecPosition, vertex.m_vecNormal, bTwoSided);
    }
}

void CSubDivNode::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    // Next() hands out results in sequence without an index, so the walk must match
    // CollectOcclusionGeometry: base class, then surfaces, then vertices. It also needs one extra
    // per vertex. With 100 branch vertices, the cap's first result is the 101st after those of the
    // base class.
    CNode::ApplyOcclusionResults(nLod, uiMask, results);
    if (!TakesOcclusion(nLod, uiMask))
        return;
    for (SSurface& surface : m_asSurfaces)
    {
        for (SSkinVertexExtra& extra : surface.m_cSkin.Extras())
            extra.m_vecOcclusion = results.Next();
    }
}

// ---- The lightmap ----

bool CSubDivNode::TakesLightmap(int nLod, bool bSelectedOnly) const
{
    return nLod == 0 && (!bSelectedOnly || IsSelfOrGeneratorSelected()) && IsEffectivelyValid();
}

void CSubDivNode::GatherLightmapCharts(SLightmapGather& gather)
{
    for (int nSkin = 0; nSkin < SUBDIV_SKIN_COUNT; ++nSkin)
    {
        SSurface& surface = m_asSurfaces[nSkin];
        if (!surface.m_cSkin.HasGeometry() || !TakesLightmap(gather.m_nLod, gather.m_bSelectedOnly))
            continue;

        const bool bBranch = nSkin == SUBDIV_BRANCH_SKIN;
        // Saved before RemoveTwist changes the coordinates, so that RestoreLodTexCoords can undo
        // the pass.
        surface.m_cSkin.SaveTexCoords();
        if (bBranch && GetChartMode(nSkin) == EChartMode::PerObject)
            RemoveTwist(surface.m_cSkin, GetTwist(ESubDiv::BaseTwist, ESubDiv::BaseFlipTwist));
        // ApplyLightmapCharts names the same node and skin number to place this region. The cap
        // has no scale of its own and enters with 1.
        RegisterSkinUvRegion(GetChartMode(nSkin), gather.m_cTable, this, surface.m_cSkin, nSkin, surface.m_nMaterialId,
                             bBranch ? Value(ESubDiv::LightmapScale) : 1.0f);
    }
    CNode::GatherLightmapCharts(gather);
}

void CSubDivNode::ApplyLightmapCharts(SLightmapApply& apply)
{
    // The profile of the scale says how the chart's height is shared out along the branch.
    const std::function<float(float)> distribute = [&](float x) {
        return Edit(ESubDiv::LightmapScale).ComputeDistributionImmediate(x);
    };
    for (int nSkin = 0; nSkin < SUBDIV_SKIN_COUNT; ++nSkin)
    {
        SSurface& surface = m_asSurfaces[nSkin];
        if (!surface.m_cSkin.HasGeometry() || !TakesLightmap(apply.m_nLod, apply.m_bSelectedOnly))
            continue;

        // For the cap, nullptr becomes an empty function, so only the branch's chart is shared out
        // by the curve.
        PlaceSkinUvsInRegion(GetChartMode(nSkin), apply.m_cTable, this, surface.m_cSkin, nSkin, surface.m_nMaterialId,
                             nSkin == SUBDIV_BRANCH_SKIN ? distribute : nullptr);
        surface.m_cSkin.CollectUnwrappedUvs(apply.m_pUvs, apply.m_pVertices);
        // Only the entries that the resize adds get this node: with 200 owners and 300 UVs,
        // entries 200 to 299 become its own. Owners and UVs must therefore have been level before
        // this skin.
        if (apply.m_pOwners && apply.m_pUvs)
            apply.m_pOwners->resize(apply.m_pUvs->size(), this);
    }
    CNode::ApplyLightmapCharts(apply);
}

void CSubDivNode::RestoreLodTexCoords(int nLod)
{
    // Selection is not asked here, so a change of selection since the gathering makes no
    // difference.
    if (TakesLightmap(nLod, /*bSelectedOnly=*/false))
    {
        for (SSurface& surface : m_asSurfaces)
            surface.m_cSkin.RestoreTexCoords();
    }
    CNode::RestoreLodTexCoords(nLod);
}

void CSubDivNode::UseUnwrappedUvsAsBaseTexCoords()
{
    for (SSurface& surface : m_asSurfaces)
        surface.m_cSkin.UseUnwrappedAsBaseTexCoords();
    CNode::UseUnwrappedUvsAsBaseTexCoords();
}

// ---- Documents ----

// The layout is that of an ordinary branch: the one geometry stands under every level of detail, without bones.
void CSubDivNode::WriteXml(RylXMLInterface& xml)
{
    CNode::WriteXml(xml);
    if (!WriteGeometryHeader(xml))
        return;

    const CTreeModel& model = *GetTreeModel();
    const auto lods = CXmlScope::Add(xml, "LODs");
    xml.WriteAttributeInt("Count", model.GetComputedLodCount());
    for (int nLod = 0; nLod < model.GetComputedLodCount(); ++nLod)
    {
        const auto lod = CXmlScope::Add(xml, "LOD");
        xml.WriteAttributeInt("Level", nLod);
        const auto part = CXmlScope::Add(xml, "Part");
        xml.WriteAttributeInt("Index", 0);
        for (int nSkin = 0; nSkin < SUBDIV_SKIN_COUNT; ++nSkin)
        {
            const SSurface& surface = m_asSurfaces[nSkin];
            const bool bBranch = nSkin == SUBDIV_BRANCH_SKIN;
            const bool bBlended =
                bBranch && model.GetAssets().GetMaterialBlendBranchIntersections(surface.m_nMaterialId);
            surface.m_cSkin.Save(/*bFull=*/true, xml, c_apszSkinNames[nSkin], surface.m_nMaterialId,
                                 /*bWithDetail=*/bBranch, /*bWithWindExtra=*/false, bBlended);
        }
        // The scope of Part is still open, so the bones land inside it, after the skins. At the
        // end of each turn the scopes close in reverse order, Bones first and LOD last.
        const auto bones = CXmlScope::Add(xml, "Bones");
        xml.WriteAttributeInt("Count", 0);
    }
}

// Only the ambient occlusion is read back. It waits in the skins until the cage fills them. A level holds its skins in
// its first element, and only there.
void CSubDivNode::ReadXml(RylXMLInterface& xml)
{
    if (const auto lods = CXmlScope::Enter(xml, "LODs"))
    {
        xml.ForEachChild("LOD", [&] {
            // A level without the attribute counts as 0. For another level the test stops before
            // the cursor moves, so returning here needs no GoToParent.
            if (xml.ReadAttributeInt("Level", 0) != 0 || !xml.GoToFirstChild())
                return;
            // The cursor stays on the first child throughout: the loop counts skins, not parts.
            for (int nSkin = 0; xml.GetCurrentName() == "Part" && nSkin < SUBDIV_SKIN_COUNT; ++nSkin)
            {
                if (xml.HasChild(std::string(c_apszSkinNames[nSkin]) + "Skin"))
                    m_asSurfaces[nSkin].m_cSkin.Load(xml, c_apszSkinNames[nSkin]);
            }
            xml.GoToParent();
        });
    }
    // The LODs scope has ended with the if, so the base class reads from the node's own element.
    CNode::ReadXml(xml);
    SetDirty();
}
