// The dialog of the image, material and sequence exports. It shows what applies to the export at hand.
#pragma once

#include "tree_window/export/ScreenshotSettings.h"

#include <QDialog>

class CColorButton;
class CMiniColorDialog;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;

class CScreenshotDialog : public QDialog
{
    Q_OBJECT

public:
    enum class EPurpose
    {
        Image,
        Material,
        Sequence
    };

    // The aspect is the view's width over its height.
    CScreenshotDialog(const SScreenshotSettings& settings, EPurpose ePurpose, double dViewAspect,
                      QWidget* pwParent = nullptr);

    void SetFrameCount(int nCount);
    SScreenshotSettings GetSettings() const;

private:
    QWidget* CreateSizeBox(const SImageSize& size);
    QWidget* CreateOptionsBox();
    QWidget* CreateSequenceBox();
    QWidget* CreateButtons();
    void FollowWidth();
    void FollowHeight();
    void UpdateGroundState();
    void UpdateSequenceLength();
    void ChooseBackground();

    SScreenshotSettings m_sSettings; // as they came, for those that have no field
    EPurpose m_ePurpose;
    double m_dViewAspect;
    int m_nFrameCount = 0;

    QCheckBox* m_pwAspect;
    QDoubleSpinBox* m_pwWidth;
    QDoubleSpinBox* m_pwHeight;
    QCheckBox* m_pwAntialiasing;
    QCheckBox* m_pwAlpha;
    QCheckBox* m_pwStreak;
    QCheckBox* m_pwShadow;
    QCheckBox* m_pwEditorAids;
    CColorButton* m_pwBackground;
    QDoubleSpinBox* m_pwTransmissionMaskScalar;
    QDoubleSpinBox* m_pwFrameRate;
    QCheckBox* m_pwWind;
    QLabel* m_pwLength;
    CMiniColorDialog* m_pwColorDialog = nullptr; // the main window's takes no input while this dialog is modal
};
