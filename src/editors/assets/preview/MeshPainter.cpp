/*
 * Draws meshes with fixed OpenGL calls, and a material sphere with the model's shaders if a
 * program is bound. For a mesh, Rebuild compiles the chosen level, scaled and centred, into a
 * display list, and Draw replays it under the orbit camera. m_vecOrigin links the two: Rebuild
 * works out where the mesh's origin ends up, and DrawGuides puts the axes there. The shaded view
 * does not notice changes in the mesh by itself; it shows the list of the last Rebuild.
 */
#include "editors/assets/preview/MeshPainter.h"

#include "assets/Assets.h"
#include "editors/assets/preview/PreviewDraw.h"
#include "framework/files/Paths.h"
#include "gl/GlState.h"
#include "gl/RylTextureText.h"
#include "gl/ShaderInterface.h"
#include "model/TreeModel.h"
#include "model/forces/FixedMaterial.h"

namespace
{
// Answers the camera's position.
RylVector3 LoadOrbitCamera(const RylMatrix3& matOrbit, float fDistance, double fFieldOfView, double fAspect)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fFieldOfView, fAspect, 0.01, 100.0);

    // The eye steps back from the origin against the view direction: with an identity orbit and a
    // distance of 2.5 it stands at (0, -2.5, 0) with z up.
    const RylVector3 vecEye = matOrbit.Row(1) * -fDistance;
    const RylVector3 vecUp = matOrbit.Row(2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(vecEye.x, vecEye.y, vecEye.z, 0.0, 0.0, 0.0, vecUp.x, vecUp.y, vecUp.z);
    return vecEye;
}

void UsePreviewLight()
{
    UseOnlyHeadlight(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, RylColor(0.25f, 0.25f, 0.25f).Data());
}

void DrawFaces(const SAssetMeshLod& lod, bool bQuads)
{
    const CGlPrimitiveGuard faces(bQuads ? GL_QUADS : GL_TRIANGLES);
    for (const uint32_t uiIndex : bQuads ? lod.QuadIndices : lod.Indices)
    {
        glNormal3fv(&lod.Vertices[uiIndex].Normal.x);
        glVertex3fv(&lod.Vertices[uiIndex].Position.x);
    }
}

void DrawWireLines(const SAssetMeshLod& lod, bool bQuads)
{
    glDisable(GL_LIGHTING);
    // The lines lie on the faces just drawn, so equal depth has to pass. None of this state is put
    // back here; the guard in DrawShaded does that.
    glDepthFunc(GL_LEQUAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.0f);
    DrawFaces(lod, bQuads);
}

void DrawUniqueUvs(const SAssetMeshLod& lod)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    RylRect rect;
    for (const uint32_t uiIndex : lod.Indices)
        rect.Grow(lod.Vertices[uiIndex].LightmapTexCoord);
    // Both axes get the longer side, so the scale is even: UVs from 0.2 to 0.8 across and 0.1 to
    // 0.4 up show the square from (0.2, 0.1) to (0.8, 0.7).
    const float fSide = std::max(rect.GetWidth(), rect.GetHeight());
    if (!(fSide > 0.0f))
        return;

    LoadGlOrtho(rect.m_vecMin.x, rect.m_vecMin.x + fSide, rect.m_vecMin.y, rect.m_vecMin.y + fSide);
    const CGlAttribGuard state(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    // Declared after the state guard and so destroyed before it: glEnd has to come before the
    // attributes are popped.
    const CGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (const uint32_t uiIndex : lod.Indices)
        glVertex2fv(&lod.Vertices[uiIndex].LightmapTexCoord.x);
}

void DrawOverlapWarning(const QSize& viewport)
{
    constexpr const char* c_pszWarning = "Overlapping UVs present, will not work with Lightmass";
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    LoadGlOrtho(0.0, viewport.width(), 0.0, viewport.height());
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glRecti(0, 0, viewport.width(), 25);
    if (!RylTextureText::LoadDefaultFont())
        return;

    RylTextureText text;
    text.SetHeight(15.0f);
    RylTextureText::BeginDraw();
    glColor3f(1.0f, 0.6f, 0.2f);
    glTranslatef(5.0f, 5.0f, 0.0f);
    text.Draw(c_pszWarning, float(viewport.width() - 10));
}

