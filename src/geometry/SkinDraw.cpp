/*
 * Sends a skin's vertices to the shaders, either gathered into a buffer or straight through
 * OpenGL's immediate mode, and can draw the normal, tangent and binormal of its vertices as
 * coloured lines. The two vertex paths share one set of layer numbers, so a part that moves to
 * another layer must move in both. DrawImmediate opens no primitive and relies on its caller's
 * glBegin, while DrawVertexFrames brings its own glBegin and glEnd.
 */
#include "geometry/Skin.h"

#include "framework/math/RylMatrix4.h"
#include "gl/RylImmediateModeBuffer.h"

#include <GL/glew.h>

namespace
{
// The texture layers in which the shaders expect each part of a vertex.
enum ELayer
{
    BaseLayer = 0,
    TangentLayer = 1,
    BinormalLayer = 2,
    DetailLayer = 3,
    LodPositionLayer = 4,
    BlendLayer = 5,
    WindLayer = 6,
    AnchorLayer = 7
};

RylVector4 Join(const RylVector2& a, const RylVector2& b)
{
    return {a.x, a.y, b.x, b.y};
}

void EmitLine(const RylVector3& vecColor, const RylVector3& vecFrom, const RylVector3& vecOffset)
{
    glColor3fv(vecColor.Data());
    glVertex3fv(vecFrom.Data());
    glVertex3fv((vecFrom + vecOffset).Data());
}
} // namespace

void CSkin::AppendToGeometryBuffer(RylImmediateModeBuffer* pBuffer) const
{
    if (!pBuffer || !HasGeometry())
        return;

    // Read before the loop appends anything, since the skin's indices count from its own first
    // vertex. With 100 vertices already in the buffer, index 2 becomes 102.
    const auto uiBase = static_cast<std::uint32_t>(pBuffer->GetVertexCount());
    for (std::uint32_t i = 0; i < GetVertexCount(); ++i)
        AppendVertexToBuffer(*pBuffer, i);
    for (const std::uint32_t uiIndex : DrawnIndices())
        pBuffer->Index(uiBase + uiIndex);
}

void CSkin::AppendVertexToBuffer(RylImmediateModeBuffer& buffer, std::uint32_t uiVertex) const
{
    const SSkinVertex& vertex = m_vVertices[uiVertex];
    buffer.Color4(1.0f, 1.0f, 1.0f, 1.0f);
    buffer.Normal3v(vertex.m_vecNormal.Data());
    // Spare components carry the wind extras: two ride behind the base coordinates here, the third
    // in w of the anchor layer.
    buffer.TexCoord4v(BaseLayer, Join(vertex.m_vecBaseUv, vertex.m_vecWindExtra).Data());
    buffer.TexCoord3v(TangentLayer, vertex.m_vecTangent.Data());
    buffer.TexCoord3v(BinormalLayer, vertex.m_vecBinormal.Data());
    buffer.TexCoord4v(DetailLayer, Join(vertex.m_vecDetailUv, GetBlendDetailUv(uiVertex)).Data());
    buffer.TexCoord3v(LodPositionLayer, GetLodPosition(uiVertex).Data());
    buffer.TexCoord3(BlendLayer, vertex.m_vecBlendUv.x, vertex.m_vecBlendUv.y, vertex.m_fBlendWeight);
    buffer.TexCoord4v(WindLayer, vertex.m_vecWind.Data());
    buffer.TexCoord4v(AnchorLayer, RylVector4(m_vecAnchor, vertex.m_fWindExtra3).Data());
    buffer.Vertex3v((m_bRelativeExport ? vertex.m_vecPosition - m_vecAnchor : vertex.m_vecPosition).Data());
}

void CSkin::DrawImmediate(bool bWithNormals, bool bWithAnchor) const
{
    if (m_vVertices.empty())
        return;

    const RylVector3 vecOrigin = GetOrigin();
    for (const std::uint32_t uiIndex : DrawnIndices())
    {
        const SSkinVertex& vertex = m_vVertices[uiIndex];
        if (bWithNormals || bWithAnchor)
        {
            glNormal3fv(vertex.m_vecNormal.Data());
            glMultiTexCoord4fv(GL_TEXTURE0 + BaseLayer, Join(vertex.m_vecBaseUv, vertex.m_vecWindExtra).Data());
        }
        if (bWithAnchor)
            glMultiTexCoord3fv(GL_TEXTURE0 + AnchorLayer, m_vecAnchor.Data());
        glMultiTexCoord4fv(GL_TEXTURE0 + WindLayer, vertex.m_vecWind.Data());
        glMultiTexCoord3fv(GL_TEXTURE0 + LodPositionLayer, (GetLodPosition(uiIndex) + vecOrigin).Data());
        // Must come last, because glVertex takes the normal and texture coordinates that are
        // current when it is called.
        glVertex3fv((vertex.m_vecPosition + vecOrigin).Data());
    }
}

void CSkin::DrawVertexFrames(float fLength, bool bUseAnchor, const RylMatrix4* pMatrix) const
{
    const RylVector3 vecOrigin = bUseAnchor ? m_vecAnchor : GetOrigin();
    glBegin(GL_LINES);
    for (const SSkinVertex& vertex : m_vVertices)
    {
        // The matrix acts on the stored position, before the origin is added, and leaves the three
        // directions unturned.
        const RylVector3 vecBase =
            (pMatrix ? pMatrix->TransformPoint(vertex.m_vecPosition) : vertex.m_vecPosition) + vecOrigin;
        // The normal is drawn twice as long as the other two: a length of 2 gives 1 for it and 0.5
        // for them.
        EmitLine({0.0f, 0.0f, 1.0f}, vecBase, vertex.m_vecNormal * (fLength / 2.0f));
        EmitLine({1.0f, 0.0f, 0.0f}, vecBase, vertex.m_vecTangent * (fLength / 4.0f));
        EmitLine({0.0f, 1.0f, 0.0f}, vecBase, vertex.m_vecBinormal * (fLength / 4.0f));
    }
    glEnd();
}
