// A card is a quad in the plane of the screen. Only its lighting frame is in model space, and that is bent so that a
// crown of flat cards shades like a dome.
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/DirectionKey.h"

namespace
{
struct SCardCorner
{
    RylVector2 m_vecSide; // along the card's right and up axes
    // The property's value, times CardJitter and the card's width, moves the corner out of the
    // card's plane.
    ELeaf m_eOffset;
};

// Counter-clockwise from the upper right. The index lists below and SmoothCardCorners rely on this
// order, since vertex i is built from corner i.
constexpr SCardCorner c_aCorners[] = {
    {{1.0f, 1.0f}, ELeaf::CardOffsetA},
    {{-1.0f, 1.0f}, ELeaf::CardOffsetB},
    {{-1.0f, -1.0f}, ELeaf::CardOffsetC},
    {{1.0f, -1.0f}, ELeaf::CardOffsetD},
};
constexpr uint32_t c_auiTriangles[] = {0, 1, 2, 0, 2, 3};
constexpr uint32_t c_auiQuad[] = {0, 1, 2, 3};

constexpr float c_fShortAxisSquared = 0.1f;
} // namespace

// Builds the quad once, at the first level that keeps the leaf; each later kept level copies the
// one before it. m_vLods must already have its final size, because GetLodFraction divides by it.
void CLeafNode::BuildCardLods()
{
    m_bCameraFacing = true;
    m_fHeight = GetSizeScalar() * Value(ELeaf::Size);
    m_fWidth = Value(ELeaf::CardAspectRatio) * m_fHeight;

    const CSkin* pBuilt = nullptr;
    for (size_t i = 0; i < m_vLods.size(); ++i)
    {
        CSkin* pSkin = PrepareLod(m_vLods[i], IsRemovedAtLod(GetLodFraction(i)));
        if (!pSkin)
            continue;
        if (pBuilt)
            CopyLod(*pBuilt, *pSkin);
        else
            BuildCardLod(*pSkin);
        pBuilt = pSkin;
    }
}

// The rows are the right axis, the up axis and the normal, which need not have length 1.
RylMatrix3 CLeafNode::ComputeCardFrame() const
{
    const RylVector3 vecFromParent = Normalized(m_vecPlacedPosition - m_vecStartPos);
    RylVector3 vecNormal = Normalized(Lerp(m_matStart.Row(2), vecFromParent, Value(ELeaf::LocalSmoothing)));
    // The blend is not normalized again: two opposite unit vectors mixed half and half cancel to
    // zero, which the test below replaces with the z axis.
    if (const std::optional<RylVector3> vecReference = GetLightingReferencePoint())
        vecNormal = Lerp(vecNormal, Normalized(m_vecPlacedPosition - *vecReference), Value(ELeaf::GlobalSmoothing));
    if (vecNormal.LengthSquared() < c_fShortAxisSquared)
        vecNormal = c_vecUnitZ;

    // A normal along x gives right = -y and up = z. Near the z axis this product shrinks, so y
    // stands in. The second product can't be zero, because a normal that gets there has a squared
    // length of at least 0.1 and so a z part.
    RylVector3 vecRight = Cross(vecNormal, c_vecUnitZ);
    if (vecRight.LengthSquared() < c_fShortAxisSquared)
        vecRight = Cross(vecNormal, c_vecUnitY);
    vecRight.Normalize();
    return {vecRight, Normalized(Cross(vecRight, vecNormal)), vecNormal};
}

void CLeafNode::BuildCardLod(CSkin& skin) const
{
    // Mirroring flips the texture's left and right, the tangent and the side of the pivot, but not
    // the corners, so the triangles keep their winding.
    const float fMirror = IsMirrored() ? -1.0f : 1.0f;
    const RylVector2 vecPivot(Value(ELeaf::CardPivotX) * fMirror * m_fWidth, Value(ELeaf::CardPivotY) * m_fHeight);
    const float fJitter = Value(ELeaf::CardJitter) * m_fWidth;
    const float fSmoothing = Value(ELeaf::CardSmoothing) * 90.0f;
    const RylMatrix3 matFrame = ComputeCardFrame();

    SSkinVertex vertex;
    vertex.m_vecTangent = matFrame.Row(0) * fMirror;
    vertex.m_vecBinormal = matFrame.Row(1);
    // With smoothing, SmoothCardCorners replaces the normal, tangent and binormal later, and this
    // normal only feeds the sort key in m_fWindExtra3.
    vertex.m_vecNormal = fSmoothing == 0.0f ? RemapLightingNormal(matFrame.Row(2)) : matFrame.Row(2);
    vertex.m_vecWindExtra = {Clamp(Value(ELeaf::WindScalar), -c_fMaxWindScalar, c_fMaxWindScalar),
                             DirectionSortKey(m_matStart.Row(2))};
    vertex.m_fWindExtra3 = DirectionSortKey(vertex.m_vecNormal);
    SSkinVertexExtra extra;
    extra.m_vecOcclusion = {0.0f, 0.0f, 0.0f, Clamp01(1.0f - Value(ELeaf::Dimming))};

    skin.KeepShapes(false); // nothing is built on a card
    skin.ResizeVertices(std::size(c_aCorners));
    const std::span<SSkinVertex> vertices = skin.Vertices();
    const std::span<SSkinVertexExtra> extras = skin.Extras();
    for (size_t i = 0; i < std::size(c_aCorners); ++i)
    {
        const RylVector2 vecHalf = c_aCorners[i].m_vecSide * 0.5f;
        // With a width of 2 and an unmirrored CardPivotX of 0.5, the right corners land at x = 1 -
        // 1 = 0, so the anchor sits on the right edge.
        vertex.m_vecPosition = {vecHalf.x * m_fWidth - vecPivot.x, vecHalf.y * m_fHeight - vecPivot.y,
                                Value(c_aCorners[i].m_eOffset) * fJitter};
        vertex.m_vecBaseUv = {0.5f + vecHalf.x * fMirror, 0.5f + vecHalf.y};
        vertex.m_vecDetailUv = extra.m_vecUnwrappedUv = vertex.m_vecBaseUv;
        vertices[i] = vertex;
        extras[i] = extra;
    }

    SetFaces(skin, c_auiTriangles, std::span(c_auiQuad).first(GetTreeModel()->UseQuadsForFrondsAndLeaves() ? 4 : 0));
    WriteSharedVertexData(skin);
    if (fSmoothing != 0.0f)
        SmoothCardCorners(skin, matFrame, fSmoothing);
}

// Leans each corner's frame away from the centre of the card.
void CLeafNode::SmoothCardCorners(CSkin& skin, const RylMatrix3& matFrame, float fDegrees) const
{
    for (size_t i = 0; i < std::size(c_aCorners); ++i)
    {
        const RylVector2& vecSide = c_aCorners[i].m_vecSide;
        // Lies in the card's plane, at right angles to the line from the centre to the corner: (1,
        // 1) gives right minus up. A CardSmoothing of 0.5 turns the frame by 45 degrees about it.
        const RylVector3 vecAxis = Normalized(matFrame.Row(0) * vecSide.y - matFrame.Row(1) * vecSide.x);
        const RylMatrix3 matCorner = matFrame * RylMatrix3::Rotation(vecAxis, fDegrees);

        SSkinVertex& vertex = skin.Vertices()[i];
        vertex.m_vecNormal = RemapLightingNormal(matCorner.Row(2));
        vertex.m_vecTangent = RemapLightingNormal(-matCorner.Row(1));
        vertex.m_vecBinormal = RemapLightingNormal(-matCorner.Row(0));
    }
}
