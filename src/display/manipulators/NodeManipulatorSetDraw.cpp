// The shapes of the nodes' handles.
#include "display/manipulators/NodeManipulatorSet.h"

#include "display/OverlayDraw.h"

namespace
{
constexpr int c_nRingSegments = 29;
constexpr int c_nConeSegments = 11;

constexpr RylColor c_colorNormal(1.0f, 1.0f, 1.0f);
constexpr RylColor c_colorHovered(1.0f, 1.0f, 0.0f);
constexpr RylColor c_colorOutline(0.5f, 0.5f, 0.5f, 0.5f);
constexpr RylColor c_colorDisc(0.75f, 0.75f, 0.75f);

// Rows 0 and 1 of the frame span the circle, so row 2, along which an arrow points, is its axis.
std::vector<RylVector3> MakeCircleAbout(const CNodeManipulator& handle, const RylVector3& vecCenter, float fRadius,
                                        int nSegments)
{
    return MakeCircle(vecCenter, handle.m_matFrame.Row(0) * fRadius, handle.m_matFrame.Row(1) * fRadius, nSegments);
}

void DrawRing(const CNodeManipulator& handle, const SCameraView& view)
{
    DrawPoint(handle.m_vecPosition);
    // The clip lives until the end of the function. The center point is drawn before it and so is
    // not subject to it.
    const CFrontHalfClip clip(view, handle.m_vecPosition);
    DrawVertices(GL_LINE_STRIP, GetHandleOutline(handle));
}

// A shaft with a head at either end.
void DrawArrow(const CNodeManipulator& handle, bool bOutline)
{
    // The loop below needs exactly two points, which GetHandleOutline gives for the Arrow kind.
    const std::vector<RylVector3> vEnds = GetHandleOutline(handle);
    DrawVertices(GL_LINES, vEnds);
    for (size_t i = 0; i < 2; ++i)
    {
        // For an arrow of size 10 the tips lie at 0 and 10, and the rims have radius 1 and stand
        // at 2 and 8, so both heads point outwards.
        const auto vRim =
            MakeCircleAbout(handle, Lerp(vEnds[i], vEnds[1 - i], 0.2f), 0.1f * handle.m_fSize, c_nConeSegments);
        DrawFan(vEnds[i], vRim);
        if (bOutline)
        {
            DrawPoint(vEnds[i]);
            DrawVertices(GL_POINTS, vRim);
        }
    }
}

void DrawHandle(const CNodeManipulator& handle, const SCameraView& view, const RylColor& color, bool bOutline)
{
    glColor4fv((bOutline ? c_colorOutline : color).Data());
    glLineWidth(bOutline ? 4.0f : 2.0f);
    switch (handle.m_eKind)
    {
    case ENodeManipulatorKind::Ring:
    case ENodeManipulatorKind::RingWithDisc:
        DrawRing(handle, view);
        break;
    case ENodeManipulatorKind::Arrow:
        DrawArrow(handle, bOutline);
        break;
    case ENodeManipulatorKind::Line:
        // This overrides the color and width of either pass. A Line cannot be hovered, so it needs
        // no highlight.
        glColor4fv(c_colorNormal.WithAlpha(0.5f).Data());
        glLineWidth(2.0f);
        DrawLine(handle.m_vecPosition, handle.m_vecEnd);
        break;
    }
}
} // namespace

std::vector<RylVector3> GetHandleOutline(const CNodeManipulator& handle)
{
    if (handle.m_eKind == ENodeManipulatorKind::Line)
        return {};
    if (handle.m_eKind == ENodeManipulatorKind::Arrow)
        return {handle.m_vecPosition, handle.m_vecPosition + handle.m_matFrame.Row(2) * handle.m_fSize};
    return MakeCircleAbout(handle, handle.m_vecPosition, handle.m_fSize, c_nRingSegments);
}

void CNodeManipulatorSet::Draw(const SCameraView& view)
{
    if (!m_bEnabled || m_vEntries.empty())
        return;
    // The handles must be up to date before they are drawn. A full refresh asked for while the set
    // is disabled or empty stays pending, because the return above comes first.
    Refresh();

    const COverlayState state;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    glPointSize(4.0f);

    std::vector<const CNodeManipulator*> vShown;
    for (const CNodeManipulator& handle : m_vEntries)
    {
        if (handle.m_pNode != m_pCurrentNode)
            continue;
        vShown.push_back(&handle);
        // Without a depth test the later drawing lies on top, so the discs go first and stay
        // beneath the handles.
        if (handle.m_eKind == ENodeManipulatorKind::RingWithDisc)
            DrawFacingDisc(view, handle.m_vecPosition, handle.m_fSize, c_colorDisc.WithAlpha(0.15f),
                           c_colorDisc.WithAlpha(0.25f), 2.0f);
    }

    // A wide grey pass first sets the handles off from a light background.
    const CNodeManipulator* pHovered = FindHovered();
    for (const bool bOutline : {true, false})
    {
        glPolygonMode(GL_FRONT_AND_BACK, bOutline ? GL_LINE : GL_FILL);
        for (const CNodeManipulator* pHandle : vShown)
            DrawHandle(*pHandle, view, pHandle == pHovered ? c_colorHovered : c_colorNormal, bOutline);
    }
}
