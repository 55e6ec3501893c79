// When a force is drawn, its icon, and the indicators of its reach.

#include "assets/AssetMesh.h"
#include "assets/MeshDisplayList.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/properties/RylProperty.h"
#include "gl/CameraView.h"
#include "gl/GlState.h"
#include "model/TreeModel.h"
#include "model/forces/FixedMaterial.h"
#include "model/forces/ForceObject.h"
#include "model/forces/ForcePainter.h"

namespace
{
// With an icon size of 1 and an indicator scale of 1 the unit is 0.015, and the extents of an icon
// reach 18 * 0.015 = 0.27 to each side.
constexpr float c_fIconUnit = 0.015f; // of the view's icon size
constexpr float c_fIconHalfSize = 18.0f;
constexpr double c_dIconDepthRange = 0.05; // keeps icons in front of the tree
constexpr RylColor c_cSelected(1.0f, 1.0f, 0.0f);

struct SIconFiles
{
    const char* m_pszIcon;
    const char* m_pszMarker;
};

// In the order of EForceType.
constexpr SIconFiles c_aIconFiles[c_nForceTypeCount] = {
    {"DirectionForce.qhg", "DirectionForceIndicator.qhg"},
    {"MagnetForce.qhg", "MagnetForceIndicator.qhg"},
    {"GnarlForce.qhg", "GnarlForceIndicator.qhg"},
    {"TwistForce.qhg", "TwistForceIndicator.qhg"},
    {"CurlForce.qhg", "CurlForceIndicator.qhg"},
    {"PlanarForce.qhg", "PlanarForceIndicator.qhg"},
    {nullptr, "MagnetForceIndicator.qhg"},
    {"ReturnForce.qhg", "MagnetForceIndicator.qhg"},
    {"SeasonLightForce.qhg", "MagnetForceIndicator.qhg"},
};

// Null stands for a type without a file and gives the list 0, a name that OpenGL does not hand out
// for a real list.
CDisplayList LoadIcon(const char* pszFile)
{
    return CDisplayList(pszFile ? LoadModelDisplayList(GetAppDataPath(std::string("Force Models/") + pszFile)) : 0);
}

bool IsDrawn(const CForceObject& force, const SCameraView& view)
{
    const CTreeModel& model = *force.GetTreeModel();
    // The name has to match exactly, and it counts only during a material export.
    if (force.IsHidden() || model.m_sDegradation.m_bFrameOnly ||
        (model.m_bRenderingMaterialExport && force.GetName() == "ground"))
        return false;

    const ERenderMode eMode = model.m_eRenderMode;
    // Tested before the square pass, so a screenshot leaves out meshes that are not in the model
    // during that pass too. The test below lets every mesh force through, included or not.
    if (SysApp().IsRenderingScreenshot() || eMode == ERenderMode::Overdraw)
        return force.IsIncludedMesh(/*bNeedMaterial=*/false);
    if (view.m_bSquarePass || eMode == ERenderMode::GeometryNormalMap || eMode == ERenderMode::NormalMap)
        return force.IsMeshForce();
    return true;
}

// Being disabled outranks being selected, so a selected force that is disabled stays grey.
// Components above 1 are meant to be scaled: DrawIcon() multiplies by 0.5 and 0.6, which turns
// 1.3176 into about 0.66 and 0.79.
RylColor GetIconStateColor(const CForceObject& force)
{
    if (!force.IsEnabled())
        return {0.6f, 0.6f, 0.6f};
    if (force.IsSelected())
        return c_cSelected;
    return force.m_bActsOnSelection ? RylColor(1.104902f, 1.2078432f, 1.3176471f) : RylColor(0.416f, 0.5333f, 0.631f);
}

// The icon meshes have Y up.
void StandIconUp()
{
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
}

void DrawCircle(float fRadius)
{
    // A radius of 1 would give 20 points and is raised to 24, a radius of 5 gives 100, and from 20
    // upwards it stays at 400. The loop closes itself, so the first point is not repeated.
    const int nPoints = Clamp(TruncateToInt(fRadius * 20.0f), 24, 400);
    const CGlPrimitiveGuard loop(GL_LINE_LOOP);
    for (int i = 0; i < nPoints; ++i)
    {
        const float fAngle = c_fTwoPi * static_cast<float>(i) / static_cast<float>(nPoints);
        glVertex2f(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle));
    }
}
} // namespace

void CForceObject::Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& view)
{
    if (!IsDrawn(*this, view))
        return;
    // The skins are brought up to date before the painter exists, because its constructor marks
    // the levels that it finds in the force for upload.
    UpdateLodGeometry();
    if (!m_pPainter)
        m_pPainter = std::make_unique<CForcePainter>(*this);
    m_pPainter->Draw(view);
}

void CForceObject::DrawMeshNormals(int nLod)
{
    if (IsHidden() || !IsSelected() || !IsMeshForce() || !(m_pModel->m_uiDrawFlags & DRAW_NORMALS))
        return;
    const CSkin* pSkin = GetLodSkin(nLod);
    if (!pSkin || !pSkin->HasGeometry())
        return;

    const CGlMatrixGuard matrix;
    glMultMatrixf(GetDisplayMatrix().Data());
    // The length follows the size of the mesh: a longest side of 4 gives lines of 0.3, before the
    // display matrix is applied.
    pSkin->DrawVertexFrames(0.075f * GetLongestSide());
}

