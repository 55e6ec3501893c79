// The display system's life, its settings, its scene and its manipulators.
#include "display/3dDisplaySystem.h"

#include "display/Axis.h"
#include "display/projections/OrthoProjection.h"
#include "gl/Ryl3dCamera.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/forces/RylLight.h"
#include "model/graph/Node.h"
#include "model/wind/Fan.h"

namespace
{
// By EViewportPosition.
constexpr EProjectionType c_aeFirstProjections[c_nViewportCount] = {
    EProjectionType::XYPlane, EProjectionType::XZPlane, EProjectionType::Perspective, EProjectionType::YZPlane};

// The snaps start switched off but with units, which the methods that switch them on later read
// back. The view is fitted after the map size is set, since it depends on it.
void InitializeGrid(RylGrid& grid)
{
    grid.SetDashedZoomRect(false);
    grid.ResetView();
    grid.SetSpacing(10);
    grid.SetMapSize(100, 100);
    grid.FitViewToMapSize();
    grid.SetTransSnap(false, 1.0f);
    grid.SetRotSnap(false, 5.0f);
    grid.SetScaleSnap(false, 0.1f);
    grid.SetZoomThreshold(0.0f);
}
} // namespace

C3dDisplaySystem::C3dDisplaySystem(C3dDisplayOwner& owner, CTreeModel& model) : m_owner(owner), m_model(model)
{
    for (int i = 0; i < c_nViewportCount; ++i)
    {
        InitializeGrid(m_aViewports[i].m_cGrid);
        m_aViewports[i].m_pProjection = CreateProjection(EViewportPosition(i), c_aeFirstProjections[i], nullptr, {});
    }
    // Every viewport must have its projection by now, as all of them are framed.
    FrameScene(ChooseViewports(/*bAll=*/true));

    // An axis that the model already has is kept.
    if (!model.GetAxis())
        model.SetAxis(std::make_unique<CAxis>());
    // The light comes before the model, which it lights when no programs are in use.
    for (RylDisplayObject* pObject :
         std::initializer_list<RylDisplayObject*>{model.GetAxis(), model.GetLight(), model.GetFan(), &model})
    {
        if (pObject)
            m_cScene.Add(pObject, /*bAtFront=*/false);
    }
}

C3dDisplaySystem::~C3dDisplaySystem() = default;

// ---- Settings ----

void C3dDisplaySystem::SetBackgroundColor(const RylColor& color)
{
    m_colorBackground = color;
    // The colour is held in two places, here and in the shader uniform, and both must change
    // together.
    m_model.GetShaderManager().SetVector4v(EShaderUniformSlot::BackgroundColor, color.Data());
}

void C3dDisplaySystem::ToggleBackground()
{
    // A reference, so the flag flips in the active projection itself; other viewports keep theirs.
    bool& bShown = GetActiveProjection().m_bShowBackground;
    bShown = !bShown;
}

// Applies a change to the grids that m_bApplyToAllGrids selects. The grid setters below go through
// it, except for the colour.
template <typename TFunction>
void C3dDisplaySystem::ChangeGrids(const TFunction& change)
{
    for (const EViewportPosition ePosition : ChooseViewports(m_bApplyToAllGrids))
        change(m_aViewports[ePosition].m_cGrid);
}

void C3dDisplaySystem::SetGridColor(const RylColor& color)
{
    // The colour goes to every grid, whatever m_bApplyToAllGrids says.
    for (SViewport& viewport : m_aViewports)
        viewport.m_cGrid.SetGridColor(color);
}

void C3dDisplaySystem::SetGridLineStyle(EGridType eType)
{
    ChangeGrids([&](RylGrid& grid) { grid.SetGridType(eType); });
}

void C3dDisplaySystem::SetGridRenderingEnabled(bool bEnabled)
{
    ChangeGrids([&](RylGrid& grid) { grid.SetEnableRendering(bEnabled); });
}

void C3dDisplaySystem::SetGridSpacing(int nSpacing)
{
    ChangeGrids([&](RylGrid& grid) { grid.SetSpacing(nSpacing); });
}

void C3dDisplaySystem::SetTranslationSnapEnabled(bool bEnabled)
{
    // A snap is set as a flag and a unit together, so the unit has to be read back first. It comes
    // from the active grid: if that has 2 and another has 5, switching the snap on for all grids
    // leaves both with 2. The rotation and scale snaps work the same way.
    const float fUnit = GetActive().m_cGrid.GetTransSnap().m_fUnit;
    ChangeGrids([&](RylGrid& grid) { grid.SetTransSnap(bEnabled, fUnit); });
}

