// The buffers into which nodes put geometry that is drawn apart from the render batches.
#pragma once

#include "framework/math/RylVector3.h"
#include "gl/RylImmediateModeBuffer.h"

struct SNodeOverlayBuffers
{
    // Emits a white vertex with the attributes that the frame shaders expect, and its index.
    static void AddMarkerVertex(RylImmediateModeBuffer& buffer, const RylVector3& vecPosition, float fHighlight,
                                const std::array<float, 4>& afWind = {});
    void AddLine(const RylVector3& vecFrom, const RylVector3& vecTo, float fHighlight);
    void AddPoint(const RylVector3& vecPosition, float fHighlight);
    bool IsEmpty() const { return m_cSurfaces.IsEmpty() && m_cLines.IsEmpty() && m_cPoints.IsEmpty(); }

    // Where the indices of the geometry added next begin, in the surfaces, the lines and the points.
    using SIndexMarks = std::array<int, 3>;
    SIndexMarks GetIndexMarks() const;

    // These need a current context. Reset does nothing in quiet mode.
    void Reset();
    void Finish();
    void Draw(bool bQuads) const;
    // Draws the geometry that was added between the two marks.
    void DrawBetween(const SIndexMarks& anFrom, const SIndexMarks& anTo, bool bQuads) const;

    RylImmediateModeBuffer m_cSurfaces{10000};
    RylImmediateModeBuffer m_cLines{200};
    RylImmediateModeBuffer m_cPoints{200};
};
