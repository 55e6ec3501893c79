// The skins of a mesh leaf: copies of the levels of its mesh asset.
#include "assets/AssetMesh.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/nodes/leaf/LeafMeshBuild.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/DirectionKey.h"

namespace
{
constexpr float c_fAnchorClearance = 0.001f; // of the leaf's size: the wind needs a direction from anchor to vertex
constexpr float c_fSeasonMarker = -1000.0f;  // as the detail v, tells the shaders that u is the colour change

// 0 at the mesh's origin, 1 at its farthest vertex.
float GetVertexDistance(const SAssetMeshLod& level, size_t uiVertex)
{
    // A level without a distance for this vertex treats it as lying at the origin.
    return uiVertex < level.VertexDistances.size() ? level.VertexDistances[uiVertex] : 0.0f;
}

// The change runs from the tip of the leaf to its stem.
float GetColourChange(const SLeafSeasonTiming& timing, float fSeason, float fVertexDistance)
{
    // Each vertex takes the whole change time, and the stem starts one change time after the tip.
    // With a start of 0.3 and a change of 0.2, at season 0.4 the tip is half changed and the stem,
    // due at 0.5, has not begun.
    const float fElapsed = fSeason - ((1.0f - fVertexDistance) * timing.m_fChange + timing.m_fStart);
    // Without a duration the change is a step, which also avoids dividing by zero.
    if (timing.m_fChange == 0.0f)
        return fElapsed >= 0.0f ? 1.0f : 0.0f;
    return Clamp01(fElapsed / timing.m_fChange);
}
} // namespace

void CLeafNode::BuildMeshLods()
{
    SLeafMeshBuild build;
    build.m_pMesh = FindMesh();
    build.m_bMirrored = IsMirrored();
    // This must be set before the orientation is computed, which reads it to choose the starting
    // frame.
    m_bCameraFacing = Chosen<ELeafOrientation>(ELeaf::Orientation) == ELeafOrientation::CameraFacing;

    const float fFullSize = ComputeMeshSize(build.m_pMesh);
    build.m_sGrowth = ComputeMeshGrowth(fFullSize);
    build.m_matOrientation = ComputeMeshOrientation(build.m_sGrowth);
    // Set before any level is built, because jitter and anchor clearance are measured against the
    // width. The season scale is left out, so it shrinks the vertices but not the leaf's recorded
    // size.
    m_fWidth = m_fHeight = fFullSize * std::min(build.m_sGrowth.m_fSizeFraction, 1.0f);

    std::optional<float> fSeasonScale = 1.0f;
    if (const STimelineData& timeline = GetTreeModel()->m_sTimelineData; timeline.m_bSeason)
    {
        build.m_sSeason = ComputeSeasonTiming();
        // An empty scale means the leaf is off the tree, and every level is then prepared as
        // removed.
        fSeasonScale = GetSeasonScale(*build.m_sSeason, timeline.m_fSeasonValue);
    }
    build.m_fScale = m_fWidth * fSeasonScale.value_or(0.0f);
    // Found once for the leaf and shared by its levels, since it walks the ancestors.
    if (Value(ELeaf::GlobalSmoothing) > 0.0f)
        build.m_vecLightingReference = GetLightingReferencePoint();

    const CSkin* pBuilt = nullptr;
    const SAssetMeshLod* pBuiltLevel = nullptr;
    for (size_t i = 0; i < m_vLods.size(); ++i)
    {
        const float t = GetLodFraction(i);
        CSkin* pSkin = PrepareLod(m_vLods[i], !build.m_pMesh || !fSeasonScale || IsRemovedAtLod(t));
        if (!pSkin)
            continue;

        const SAssetMeshLod& level = ChooseMeshLevel(*build.m_pMesh, t);
        // Neighbouring levels of detail often choose the same mesh level, and copying the last
        // skin saves building it again.
        if (&level == pBuiltLevel)
            CopyLod(*pBuilt, *pSkin);
        else
            BuildMeshLod(*pSkin, level, build);
        pBuilt = pSkin;
        pBuiltLevel = &level;
    }
}

const SAssetMeshLod& CLeafNode::ChooseMeshLevel(const SAssetMesh& mesh, float t) const
{
    constexpr int c_nLast = c_nMeshLodCount - 1;
    const COffsetProperty& index = Edit(ELeaf::MeshIndex);
    const SDegradationSettings& state = GetComputeState();
    // An index of 1 with a curve value of 1 gives coarseness 0, the full mesh. Lower products move
    // towards the last level.
    const float fCoarseness =
        state.m_bEnabled && state.m_bUseLowestLodMesh ? 1.0f : 1.0f - index.GetFloat() * index.EvaluateCurve(t);

    int nLevel = Clamp(TruncateToInt(c_nLast * fCoarseness + 0.5f), 0, c_nLast);
    // Empty levels fall back to the next finer one. Level 0 is returned even if it is empty.
    while (nLevel > 0 && mesh.Lods[nLevel].Vertices.empty())
        --nLevel;
    return mesh.Lods[nLevel];
}

