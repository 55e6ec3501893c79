#include "model/nodes/proxy/ProxyShapes.h"

#include "assets/AssetMesh.h"
#include "core/Core.h"
#include "geometry/Skin.h"

namespace
{
constexpr uint32_t c_auiSpikeIndices[] = {0, 3, 1, 1, 3, 2, 2, 3, 0};
constexpr uint32_t c_auiCrossIndices[] = {0, 3, 1, 1, 3, 2, 4, 7, 5, 5, 7, 6};
constexpr RylVector2 c_avecCardCorners[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

void StartSkin(CSkin& skin, size_t uiVertices, std::span<const uint32_t> indices)
{
    skin.Clear();
    skin.ResizeVertices(static_cast<uint32_t>(uiVertices));
    skin.SetIndices(indices);
    skin.SetAnchor({}, /*bRelative=*/false);
    for (SSkinVertexExtra& extra : skin.Extras())
        extra.m_vecOcclusion = c_vecResetOcclusion;
    skin.ClearLodBlends(); // a proxy is the same at every level of detail
}

SSkinVertex MakeVertex(const RylVector3& vecPosition, const RylVector3& vecNormal, const RylVector2& vecUv)
{
    SSkinVertex vertex;
    vertex.SetUnitDefaults();
    vertex.m_vecPosition = vecPosition;
    vertex.m_vecNormal = vecNormal;
    vertex.m_vecBaseUv = vecUv;
    return vertex;
}

RylVector2 GetImageUv(const Quercoria::SBillboardImage& image, const RylVector2& vecCorner, bool bFlipped)
{
    const RylVector2 vecShare = image.m_bRotated ? RylVector2(vecCorner.y, vecCorner.x) : vecCorner;
    const float v = image.m_fV + image.m_fHeight * vecShare.y;
    return {image.m_fU + image.m_fWidth * vecShare.x, bFlipped ? v : 1.0f - v};
}
} // namespace

void BuildProxySpike(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame, float fRadius, float fHeight)
{
    StartSkin(skin, 4, c_auiSpikeIndices);
    for (int i = 0; i < 3; ++i)
    {
        const float fAngle = -c_fTwoPi * static_cast<float>(i) / 3.0f;
        const RylVector2 vecCircle(std::cos(fAngle), std::sin(fAngle));
        const RylVector3 vecOut = RylVector3(vecCircle.x, vecCircle.y, 0.0f) * matFrame;
        skin.Vertices()[i] = MakeVertex(vecFoot + vecOut * fRadius, vecOut, vecCircle);
    }
    skin.Vertices()[3] = MakeVertex(vecFoot + matFrame.Row(2) * fHeight, matFrame.Row(2), {0.5f, 0.5f});
}

void BuildProxyMesh(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame, const SAssetMeshLod& level,
                    float fScale)
{
    StartSkin(skin, level.Vertices.size(), level.Indices);
    for (size_t i = 0; i < level.Vertices.size(); ++i)
    {
        const SAssetMeshVertex& source = level.Vertices[i];
        SSkinVertex& vertex = skin.Vertices()[i];
        vertex = MakeVertex(vecFoot + (source.Position * fScale) * matFrame, source.Normal * matFrame, source.TexCoord);
        vertex.m_vecTangent = source.Tangent * matFrame;
        vertex.m_vecBinormal = source.Binormal * matFrame;
    }
}

void BuildProxyBillboards(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame,
                          const Quercoria::CCore& model, float fScale)
{
    StartSkin(skin, 2 * std::size(c_avecCardCorners), c_auiCrossIndices);
    skin.SetAnchor(vecFoot, /*bRelative=*/true);

    const Quercoria::SBillboards& billboards = model.GetBillboards();
    auto itVertex = skin.Vertices().begin();
    for (int nCard = 0; nCard < 2; ++nCard)
    {
        // The images go once round the model, so the second card's is a quarter of the way along.
        const Quercoria::SBillboardImage& image = billboards.m_vImages[nCard * (billboards.m_vImages.size() / 4)];
        for (const RylVector2& vecCorner : c_avecCardCorners)
        {
            const float fAcross = billboards.m_fWidth * (vecCorner.x - 0.5f);
            const float fUp = vecCorner.y > 0.0f ? billboards.m_fTop : billboards.m_fBottom;
            SSkinVertex& vertex = *itVertex++;
            vertex = MakeVertex((matFrame.Row(nCard) * fAcross + matFrame.Row(2) * fUp) * fScale, c_vecUnitZ,
                                GetImageUv(image, vecCorner, model.AreTexCoordsFlipped()));
            vertex.m_vecTangent = -c_vecUnitX;
            vertex.m_vecBinormal = -c_vecUnitY;
        }
    }
}