void C3dDisplaySystem::SetTranslationSnapSpacing(float fUnit)
{
    // Here the active grid's flag is what spreads to the other chosen grids.
    const bool bEnabled = GetActive().m_cGrid.GetTransSnap().m_bEnabled;
    ChangeGrids([&](RylGrid& grid) { grid.SetTransSnap(bEnabled, fUnit); });
}

void C3dDisplaySystem::SetRotationSnapEnabled(bool bEnabled)
{
    const float fDegrees = GetActive().m_cGrid.GetRotSnap().m_fUnit;
    ChangeGrids([&](RylGrid& grid) { grid.SetRotSnap(bEnabled, fDegrees); });
}

void C3dDisplaySystem::SetRotationSnapUnits(float fDegrees)
{
    const bool bEnabled = GetActive().m_cGrid.GetRotSnap().m_bEnabled;
    ChangeGrids([&](RylGrid& grid) { grid.SetRotSnap(bEnabled, fDegrees); });
}

void C3dDisplaySystem::SetScaleSnapEnabled(bool bEnabled)
{
    const float fUnit = GetActive().m_cGrid.GetScaleSnap().m_fUnit;
    ChangeGrids([&](RylGrid& grid) { grid.SetScaleSnap(bEnabled, fUnit); });
}

void C3dDisplaySystem::SetScaleSnapUnits(float fUnit)
{
    const bool bEnabled = GetActive().m_cGrid.GetScaleSnap().m_bEnabled;
    ChangeGrids([&](RylGrid& grid) { grid.SetScaleSnap(bEnabled, fUnit); });
}

bool C3dDisplaySystem::IsActiveProjectionOrtho() const
{
    // Goes by the class of the projection, so classes derived from COrthoProjection count as well.
    return dynamic_cast<const COrthoProjection*>(&GetActiveProjection()) != nullptr;
}

// On success the new projection is in place and the old one is returned, now owned by the caller.
// If the maker gives null, the viewport keeps its projection and the result is null.
std::unique_ptr<CProjection> C3dDisplaySystem::ExchangeActiveProjection(const ProjectionMaker& make)
{
    SViewport& viewport = m_aViewports[m_cLayout.GetActive()];
    std::unique_ptr<CProjection> pProjection = make(viewport.m_cGrid, viewport.m_sView);
    if (pProjection)
        std::swap(pProjection, viewport.m_pProjection);
    return pProjection;
}

bool C3dDisplaySystem::IsFanVisible() const
{
    const EFanVisibility eVisibility = SysApp().GetFanVisibility();
    return eVisibility == EFanVisibility::Always || (eVisibility == EFanVisibility::WhenWindIsOn && m_model.IsWindOn());
}

// ---- The scene ----

void C3dDisplaySystem::AddObject(RylDisplayObject* pObject)
{
    // Adding an object twice has no effect.
    if (!pObject || m_cScene.Contains(pObject))
        return;

    const bool bRestoring = SysApp().IsRestoringObjects();
    // Objects being restored go to the back even if they are drawn first, so they end up in the
    // order in which they are added.
    m_cScene.Add(pObject, pObject->IsDrawnFirst() && !bRestoring);
    m_bExtentsDirty = true;
    // A restored camera therefore keeps its own view instead of being framed again, and the
    // manipulators are not updated for each object.
    if (bRestoring)
        return;

    if (!pObject->SupportsRendering3D() && !SysApp().IsApplyingUndo())
        PrintWarning(m_owner.GetMessageSource(),
                     "'%s' does not support 3D rendering but has been added to a scene graph renderer\n",
                     pObject->GetName());
    if (auto* pCamera = dynamic_cast<Ryl3dCamera*>(pObject))
        pCamera->FrameBox(m_boxSceneExtents, c_vecUnitX, c_vecUnitZ, 1.0f);
    if (pObject->IsSelected())
        UpdateManipulators();
}

void C3dDisplaySystem::RemoveObject(RylDisplayObject* pObject)
{
    if (!pObject)
        return;

    m_cScene.Remove(pObject);
    std::vector<RylDisplayObject*> vRemoved;
    // A removed object can take others with it, and each one collected must be forgotten, or
    // pointers to it would stay behind in this class.
    pObject->CollectDescendants(vRemoved);
    for (RylDisplayObject* pRemoved : vRemoved)
    {
        m_cWatcher.Release(pRemoved);
        ForgetObject(pRemoved);
    }
}

