// The passes in which the mesh of a mesh force is drawn.

#include "assets/Assets.h"
#include "framework/properties/RylProperty.h"
#include "gl/CameraView.h"
#include "gl/DepthPick.h"
#include "gl/GlState.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/forces/ForcePainter.h"

namespace
{
constexpr float c_fMiniatureSize = 1.5f; // in units of the view's icon size
constexpr RylColor c_cSelected(1.0f, 1.0f, 0.0f);
constexpr RylColor c_cOverdraw(1.0f, 0.0f, 0.0f, 0.05f);

// Being disabled outranks being selected for the base colour, but a selected force still escapes
// the tint: disabled and selected gives plain grey.
RylColor GetMiniatureColor(const CForceObject& force)
{
    RylColor color;
    if (!force.IsEnabled())
        color = {0.3f, 0.3f, 0.3f};
    else if (force.IsSelected())
        color = c_cSelected;
    else if (force.m_bActsOnSelection)
        color = {0.7892157f, 0.8627451f, 0.9411765f};
    return force.IsSelected() ? color : color * RylColor(0.5921569f, 0.6666667f, 0.74509805f, 0.627451f);
}
} // namespace

// What the passes need to know about one drawing of the mesh: its level and its place. Whoever
// changes the GL matrix for it must change this matrix to match.
struct CForcePainter::SPlacedMesh
{
    int m_nLod;
    RylMatrix4 m_matWorld; // already part of the model-view matrix; the programs need it on its own
};

void CForcePainter::DrawMeshForce(const SCameraView& view)
{
    const int nCurrent = m_cModel.m_sLod.m_nCurrentIndex;
    // A force without the model's current level falls back to level 0, which must exist, as it is
    // read next without a check.
    const int nLod = m_cForce.HasLod(nCurrent) ? nCurrent : 0;
    if (!m_cForce.m_vLods[nLod].m_cSkin.HasGeometry())
        return;

    SPlacedMesh mesh{nLod, m_cForce.GetMatrix()};
    if (!m_cForce.m_bMeshIsCollection)
    {
        DrawMesh(mesh, view);
        return;
    }

    // A collection lies on the tree itself, so a miniature stands for the force.
    const CGlMatrixGuard matrix;
    if (const float fSize = m_cForce.GetLongestSide(); fSize > 0.0f)
    {
        // Makes the longest side 1.5 icons long whatever the size of the mesh: an icon size of 4
        // and a side of 60 give 1.5 * 4 / 60 = 0.1. A mesh without extent skips this, and with it
        // the division by zero.
        const float fScale = c_fMiniatureSize * view.m_fIconSize / fSize;
        glScalef(fScale, fScale, fScale);
        mesh.m_matWorld.Scale({fScale, fScale, fScale});
    }
    DrawMesh(mesh, view);

    if (m_cForce.IsSelected() && !view.m_bSquarePass)
    {
        // The selected collection is also outlined where it really lies, on the tree. That takes
        // the view's matrix without the force's own transform or the miniature's scale, hence the
        // identity as world matrix. The guard above puts the GL matrix back.
        glLoadMatrixf(view.m_matModelView.Data());
        mesh.m_matWorld = RylMatrix4();
        DrawWire(mesh, c_cSelected.WithAlpha(0.75f));
    }
}

CRenderBuffer& CForcePainter::GetBuffer(int nLod)
{
    // Keeps one buffer for each level. The answered reference holds only until a later call
    // changes the number of levels.
    m_vBuffers.resize(m_cForce.m_vLods.size());
    CRenderBuffer& buffer = m_vBuffers[nLod];
    CForceObject::SForceMeshLod& lod = m_cForce.m_vLods[nLod];
    // Reading the flag also clears it, so the geometry is filled in once after each change and not
    // on every draw. The render mode is looked at only then, so a switch to or from lightmap
    // density shows with the next upload.
    if (std::exchange(lod.m_bUploadPending, false))
    {
        buffer.Clear();
        buffer.AppendSkin(lod.m_cSkin, m_cModel.m_eRenderMode == ERenderMode::LightmapDensity);
    }
    return buffer;
}

void CForcePainter::DrawMesh(const SPlacedMesh& mesh, const SCameraView& view)
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    // Squeezes the miniature into the nearest hundredth of the depth range: it stands in front of
    // nearly all of the scene, while its own faces still hide each other. The viewport bit saved
    // above brings the old range back.
    if (m_cForce.m_bMeshIsCollection && !m_cForce.IsIncludedMesh(/*bNeedMaterial=*/false))
        glDepthRange(0.0, 0.01);

    const bool bHasMaterial = m_cForce.IsIncludedMesh(/*bNeedMaterial=*/true);
    if (bHasMaterial)
        DrawWithMaterial(mesh);
    // The square pass takes only meshes with a material; flat colours, outlines and wires are left
    // out of it.
    if (view.m_bSquarePass)
        return;

    const RylColor color = GetShapeColor();
    if (!bHasMaterial)
    {
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        DrawFilled(mesh, color);
    }
    // A collection ends here because DrawMeshForce draws the wire of its selection in place.
    if (m_cForce.m_bMeshIsCollection || m_cModel.m_bRenderingOcclusionSamples)
        return;

    if (ShowsSelectionOutline())
    {
        DrawSelectionOutline(mesh);
        // The outline was itself a wire here, and a second one in the shape's colour would paint
        // over it.
        if (m_cModel.m_eHighlightStyle == ESelectionStyle::Wireframe ||
            m_cModel.m_eRenderMode == ERenderMode::Wireframe)
            return;
    }
    if (!bHasMaterial)
        DrawWire(mesh, color * RylColor(1.25f, 1.25f, 1.25f, 1.25f));
}

