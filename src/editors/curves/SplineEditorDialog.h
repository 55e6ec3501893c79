// The floating curve editor. It edits the parent or the profile curve of several properties at once: the canvas shows
// the first, and every change is copied to the others. It empties when another window becomes active, and hides then
// unless it is pinned.
#pragma once

#include "editors/curves/CurveAccess.h"
#include "widgets/Shell.h"

#include <QWidget>

class CBezierSplineEditor;
class CDoubleSpinBox;
class QBoxLayout;
class QComboBox;
class QPushButton;

class CSplineEditorDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CSplineEditorDialog(QWidget* pParent = nullptr);

    // Shows the window. The X box gives the curve's x from fMinX to fMaxX.
    void SetCurves(const std::vector<CSplineProperty*>& vCurves, ECurveKind eKind, const QPoint& ptGlobal, float fMinX,
                   float fMaxX);
    // Shows the properties as they are now; for after an undo or a deletion.
    void Refresh();

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QWidget* CreateParentControls();
    QWidget* CreateCurveControls();
    CDoubleSpinBox* AddSpinBox(QBoxLayout* pLayout, const char* pszName, void (CSplineEditorDialog::*pfnApply)());

    void SetProperties(const std::vector<CSplineProperty*>& vCurves, bool bProfile);
    QString GetTitle() const;
    void ChangeAll(const std::function<void(CSplineProperty&)>& change);
    void RecordCurveUndo() { RecordCurveEdit(m_vProperties); }
    void NotifyCurveChanged(bool bCopyValues);
    void SetXYBoxes(bool bEnableX, float fX, bool bEnableY, float fY);
    void ApplyXY();
    void ApplyCascade();
    void Preset(int nPreset);
    void Parent(int nLevel);

    CurveHandles m_vProperties; // in the order of the selection
    bool m_bEditProfile = false;
    bool m_bSpinning = false;
    float m_fXRangeMin = 0.0f;
    float m_fXRangeMax = 1.0f;
    float m_fShownX = 0.0f; // the boxes round; a coordinate that the user leaves alone keeps all its digits
    float m_fShownY = 0.0f;

    QWidget* m_pwParentControls = nullptr;
    QWidget* m_pwCurveControls = nullptr;
    QComboBox* m_pwParent = nullptr;
    CDoubleSpinBox* m_pwCascade = nullptr;
    QComboBox* m_pwPresets = nullptr;
    CDoubleSpinBox* m_pwX = nullptr;
    CDoubleSpinBox* m_pwY = nullptr;
    QPushButton* m_pwPin = nullptr;
    CBezierSplineEditor* m_pwEditor = nullptr;
};
