/*
 * Builds the window from its parts, stores and restores its state, and carries requests between
 * the model, the display system and the application's shell. The model comes from a base class and
 * is shared by reference with the display system and the heads-up display. InitView and
 * InitGraphics set up the graphics, and ReleaseView gives them up while the window object lives
 * on. WriteXml and ReadXml serve both documents and undo steps, and only the latter restore the
 * view scale. Script commands go to the display system, and questions to the user go to the shell
 * or a message box.
 */
#include "tree_window/TreeWindow.h"

#include "assets/scene/FbxScene.h"
#include "display/3dDisplaySystem.h"
#include "display/StoredValues.h"
#include "display/cameras/DemoCamera.h"
#include "framework/image/RylImage.h"
#include "framework/properties/RylProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/forces/RylLight.h"
#include "model/wind/Fan.h"
#include "tree_window/ShadowPass.h"
#include "tree_window/hud/HeadsUpDisplay.h"
#include "widgets/Shell.h"

#include <QMessageBox>
#include <QOpenGLWidget>

namespace
{
// The names have to match the script command exactly, case included, and should agree with the
// entries of GetCommands.
constexpr std::pair<const char*, EProjectionType> c_aProjectionCommands[] = {
    {"Perspective", EProjectionType::Perspective},
    {"XY plane", EProjectionType::XYPlane},
    {"XZ plane", EProjectionType::XZPlane},
    {"YZ plane", EProjectionType::YZPlane}};

constexpr char c_szViewScale[] = "ViewScale";
} // namespace

// Members are built in the order in which the header declares them: the display system precedes
// the heads-up display, which is given a reference to it. The model belongs to a base class and so
// exists before both.
CTreeWindow::CTreeWindow()
    : m_pDemoCamera(std::make_unique<CDemoCamera>()),
      m_pDisplaySystem(std::make_unique<C3dDisplaySystem>(*this, m_cTreeModel)),
      m_pShadowPass(std::make_unique<CShadowPass>()),
      m_pHud(std::make_unique<CHeadsUpDisplay>(m_cTreeModel, m_cProperties, *m_pDisplaySystem))
{
    // The qualified call skips this class's own override of SetViewportSize.
    RylDisplaySystem::SetViewportSize(1, 1);
    Refresh();
}

CTreeWindow::~CTreeWindow()
{
    Shell().ClearPropertyBar();
    // The model outlives the view, and must not tell it of the objects that it deletes.
    m_cTreeModel.SetOwner(nullptr);
    // Has to happen in the body, while the display system and the other members still exist.
    ReleaseHeldObjects();
}

CProjection& CTreeWindow::GetActiveProjection() const
{
    return m_pDisplaySystem->GetActiveProjection();
}

void CTreeWindow::LoadFbxScene(const std::string& strFilename)
{
    // Replaces the former scene even when loading yields none, which is why the timeline is
    // updated in either case.
    m_pFbxScene = strFilename.empty() ? nullptr : CreateFbxScene(strFilename);
    if (m_pFbxScene)
    {
        if (const std::vector<std::string>& vCameras = m_pFbxScene->GetCameraNames(); !vCameras.empty())
        {
            // The scene and the display system have to agree on the camera, so both are given the
            // first one.
            m_pFbxScene->SetCurrentCamera(vCameras.front());
            m_pDisplaySystem->SetProjectionType(EProjectionType::FbxCamera, m_pDemoCamera.get(), vCameras.front());
        }
        if (!m_pFbxScene->GetAnimStackNames().empty())
            m_pFbxScene->SetCurrentAnimStack(0);
    }
    SysApp().UpdateTimeline();
}

// ---- Persistence ----

void CTreeWindow::WriteXml(RylXMLInterface& xml)
{
    CTreeDocument::WriteXml(xml);
    m_pDisplaySystem->WriteXml(xml);
    xml.WriteBool("RestoreLowDetailNavState", m_sRemembered.m_bLowDetailNavigation);
    xml.WriteBool("RestoreInteractiveDegradationState", m_sRemembered.m_bInteractiveDegradation);
    xml.WriteBool("RestoreDegradationState", m_sRemembered.m_bDegradation);
    xml.WriteInt("RestoreExtras", int(m_sRemembered.m_uiExtraDrawFlags));
    // Only undo steps need it: an edit records them while no document is written, and an undo while it applies one.
    if (!SysApp().IsSerializingDocument() || SysApp().IsApplyingUndo())
        xml.WriteFloat(c_szViewScale, m_fViewScale);
}

