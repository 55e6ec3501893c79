/*
 * Builds the timeline's controls and passes what the user does with them to the active model,
 * whose timeline data holds the current frame, the end frame and the animation settings. A new
 * frame goes through ShowFrame, which clamps it, and other edits go through ChangeTimeline; both
 * end in UpdateFromTreeWindow, which reads the model back into the widgets without setting off
 * their handlers. Playback moves by one frame per call of AdvanceFrame, while RenderSequence runs
 * through the frames in a loop of its own. Whether it is playing, rendering or spinning a value is
 * kept here, not in the model.
 */
#include "editors/timeline/TimelineDockWidget.h"

#include "assets/scene/FbxScene.h"
#include "editors/curves/SplineButton.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"
#include "tree_window/TreeWindow.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/ProgressDialog.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <charconv>

namespace
{
constexpr float c_fDefaultTimeStep = 0.033f;

// The tags make Qt treat the tip as rich text, which wraps long lines. The sentence is not
// escaped, so it may hold entities such as the quotation marks of the season tip, and a literal
// ampersand or angle bracket must be written as one.
QString Tip(const QString& strSentence)
{
    return "<html><head/><body><p>" + strSentence + "</p></body></html>";
}

// Returns the widget with its own type, so that a caller can create, name, place and store it in
// one statement.
template <typename TWidget>
TWidget* Add(QBoxLayout* pLayout, TWidget* pwWidget, const char* pszName, const QString& strTip)
{
    pwWidget->setObjectName(pszName);
    pwWidget->setToolTip(Tip(strTip));
    pLayout->addWidget(pwWidget);
    return pwWidget;
}

// The whole number that the text begins with, so that "12.7" and "12 frames" are 12; 0 when there is none.
int64_t ReadLeadingNumber(const QString& strText)
{
    // Trimmed because from_chars does not skip leading white space.
    const std::string str = strText.trimmed().toStdString();
    int64_t nNumber = 0;
    // A number too large for 64 bits is an error here too, and so gives 0.
    if (std::from_chars(str.data(), str.data() + str.size(), nNumber).ec != std::errc())
        return 0;
    return nNumber;
}

// Puts the frame, padded to five digits, before the last extension: "shot.png" and frame 7 give
// "shot_00007.png", and "shot" gives "shot_00007". Frames above 99999 take more digits.
QString NumberedFileName(const QString& strFileName, uint32_t uiFrame)
{
    const QString strSuffix = QFileInfo(strFileName).suffix();
    const QString strExtension = strSuffix.isEmpty() ? QString() : "." + strSuffix;
    return strFileName.chopped(strExtension.size()) + QString::asprintf("_%05u", uiFrame) + strExtension;
}
} // namespace

CTimelineDockWidget::CTimelineDockWidget(QWidget* pParent) : QDockWidget(tr("Timeline"), pParent)
{
    // QMainWindow saves and restores a dock's place by its object name, so a changed name loses
    // the layouts saved before.
    setObjectName("Timeline");
    setWidget(new QWidget);
    // Nothing can be used until UpdateFromTreeWindow finds an active model.
    widget()->setEnabled(false);

    auto* pLayout = new QVBoxLayout(widget());
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addLayout(CreatePlaybackRow());

    // Growth and season animation are not offered to the user.
    QWidget* pwGrowthRow = CreateGrowthRow();
    // The row is built although it stays hidden, because UpdateFromTreeWindow writes to its
    // widgets without asking whether they exist.
    pLayout->addWidget(pwGrowthRow);
    pwGrowthRow->hide();
}

