/*
 * Lets a stick node carry hand-made squares and passes them on beside whatever the stick itself
 * contributes. AddSquare stores each one in m_vShapes, and the two overrides read that list
 * whenever the model collects batches or buffers. AddShapeNode supplies a computed node to put
 * them on.
 */
#include "support/model/ShapeNode.h"

#include "model/graph/NodeOverlayBuffers.h"

namespace
{
// Packed directions.
constexpr float c_fAlongX = 100.505f;
constexpr float c_fAlongZ = 50.5099f;

SSkinVertex MakeCorner(EGeometryKind eKind, const RylVector3& vecCentre, float fSide, const RylVector2& vecUv)
{
    const bool bCard = IsLeafCardKind(eKind);
    const RylVector3 vecUp = bCard ? c_vecUnitY : c_vecUnitZ;
    // Kinds up to GEOMETRY_FRONDS store positions in place; later kinds store them around zero,
    // and AddSquare gives the skin the centre as its anchor.
    const RylVector3 vecOrigin = eKind <= GEOMETRY_FRONDS ? vecCentre : RylVector3();

    SSkinVertex vertex;
    vertex.SetUnitDefaults();
    // With a side of 2, the corner at UV (1, 0) lies 1 to the right of the origin chosen above and
    // 1 below it.
    vertex.m_vecPosition = vecOrigin + (c_vecUnitX * (vecUv.x - 0.5f) + vecUp * (vecUv.y - 0.5f)) * fSide;
    vertex.m_vecBaseUv = vecUv;
    vertex.m_vecNormal = -c_vecUnitY;
    vertex.m_vecBinormal = c_vecUnitZ;
    vertex.m_vecWind = {1000.0f, c_fAlongX, 1000.0f, c_fAlongZ};
    vertex.m_vecWindExtra = eKind == GEOMETRY_FRONDS ? RylVector2{c_fAlongX, 1.0f} : RylVector2{1.0f, c_fAlongZ};
    vertex.m_fWindExtra3 = eKind == GEOMETRY_FRONDS ? vecUv.y : c_fAlongX;
    return vertex;
}
} // namespace

CSkin& CShapeNode::AddSquare(EGeometryKind eKind, const RylVector3& vecCentre, float fSide, int nMaterialId, bool bQuad)
{
    // A deque does not move its elements when it grows at the end, so the returned skin and the
    // pointers given to the batches stay valid as more squares are added.
    CSkin& skin = m_vShapes.emplace_back(SShape{eKind, nMaterialId, {}}).m_cSkin;
    std::vector<SSkinVertex> vVertices;
    for (const RylVector2& vecUv : {RylVector2{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        vVertices.push_back(MakeCorner(eKind, vecCentre, fSide, vecUv));
    skin.SetVertices(vVertices);
    // All four corners have the centre as their LOD position, relative to the same origin as in
    // MakeCorner.
    for (SSkinVertexLodBlend& record : skin.LodBlends())
        record.m_vecLodPosition = eKind <= GEOMETRY_FRONDS ? vecCentre : RylVector3();
    skin.SetQuadIndices(std::array<uint32_t, 4>{0, 1, 2, 3}, bQuad);
    skin.SetAnchor(vecCentre, eKind > GEOMETRY_FRONDS);

    const RylVector3 vecHalf(0.5f * fSide, 0.0f, 0.5f * fSide);
    skin.SetAmbientOcclusionDisplay(false, 0.0f, 1.0f, 0.0f, 1.0f, {vecCentre - vecHalf, vecCentre + vecHalf}, false);
    GetTreeModel()->MarkBatchesForRebuild();
    return skin;
}

void CShapeNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    for (SShape& shape : m_vShapes)
    {
        if (IsInBatch(request))
            model.AddSkinToRenderBatch(shape.m_eKind, request.m_nLod, shape.m_nMaterialId, &shape.m_cSkin);
    }
    CStickNode::AddSkinsToRenderBatches(model, request);
}

void CShapeNode::AddBranchesToBuffer(const SBufferRequest& request)
{
    for (const SShape& shape : m_vShapes)
    {
        if (shape.m_eKind == GEOMETRY_BRANCHES)
            shape.m_cSkin.AppendToGeometryBuffer(&request.m_pBuffers->m_cSurfaces);
    }
    CStickNode::AddBranchesToBuffer(request);
}

CShapeNode& CShapeTest::AddShapeNode()
{
    // The kind is registered once; each call still adds a generator of its own.
    if (!m_model.FindNodeTemplate("Shape"))
        m_model.AddNodeTemplate(std::make_unique<CShapeNode>());
    const CGenerator* pGenerator = m_model.Add("Shape", m_pTree, 1);
    m_model.ComputeAndCull();
    return static_cast<CShapeNode&>(*pGenerator->GetNodes().at(0));
}
