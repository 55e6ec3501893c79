/*
 * Collects surfaces, lines and points in three immediate-mode buffers and draws them with indexed
 * calls. A round runs from Reset through the additions to Finish, and then to Draw or DrawBetween.
 * Marks taken between additions let a caller draw one stretch of the geometry alone.
 */
#include "model/graph/NodeOverlayBuffers.h"

#include "framework/app/RylSysApp.h"
#include "gl/GlState.h"

void SNodeOverlayBuffers::AddMarkerVertex(RylImmediateModeBuffer& buffer, const RylVector3& vecPosition,
                                          float fHighlight, const std::array<float, 4>& afWind)
{
    // The highlight travels in the alpha of the white colour.
    buffer.Color4(1.0f, 1.0f, 1.0f, fHighlight);
    buffer.Normal3v(c_vecUnitZ.Data());
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3v(1, c_vecUnitX.Data());
    buffer.TexCoord3v(2, c_vecUnitY.Data());
    buffer.TexCoord2(3, 0.0f, 0.0f);
    buffer.TexCoord3(4, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord4v(6, afWind.data());
    buffer.TexCoord4(7, 0.0f, 0.0f, 0.0f, 0.0f);
    // Taken before Vertex3v adds the vertex, the count is the new vertex's own index.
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

SNodeOverlayBuffers::SIndexMarks SNodeOverlayBuffers::GetIndexMarks() const
{
    return {m_cSurfaces.GetIndexCount(), m_cLines.GetIndexCount(), m_cPoints.GetIndexCount()};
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
            // With nothing to finish, an empty buffer is reset instead.
            pBuffer->Reset();
            continue;
        }
        pBuffer->FinishVertices();
        pBuffer->FinishIndices(RylIndexType::UnsignedInt);
    }
}

void SNodeOverlayBuffers::Draw(bool bQuads) const
{
    DrawBetween({}, GetIndexMarks(), bQuads);
}

void SNodeOverlayBuffers::DrawBetween(const SIndexMarks& anFrom, const SIndexMarks& anTo, bool bQuads) const
{
    // Marks are index counts: from 6 to 18 draws 12 indices starting at index 6, and equal marks
    // draw nothing.
    if (anTo[0] > anFrom[0])
    {
        // The guard lives to the end of this block, so it covers the surfaces but not the lines
        // and points.
        const CGlFilledSmoothingGuard smoothing;
        m_cSurfaces.DrawIndexed(bQuads ? RylPrimitive::Quads : RylPrimitive::Triangles, anFrom[0], anTo[0] - anFrom[0]);
    }
    if (anTo[1] > anFrom[1])
        m_cLines.DrawIndexed(RylPrimitive::Lines, anFrom[1], anTo[1] - anFrom[1]);
    if (anTo[2] > anFrom[2])
        m_cPoints.DrawIndexed(RylPrimitive::Points, anFrom[2], anTo[2] - anFrom[2]);
}