QLayout* CTimelineDockWidget::CreatePlaybackRow()
{
    // The row has no parent yet; its widgets get theirs when the constructor adds the row to the
    // dock's layout.
    auto* pRow = new QHBoxLayout;
    pRow->setSpacing(3);
    // The click handler may be a slot of this class or a lambda, as the step buttons use.
    const auto addButton = [&](const char* pszName, const char* pszIcon, const QString& strTip, auto onClick) {
        auto* pwButton = Add(pRow, new QPushButton(AppIcon(pszIcon), {}), pszName, strTip);
        pwButton->setFixedWidth(28);
        connect(pwButton, &QPushButton::clicked, this, onClick);
        return pwButton;
    };

    addButton("m_pwRewind", "Icons/to_start.png", tr("Jump to the beginning."), &CTimelineDockWidget::SlotRewind);
    addButton("m_pwStop", "Icons/pause.png", tr("Stop."), &CTimelineDockWidget::SlotStop);
    addButton("m_pwPlay", "Icons/play.png", tr("Play."), &CTimelineDockWidget::SlotPlay);
    m_pwLoop = Add(pRow, new QPushButton(AppIcon("Icons/loop.png"), {}), "m_pwLoop", tr("Loop the animation."));
    m_pwLoop->setFixedWidth(28);
    m_pwLoop->setCheckable(true);

    m_pwTimeSlider = Add(pRow, new QSlider(Qt::Horizontal), "m_pwTimeSlider", tr("Timeline."));
    m_pwTimeSlider->setPageStep(30);
    // Fires for the user's moves only, since UpdateFromTreeWindow blocks the slider's signals
    // while it sets the value.
    connect(m_pwTimeSlider, &QSlider::valueChanged, this, &CTimelineDockWidget::ShowFrame);

    m_pwFrameBox = Add(pRow, new QLineEdit, "m_pwFrameBox", tr("Current frame."));
    m_pwFrameBox->setFixedWidth(50);
    // Comes on Enter and also when the box loses the focus, so leaving the box shows the typed
    // frame too.
    connect(m_pwFrameBox, &QLineEdit::editingFinished, this, [this] {
        // A negative number wraps round, which makes it the last frame.
        ShowFrame(uint32_t(ReadLeadingNumber(m_pwFrameBox->text())));
        // Comes after ShowFrame, which writes the clamped number back into the box; setting the
        // text would drop a selection made earlier.
        m_pwFrameBox->selectAll();
    });

    addButton("m_pwStepBack", "AppStyle/left.png", tr("Step back one frame."), [this] { StepFrames(-1); });
    addButton("m_pwStepForward", "AppStyle/right.png", tr("Step forward one frame."), [this] { StepFrames(1); });

    const QString strEndTip = tr("The last frame of the animation.");
    Add(pRow, new QLabel(tr("End")), "m_pwEndLabel", strEndTip);
    m_pwEndFrame = Add(pRow, new CDoubleSpinBox, "m_pwEndFrame", strEndTip);
    // Small enough for the casts to uint32_t here and to int for the slider's range.
    m_pwEndFrame->setMaximum(1e8);
    // The current frame may not lie past the end: with frame 75 showing, an end changed from 100
    // to 40 moves it to 40. A fraction is cut off, so 24.9 becomes 24.
    BindSpinBox(m_pwEndFrame, "EndFrame change", [](STimelineData& sData, double fValue) {
        sData.m_uiEndFrame = uint32_t(fValue);
        sData.m_uiCurrentFrame = std::min(sData.m_uiCurrentFrame, sData.m_uiEndFrame);
    });
    return pRow;
}

QWidget* CTimelineDockWidget::CreateGrowthRow()
{
    auto* pwRow = new QWidget;
    auto* pRow = new QHBoxLayout(pwRow);
    pRow->setContentsMargins(0, 0, 0, 0);

    m_pwSeason = AddSwitch(pRow, tr("Season"), &STimelineData::m_bSeason);
    m_pwSeason->setToolTip(Tip("Toggle season blending on the leaves.  When enabled, leaf materials blend between "
                               "their diffuse layer and their detail layer based on the timeline, the season cuve, and "
                               "values entered in the &quot;Season&quot; group on the leaf generators."));
    m_pwSeasonCurve = AddCurveButton(pRow, &STimelineData::m_pSeasonCurve);
    m_pwSeasonCurve->setToolTip(Tip("Use this curve to adjust the timing of the season change.  Low values favor the "
                                    "diffuse layer and high values favor the detail layer."));
    m_pwGrowth = AddSwitch(pRow, tr("Growth"), &STimelineData::m_bGrowth);
    m_pwGrowth->setToolTip(Tip("Toggles animated growth."));
    m_pwGrowthCurve = AddCurveButton(pRow, &STimelineData::m_pGrowthCurve);
    m_pwGrowthCurve->setToolTip(Tip("Use this curve to control the overall timing of the growth animation."));

    const QString strRateTip = "Control how fast the tree grows globally with this value.  Each generator/node has a "
                               "property to scale this value locally within the model.";
    Add(pRow, new QLabel(tr("Speed")), "m_pwBranchRateLabel", strRateTip);
    m_pwBranchRate = Add(pRow, new CDoubleSpinBox, "m_pwBranchRate", strRateTip);
    m_pwBranchRate->setMaximum(1e7);
    m_pwBranchRate->setSingleStep(0.1);
    BindSpinBox(m_pwBranchRate, "BranchRate change",
                [](STimelineData& sData, double fValue) { sData.m_fBranchRateGUI = float(fValue); });
    pRow->addStretch();
    return pwRow;
}

