/*
 * Shows a copy of the export settings in widgets and reads them back when asked. The constructor
 * builds the boxes for every purpose and hides what does not apply, so GetSettings can read each
 * widget without asking whether it is shown. Width and height follow each other through the view's
 * aspect ratio while that box is ticked. The caller supplies the frame count, from which the
 * length of a sequence is worked out.
 */
#include "tree_window/export/ScreenshotDialog.h"

#include "tree_window/FormRows.h"
#include "widgets/ColorButton.h"
#include "widgets/MiniColorDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>

namespace
{
// A side is at least 1, so no empty image can be asked for.
constexpr SNumberRange c_sSide = {.m_dMin = 1.0, .m_dMax = SImageSize::c_nMaxSide};
constexpr SNumberRange c_sScalar = {.m_dMax = 100.0, .m_nDecimals = 2};
// The minimum also keeps the division in UpdateSequenceLength away from zero.
constexpr SNumberRange c_sFrameRate = {.m_dMin = 1.0, .m_dMax = 1000.0, .m_nDecimals = 2};
} // namespace

CScreenshotDialog::CScreenshotDialog(const SScreenshotSettings& settings, EPurpose ePurpose, double dViewAspect,
                                     QWidget* pwParent)
    : QDialog(pwParent), m_sSettings(settings), m_ePurpose(ePurpose), m_dViewAspect(dViewAspect)
{
    // The flag may still be set from an earlier export. Only the clipboard button sets it again,
    // so OK always means a file.
    m_sSettings.m_bToClipboard = false;
    setWindowTitle(ePurpose == EPurpose::Sequence   ? tr("Export Image Sequence")
                   : ePurpose == EPurpose::Material ? tr("Export Material")
                                                    : tr("Export Tree Image"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        CreateSizeBox(ePurpose == EPurpose::Material ? settings.m_sMaterialSize : settings.m_sImageSize));
    pLayout->addWidget(CreateOptionsBox());
    pLayout->addWidget(CreateSequenceBox());
    pLayout->addStretch();
    pLayout->addWidget(CreateButtons());
    setMinimumWidth(300);
}

QWidget* CScreenshotDialog::CreateSizeBox(const SImageSize& size)
{
    auto* pwBox = new QGroupBox(tr("Size in pixels"));
    QFormLayout& form = CreateForm(*pwBox);
    m_pwWidth = AddNumberRow(form, tr("Width"), c_sSide, size.m_nWidth);
    m_pwHeight = AddNumberRow(form, tr("Height"), c_sSide, size.m_nHeight);
    m_pwAspect = AddCheckRow(form, tr("Keep aspect ratio"), size.m_bKeepAspect);

    // Connected after the rows have their values, so that a stored size is shown as it is, even if
    // it does not fit the aspect of the present view.
    connect(m_pwWidth, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::FollowWidth);
    connect(m_pwHeight, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::FollowHeight);
    // When the box is ticked the width stays and the height adapts; when it is cleared,
    // FollowWidth changes nothing.
    connect(m_pwAspect, &QCheckBox::toggled, this, &CScreenshotDialog::FollowWidth);
    return pwBox;
}

QWidget* CScreenshotDialog::CreateOptionsBox()
{
    auto* pwBox = new QGroupBox(tr("Options"));
    QFormLayout& form = CreateForm(*pwBox);
    m_pwAntialiasing = AddCheckRow(form, tr("Antialiasing"), m_sSettings.m_bAntialiasing);
    m_pwAlpha = AddCheckRow(form, tr("Include alpha"), m_sSettings.m_bAlpha);
    m_pwStreak = AddCheckRow(form, tr("Streak colors"), m_sSettings.m_bStreak);
    m_pwStreak->setToolTip(
        tr("Spreads the colors of the model into the background, so that filtering leaves no fringe."));
    m_pwShadow = AddCheckRow(form, tr("Draw ground"), m_sSettings.m_bGround);
    m_pwEditorAids = AddCheckRow(form, tr("Root disc and grid"), m_sSettings.m_bEditorAids);
    m_pwEditorAids->setToolTip(tr("Draws the disc on which the trunks stand, and the grid when the view shows it."));
    m_pwBackground = new CColorButton(pwBox, UnpackQColor(m_sSettings.m_uiBackground));
    // Push buttons in a dialog are auto-default, so without this the Enter key could open the
    // colour dialog instead of accepting.
    m_pwBackground->setAutoDefault(false);
    form.addRow(tr("Background"), m_pwBackground);
    m_pwTransmissionMaskScalar =
        AddNumberRow(form, tr("Transmission mask scalar"), c_sScalar, m_sSettings.m_fTransmissionScalar);

    // Each map of a material has its own fixed choice of these three.
    const bool bMaterial = m_ePurpose == EPurpose::Material;
    // Hidden rows keep their widgets and values, so GetSettings hands the stored choices back
    // unchanged.
    for (QCheckBox* pwCheck : {m_pwAlpha, m_pwStreak, m_pwShadow, m_pwEditorAids})
        form.setRowVisible(pwCheck, !bMaterial);
    form.setRowVisible(m_pwTransmissionMaskScalar, bMaterial);

    connect(m_pwAlpha, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateGroundState);
    connect(m_pwStreak, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateGroundState);
    connect(m_pwBackground, &QPushButton::clicked, this, &CScreenshotDialog::ChooseBackground);
    connect(m_pwBackground, &CColorButton::pasteColor, m_pwBackground, &CColorButton::SetColor);
    // The connections report only later changes, so the first state has to be set by hand.
    UpdateGroundState();
    return pwBox;
}

QWidget* CScreenshotDialog::CreateSequenceBox()
{
    // The parent is given at once, because making a widget without a parent visible would open it
    // as a window of its own.
    auto* pwBox = new QGroupBox(tr("Sequence"), this);
    pwBox->setVisible(m_ePurpose == EPurpose::Sequence);
    QFormLayout& form = CreateForm(*pwBox);
    m_pwFrameRate = AddNumberRow(form, tr("Frames per second"), c_sFrameRate, m_sSettings.m_fFrameRate);
    m_pwWind = AddCheckRow(form, tr("Include wind"), m_sSettings.m_bIncludeWind);
    m_pwLength = new QLabel;
    form.addRow(tr("Length"), m_pwLength);

    // Nothing fills the label yet; its text appears with SetFrameCount or the first change of the
    // rate.
    connect(m_pwFrameRate, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::UpdateSequenceLength);
    return pwBox;
}

QWidget* CScreenshotDialog::CreateButtons()
{
    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The clipboard holds one image.
    if (m_ePurpose == EPurpose::Image)
    {
        // A button with the action role makes the box emit neither accepted nor rejected, so its
        // handler has to close the dialog itself, after setting the flag.
        QPushButton* pwClipboard = pwButtons->addButton(tr("To clipboard"), QDialogButtonBox::ActionRole);
        connect(pwClipboard, &QPushButton::clicked, this, [this] {
            m_sSettings.m_bToClipboard = true;
            accept();
        });
    }
    return pwButtons;
}

void CScreenshotDialog::SetFrameCount(int nCount)
{
    m_nFrameCount = nCount;
    UpdateSequenceLength();
}

// Starts from the settings as they came, so that fields without a widget survive. Only the size
// that belongs to the purpose is replaced: a material export leaves the image size alone, and the
// other way round.
SScreenshotSettings CScreenshotDialog::GetSettings() const
{
    SScreenshotSettings settings = m_sSettings;
    // Named first: GCC 12's checks of float-to-int conversions lose the values assigned through a conditional.
    SImageSize& size = m_ePurpose == EPurpose::Material ? settings.m_sMaterialSize : settings.m_sImageSize;
    size = {int(m_pwWidth->value()), int(m_pwHeight->value()), m_pwAspect->isChecked()};
    settings.m_bAntialiasing = m_pwAntialiasing->isChecked();
    settings.m_bAlpha = m_pwAlpha->isChecked();
    settings.m_bStreak = m_pwStreak->isChecked();
    settings.m_bGround = m_pwShadow->isChecked();
    settings.m_bEditorAids = m_pwEditorAids->isChecked();
    settings.m_uiBackground = m_pwBackground->GetPackedColor();
    settings.m_fTransmissionScalar = float(m_pwTransmissionMaskScalar->value());
    settings.m_fFrameRate = float(m_pwFrameRate->value());
    settings.m_bIncludeWind = m_pwWind->isChecked();
    return settings;
}

// At an aspect of 1.5, a width of 1200 gives a height of 800. The blocker stops the new height
// from calling FollowHeight, which would set the width again from a rounded or limited height and
// so change what the user is typing.
void CScreenshotDialog::FollowWidth()
{
    const QSignalBlocker blocker(m_pwHeight);
    if (m_pwAspect->isChecked())
        m_pwHeight->setValue(m_pwWidth->value() / m_dViewAspect);
}

void CScreenshotDialog::FollowHeight()
{
    const QSignalBlocker blocker(m_pwWidth);
    if (m_pwAspect->isChecked())
        m_pwWidth->setValue(m_pwHeight->value() * m_dViewAspect);
}

// The box is only disabled, not cleared, so the tick is back when alpha and streaks are turned
// off. GetSettings still returns it, and PlanScreenshot applies the same rule once more.
void CScreenshotDialog::UpdateGroundState()
{
    m_pwShadow->setEnabled(!m_pwAlpha->isChecked() && !m_pwStreak->isChecked());
}

// 90 frames at 30 a second are shown as 3.00 seconds.
void CScreenshotDialog::UpdateSequenceLength()
{
    const double dSeconds = m_nFrameCount / m_pwFrameRate->value();
    m_pwLength->setText(tr("%1 frames, %2 seconds").arg(m_nFrameCount).arg(dSeconds, 0, 'f', 2));
}

void CScreenshotDialog::ChooseBackground()
{
    // Made on first use and kept for later clicks. This dialog is its parent and deletes it.
    if (!m_pwColorDialog)
        m_pwColorDialog = new CMiniColorDialog(this);
    m_pwColorDialog->Open(
        tr("Background"), m_pwBackground->GetColor(), m_pwBackground,
        [this](const QColor& color) { m_pwBackground->SetColor(color); },
        m_pwBackground->mapToGlobal(m_pwBackground->rect().bottomLeft()));
}