void CForcePainter::DrawWithMaterial(const SPlacedMesh& mesh)
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT);
    const bool bOverdraw = m_cModel.m_eRenderMode == ERenderMode::Overdraw;
    const bool bWireframe = m_cModel.m_eRenderMode == ERenderMode::Wireframe;
    // Overdraw has to count hidden layers too, so nothing may be rejected by depth, and blending
    // lets the layers add up.
    if (bOverdraw)
        glDisable(GL_DEPTH_TEST);
    SetGlEnabled(GL_BLEND, bOverdraw);
    SetGlEnabled(GL_ALPHA_TEST, !bOverdraw);
    glPolygonMode(GL_FRONT_AND_BACK, bWireframe ? GL_LINE : GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the faces back a little, so that lines drawn later along the same edges are not lost
    // in them.
    glPolygonOffset(1.0f, 2.0f);
    DrawPass(mesh, nullptr);

    // Must stay between the material's pass and the scribed lines, which are drawn with material
    // 0.
    if (m_cModel.m_bDrawingDepthPick && UpdateDepthPick(&m_cForce))
        m_cModel.GetAssets().SaveBoundMaterial();

    if (m_cModel.m_bScribed && !bOverdraw && !bWireframe)
    {
        const auto& [r, g, b, a] = m_cModel.m_afScribeColor;
        glLineWidth(1.0f);
        glEnable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        DrawWire(mesh, {r, g, b, a});
    }
}

bool CForcePainter::ShowsSelectionOutline() const
{
    // The target of hand-drawn editing is outlined even when it is not selected, and whatever the
    // highlight style.
    return m_cModel.m_pHandDrawnEditTarget == &m_cForce ||
           (m_cForce.IsSelected() && m_cModel.m_eHighlightStyle != ESelectionStyle::Box);
}

void CForcePainter::DrawSelectionOutline(const SPlacedMesh& mesh)
{
    const CGlStencilGuard stencil;
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);

    if (m_cModel.m_eHighlightStyle == ESelectionStyle::Wireframe)
    {
        glLineWidth(1.0f);
        glDisable(GL_STENCIL_TEST);
        if (m_cModel.m_eRenderMode == ERenderMode::Wireframe)
            glDisable(GL_DEPTH_TEST);
    }
    else
    {
        // Of thick edges, only what reaches beyond the silhouette is kept.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_STENCIL_TEST);
        // The first pass writes no colour and marks each pixel of the silhouette with 1. The
        // second draws lines three pixels wide, but only where the stencil is not 1, so the inner
        // part of each line drops out and a thin rim remains. The stencil must hold no 1
        // beforehand, or the rim would have gaps.
        glStencilFunc(GL_ALWAYS, 1, ~0u);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        {
            const CGlAttribGuard colorMask(GL_COLOR_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            DrawFilled(mesh, c_cSelected);
        }
        glLineWidth(3.0f);
        glStencilFunc(GL_NOTEQUAL, 1, ~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    DrawWire(mesh, c_cSelected);
}

RylColor CForcePainter::GetShapeColor() const
{
    if (m_cForce.m_bMeshIsCollection)
        return GetMiniatureColor(m_cForce);
    if (m_cModel.m_eRenderMode == ERenderMode::Overdraw)
        return c_cOverdraw;
    return RylColor::FromPacked(m_cForce.Property(EForce::MeshColor).GetColor());
}

void CForcePainter::DrawFilled(const SPlacedMesh& mesh, const RylColor& color)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    DrawPass(mesh, &color);
}

void CForcePainter::DrawWire(const SPlacedMesh& mesh, const RylColor& color)
{
    // Saves the polygon mode and the offset's switch itself, so it can follow a filled pass
    // without disturbing the state of its caller.
    const CGlAttribGuard state(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawPass(mesh, &color);
}

// Without a colour the mesh is drawn with its material, or white when there are no programs.
void CForcePainter::DrawPass(const SPlacedMesh& mesh, const RylColor* pFlatColor)
{
    if (!m_cModel.UsesShaders())
    {
        glColor4fv((pFlatColor ? *pFlatColor : RylColor()).Data());
        const CSkin& skin = m_cForce.m_vLods[mesh.m_nLod].m_cSkin;
        const CGlPrimitiveGuard faces(skin.HasQuadArray() ? GL_QUADS : GL_TRIANGLES);
        skin.DrawImmediate(/*bWithNormals=*/false, /*bWithAnchor=*/false);
        return;
    }

    const CGlAttribGuard state(GL_ENABLE_BIT);
    // A flat colour goes with material 0. The world matrix is handed over here because the
    // programs do not get it from the GL matrix.
    m_cModel.BeginShadedDraw(pFlatColor ? 0 : m_cForce.GetMaterialId(), mesh.m_matWorld, pFlatColor);
    GetBuffer(mesh.m_nLod).Draw();
    m_cModel.EndShadedDraw();
}