// Makes one undo step of a whole spin: StartSpin records the model before the first change, and
// the changes that follow record nothing until EndSpin. A change outside a spin records its own
// step. The label is kept as a pointer, so it must outlive the widget, as a string literal does.
void CTimelineDockWidget::BindSpinBox(CDoubleSpinBox* pwSpin, const char* pszUndoLabel,
                                      void (*pfnSet)(STimelineData&, double))
{
    const auto recordUndo = [pszUndoLabel] {
        if (CTreeModel* pModel = Shell().GetActiveModel())
            SysApp().RecordUndo(pModel, pszUndoLabel);
    };

    pwSpin->setDecimals(4);
    pwSpin->setFixedWidth(70);
    connect(pwSpin, &CDoubleSpinBox::StartSpin, this, [=, this] {
        recordUndo();
        m_bScrolling = true;
    });
    connect(pwSpin, &CDoubleSpinBox::EndSpin, this, [this] { m_bScrolling = false; });
    connect(pwSpin, &CDoubleSpinBox::valueChanged, this, [=, this](double fValue) {
        // Recorded before the timeline changes, so that undo returns to the old value.
        if (!m_bScrolling)
            recordUndo();
        ChangeTimeline([&](STimelineData& sData) { pfnSet(sData, fValue); });
    });
}

// The member pointer picks the flag that the box switches. It listens to clicked, which setChecked
// does not emit, so UpdateFromTreeWindow can set the box without coming back here.
QCheckBox* CTimelineDockWidget::AddSwitch(QBoxLayout* pLayout, const QString& strName, bool STimelineData::*pbSwitch)
{
    auto* pwSwitch = new QCheckBox(strName);
    pLayout->addWidget(pwSwitch);
    connect(pwSwitch, &QCheckBox::clicked, this,
            [=, this](bool bOn) { ChangeTimeline([&](STimelineData& sData) { sData.*pbSwitch = bOn; }); });
    return pwSwitch;
}

// The curve is looked up in the active model at each click rather than kept, so one button serves
// whichever model is active. The editor's range runs from 0 to that model's end frame.
CSplineButton* CTimelineDockWidget::AddCurveButton(QBoxLayout* pLayout, CSplineProperty* STimelineData::*ppCurve)
{
    auto* pwButton = new CSplineButton;
    pLayout->addWidget(pwButton);
    connect(pwButton, &QPushButton::clicked, this, [=] {
        if (const CTreeModel* pModel = Shell().GetActiveModel())
        {
            const STimelineData& sData = pModel->m_sTimelineData;
            Shell().EditCurves({sData.*ppCurve}, ECurveKind::Profile,
                               pwButton->mapToGlobal(pwButton->rect().topRight()), 0.0f, float(sData.m_uiEndFrame));
        }
    });
    return pwButton;
}

// Without an active model the controls are disabled, and SlotStop ends playback and any sequence
// being rendered.
void CTimelineDockWidget::UpdateFromTreeWindow()
{
    const CTreeModel* pModel = Shell().GetActiveModel();
    widget()->setEnabled(pModel);
    if (!pModel)
        return SlotStop();

    const STimelineData& sData = pModel->m_sTimelineData;
    // Unblocked, the slider would call ShowFrame, which calls this method again, and the spin
    // boxes would record undo steps for values that merely come from the model.
    const QSignalBlocker slider(m_pwTimeSlider), end(m_pwEndFrame), rate(m_pwBranchRate);
    // The range goes first, because the slider clamps its value to it: with an old end of 100,
    // frame 250 of a longer timeline would show as 100.
    m_pwTimeSlider->setRange(0, int(sData.m_uiEndFrame));
    m_pwTimeSlider->setValue(int(sData.m_uiCurrentFrame));
    m_pwFrameBox->setText(QString::number(m_pwTimeSlider->value()));
    m_pwEndFrame->setValue(sData.m_uiEndFrame);

    m_pwGrowth->setChecked(sData.m_bGrowth);
    m_pwGrowthCurve->SetCurveProperties({sData.m_pGrowthCurve}, true, false);
    m_pwGrowthCurve->setEnabled(sData.m_bGrowth);
    m_pwBranchRate->setValue(sData.m_fBranchRateGUI);
    m_pwBranchRate->setEnabled(sData.m_bGrowth);
    m_pwSeason->setChecked(sData.m_bSeason);
    m_pwSeasonCurve->SetCurveProperties({sData.m_pSeasonCurve}, true, false);
    m_pwSeasonCurve->setEnabled(sData.m_bSeason);

    // ShowFrame and ChangeTimeline both end here, so the FBX scene follows the frame whether it
    // was played, stepped, typed or pulled back by a new end.
    if (const CTreeWindow* pWindow = Shell().GetActiveTreeWindow())
        SetFbxSceneFrame(pWindow->GetFbxScene(), m_pwTimeSlider->value());
}

void CTimelineDockWidget::ChangeTimeline(const std::function<void(STimelineData&)>& change)
{
    CTreeModel* pModel = Shell().GetActiveModel();
    if (!pModel)
        return;
    // The change is made on a copy and handed over whole, so the model learns of it through
    // SetTimelineData.
    STimelineData sData = pModel->m_sTimelineData;
    change(sData);
    pModel->SetTimelineData(sData);
    UpdateFromTreeWindow();
    SysApp().RequestRedraw();
}

