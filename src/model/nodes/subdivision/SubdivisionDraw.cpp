// The overlays of cages and subdivision branches.
#include "gl/GlState.h"

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/nodes/subdivision/SubDivNode.h"

namespace
{
// Names the state groups that the overlays change: enables, polygon mode and offset, line width,
// point size and colour. A setting outside these groups would leak into later drawing unless its
// bit is added.
constexpr GLbitfield c_uiOverlayState = GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT;

using Color = std::array<float, 3>;
constexpr Color c_afRed = {1.0f, 0.0f, 0.0f};
constexpr Color c_afOrange = {1.0f, 0.5f, 0.0f};
constexpr Color c_afYellow = {1.0f, 1.0f, 0.0f};
constexpr Color c_afCyan = {0.0f, 1.0f, 1.0f};
constexpr Color c_afPale = {0.9f, 1.0f, 1.0f};

// Turns polygons into lines that show through the surface they lie on.
void BeginWireframe(float fLineWidth)
{
    glDisable(GL_LIGHTING);
    glLineWidth(fLineWidth);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    // With a factor of 0 the slope plays no part; the units of -5 pull the lines a small constant
    // step towards the viewer.
    glPolygonOffset(0.0f, -5.0f);
}

void DrawPolygons(const SBranchCage& cage)
{
    // GL takes each four vertices as a quad, so a face with another number of corners would shift
    // those after it.
    const CGlPrimitiveGuard quads(GL_QUADS);
    for (const SCagePolygon& face : cage.m_vCageFaces)
    {
        for (const SCageCorner& corner : face.m_asCorners)
            glVertex3fv(corner.m_vecPosition.Data());
    }
}

const Color& GetCageColor(const CSubDivNode& branch)
{
    if (branch.HasCageConflict())
        return branch.IsSelfOrGeneratorSelected() ? c_afYellow : c_afRed;
    return branch.IsSelfOrGeneratorSelected() ? c_afCyan : c_afPale;
}
} // namespace

// ---- The cage ----

void CCageNode::DrawOverlay(bool bRecurse, int nLod)
{
    const CTreeModel& model = *GetTreeModel();
    // A selected cage shows even without the flag. Others need both the flag and
    // m_bSelectionHasSubD.
    const bool bWanted =
        IsSelfOrGeneratorSelected() || ((model.m_uiDrawFlags & DRAW_CAGES) && model.m_bSelectionHasSubD);
    if (bWanted && !m_bDeleted && !m_bPruned && !IsSelfOrGeneratorHidden())
        DrawWeldedCage();
    if (bRecurse)
        CNode::DrawOverlay(bRecurse, nLod);
}

// Between the removal of a branch and the next compute, the quads no longer match the branches.
void CCageNode::DrawWeldedCage() const
{
    const std::vector<CSubDivNode*> vBranches = GetRegisteredBranches();
    if (vBranches.size() != m_vQuadCounts.size())
        return;

    const CGlAttribGuard state(c_uiOverlayState);
    BeginWireframe(2.0f);
    // Made after the state guard and so destroyed before it: the quads must end before the
    // attributes are restored.
    const CGlPrimitiveGuard quads(GL_QUADS);
    // Runs on from branch to branch without a reset. Quad counts of 3 and 2 give the first branch
    // entries 0 to 11 and the second 12 to 19.
    auto itVertex = m_sWelded.m_vQuadIndices.begin();
    for (size_t i = 0; i < vBranches.size(); ++i)
    {
        glColor3fv(GetCageColor(*vBranches[i]).data());
        for (const auto itEnd = itVertex + 4 * m_vQuadCounts[i]; itVertex != itEnd; ++itVertex)
            glVertex3fv(m_sWelded.m_vPositions[*itVertex].Data());
    }
}

// ---- The branch ----

void CSubDivNode::DrawOverlay(bool bRecurse, int nLod)
{
    if (m_bPruned || m_bDeleted)
        return;

    const CTreeModel& model = *GetTreeModel();
    const bool bSelected = IsSelfOrGeneratorSelected();
    if (m_bJoinFailed && (model.m_uiDrawFlags & DRAW_CAGES) &&
        (bSelected || model.m_bNodeEditing || SysApp().IsKeyDown(' ')))
    {
        const CGlAttribGuard state(c_uiOverlayState);
        BeginWireframe(1.0f);
        // Red marks a conflict in the cage, orange a join that failed without one.
        glColor3fv((m_bCageConflict ? c_afRed : c_afOrange).data());
        DrawPolygons(m_sCage);
    }

    if (bSelected && IsOnShow() && GetExtents().IsValid())
    {
        if (model.m_uiDrawFlags & DRAW_NORMALS)
        {
            const RylVector3 vecSize = GetExtents().GetSize();
            // The frames scale with the branch: a size of 2 by 10 by 4 gives a length of 0.5.
            for (const SSurface& surface : m_asSurfaces)
                surface.m_cSkin.DrawVertexFrames(0.05f * std::max({vecSize.x, vecSize.y, vecSize.z}));
        }
        if (model.m_uiDrawFlags & DRAW_HINTS)
            DrawHints();
    }
    if (bRecurse)
        CNode::DrawOverlay(bRecurse, nLod);
}

void CSubDivNode::DrawHints() const
{
    const CGlAttribGuard state(c_uiOverlayState);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3fv(c_afOrange.data());
    {
        // The inner block ends the strip before glPointSize, which GL does not accept between
        // glBegin and glEnd.
        const CGlPrimitiveGuard strip(GL_LINE_STRIP);
        for (const SSpinePoint& point : m_sCage.m_vSegmentPoints)
            glVertex3fv(point.m_vecPosition.Data());
    }

    glPointSize(3.0f);
    const CGlPrimitiveGuard points(GL_POINTS);
    for (const SCageVertex& vertex : m_sCage.m_vRingVertices)
        glVertex3fv(vertex.m_vecPosition.Data());
}

// Lets the user pick a refused branch by the outline that marks it.
void CSubDivNode::DrawCageOutline()
{
    if (!m_bJoinFailed || m_bDeleted || m_bPruned)
        return;
    const CGlAttribGuard state(GL_POLYGON_BIT);
    // Filled faces let a pick hit anywhere inside them, not only on their lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    DrawPolygons(m_sCage);
}
