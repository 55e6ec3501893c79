// Ambient occlusion: the model is rendered from cameras on a dome, and each vertex learns how many of them see it.
#include "gl/GlState.h"

#include "framework/ScopedValue.h"
#include "framework/app/ScopedProgress.h"
#include "framework/properties/RylProperty.h"
#include "framework/text/Format.h"
#include "gl/CameraView.h"
#include "gl/OffscreenTarget.h"
#include "gl/RylDisplaySystem.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/operations/OcclusionBlur.h"
#include "model/operations/OcclusionSampling.h"
#include "model/render/DrawState.h"

#include <algorithm>

namespace
{
// These flags replace the model's own while depth is rendered, so a kind that is switched off in
// the view still casts occlusion and the frame lines stay out. Textures stay on because the alpha
// test cuts by the alpha they supply.
constexpr uint32_t c_uiOccluderFlags =
    DRAW_LEAF_CARDS | DRAW_LEAF_MESHES | DRAW_BRANCHES | DRAW_FRONDS | DRAW_MESH_FORCES | DRAW_ZONES | DRAW_TEXTURES;
constexpr int c_nSmallestImage = 16;
constexpr int c_nImageWithoutView = 768;
constexpr size_t c_uiPointsPerReport = 4096;
constexpr char c_szBlurring[] = "Blurring results...";

bool IsWantedOnLoad(const CTreeModel& model)
{
    const auto IsOn = [&](const char* pszPath) { return model.GetTreeGenerator()->FindProperty(pszPath)->GetBool(); };
    return !IsOn("File:Embed geometry") && IsOn("File:Compute AO on load");
}

// The images are square with the shorter side of the viewport: 1280 by 720 gives 720, a collapsed
// window gives 16, and with no active view it is 768.
int ChooseImageSize()
{
    int nWidth = c_nImageWithoutView;
    int nHeight = c_nImageWithoutView;
    if (const RylDisplaySystem* pView = SysApp().GetActiveDisplaySystem())
        pView->GetViewportSize(nWidth, nHeight);
    return std::max(c_nSmallestImage, std::min(nWidth, nHeight));
}

// The forces that receive occlusion, with their skins built.
std::vector<CForceObject*> PrepareForces(const CTreeModel& model)
{
    std::vector<CForceObject*> vForces;
    for (CForceObject* pForce : model.m_vForceObjects)
    {
        pForce->UpdateLodGeometry();
        if (pForce->IsIncludedMesh(/*bNeedMaterial=*/true))
            vForces.push_back(pForce);
    }
    return vForces;
}

RylBoundingBox MeasureModel(const CTreeModel& model)
{
    RylBoundingBox box = model.GetExtents();
    model.m_pRootNode->ExtendBounds(box);
    for (const CForceObject* pForce : PrepareForces(model))
    {
        if (const RylBoundingBox boxForce = pForce->GetWorldExtents(/*bIncludeOrigin=*/false); boxForce.IsValid())
            box.Grow(boxForce);
    }
    return box;
}

// Aims one sample at the target, loads the matching OpenGL matrices and returns the same view for
// use on the CPU. It overwrites both current matrices, so the caller guards them. The sample must
// not lie straight above or below the target, where the cross product with the z axis vanishes.
SCameraView LoadCamera(const SOcclusionSample& sSample, const RylVector3& vecTarget, int nSize)
{
    SCameraView sView;
    sView.m_sViewport = {0, 0, nSize, nSize};
    sView.m_fFieldOfView = sSample.m_fFieldOfView;
    sView.m_fNear = sSample.m_fNear;
    sView.m_fFar = sSample.m_fFar;
    sView.m_vecPosition = sSample.m_vecPosition;
    sView.m_vecDirection = Normalized(vecTarget - sSample.m_vecPosition);
    sView.m_vecRight = Normalized(Cross(sView.m_vecDirection, c_vecUnitZ));
    sView.m_vecUp = Cross(sView.m_vecRight, sView.m_vecDirection);
    // A camera in OpenGL looks down its negative z axis, hence the negated direction. For a view
    // along +y the right vector is (1, 0, 0) and the up vector (0, 0, 1). This matrix takes camera
    // space to the world, and its inverse is the model view.
    sView.m_matCamera =
        RylMatrix4(RylMatrix3(sView.m_vecRight, sView.m_vecUp, -sView.m_vecDirection), sView.m_vecPosition);
    sView.m_matModelView = sView.m_matCamera.Inverted();

    float afProjection[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(sView.m_fFieldOfView, 1.0, sView.m_fNear, sView.m_fFar);
    glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
    sView.m_matProjection = RylMatrix4::FromArray(afProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(sView.m_matModelView.Data());
    return sView;
}

void SetDepthPassState()
{
    for (const GLenum eCapability : {GL_BLEND, GL_CULL_FACE, GL_STENCIL_TEST, GL_SCISSOR_TEST})
        glDisable(eCapability);
    DisableMultisampling();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Only depth is kept, but fragments still go through the alpha test, so the clear parts of a
    // leaf texture leave holes in the image.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, c_fHardAlphaThreshold);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear skips the depth buffer while depth writes are masked, so this has to be set before
    // Render clears.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Surfaces step back by a pixel's worth of their slope, so that they do not hide their own vertices.
    SetPolygonOffset(1.0f, 2.0f);
}

// Renders depth images of the model. While it lives, the model is set to draw its surfaces and nothing else, at rest.
class COcclusionRenderer
{
public:
    // Each scoped member saves a model value and sets it for the renderer's lifetime. m_cLod
    // writes the state over itself: its use is to restore the level index that DrawOccluders keeps
    // changing.
    explicit COcclusionRenderer(CTreeModel& model)
        : m_cModel(model), m_cSamples(model.m_bRenderingOcclusionSamples, true),
          m_cCalm(model.m_bSampleRenderRunning, true), m_cWhole(model.m_sDegradation.m_bFrameOnly, false),
          m_cFlags(model.m_uiDrawFlags, c_uiOccluderFlags | (model.m_uiDrawFlags & DRAW_LIT_SHADERS)),
          m_cMode(model.m_eRenderMode, ERenderMode::Unlit), m_cLod(model.m_sLod, model.m_sLod)
    {
        model.MarkBatchesForRebuild();
    }
    // This body runs before the members are destroyed: the context is made current before
    // m_cTarget goes, and the marked batches get rebuilt later, under the restored flags.
    ~COcclusionRenderer()
    {
        SysApp().MakeGLContextCurrent();
        m_cModel.MarkBatchesForRebuild();
    }

    // A progress report may have made another context current, so nothing of OpenGL's state outlasts a call.
    bool Render(const SOcclusionSample& sSample, const RylVector3& vecTarget, int nLod, SDepthImage& sImage)
    {
        SysApp().MakeGLContextCurrent();
        if (!m_cTarget.Create(m_nSize, m_nSize))
            return false;

        const COffscreenTarget::CScope target(m_cTarget);
        const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
        const CGlMatrixGuard projection(GL_PROJECTION);
        const CGlMatrixGuard modelView(GL_MODELVIEW);
        const CGlProgramGuard program(0);
        const SCameraView sView = LoadCamera(sSample, vecTarget, m_nSize);
        SetDepthPassState();
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawOccluders(sView, nLod);

        sImage = {sSample.m_vecPosition, sView.m_matModelView * sView.m_matProjection, m_nSize, m_cTarget.ReadDepths()};
        return true;
    }

private:
    void DrawOccluders(const SCameraView& sView, int nLod)
    {
        if (m_cModel.m_bShadersOutOfDate)
            m_cModel.BuildShaders();
        // Wind would move the drawn surfaces away from the points, which are collected from the
        // nodes and not from the swaying image.
        m_cModel.UpdateWindShaderConstants(/*bWindOff=*/true);
        m_cModel.m_sLod.m_nCurrentIndex = nLod;
        m_cModel.SelectLodAndValidate(sView);
        m_cModel.UpdateRenderBatches();
        m_cModel.Draw(0, false, sView);

        for (CForceObject* pForce : m_cModel.m_vForceObjects)
        {
            // A force without a material still blocks light here, although PrepareForces leaves it
            // out as a receiver. Mesh forces that are marked as occluders count as well.
            if (!pForce->IsIncludedMesh(/*bNeedMaterial=*/false) &&
                !(pForce->IsMeshForce() && pForce->IsAmbientOccluder()))
                continue;
            const CGlMatrixGuard matrix;
            glMultMatrixf(pForce->GetMatrix().Data());
            pForce->Draw(0, false, sView);
        }
    }

    CTreeModel& m_cModel;
    const CScopedValue<bool> m_cSamples;
    const CScopedValue<bool> m_cCalm;
    const CScopedValue<bool> m_cWhole;
    const CScopedValue<uint32_t> m_cFlags;
    const CScopedValue<ERenderMode> m_cMode;
    const CScopedValue<SLodState> m_cLod;
    // Chosen once, so resizing the window during a progress report does not change the image size
    // between samples.
    const int m_nSize = ChooseImageSize();
    COffscreenTarget m_cTarget;
};

// One computation. The progress report runs the event loop, so the model counts as computing, except while it draws.
class COcclusionRun
{
public:
    // The settings and the box are copies, so a change made to the model's settings while the
    // event loop runs does not reach a run that has begun.
    COcclusionRun(CTreeModel& model, bool& bComputing, const RylBoundingBox& box)
        : m_cModel(model), m_sSettings(model.m_sAoSettings), m_box(box), m_bComputing(bComputing),
          m_cComputing(bComputing, true), m_cRunning(model.m_bAoRunning, true),
          m_vSamples(PlaceOcclusionSamples(box, m_sSettings)),
          m_vLods(static_cast<size_t>(model.GetComputedLodCount())),
          m_cProgress("Ambient Occlusion", CountSteps(), /*bCancelButton=*/true)
    {
    }

    // Unless it gets to the end, it changes no skin.
    void Run()
    {
        CollectPoints();
        if (!RenderSamples() || !m_cProgress.Update(m_nStep++, c_szBlurring))
            return;
        for (SOcclusionLodData& lod : m_vLods)
            lod.Finish(m_box, m_sSettings);
        if ((!IsBlurred() || Blur()) && m_cProgress.Update(m_nStep, "Distributing results..."))
            DistributeResults();
    }

private:
    bool IsBlurred() const { return m_sSettings.m_fBlurPercentage > 0.0f; }
    // One step for each camera, one for the blurring report, and one for each level if blur is on:
    // 64 samples, blur and 3 levels make 64 + 1 + 3 = 68, which is also what m_nStep has reached
    // when the results go out.
    int CountSteps() const { return static_cast<int>(m_vSamples.size() + 1 + (IsBlurred() ? m_vLods.size() : 0)); }

    void CollectPoints()
    {
        // The skins are built here, before the threads start. Each iteration of the parallel loop
        // then fills the points of its own level.
        const std::vector<CForceObject*> vForces = PrepareForces(m_cModel);
#pragma omp parallel for
        for (int nLod = 0; nLod < static_cast<int>(m_vLods.size()); ++nLod)
        {
            m_cModel.m_pRootNode->CollectOcclusionGeometry(nLod, OCCLUDE_ALL, m_vLods[nLod].m_sPoints);
            for (const CForceObject* pForce : vForces)
                pForce->CollectOcclusionGeometry(nLod, OCCLUDE_ALL, m_vLods[nLod].m_sPoints);
        }
    }

    bool RenderSamples()
    {
        COcclusionRenderer cRenderer(m_cModel);
        SDepthImage sImage;
        for (const SOcclusionSample& sSample : m_vSamples)
        {
            if (!m_cProgress.Update(m_nStep, FormatString("Rendering sample %d...\n", m_nStep)))
                return false;
            ++m_nStep;

            // Lasts for one sample. The flag is true again before the next progress report runs
            // the event loop, where it keeps ComputeAmbientOcclusion and ClearAmbientOcclusion
            // from starting inside this run.
            const CScopedValue drawing(m_bComputing, false);
            for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
            {
                if (m_vLods[nLod].m_sPoints.m_vPositions.empty())
                    continue;
                if (!cRenderer.Render(sSample, m_box.GetCenter(), nLod, sImage))
                {
                    Printf("<error>The graphics card has no room for the images that ambient occlusion needs.\n");
                    return false;
                }
                m_vLods[nLod].Tally(sImage);
            }
        }
        return true;
    }

    // The points of all levels blend with each other, so that the shading holds steady from one level to the next.
    bool Blur()
    {
        const RylVector3 vecSize = m_box.GetSize();
        // The setting is used as a fraction of the longest side, not as a number out of a hundred:
        // a box of 4 by 3 by 10 with 0.05 gives a radius of 0.5.
        COcclusionBlur cBlur(m_box, m_sSettings.m_fBlurPercentage * std::max({vecSize.x, vecSize.y, vecSize.z}));
        // Every level is added before the first value is replaced; otherwise later levels would
        // feed on blurred values.
        for (const SOcclusionLodData& lod : m_vLods)
        {
            for (size_t i = 0; i < lod.m_vValues.size(); ++i)
                cBlur.Add(lod.m_sPoints.m_vPositions[i], lod.m_vValues[i]);
        }

        for (SOcclusionLodData& lod : m_vLods)
        {
            // The work is cut into slices so that progress is reported, and a cancel noticed,
            // between parallel loops: 10000 points run as 0 to 4096, 4096 to 8192 and 8192 to
            // 10000.
            for (size_t uiFirst = 0; uiFirst < lod.m_vValues.size(); uiFirst += c_uiPointsPerReport)
            {
                if (!m_cProgress.Update(m_nStep, c_szBlurring))
                    return false;
                const size_t uiEnd = std::min(uiFirst + c_uiPointsPerReport, lod.m_vValues.size());
#pragma omp parallel for schedule(dynamic, 64)
                for (size_t i = uiFirst; i < uiEnd; ++i)
                    lod.m_vValues[i] = cBlur.Evaluate(lod.m_sPoints.m_vPositions[i]);
            }
            ++m_nStep;
        }
        return true;
    }

    void DistributeResults()
    {
        const std::vector<CForceObject*> vForces = PrepareForces(m_cModel);
#pragma omp parallel for
        for (int nLod = 0; nLod < static_cast<int>(m_vLods.size()); ++nLod)
        {
            // Repeats the walk of CollectPoints, the root node first and then the forces in list
            // order with the same flags, so that the values meet the vertices whose points they
            // belong to. A change to one walk has to be made in both.
            SOcclusionResults results{m_vLods[nLod].m_vValues};
            m_cModel.m_pRootNode->ApplyOcclusionResults(nLod, OCCLUDE_ALL, results);
            for (CForceObject* pForce : vForces)
                pForce->ApplyOcclusionResults(nLod, OCCLUDE_ALL, results);
        }
    }

    CTreeModel& m_cModel;
    const SAmbientOcclusionSettings m_sSettings;
    const RylBoundingBox m_box;
    bool& m_bComputing;
    const CScopedValue<bool> m_cComputing;
    const CScopedValue<bool> m_cRunning;
    const std::vector<SOcclusionSample> m_vSamples;
    std::vector<SOcclusionLodData> m_vLods;
    // Members are initialised in the order of declaration, and the step count passed here is
    // worked out from the settings, the samples and the levels, so this one has to come after
    // them.
    CScopedProgress m_cProgress;
    int m_nStep = 0;
};
} // namespace

void CTreeModel::ComputeAmbientOcclusion(bool bOnLoad)
{
    if (!m_pRootNode || m_bComputing)
        return;
    GetOwner().RecordUndo(m_pRootNode, "ambient occlusion");
    if (bOnLoad && !IsWantedOnLoad(*this))
        return;

    SysApp().MakeGLContextCurrent();
    if (!glGetString(GL_VERSION) || !InitializeGlew() || !GLEW_ARB_occlusion_query)
    {
        Printf("<error>Ambient occlusion computations require a graphics card that supports hardware occlusion "
               "queries.\n");
        return;
    }

    // A result can only darken a leaf, so the last ones must go first. This is also what a cancelled run leaves.
    ClearAmbientOcclusion();
    // If the build is still pending after the clear, there is no finished geometry to render; with
    // computing disabled the run goes on with what exists.
    if (IsComputePending() && !m_bComputeDisabled)
        return;

    const RylBoundingBox box = MeasureModel(*this);
    // Written as a negated comparison, the test also turns away a length that is not a number. A
    // box of zero size offers no room for a dome and no blur radius.
    if (!box.IsValid() || !(box.GetSize().Length() > 0.0f))
        return;

    COcclusionRun(*this, m_bComputing, box).Run();
    m_bInitialComputes = true;
    MarkBatchesForRebuild();
    SysApp().RequestRedraw();
}

// The nodes lose their values by being dirtied and computed again, the forces by a direct call. A
// build that fails returns before the forces are touched.
void CTreeModel::ClearAmbientOcclusion()
{
    if (m_bComputing)
        return;

    // Values read from a document wait for the first build, and would come back with it.
    if (!ComputeIfPending())
        return;
    DirtyRootNode();
    if (!ComputeAndCull())
        return;
    for (CForceObject* pForce : m_vForceObjects)
        pForce->ClearAmbientOcclusion();
    MarkBatchesForRebuild();
    SysApp().RequestRedraw();
}
