/*
 * Walks the scene from its roots and draws each object with its matrix, culling and level of
 * detail. The constructor with a pixel also builds a pick frustum, and its presence turns the same
 * walk into a depth pick that skips what can't lie near the pixel. The model's parts can instead
 * be picked by colour: CollectPickCandidates() lists them, and the two picking draws paint each in
 * a colour made from its place in that list. ApplyGLState() must run before the view's matrices
 * are loaded, since setting up the headlight overwrites the model-view matrix.
 */
#include "display/SceneTraversal.h"

#include "display/DisplaySettings.h"
#include "display/OverlayDraw.h"
#include "display/SceneList.h"
#include "display/ViewMath.h"
#include "framework/app/Messages.h"
#include "gl/DepthPick.h"
#include "gl/GlLights.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/forces/RylLight.h"
#include "model/graph/Node.h"
#include "model/wind/Fan.h"

namespace
{
constexpr int c_nFullDetail = 10000000;
constexpr float c_fLargestScreenLod = 1000000.0f;
// Bounds the passes of an object that draws its own traversal, so that one which never reports an
// end can't hang the drawing.
constexpr int c_nMostTraversalPasses = 100;
constexpr float c_fPickRegionSize = 6.0f; // pixels

// Light 0 stays off, but an object that switches it on finds a headlight.
void PrepareHeadlight()
{
    const auto Set = [](GLenum eName, const RylVector4& value) { glLightfv(GL_LIGHT0, eName, value.Data()); };
    glMatrixMode(GL_MODELVIEW);
    // OpenGL transforms a light's position and direction by the model-view matrix when they are
    // set. With the identity they are fixed relative to the eye, which makes this a headlight.
    glLoadIdentity();
    Set(GL_AMBIENT, {0.1f, 0.1f, 0.1f, 1.0f});
    Set(GL_DIFFUSE, {1.0f, 1.0f, 1.0f, 1.0f});
    Set(GL_SPECULAR, {0.5f, 0.5f, 0.5f, 1.0f});
    // A fourth component of 0 makes the light directional, shining from behind the viewer into the
    // scene.
    Set(GL_POSITION, {c_vecUnitZ, 0.0f});
    Set(GL_SPOT_DIRECTION, {-c_vecUnitZ, 0.0f});
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
}

void ApplyFixedStates()
{
    for (const GLenum eCapability :
         {GL_POLYGON_SMOOTH, GL_TEXTURE_1D, GL_TEXTURE_3D, GL_COLOR_MATERIAL, GL_FOG, GL_STENCIL_TEST})
        glDisable(eCapability);
    DisableClipPlanes();
    DisableAllGLLights();
    // Objects may carry scaling matrices, which would otherwise stretch the normals and change the
    // brightness.
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, RylColor(0.05f, 0.05f, 0.05f).Data());
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ApplyChosenStates(const SRenderStates& states)
{
    SetGlEnabled(GL_LIGHTING, states.m_bLighting);
    SetGlEnabled(GL_TEXTURE_2D, states.m_bTexturing);
    SetGlEnabled(GL_BLEND, states.m_bBlending);
    SetGlEnabled(GL_CULL_FACE, states.m_bBackfaceCulling);
    SetGlEnabled(GL_LINE_SMOOTH, states.m_bLineSmoothing);
    SetGlEnabled(GL_POINT_SMOOTH, states.m_bPointSmoothing);
    SetGlEnabled(GL_ALPHA_TEST, states.m_bAlphaTest);
    glAlphaFunc(GL_GREATER, states.m_fAlphaReference);
    glPolygonMode(GL_FRONT_AND_BACK, states.m_bWireframe ? GL_LINE : GL_FILL);
    // OpenGL rejects a width or size of zero or less with an error, so values below 1 are raised
    // to 1.
    glLineWidth(std::max(1.0f, states.m_fLineWidth));
    glPointSize(std::max(1.0f, states.m_fPointSize));
}
} // namespace

void ApplyGLState(const SDisplaySettings& settings)
{
    if (settings.m_sStates.m_eMode != ERenderStateMode::None)
    {
        ApplyFixedStates();
        ApplyChosenStates(settings.m_sStates);
        PrepareHeadlight();
    }
    // Stands apart from the mode, so marking works with None too. It must come after the fixed
    // states, which switch the stencil test off.
    if (settings.m_sStates.m_bStencilMarking)
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        // Writes a 1 for every fragment that reaches the stencil test, even one that then fails
        // the depth test, so hidden parts are marked too.
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }
}