const SAssetMeshLod& GetSphere()
{
    static SAssetMesh s_sphere;
    SAssetMeshLod& lod = s_sphere.Lods[0];
    // The sphere is loaded at the first call and kept; while it has no vertices, each call tries
    // again.
    if (lod.Vertices.empty())
    {
        s_sphere.Orient = EMeshOrient::XYZ;
        lod.Filename = GetAppDataPath("Asset Bars/sphere.obj");
        CAssets::LoadMesh(s_sphere, 0);
    }
    return lod;
}

void DrawSphereForShaders(const SAssetMeshLod& sphere)
{
    const CGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (const uint32_t uiIndex : sphere.Indices)
    {
        const SAssetMeshVertex& vertex = sphere.Vertices[uiIndex];
        const RylVector3 vecPosition = vertex.Position * sphere.OrigScale;
        glVertexAttrib3fv(c_uiNormalAttribute, &vertex.Normal.x);
        glVertexAttrib4f(c_uiTexCoordAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
        glVertexAttrib3fv(c_uiTexCoordAttribute + 1, &vertex.Tangent.x);
        glVertexAttrib3fv(c_uiTexCoordAttribute + 2, &vertex.Binormal.x);
        glVertexAttrib3fv(c_uiPositionAttribute, &vecPosition.x);
    }
}

void DrawSphereWithoutShaders(const SAssetMeshLod& sphere, const SAssetColorSet& colorSet)
{
    UsePreviewLight();
    // Shininess is held within what glMaterial accepts, 0 to 128: a value of 200 becomes 127, and
    // 0 becomes 1.
    SFixedMaterial{.m_cAmbient = RylColor::FromPacked(colorSet.GetAmbient()),
                   .m_cDiffuse = RylColor::FromPacked(colorSet.Diffuse),
                   .m_cSpecular = RylColor::FromPacked(colorSet.UseSpecular ? colorSet.Specular : 0u),
                   .m_fShininess = std::clamp(colorSet.Shininess, 1.0f, 127.0f)}
        .Apply();
    glScalef(sphere.OrigScale, sphere.OrigScale, sphere.OrigScale);
    DrawFaces(sphere, false);
}
} // namespace

void DrawMaterialSphere(CTreeModel& model, SAssetColorSet colorSet, const QSize& viewport, const RylMatrix3& matOrbit)
{
    UseSquareViewport(viewport);
    const RylVector3 vecEye = LoadOrbitCamera(matOrbit, 2.5f, 45.0, 1.0);
    model.ApplyMaterialUniforms(colorSet, vecEye);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);

    // The path depends on whether a program is bound after ApplyMaterialUniforms. Only the shaded
    // path is closed with EndShadedDraw.
    if (!IsGlProgramBound())
        return DrawSphereWithoutShaders(GetSphere(), colorSet);
    DrawSphereForShaders(GetSphere());
    model.EndShadedDraw();
}