// Drops an object from the manipulators, the stroke, the hover state and the viewport cameras. A
// new member that holds an object pointer needs its own step here.
void C3dDisplaySystem::ForgetObject(const RylBase* pObject)
{
    const auto IsDragging = [this] { return IsManipulating() || m_cTransformManipulator.IsDragging(); };
    // Has to be read before the removals, which may end the drag.
    const bool bWasDragging = IsDragging();
    m_cTransformManipulator.RemoveObject(pObject);
    m_cNodeManipulators.RemoveNode(pObject);
    m_cTranslator.RemoveObject(pObject);
    // Set only when this removal ended the drag; a cancellation recorded earlier is kept.
    m_bClickCancelled |= bWasDragging && !IsDragging();

    if (pObject == m_cStroke.GetNode())
        m_cStroke.Clear();
    if (pObject == m_pHoverObject)
    {
        m_pHoverObject = nullptr;
        // The point goes with its object and means nothing without it.
        m_hoverPoint.reset();
    }
    for (const EViewportPosition ePosition : ChooseViewports(/*bAll=*/true))
    {
        // A viewport that looks through the removed camera falls back to perspective instead of
        // keeping a pointer to it.
        if (pObject == GetProjection(ePosition).GetCameraObject())
            SetViewportProjectionType(ePosition, EProjectionType::Perspective);
    }
}

void C3dDisplaySystem::GetObjects(std::vector<RylDisplayObject*>& vObjects) const
{
    // Appends; what the caller already has in the vector stays.
    vObjects.insert(vObjects.end(), GetObjectList().begin(), GetObjectList().end());
}

// Perspective viewports are passed over even if they have a camera object. A camera that two
// viewports use is listed twice.
std::vector<Ryl3dCamera*> C3dDisplaySystem::CollectViewportCameras() const
{
    std::vector<Ryl3dCamera*> vCameras;
    for (const SViewport& viewport : m_aViewports)
    {
        const CProjection& projection = *viewport.m_pProjection;
        if (projection.GetType() != EProjectionType::Perspective && projection.GetCameraObject())
            vCameras.push_back(projection.GetCameraObject());
    }
    return vCameras;
}

void C3dDisplaySystem::UpdateSceneExtents()
{
    m_boxSceneExtents = ComputeSceneExtents();
    // Comes second because the clip planes are to match the new box.
    FitClipPlanes();
}

// ---- Manipulators ----

void C3dDisplaySystem::UpdateManipulators()
{
    // Workers are changing the tree that would be walked.
    if (m_model.IsComputing())
        return;

    const std::vector<RylDisplayObject*> vSelected = m_cScene.CollectSelected();
    for (RylDisplayObject* pObject : vSelected)
    {
        // Only objects with a parent are held; RemoveObject releases them again.
        if (pObject->GetParent())
            m_cWatcher.Hold(pObject);
    }
    // Transforms are brought up to date first, so that the handles are not placed by old ones.
    m_cScene.UpdateObjectTransforms();
    m_cTransformManipulator.Update(GetActiveView(), vSelected);
    m_cNodeManipulators.Rebuild(vSelected);
}

// After a compute or an undo has taken a node or a property from under the handles.
void C3dDisplaySystem::RepairManipulators()
{
    // Checked first to spare the walk over the selection when the handles are still good.
    if (m_cNodeManipulators.NeedsRebuild())
        UpdateManipulators();
}

void C3dDisplaySystem::RemoveManipulators()
{
    m_cNodeManipulators.Clear();
    // Handles come back for whatever is still selected. During a compute this call returns at
    // once, and the node handles stay cleared.
    UpdateManipulators();
    SysApp().RequestRedraw();
}

bool C3dDisplaySystem::AbortManipulation()
{
    // Read before the resets below, which would hide that a drag was under way.
    m_bClickCancelled |= IsManipulating() || m_cTransformManipulator.IsDragging();
    m_cTransformManipulator.ResetDrag();
    m_cTranslator.Reset();
    // The result speaks for the node handles alone; an aborted transform drag shows only in
    // m_bClickCancelled.
    return m_cNodeManipulators.EndDrag();
}
