// The view's size, clear colour and cameras, and the objects and the selection of its scene.
#include "display/3dDisplaySystem.h"
#include "display/cameras/DemoCamera.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/RylLight.h"
#include "model/wind/Fan.h"
#include "tree_window/TreeWindow.h"

namespace
{
constexpr RylColor c_colorFlatNormal = RylColor::FromPacked(0xFFFF7F7F);
constexpr RylColor c_colorNoOverdraw(0.0f, 1.0f, 0.0f);

// These belong to the model but are handled apart from its own selection methods. Callers use the
// pointers without a null check, so the model must hold all three.
std::array<RylDisplayObject*, 3> GetFixtures(const CTreeModel& model)
{
    return {model.GetLight(), model.GetFan(), model.GetAxis()};
}
} // namespace

bool CTreeWindow::Animate()
{
    const bool bCameraMoves = m_pDisplaySystem->Animate();
    if (bCameraMoves)
    {
        // The camera advances by elapsed time and not by a fixed step, so its pace does not depend
        // on the frame rate.
        m_pDemoCamera->Advance(float(SysApp().GetElapsedSeconds()), m_cTreeModel.GetExtents());
        SysApp().RequestRedraw();
    }
    // The exchange stands first so that it always runs and clears the request. Behind an operand
    // that is true it would be skipped, and the request would linger into a later frame.
    return std::exchange(m_cTreeModel.m_bRedrawRequested, false) || bCameraMoves || m_cTreeModel.IsWindOn();
}

void CTreeWindow::Invalidate()
{
    SysApp().RequestRedraw();
}

void CTreeWindow::SetViewportSize(int nWidth, int nHeight)
{
    // An empty size is ignored, and the view keeps the last usable one.
    if (nWidth <= 0 || nHeight <= 0)
        return;
    RylDisplaySystem::SetViewportSize(nWidth, nHeight);
    m_pDisplaySystem->InitGLState(nWidth, nHeight);
}

RylColor CTreeWindow::GetBackgroundColor() const
{
    // These render modes have a fixed background of their own, whatever color the user has set.
    switch (m_cTreeModel.m_eRenderMode)
    {
    case ERenderMode::GeometryNormalMap:
    case ERenderMode::NormalMap:
        return c_colorFlatNormal;
    case ERenderMode::Overdraw:
        return c_colorNoOverdraw;
    default:
        return RylColor::FromPacked(Property(EWindow::BackgroundColor).GetColor());
    }
}

void CTreeWindow::Zoom(EZoomType eType)
{
    // Anything but the two known types is turned away before the display is touched.
    if (eType != EZoomType::All && eType != EZoomType::Selected)
    {
        PrintError(this, "Invalid zoom type (navigation state unchanged)\n");
        return;
    }
    if (eType == EZoomType::All)
        m_pDisplaySystem->ZoomAll(/*bAllViewports=*/true);
    else
        m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/true);
    SysApp().RequestRedraw();
}

void CTreeWindow::ScaleScene(float fFactor, const std::string& strUndoLabel)
{
    // Undo is recorded before the first change, so that it holds the state from before the
    // scaling.
    RecordUndo(this, strUndoLabel);
    // The icons grow with the scene and keep their proportion to it: a scale of 2 becomes 6 when
    // the factor is 3.
    Property(EWindow::IconScale).SetFloat(m_cProperties.GetFloat(EWindow::IconScale) * fFactor);
    m_pDisplaySystem->ScaleScene(fFactor);
    // The factors accumulate, so calls with 2 and then 5 leave ten times the former view scale.
    m_fViewScale *= fFactor;
}

// ---- The scene ----

const std::vector<RylDisplayObject*>* CTreeWindow::GetObjectList() const
{
    return &m_pDisplaySystem->GetObjectList();
}

void CTreeWindow::GetObjects(std::vector<RylDisplayObject*>& vObjects) const
{
    m_pDisplaySystem->GetObjects(vObjects);
}

void CTreeWindow::AddSceneObject(RylDisplayObject* pObject)
{
    m_pDisplaySystem->AddObject(pObject);
}

void CTreeWindow::RemoveObject(RylDisplayObject* pObject)
{
    m_pDisplaySystem->RemoveObject(pObject);
}

RylVector3 CTreeWindow::GetPlacementPoint() const
{
    return GetPlacementPoint({m_vecPickLineStart, m_vecPickLineEnd});
}

// Projects the centre of the model onto the pick line, and keeps the result from lying below the
// ground plane z = 0 where the line allows it.
RylVector3 CTreeWindow::GetPlacementPoint(const SWorldSegment& sPickLine) const
{
    const RylVector3& vecStart = sPickLine.m_vecStart;
    const RylVector3 vecAlong = sPickLine.m_vecEnd - vecStart;
    const float fLengthSquared = Dot(vecAlong, vecAlong);
    // A line without length has no direction, and the division below would be by zero.
    if (fLengthSquared == 0.0f)
        return {};

    const RylVector3 vecToCentre = m_cTreeModel.GetExtents().GetCenter() - vecStart;
    // The fraction is not limited to the segment. From z = 10 to z = -10 straight down, with the
    // centre at z = 5, it is 100 / 400 = 0.25, which gives z = 5.
    const RylVector3 vecNearest = vecStart + vecAlong * (Dot(vecToCentre, vecAlong) / fLengthSquared);
    // With the centre at z = -4 the same line would give z = -4, so the point where it meets the
    // ground is taken: -10 / -20 = 0.5, hence z = 0. A level line never meets the ground and keeps
    // its nearest point.
    if (vecNearest.z < 0.0f && vecAlong.z != 0.0f)
        return vecStart + vecAlong * (-vecStart.z / vecAlong.z);
    return vecNearest;
}

// ---- The selection ----

void CTreeWindow::OnSelectionChanged()
{
    m_cTreeModel.RequestHighlightRebuild();
    m_pDisplaySystem->OnSelectionChanged();
}

void CTreeWindow::SelectAll(bool bSelect)
{
    for (RylDisplayObject* pFixture : GetFixtures(m_cTreeModel))
        pFixture->SetSelected(bSelect);
    m_cTreeModel.SetAllSelected(bSelect, /*bDeselectModelFirst=*/true);
}

void CTreeWindow::GetSelectedObjects(std::vector<RylPropertyContainer*>& vObjects)
{
    std::ranges::copy_if(GetFixtures(m_cTreeModel), std::back_inserter(vObjects), &RylSandboxIcon::IsSelected);

    // The model fills a list of display objects, while the caller wants property containers, so
    // the pointers are converted on insertion.
    std::vector<RylDisplayObject*> vOfModel;
    m_cTreeModel.GetSelectedObjects(vOfModel);
    vObjects.insert(vObjects.end(), vOfModel.begin(), vOfModel.end());

    // The window offers itself only when nothing else is in the list, including what the caller
    // had put there.
    if (vObjects.empty() && IsSelected())
        vObjects.push_back(this);
}

// The model takes what it deletes out of the scene, and grows the tree again without the forces.
void CTreeWindow::DeleteSelection()
{
    // A drag in progress is ended first, since it could still refer to objects that are about to
    // be deleted.
    AbortManipulation();
    m_cTreeModel.DeleteSelected();
    m_pDisplaySystem->UpdateManipulators();
    CreateToolBar();
}

bool CTreeWindow::IsManipulating() const
{
    return m_pDisplaySystem->IsManipulating();
}

bool CTreeWindow::AbortManipulation()
{
    return m_pDisplaySystem->AbortManipulation();
}