void CTreeWindow::ReadXml(RylXMLInterface& xml)
{
    CTreeDocument::ReadXml(xml);
    m_pDisplaySystem->ReadXml(xml);
    m_bHasStoredView = true;
    // The step brought the clipping planes back with it. Fitting them to the scene now would fit them to the tree
    // as it was before the undo, which has not been computed again yet.
    if (SysApp().IsApplyingUndo())
    {
        // A missing entry falls back to the present scale and changes nothing, and a value of 0 or
        // less is ignored. With a present scale of 2 and a stored 1, exchange stores the 1 and
        // returns the 2, so the cameras are scaled by 1 / 2 = 0.5.
        const float fViewScale = ReadFiniteFloat(xml, c_szViewScale, m_fViewScale);
        if (fViewScale > 0.0f && fViewScale != m_fViewScale)
            m_pDisplaySystem->ScaleNavigation(fViewScale / std::exchange(m_fViewScale, fViewScale));
    }
    const auto Read = [&](const char* pszName, bool& bState) { bState = xml.ReadBool(pszName, bState); };
    Read("RestoreLowDetailNavState", m_sRemembered.m_bLowDetailNavigation);
    Read("RestoreInteractiveDegradationState", m_sRemembered.m_bInteractiveDegradation);
    Read("RestoreDegradationState", m_sRemembered.m_bDegradation);
    m_sRemembered.m_uiExtraDrawFlags = uint32_t(xml.ReadInt("RestoreExtras", int(m_sRemembered.m_uiExtraDrawFlags)));
}

// ---- Graphics ----

bool CTreeWindow::MakeContextCurrent() const
{
    // The cast gives null for no host or for one that is not an OpenGL widget, and isValid stays
    // false until Qt has initialised the widget's GL resources. Callers must test the result
    // before they make GL calls.
    auto* pwView = qobject_cast<QOpenGLWidget*>(GetHostWidget());
    if (!pwView || !pwView->isValid())
        return false;
    pwView->makeCurrent();
    return true;
}

void CTreeWindow::InitView()
{
    RefreshIfDirty();
    m_cTreeModel.GetLight()->InitGraphics();
    m_cTreeModel.GetFan()->InitGraphics();
    m_cTreeModel.GetAxis()->InitGraphics();
    m_cTreeModel.InitGraphics();
}

void CTreeWindow::InitGraphics()
{
    SyncLayoutProperty();
    m_pHud->InitGraphics();
    m_pDisplaySystem->InitResources();
    OfferShadowResolutions();
    UpdateBackgroundGradient();
}

void CTreeWindow::ReleaseView()
{
    m_pShadowPass->Release();
    // The shadow pass has just given up its texture, so the model's copy of the name is cleared
    // too; a kept one could later refer to a deleted or reused texture.
    m_cTreeModel.m_uiShadowTexture = 0;
    m_pDisplaySystem->ReleaseGL();
    for (RylDisplayObject* pObject : m_pDisplaySystem->GetObjectList())
    {
        if (pObject != &m_cTreeModel)
            pObject->ReleaseGraphics();
    }
}

void CTreeWindow::OnViewCreated()
{
    m_pDisplaySystem->SetBorderColor({0.5f, 0.5f, 0.5f});
}

// ---- Script commands ----

const std::vector<std::string>& CTreeWindow::GetCommands()
{
    // Names are listed with their argument types, but ExecuteCommand compares the bare name:
    // "SetCameraByName", not "SetCameraByName (string)". The list is built on the first call and
    // shared by later ones.
    static const std::vector<std::string> s_vCommands = {"SetCameraByName (string)",
                                                         "SetCameraByPointer (unsigned int)",
                                                         "Perspective",
                                                         "XY plane",
                                                         "XZ plane",
                                                         "YZ plane",
                                                         "Zoom all",
                                                         "Zoom selected"};
    return s_vCommands;
}

