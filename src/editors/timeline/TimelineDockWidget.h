// The pane that plays, scrubs and renders the active model's animation. The frame and the end frame live in the model.
#pragma once

#include <QDockWidget>

#include <cstdint>
#include <functional>
#include <string>

class CDoubleSpinBox;
class CSplineButton;
class CSplineProperty;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
struct STimelineData;

class CTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CTimelineDockWidget(QWidget* pParent = nullptr);

    // Playback has no clock: the idle pass moves it on by one frame, for as long as this answers true.
    bool AdvanceFrame();
    void StepFrames(int nFrames);
    void UpdateFromTreeWindow();

    // Steps through every frame at that rate, and has each written to a numbered file: tree_00000.tga for tree.tga.
    // It ends early when the user cancels or a frame fails.
    void RenderSequence(const std::string& strFileName, double fFrameRate, bool bWind,
                        const std::function<bool(const std::string& strPath)>& renderFrame);

public slots:
    void SlotPlay();
    void SlotStop();
    void SlotRewind();

private:
    QLayout* CreatePlaybackRow();
    QWidget* CreateGrowthRow();
    void BindSpinBox(CDoubleSpinBox* pwSpin, const char* pszUndoLabel, void (*pfnSet)(STimelineData&, double));
    QCheckBox* AddSwitch(QBoxLayout* pLayout, const QString& strName, bool STimelineData::*pbSwitch);
    CSplineButton* AddCurveButton(QBoxLayout* pLayout, CSplineProperty* STimelineData::*ppCurve);

    void ShowFrame(int64_t nFrame);
    void ChangeTimeline(const std::function<void(STimelineData&)>& change);

    bool m_bPlaying = false;
    bool m_bRendering = false;
    bool m_bScrolling = false; // a number is being dragged, and its undo step has been recorded

    QPushButton* m_pwLoop = nullptr;
    QSlider* m_pwTimeSlider = nullptr;
    QLineEdit* m_pwFrameBox = nullptr;
    CDoubleSpinBox* m_pwEndFrame = nullptr;
    QCheckBox* m_pwSeason = nullptr;
    CSplineButton* m_pwSeasonCurve = nullptr;
    QCheckBox* m_pwGrowth = nullptr;
    CSplineButton* m_pwGrowthCurve = nullptr;
    CDoubleSpinBox* m_pwBranchRate = nullptr;
};