// Takes a signed 64-bit frame so that one before the start arrives as a negative number and is
// clamped to 0. The widgets are refreshed even when there is no model, which disables them.
void CTimelineDockWidget::ShowFrame(int64_t nFrame)
{
    if (CTreeModel* pModel = Shell().GetActiveModel())
        pModel->SetCurrentFrame(uint32_t(std::clamp<int64_t>(nFrame, 0, pModel->m_sTimelineData.m_uiEndFrame)));
    UpdateFromTreeWindow();
}

void CTimelineDockWidget::StepFrames(int nFrames)
{
    // Widened before the addition: in 32 unsigned bits, one step back from frame 0 would wrap to
    // 4294967295 and be clamped to the last frame instead of the first.
    if (const CTreeModel* pModel = Shell().GetActiveModel())
        ShowFrame(int64_t(pModel->m_sTimelineData.m_uiCurrentFrame) + nFrames);
}

// Moves on by at most one frame and tells whether playback goes on. With an end frame of 2,
// looping shows 0, 1, 2, 0; without the loop, the call after frame 2 stops and leaves that frame
// showing.
bool CTimelineDockWidget::AdvanceFrame()
{
    const CTreeModel* pModel = Shell().GetActiveModel();
    if (!m_bPlaying || !pModel)
        return false;

    if (pModel->m_sTimelineData.m_uiCurrentFrame < pModel->m_sTimelineData.m_uiEndFrame)
        StepFrames(1);
    else if (m_pwLoop->isChecked())
        ShowFrame(0);
    else
        m_bPlaying = false;
    // Read again rather than returned as true, since showing a frame can stop playback when no
    // model is active.
    return m_bPlaying;
}

// Moves no frame itself; it sets the flag that AdvanceFrame needs and asks for a redraw.
void CTimelineDockWidget::SlotPlay()
{
    m_bPlaying = true;
    SysApp().RequestRedraw();
}

// RenderSequence tests the rendering flag before each frame, so clearing it ends the sequence
// there.
void CTimelineDockWidget::SlotStop()
{
    m_bPlaying = false;
    m_bRendering = false;
}

void CTimelineDockWidget::SlotRewind()
{
    m_bPlaying = false;
    ShowFrame(0);
}

void CTimelineDockWidget::RenderSequence(const std::string& strFileName, double fFrameRate, bool bWind,
                                         const std::function<bool(const std::string&)>& renderFrame)
{
    CTreeModel* pModel = Shell().GetActiveModel();
    if (!pModel || m_bRendering)
        return;
    // Otherwise an AdvanceFrame that runs while events are processed would move the frame under
    // the loop.
    m_bPlaying = false;
    // Set while the loop runs, so that a second call arriving through processEvents returns at
    // once.
    const CScopedValue rendering(m_bRendering, true);

    // The dialog is modal for the whole program, so that the model cannot be closed under the loop.
    const uint32_t uiLastFrame = pModel->m_sTimelineData.m_uiEndFrame;
    CProgressDialog progress(window(), int(uiLastFrame), true);
    progress.setWindowTitle(tr("Rendering Sequence"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();

    const bool bWasWindy = pModel->IsWindOn();
    // The fan can only be toggled here, not set, so its state is compared first.
    if (bWind != bWasWindy)
        pModel->GetFan()->ToggleEnabled();
    pModel->BeginFixedTimeRendering();

    // The last frame is included: an end frame of 10 gives eleven pictures, numbered 0 to 10.
    for (uint32_t uiFrame = 0; uiFrame <= uiLastFrame && m_bRendering && !progress.WasCanceled(); ++uiFrame)
    {
        progress.SetProgress(int(uiFrame), QString::asprintf("Frame %u...\n", uiFrame));
        // At 25 frames a second each step is 0.04 seconds, however long the picture takes to
        // render. Time advances before the first frame too.
        pModel->AdvanceFixedTime(fFrameRate > 0.0 ? float(1.0 / fFrameRate) : c_fDefaultTimeStep);
        ShowFrame(uiFrame);
        // Lets the progress dialog repaint and take a click on Cancel, which counts from the next
        // frame: the current one is still rendered.
        QApplication::processEvents();
        // A failed frame leaves by break, not return, so that the fixed time is ended and the wind
        // restored below.
        if (!renderFrame(NumberedFileName(QString::fromStdString(strFileName), uiFrame).toStdString()))
            break;
    }

    pModel->EndFixedTimeRendering();
    // Compares with the wind's state as it is now, so it is toggled back only if it differs from
    // the state before the run.
    if (pModel->IsWindOn() != bWasWindy)
        pModel->GetFan()->ToggleEnabled();
}