CSceneTraversal::CSceneTraversal(const SSceneContext& context) : m_context(context)
{
    m_cViewFrustum.ExtractPlanes(context.m_view.m_matModelView, context.m_view.m_matProjection);
}

CSceneTraversal::CSceneTraversal(const SSceneContext& context, const RylVector2& vecPixel, EPickScope eScope)
    : CSceneTraversal(context)
{
    m_eScope = eScope;
    // The same view narrowed to a few pixels around vecPixel. Once this is filled, the traversal
    // counts as a pick.
    m_pickFrustum.emplace().ExtractPlanes(context.m_view.m_matModelView,
                                          MakePickProjection(context.m_view, vecPixel, c_fPickRegionSize));
}

// ---- Drawing ----

void CSceneTraversal::DrawScene(bool bWithModel) const
{
    // By index: the model shows and hides control points while it draws.
    const std::vector<RylDisplayObject*>& vObjects = m_context.m_scene.GetObjects();
    for (size_t i = 0; i < vObjects.size(); ++i)
    {
        const bool bModel = vObjects[i] == &m_context.m_model;
        if (bWithModel || !bModel)
            DrawObject(*vObjects[i], 1.0f, bModel);
    }
}

void CSceneTraversal::DrawObject(RylDisplayObject& object, float fSizeFactor, bool bInModel) const
{
    const bool bSquarePass = m_context.m_view.m_bSquarePass;
    const bool bLevelOfDetail = m_context.m_settings.m_bLevelOfDetail && !bSquarePass;
    // Parts of the model are drawn in the model's own space, without their display matrices. The
    // bounds below use the same matrix, so culling and drawing agree.
    const RylMatrix4 matWorld = bInModel ? RylMatrix4() : object.GetDisplayMatrix();
    // Scales multiply down the tree: 2 on the parent and 3 on the child give 6. The product
    // matters only where the radius is used without culling.
    fSizeFactor *= object.GetMaxScale();

    const bool bCulls = m_context.m_settings.m_bFrustumCulling && !bSquarePass;
    const std::optional<SSphere> bounds = bCulls ? GetBoundingSphere(object, matWorld) : std::nullopt;
    // An object without valid extents has no bounds and so is never culled.
    const bool bCulled = bounds && m_cViewFrustum.IsSphereCulled(bounds->m_vecCenter, bounds->m_fRadius);
    const bool bOwnCamera = &object == m_context.m_pViewCamera;
    // The view's own camera would stand in its own picture. The pick test is applied only to
    // cullable objects, and without bounds it can still refuse a node by its other rules.
    const bool bDrawn = !bOwnCamera && !object.IsHidden() && !(object.IsCullable() && IsOutsidePick(object, bounds));

    if (bDrawn)
    {
        if (m_context.m_bPrintSceneGraph)
            Printf(bCulled ? "<t+>%s (culled)\n" : "<t+>%s\n", object.GetName());
        const SSphere sphere =
            bCulls ? bounds.value_or(SSphere()) : SSphere{{}, fSizeFactor * object.GetBoundingRadius()};
        // A culled object still gets its Draw() call, with the flag, and decides itself what to
        // leave out.
        DrawItself(object, matWorld, bLevelOfDetail ? ComputeScreenLod(sphere) : c_nFullDetail, bCulled, bInModel);
        ReportGlErrors(object);
    }

    // Runs even if the object itself was not drawn, because children of a hidden, culled or
    // unpicked object may still show.
    DrawChildren(object, fSizeFactor, bInModel);

    // Doesn't depend on bDrawn, so a hidden object that is not culled gets this call as well.
    if (!bSquarePass && !bCulled && !bOwnCamera)
        object.AfterDraw();
    if (bDrawn && m_context.m_bPrintSceneGraph)
        Printf("<t->");
}