void CForceObject::ReleaseGraphics()
{
    m_pPainter.reset();
}

// A new painter has no compiled hairs and no uploaded meshes. Marking both as outdated makes the
// next draw create them again, also after ReleaseGraphics() has thrown away an earlier painter.
CForcePainter::CForcePainter(CForceObject& force) : m_cForce(force), m_cModel(*force.GetTreeModel())
{
    force.m_bIndicatorDirty = true;
    for (CForceObject::SForceMeshLod& lod : force.m_vLods)
        lod.m_bUploadPending = true;
}

void CForcePainter::Draw(const SCameraView& view)
{
    LoadIcons();

    // The guards put the caller's state back at the end of the scope, including on the early
    // return below. State that is changed here needs its group in this mask.
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT |
                               GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_VIEWPORT_BIT);
    const CGlProgramGuard fixedFunction(0);
    const bool bOverdraw = m_cModel.m_eRenderMode == ERenderMode::Overdraw;
    glEnable(GL_LINE_SMOOTH);
    SetGlEnabled(GL_BLEND, !m_cModel.m_bRenderingOcclusionSamples);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GLenum eCapability : {GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D})
        glDisable(eCapability);
    glCullFace(GL_BACK);

    const float fUnit = view.m_fIconSize * c_fIconUnit * m_cForce.GetFloat(EForce::IndicatorScale);
    const bool bCastsShade = view.m_bSquarePass || m_cModel.m_bRenderingOcclusionSamples;
    // An included mesh shows itself and gets no marker. The marker is also left out where it would
    // count as a caster of shade or as overdraw.
    if (!bCastsShade && !bOverdraw && !m_cForce.IsIncludedMesh(/*bNeedMaterial=*/false))
        DrawMarker(fUnit);

    if (m_cForce.IsMeshForce())
    {
        DrawMeshForce(view);
    }
    else
    {
        const RylVector3 vecCorner = RylVector3(1.0f, 1.0f, 1.0f) * (c_fIconHalfSize * fUnit);
        // Set on every draw, because the unit follows the icon size of the view and the extents
        // have to follow the icon.
        m_cForce.SetExtents({-vecCorner, vecCorner});
        // Ends with this block, so the attenuation indicator drawn later is not scaled by the
        // icon's unit.
        const CGlMatrixGuard matrix;
        glScalef(fUnit, fUnit, fUnit);
        DrawIcon();
    }

    // Guides belong neither in a picture nor among what casts shade.
    if (bCastsShade || SysApp().IsRenderingScreenshot())
        return;
    DrawAttenuation(view);
    if (m_cForce.IsSelected())
        DrawGroundPoint(view);
}

void CForcePainter::LoadIcons()
{
    const EForceType eType = m_cForce.GetForceType();
    if (m_eIconType == eType)
        return;

    // The type is stored as it is, even when it is not valid, so an unknown type loads its
    // substitute once and not on every draw. The substitute is the entry of Mesh, which has a
    // marker but no icon.
    m_eIconType = eType;
    const SIconFiles& files = c_aIconFiles[static_cast<int>(IsValidForceType(eType) ? eType : EForceType::Mesh)];
    m_cIcon = LoadIcon(files.m_pszIcon);
    m_cMarker = LoadIcon(files.m_pszMarker);
}

// The part of the icon that bears the force's own colour.
void CForcePainter::DrawMarker(float fUnit) const
{
    // Restores culling and the depth range, which would otherwise carry over to the mesh that is
    // drawn next.
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    const CGlMatrixGuard matrix;
    RylVector3 vecScale(fUnit, fUnit, fUnit);
    if (m_cForce.IsMeshForce())
    {
        // The scale is meant for the mesh: the marker keeps its size.
        const RylVector3 vecOwn = m_cForce.GetScale();
        // With a unit of 0.03 and an own scale of 2 the factor is 0.015, and the force's matrix
        // brings it back to 0.03. An axis with a scale of 0 gets 0, which avoids a division by
        // zero.
        for (int i = 0; i < 3; ++i)
            vecScale[i] = vecOwn[i] != 0.0f ? fUnit / vecOwn[i] : 0.0f;
    }
    glScalef(vecScale.x, vecScale.y, vecScale.z);
    StandIconUp();

    glEnable(GL_CULL_FACE);
    glDepthRange(0.0, c_dIconDepthRange);
    glColor4fv(RylColor::FromPacked(m_cForce.Property(EForce::Color).GetColor()).Data());
    m_cMarker.Call();
}

void CForcePainter::DrawIcon() const
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_LIGHTING_BIT);
    UseOnlyHeadlight(GL_LIGHT1);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthRange(0.0, c_dIconDepthRange);
    StandIconUp();

    const RylColor color = GetIconStateColor(m_cForce);
    SFixedMaterial{ScaleRgb(color, 0.5f), ScaleRgb(color, 0.6f)}.Apply();
    m_cIcon.Call();
}