void CMeshPainter::Rebuild(const SAssetMesh& mesh, const SAssetMeshLod& lod, bool bQuads, bool bScribed)
{
    // Dropped first, so that a level without faces does not leave the old list in place.
    m_cList = {};
    if (lod.Indices.empty())
        return;

    // All levels are fitted like the first, so that they can be compared.
    const RylBoundingBox box = (mesh.Lods[0].Vertices.empty() ? lod : mesh.Lods[0]).ComputeExtents();
    const RylVector3 vecSize = box.GetSize();
    const RylVector3 vecCenter = box.GetCenter();
    // A box of 10 by 4 by 2 gives a reach of 6 and a scale of 1/6, so its longest side becomes
    // about 1.67. A mesh of no size keeps the scale 1 instead of dividing by zero.
    const float fReach = 0.6f * std::max({vecSize.x, vecSize.y, vecSize.z});
    const float fScale = fReach > 0.0f ? 1.0f / fReach : 1.0f;
    m_vecOrigin = vecCenter * -fScale;

    m_cList = CDisplayList::Compile([&] {
        const bool bAsQuads = bQuads && !lod.QuadIndices.empty();
        // OpenGL applies the last call to the vertices first: they are centred, then scaled.
        glScalef(fScale, fScale, fScale);
        glTranslatef(-vecCenter.x, -vecCenter.y, -vecCenter.z);
        glColor3f(0.75f, 0.75f, 0.75f);
        // Moves the filled faces back in depth so that the wire lines on them win; the lines
        // themselves are not shifted.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.5f, 1.0f);
        DrawFaces(lod, bAsQuads);
        if (bScribed)
            DrawWireLines(lod, bAsQuads);
    });
}

void CMeshPainter::Draw(const SAssetMesh& mesh, const SAssetMeshLod& lod, const QSize& viewport,
                        const RylMatrix3& matOrbit, const SMeshViewOptions& sOptions, bool bAlignmentHelp)
{
    if (lod.Indices.empty())
        return DrawStandIn(mesh, lod, viewport);

    if (sOptions.m_bShowUniqueUvs)
    {
        DrawUniqueUvs(lod);
    }
    else
    {
        DrawShaded(viewport, matOrbit, sOptions);
        DrawGuides(bAlignmentHelp);
    }
    if (!mesh.UvsUnwrapped)
        DrawOverlapWarning(viewport);
}

void CMeshPainter::DrawStandIn(const SAssetMesh& mesh, const SAssetMeshLod& lod, const QSize& viewport)
{
    if (lod.Filename.empty() || mesh.Collection)
        return;
    // A compiled model shows its icon; for other meshes, a file name without faces is taken for a
    // missing file.
    if (!mesh.CompiledModel)
        return DrawMissingFileGlyph(viewport);

    UseSquareViewport(viewport);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawBlendedPicture(m_cCompiledModelIcon, "QLW.png", 0.55f, 0.55f);
}

void CMeshPainter::DrawShaded(const QSize& viewport, const RylMatrix3& matOrbit, const SMeshViewOptions& sOptions) const
{
    const float fAspect = float(viewport.width()) / float(viewport.height());
    LoadOrbitCamera(matOrbit, 7.0f * std::min(fAspect, 1.0f), 20.0, fAspect);

    // The camera is loaded before the guards, so it outlives them and DrawGuides can draw with it,
    // while the list's transforms and state are undone.
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlMatrixGuard matrix;
    UsePreviewLight();
    SFixedMaterial{.m_cAmbient = RylColor(), .m_cDiffuse = RylColor(), .m_fShininess = 30.0f}.Apply();
    SetGlEnabled(GL_LIGHTING, sOptions.m_bLit);
    SetGlEnabled(GL_CULL_FACE, sOptions.m_bCullBackfaces);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_MULTISAMPLE);
    m_cList.Call();
}

void CMeshPainter::DrawGuides(bool bAlignmentHelp)
{
    glTranslatef(m_vecOrigin.x, m_vecOrigin.y, m_vecOrigin.z);
    if (bAlignmentHelp)
    {
        glColor3f(0.0f, 0.0f, 0.0f);
        DrawBlendedPicture(m_cVisualAids, "Asset Bars/mesh_visual_aids.tga", 0.25f, 1.0f);
    }

    const CGlPrimitiveGuard lines(GL_LINES);
    for (const RylVector3& vecAxis : {c_vecUnitX, c_vecUnitY, c_vecUnitZ})
    {
        const RylVector3 vecEnd = vecAxis * 0.25f;
        // The unit vector doubles as the colour: x is red, y green and z blue.
        glColor3fv(&vecAxis.x);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3fv(&vecEnd.x);
    }
}
