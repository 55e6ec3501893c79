#include "model/graph/NodeOverlayBuffers.h"

#include "framework/app/RylSysApp.h"

void SNodeOverlayBuffers::AddMarkerVertex(RylImmediateModeBuffer& buffer, const RylVector3& vecPosition,
                                          float fHighlight)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fHighlight);
    buffer.Normal3v(c_vecUnitZ.Data());
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3v(1, c_vecUnitX.Data());
    buffer.TexCoord3v(2, c_vecUnitY.Data());
    for (int nLayer = 3; nLayer < c_nTextureLayers; ++nLayer)
        buffer.TexCoord4(nLayer, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.Index(buffer.GetVertexCount());
    buffer.Vertex3v(vecPosition.Data());
}

void SNodeOverlayBuffers::AddLine(const RylVector3& vecFrom, const RylVector3& vecTo, float fHighlight)
{
    AddMarkerVertex(m_cLines, vecFrom, fHighlight);
    AddMarkerVertex(m_cLines, vecTo, fHighlight);
}

void SNodeOverlayBuffers::AddPoint(const RylVector3& vecPosition, float fHighlight)
{
    AddMarkerVertex(m_cPoints, vecPosition, fHighlight);
}

void SNodeOverlayBuffers::Reset()
{
    if (SysApp().IsQuietMode())
        return;
    for (RylImmediateModeBuffer* pBuffer : {&m_cSurfaces, &m_cLines, &m_cPoints})
        pBuffer->Reset();
}

void SNodeOverlayBuffers::Finish()
{
    for (RylImmediateModeBuffer* pBuffer : {&m_cSurfaces, &m_cLines, &m_cPoints})
    {
        if (pBuffer->IsEmpty())
        {
            pBuffer->Reset();
            continue;
        }
        pBuffer->FinishVertices();
        pBuffer->FinishIndices(RylIndexType::UnsignedInt);
    }
}

void SNodeOverlayBuffers::Draw(bool bQuads) const
{
    if (!m_cSurfaces.IsEmpty())
        m_cSurfaces.DrawIndexed(bQuads ? RylPrimitive::Quads : RylPrimitive::Triangles);
    if (!m_cLines.IsEmpty())
        m_cLines.DrawIndexed(RylPrimitive::Lines);
    if (!m_cPoints.IsEmpty())
        m_cPoints.DrawIndexed(RylPrimitive::Points);
}