bool CTreeWindow::ExecuteCommand(const std::string& strCommand, const std::vector<RylVariant>& vArguments)
{
    // Requested before the command is examined, so an unknown or rejected one causes a redraw too.
    SysApp().RequestRedraw();

    if (const bool bByName = strCommand == "SetCameraByName"; bByName || strCommand == "SetCameraByPointer")
    {
        if (vArguments.size() != 1)
        {
            PrintError(this, "%s expects one argument (%d were passed in).\n", strCommand, int(vArguments.size()));
            return false;
        }
        if (bByName)
            m_pDisplaySystem->SetCameraByName(vArguments.front().GetString());
        else
            m_pDisplaySystem->SetCameraByPointer(uint32_t(vArguments.front().ToInt()));
        return true;
    }

    const auto* pProjection =
        std::ranges::find_if(c_aProjectionCommands, [&](const auto& command) { return strCommand == command.first; });
    if (pProjection != std::end(c_aProjectionCommands))
        m_pDisplaySystem->SetProjectionType(pProjection->second);
    else if (strCommand == "Zoom all")
        m_pDisplaySystem->ZoomAll(/*bAllViewports=*/true);
    else if (strCommand == "Zoom selected")
        m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/false);
    else
        PrintError(this, "Command not recognized ('%s').\n", strCommand);
    // Projection and zoom commands end here even when carried out, so false is no sign of failure.
    return false;
}

// ---- Requests of the model and the display system ----

const SCameraView* CTreeWindow::GetActiveView() const
{
    // A viewport that has never been shown has no view yet.
    const SCameraView& view = m_pDisplaySystem->GetActiveView();
    return view.m_sViewport.m_nWidth > 0 ? &view : nullptr;
}

EEditOutlineMode CTreeWindow::GetEditOutlineMode() const
{
    if (m_eFocusMode == EFocusMode::None)
        return EEditOutlineMode::Edit;
    // Only None and Navigation are tested, so whatever else EFocusMode holds shows as compute
    // focus.
    return m_eFocusMode == EFocusMode::Navigation ? EEditOutlineMode::NavigationFocus : EEditOutlineMode::ComputeFocus;
}

void CTreeWindow::ClearPropertyBar()
{
    Shell().ClearPropertyBar();
}

std::string CTreeWindow::AskOpenFileName(const std::string& strCaption, const std::string& strFilter)
{
    // Both conversions use UTF-8, so captions and paths outside ASCII survive the way to Qt and
    // back.
    return Shell()
        .GetOpenFileName(GetHostWidget(), QString::fromStdString(strCaption), QString::fromStdString(strFilter))
        .toStdString();
}

std::string CTreeWindow::AskSaveFileName(const std::string& strCaption, const std::string& strFilter)
{
    return Shell()
        .GetSaveFileName(GetHostWidget(), QString::fromStdString(strCaption), QString::fromStdString(strFilter))
        .toStdString();
}

bool CTreeWindow::AskWindWizard(SWindWizardAnswers& sAnswers)
{
    return Shell().AskWindWizard(sAnswers);
}

bool CTreeWindow::AskYesNo(const std::string& strTitle, const std::string& strQuestion)
{
    // Waits for the answer, and counts only an explicit Yes as consent.
    return QMessageBox::question(GetHostWidget(), QString::fromStdString(strTitle), QString::fromStdString(strQuestion),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CTreeWindow::ShowShaderError(const std::string& strMessage, const std::string& strDetails)
{
    // The exec call below blocks until someone closes the box, which would halt an unattended run.
    if (SysApp().IsQuietMode() || Shell().IsBatchRun())
        return;

    QMessageBox box(QMessageBox::Warning, tr("Shader Error"), QString::fromStdString(strMessage), QMessageBox::Close);
    box.setDetailedText(QString::fromStdString(strDetails));
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
}

void CTreeWindow::StepTimeline(int nFrames)
{
    Shell().StepTimeline(nFrames);
}

void CTreeWindow::OnColorSetDropped()
{
    Shell().RequestColorSetPaneUpdate();
}