void CForcePainter::DrawAttenuation(const SCameraView& view)
{
    if (m_cForce.m_sField.m_sAttenuation.m_eType == EAttenuationType::None)
        return;

    const int nIndicator = m_cForce.Property(EForce::AttenuationIndicator).GetInt();
    const auto eIndicator = static_cast<EAttenuationIndicator>(nIndicator);
    // Selected is the first valid value and Never the last. A value outside them is reported on
    // each draw and then matches neither case below, so nothing is drawn for it.
    if (eIndicator < EAttenuationIndicator::Selected || eIndicator > EAttenuationIndicator::Never)
        Printf("<error>Unknown force indicator type [%d].\n", nIndicator);
    if (eIndicator != EAttenuationIndicator::Always &&
        !(eIndicator == EAttenuationIndicator::Selected && m_cForce.IsSelected()))
        return;

    const CGlMatrixGuard matrix;
    glEnable(GL_BLEND);
    if (!m_cForce.IsMeshForce())
    {
        DrawAttenuationCircles(view);
        return;
    }

    // The list keeps the positions from the time it was compiled. A change of the mesh or of the
    // attenuation distances shows only after the flag has been set again.
    if (std::exchange(m_cForce.m_bIndicatorDirty, false))
        m_cAttenuationHairs = CDisplayList::Compile([this] { DrawAttenuationHairs(); });
    // Replaces the current matrix by the view's alone, so the force's own position, rotation and
    // scale do not move the hairs of a collection mesh.
    if (m_cForce.m_bMeshIsCollection)
        glLoadMatrixf(view.m_matModelView.Data());
    m_cAttenuationHairs.Call();
}

void CForcePainter::DrawAttenuationCircles(const SCameraView& view) const
{
    // Only the centre goes through the view matrix. The matrix loaded next is a pure translation,
    // so the circles lie parallel to the screen and no rotation or scale of the force distorts
    // them.
    const RylVector3 vecInView = view.m_matModelView.TransformPoint(m_cForce.GetTranslation());
    glLoadMatrixf(RylMatrix4::Translation(vecInView).Data());
    glLineWidth(1.5f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);

    const SAttenuation& sAttenuation = m_cForce.m_sField.m_sAttenuation;
    DrawCircle(sAttenuation.m_fEnd);
    // Hard attenuation gets a single circle, at its end distance.
    if (sAttenuation.m_eType != EAttenuationType::Hard)
        DrawCircle(sAttenuation.m_fStart);
}

// A line on every triangle, which fades as the force does.
void CForcePainter::DrawAttenuationHairs() const
{
    const SAssetMesh* pMesh = m_cForce.FindMesh();
    // This runs while the list is compiled, so a missing mesh leaves an empty list, which stays in
    // use until the indicator is marked as outdated.
    if (!pMesh)
        return;

    const SAssetMeshLod& lod = pMesh->Lods[0];
    const SAttenuation& sAttenuation = m_cForce.m_sField.m_sAttenuation;
    const auto Corner = [&](size_t i) { return lod.Vertices[lod.Indices[i]].Position * pMesh->GetLodScale(lod); };
    const CGlPrimitiveGuard lines(GL_LINES);
    // The bound also skips an incomplete triple at the end and copes with an empty index list.
    for (size_t i = 0; i + 2 < lod.Indices.size(); i += 3)
    {
        const RylVector3 a = Corner(i), b = Corner(i + 1), c = Corner(i + 2);
        const RylVector3 vecCenter = (a + b + c) / 3.0f;
        const RylVector3 vecNormal = Normalized(Cross(b - a, c - a));

        glColor4f(1.0f, 1.0f, 1.0f, 0.1f);
        // GL_LINES takes vertices in pairs, so the start distance appears twice: it ends the first
        // line and begins the second. With a start of 2 and an end of 5, the line from 0 to 2 has
        // an even alpha of 0.1, and the one from 2 to 5 fades to 0.
        for (const float fDistance : {0.0f, sAttenuation.m_fStart, sAttenuation.m_fStart})
            glVertex3fv((vecCenter + vecNormal * fDistance).Data());
        glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
        glVertex3fv((vecCenter + vecNormal * sAttenuation.m_fEnd).Data());
    }
}

void CForcePainter::DrawGroundPoint(const SCameraView& view) const
{
    const RylVector3 vecPosition = m_cForce.GetTranslation();
    const CGlMatrixGuard matrix;
    glLoadMatrixf(view.m_matModelView.Data());
    glPointSize(3.0f);
    glColor4fv(c_cSelected.Data());
    // Opened last, because OpenGL accepts no change of matrix or point size between glBegin and
    // glEnd. It also closes before the matrix guard restores its matrix.
    const CGlPrimitiveGuard points(GL_POINTS);
    // A vertex with two coordinates has z = 0, so a force at (3, 4, 7) gets its point at (3, 4,
    // 0), straight below it.
    glVertex2f(vecPosition.x, vecPosition.y);
}