void CLeafNode::BuildMeshLod(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const
{
    // Cleared before the budget is asked, so a refused leaf ends with an empty skin instead of an
    // old shape.
    skin.Clear();
    skin.KeepShapes(true); // for the growth of each vertex
    if (!GetTreeModel()->m_cComputeBudget.ClaimMeshVertices(std::ssize(level.Vertices), build.m_pMesh->Name))
        return;
    skin.ResizeVertices(static_cast<uint32_t>(level.Vertices.size()));
    SetFaces(skin, level.Indices,
             GetTreeModel()->UseQuadsForFrondsAndLeaves() ? std::span(level.QuadIndices) : std::span<const uint32_t>());
    // Mirroring reverses the order of each face's corners as seen from its front, and the flip
    // restores it.
    if (build.m_bMirrored)
        skin.FlipWinding();

    // The order matters. The animation data may key ripples on the vertex normals, which must be
    // written by then but not yet bent for lighting, and the bending needs the final positions.
    PlaceMeshVertices(skin, level, build);
    WriteMeshAnimation(skin, level, build);
    WriteSharedVertexData(skin);
    BendMeshNormals(skin, build.m_vecLightingReference);
}

void CLeafNode::PlaceMeshVertices(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const
{
    const float fMirror = build.m_bMirrored ? -1.0f : 1.0f;
    RylMatrix3 matPlace = build.m_matOrientation;
    // Negating the first row mirrors the mesh along its own x axis, for positions and vertex
    // frames alike.
    matPlace.SetRow(0, matPlace.Row(0) * fMirror);

    const COffsetProperty& jitter = Edit(ELeaf::MeshJitter);
    const COffsetProperty& dimming = Edit(ELeaf::Dimming);
    const float fJitter = jitter.GetFloat() * m_fWidth;
    const float fJitterSeed = Value(ELeaf::CardOffsetA);
    const float fDimmed = Clamp01(1.0f - dimming.GetFloat());
    const float fClearance = c_fAnchorClearance * m_fWidth;

    const std::span<SSkinVertex> vertices = skin.Vertices();
    const std::span<SSkinVertexExtra> extras = skin.Extras();
    for (size_t i = 0; i < level.Vertices.size(); ++i)
    {
        const SAssetMeshVertex& source = level.Vertices[i];
        const float fDistance = GetVertexDistance(level, i);

        SSkinVertex& vertex = vertices[i];
        // Positions are kept relative to the leaf's anchor.
        vertex.m_vecPosition = (source.Position * build.m_fScale) * matPlace;
        if (vertex.m_vecPosition.Length() < fClearance)
            vertex.m_vecPosition.z += fClearance;
        vertex.m_vecNormal = source.Normal * matPlace;
        vertex.m_vecTangent = source.Tangent * matPlace;
        vertex.m_vecBinormal = source.Binormal * matPlace;
        vertex.m_vecBaseUv = source.TexCoord;
        vertex.m_vecDetailUv = source.TexCoord2;

        if (fJitter != 0.0f)
        {
            // Seeded by position, so that the vertices of a seam stay together.
            const float fPlace = std::abs(source.Position.x * fMirror + source.Position.y + source.Position.z);
            // Every vertex with the same sum of coordinates draws the same number, which then
            // moves it along its own normal.
            CRandomStream stream(FloatToSeed(fPlace * 1000.0f * fJitterSeed));
            vertex.m_vecPosition +=
                vertex.m_vecNormal * (stream.DrawSigned() * fJitter * jitter.EvaluateCurve(fDistance));
        }

        SSkinVertexExtra& extra = extras[i];
        // Only the w part is known at build time. Dimming of 0.3 at a curve value of 0.5 gives
        // 0.85, and ApplyOcclusionResults later treats that as the most the vertex may have.
        extra.m_vecOcclusion = {0.0f, 0.0f, 0.0f, Lerp(1.0f, fDimmed, dimming.EvaluateCurve(fDistance))};
        extra.m_vecUnwrappedUv = source.LightmapTexCoord;
    }
}

// Wind, growth and season.
void CLeafNode::WriteMeshAnimation(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const
{
    const SAssetMesh& mesh = *build.m_pMesh;
    // The wind and ripple directions belong to the whole mesh, so they are turned with the leaf
    // and made into keys once, before the loop.
    const float fWindKey = DirectionSortKey(mesh.WindDirection * build.m_matOrientation);
    const float fRippleKey = DirectionSortKey(mesh.RippleDirection * build.m_matOrientation);
    const COffsetProperty& wind = Edit(ELeaf::WindScalar);
    const COffsetProperty& change = Edit(ELeaf::ChangeDuration);
    const float fWind = wind.GetFloat();
    const float fSeason = GetTreeModel()->m_sTimelineData.m_fSeasonValue;

    for (size_t i = 0; i < level.Vertices.size(); ++i)
    {
        const float fDistance = GetVertexDistance(level, i);
        SSkinVertex& vertex = skin.Vertices()[i];
        vertex.m_vecWindExtra = {Clamp(fWind * wind.EvaluateCurve(fDistance), -c_fMaxWindScalar, c_fMaxWindScalar),
                                 fWindKey};
        // Some meshes ripple along each vertex's own normal, which needs a key per vertex.
        vertex.m_fWindExtra3 = mesh.RippleDirectionIsNormal ? DirectionSortKey(vertex.m_vecNormal) : fRippleKey;
        // The season data replaces the mesh's second texture coordinates, which PlaceMeshVertices
        // has already written.
        if (build.m_sSeason)
            vertex.m_vecDetailUv = {change.EvaluateCurve(GetColourChange(*build.m_sSeason, fSeason, fDistance)),
                                    c_fSeasonMarker};
    }
}