void CSceneTraversal::DrawItself(RylDisplayObject& object, const RylMatrix4& matWorld, int nLevel, bool bCulled,
                                 bool bInModel) const
{
    // Switches off only the object's own drawing; DrawObject() goes on to its children.
    if (IsSwitchedOff(object))
        return;

    const SCameraView& view = m_context.m_view;
    const CGlMatrixGuard modelView;
    glMultMatrixf(matWorld.Data());
    object.Draw(nLevel, bCulled, view);
    if (view.m_bSquarePass)
        return;

    if (object.IsSelected() && !bInModel)
    {
        const CGlProgramGuard fixedFunction(0);
        // Loads the full matrix instead of relying on the current one, which Draw() may have
        // changed.
        glLoadMatrixf((matWorld * view.m_matModelView).Data());
        object.DrawSelectionBox(nLevel, bCulled);
    }
    // Must come before the children are drawn, so that what they add in depth is not credited to
    // this object.
    if (m_pickFrustum)
        UpdateDepthPick(&object);
}

void CSceneTraversal::DrawChildren(RylDisplayObject& object, float fSizeFactor, bool bInModel) const
{
    // A pick must tell the children apart, so it visits them even where their parent draws them all at once.
    if (m_pickFrustum || !object.OverridesTraversal())
    {
        // Hiding alone doesn't stop the walk; only an object that is both hidden and excluded
        // takes its children with it.
        if (object.IsHidden() && object.IsExcluded())
            return;
        for (RylDisplayObject* pChild : object.GetChildren())
            DrawObject(*pChild, fSizeFactor, bInModel);
        return;
    }

    for (int nPass = 0; nPass < c_nMostTraversalPasses; ++nPass)
    {
        std::vector<RylDisplayObject*> vObjects;
        // The object ends the loop by answering false. An empty list with a true answer just leads
        // to the next pass.
        if (!object.GetTraversalPass(nPass, vObjects))
            return;
        for (RylDisplayObject* pListed : vObjects)
            DrawObject(*pListed, fSizeFactor, bInModel);
    }
    PrintError(&object, "Ran out of passes for scene graph traversal override");
}

bool CSceneTraversal::IsSwitchedOff(const RylDisplayObject& object) const
{
    const CTreeModel& model = m_context.m_model;
    // A model without a light, fan or axis needs no check of its own: the address of an object
    // never equals null.
    return (&object == model.GetLight() && !m_context.m_settings.m_bDrawLights) ||
           (&object == model.GetFan() && !m_context.m_bFanVisible) ||
           (&object == model.GetAxis() && !m_context.m_settings.m_bDrawAxis);
}

std::optional<CSceneTraversal::SSphere> CSceneTraversal::GetBoundingSphere(const RylDisplayObject& object,
                                                                           const RylMatrix4& matWorld)
{
    RylBoundingBox box = object.GetExtents();
    if (!box.IsValid())
        return std::nullopt;
    if (matWorld != RylMatrix4())
        box.Transform(matWorld);
    // Half the box's diagonal reaches its corners: a box of 3 by 4 by 12 has a diagonal of 13 and
    // a radius of 6.5.
    return SSphere{box.GetCenter(), 0.5f * box.GetSize().Length()};
}

// The sphere's radius on the screen, in pixels.
int CSceneTraversal::ComputeScreenLod(const SSphere& sphere) const
{
    const SCameraView& view = m_context.m_view;
    const RylVector2 vecCenter = ProjectToPixel(view, sphere.m_vecCenter);
    // Steps along the view's up, so that the radius is seen at full length: a centre at y = 300
    // and a top at y = 340 give 40.
    const RylVector2 vecTop = ProjectToPixel(view, sphere.m_vecCenter + view.m_vecUp * sphere.m_fRadius);
    // The limit is applied before the conversion, so a huge distance can't overflow the int. It
    // comes first in std::min(), which then returns it for a NaN distance too.
    return TruncateToInt(std::min(c_fLargestScreenLod, Distance(vecCenter, vecTop)));
}

void CSceneTraversal::ReportGlErrors(const RylDisplayObject& object) const
{
    // What the making of the first context left behind is no object's fault.
    static bool s_bFirstCheck = true;
    // The flag is static, so the old errors are dropped once per run and not once per traversal.
    if (std::exchange(s_bFirstCheck, false))
        DrainGlErrors();

    // A lost context reports its error for ever.
    constexpr int c_nMostErrors = 8;
    GLenum eError = GL_NO_ERROR;
    for (int i = 0; i < c_nMostErrors && (eError = glGetError()) != GL_NO_ERROR; ++i)
        PrintError(m_context.m_pMessageSource, "OpenGL error 0x%x [%s] detected after rendering [%s]\n", eError,
                   GetGlErrorText(eError), object.GetName());
}

// ---- Picking ----

