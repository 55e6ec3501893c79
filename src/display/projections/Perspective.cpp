/*
 * Drives a perspective view from a camera that the projection owns. UpdateView turns the camera's
 * matrix into the viewport's view record, while copy, paste and reset go through GetPose and
 * SetPose, which treat matrix and pivot as one unit. Reading a document also sets the pose that a
 * reset returns to.
 */
#include "display/projections/Perspective.h"

#include "display/cameras/3dCamera.h"
#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"

std::optional<CPerspective::SPose> CPerspective::s_clipboard;

CPerspective::CPerspective(RylGrid& grid, SCameraView& view)
    : CProjection(grid, view), m_pCamera(std::make_unique<C3dCamera>())
{
    m_pCamera->SetName("Perspective Camera");
}

CPerspective::~CPerspective()
{
    m_pCamera->ReleaseHeldObjects();
}

Ryl3dCamera* CPerspective::GetCameraObject() const
{
    return m_pCamera.get();
}

void CPerspective::UpdateView()
{
    m_pCamera->SetDisplayMatrix(m_pCamera->GetMatrix());
    // The camera gets the record first, so the frame and projection set below have the last word.
    m_pCamera->SetupView(m_view);
    SetCameraFrame(m_view.m_matCamera);
    SetPerspective(m_fAspectRatio);
}

CPerspective::SPose CPerspective::GetPose() const
{
    return {m_pCamera->GetMatrix(), m_pCamera->GetNavigation().GetPivot()};
}

void CPerspective::SetPose(const std::optional<SPose>& pose)
{
    // With nothing copied or saved, the camera goes to a default pose instead of staying where it
    // is.
    const SPose sPose = pose.value_or(SPose());
    m_pCamera->SetMatrix(sPose.m_matCamera);
    m_pCamera->GetNavigation().SetPivot(sPose.m_vecPivot);
    SysApp().RequestRedraw();
}

void CPerspective::ScaleNavigation(float fFactor)
{
    m_pCamera->ScaleNavigation(fFactor);
}

void CPerspective::SetPivot(const RylVector3& vecPivot)
{
    m_pCamera->GetNavigation().SetPivotAndUpdate(vecPivot);
}

// Undo steps leave the camera out, so that undoing an edit never moves the view.
void CPerspective::WriteXml(RylXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    if (SysApp().IsApplyingUndo())
        return;

    const auto element = CXmlScope::Add(xml, "Camera");
    m_pCamera->WriteXml(xml);
    m_pCamera->WriteCameraAttributes(xml);
}

bool CPerspective::ReadXml(RylXMLInterface& xml)
{
    const bool bRead = CProjection::ReadXml(xml);
    // Undo states are written without a Camera element, so looking for one here would only report
    // an error.
    if (SysApp().IsApplyingUndo())
        return bRead;

    if (const auto element = CXmlScope::Enter(xml, "Camera"))
    {
        m_pCamera->ReadXml(xml);
        m_pCamera->ReadCameraAttributes(xml);
        // A document without the element leaves the earlier saved pose in place.
        m_savedView = GetPose();
    }
    else
    {
        Printf("<error>Scene Graph Renderer:  Failed to find child node 'Camera'\n");
    }
    return bRead;
}