bool CSceneTraversal::IsOutsidePick(const RylDisplayObject& object, const std::optional<SSphere>& sphere) const
{
    if (!m_pickFrustum)
        return false;
    // Without a sphere the object can't be ruled out by place, so it stays in the pick unless the
    // node rules below refuse it.
    if (sphere && m_pickFrustum->IsSphereCulled(sphere->m_vecCenter, sphere->m_fRadius))
        return true;

    const auto* pNode = dynamic_cast<const CNode*>(&object);
    return pNode && (!pNode->IsRenderable(/*bCheckAncestors=*/true) ||
                     (m_eScope == EPickScope::EditableSpines && !pNode->HasEditableSpine()));
}

std::vector<RylDisplayObject*> CSceneTraversal::CollectPickCandidates() const
{
    std::vector<RylDisplayObject*> vCandidates;
    // The model itself is not a candidate, only what hangs below it. A candidate's index becomes
    // its identifier, so the order must not change between collecting and reading back.
    CollectPickCandidates(m_context.m_model, vCandidates);
    return vCandidates;
}

void CSceneTraversal::CollectPickCandidates(const RylDisplayObject& parent,
                                            std::vector<RylDisplayObject*>& vCandidates) const
{
    for (RylDisplayObject* pChild : parent.GetChildren())
    {
        // The identity is right here because the model's parts are drawn without matrices of their
        // own. A child that is refused is still descended into, as its children may reach the
        // pixel.
        if (!IsOutsidePick(*pChild, GetBoundingSphere(*pChild, RylMatrix4())))
            vCandidates.push_back(pChild);
        // The branches of a hidden trunk stay on show.
        if (!pChild->IsExcluded())
            CollectPickCandidates(*pChild, vCandidates);
    }
}

namespace
{
void UsePickColor(CTreeModel& model, uint32_t uiIdentifier)
{
    // Full alpha lets the colour pass the alpha test. The read-back keeps 24 bits, and the white
    // background reads as 16777215, which lies beyond the end of a list of ordinary length.
    const RylColor color = RylColor::FromPacked(uiIdentifier).WithAlpha(1.0f);
    // The colour goes both to the shaders and to the fixed pipeline, so it counts whichever of
    // them an object draws with.
    model.GetShaderManager().SetVector4v(EShaderUniformSlot::PickColor, color.Data());
    glColor3fv(color.Data());
}

// The error may come from any of the nCount objects drawn since the last check, the first of which is given.
void ReportPickError(const RylBase* pSource, const RylDisplayObject& first, int nCount = 1)
{
    const GLenum eError = glGetError();
    if (eError == GL_NO_ERROR)
        return;
    if (nCount == 1)
        PrintError(pSource, "OpenGL error [%s] detected after rendering [%s] for picking\n", GetGlErrorText(eError),
                   first.GetName());
    else
        PrintError(pSource, "OpenGL error [%s] detected after rendering %d nodes for picking, the first of them [%s]\n",
                   GetGlErrorText(eError), nCount, first.GetName());
}
} // namespace

void CSceneTraversal::DrawForPicking(RylDisplayObject& object, uint32_t uiIdentifier) const
{
    UsePickColor(m_context.m_model, uiIdentifier);
    object.Draw(c_nFullDetail, /*bCulled=*/false, m_context.m_view);
    // A texture left bound could affect the next candidate's colour or alpha.
    glBindTexture(GL_TEXTURE_2D, 0);
    ReportPickError(m_context.m_pMessageSource, object);
}

void CSceneTraversal::DrawNodesForPicking(std::span<CNode* const> vNodes, uint32_t uiFirst) const
{
    // The callback runs with each node's index and sets its colour. In a run that starts at
    // candidate 40, the third node has index 2 and gets identifier 42.
    CNode::DrawEach(m_context.m_model, vNodes, [&](size_t i) {
        // Drops the texture of the node before. The first node has none before it in the run, and
        // the last one's is dropped after the call.
        if (i > 0)
            glBindTexture(GL_TEXTURE_2D, 0);
        UsePickColor(m_context.m_model, uiFirst + static_cast<uint32_t>(i));
    });
    glBindTexture(GL_TEXTURE_2D, 0);
    // The nodes' geometry goes to OpenGL together, so the error belongs to the run rather than to one node.
    if (!vNodes.empty())
        ReportPickError(m_context.m_pMessageSource, *vNodes.front(), static_cast<int>(vNodes.size()));
}
