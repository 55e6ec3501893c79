/*
 * Holds one colour in m_Color and keeps the editors on all three pages in step with it. A change
 * to a single channel is made into a whole colour by WithChannel and goes to SetColor, which
 * stores it, has UpdateEditors write it back without setting off another change, and emits
 * colorChanged. Open connects that signal to one receiver; Finish commits pending input, cuts the
 * connection, hides the window and emits doneEditing. The eyedropper grabs the mouse and feeds the
 * pixel under the next click into SetColor. Page and size are read from the settings on
 * construction and saved on destruction.
 */
#include "widgets/MiniColorDialog.h"

#include "widgets/AssetDrag.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorSlider.h"
#include "widgets/ColorWheel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

namespace
{
using EChannel = CMiniColorDialog::EChannel;
using enum CMiniColorDialog::EChannel;

// The index is the page number in the stack, the menu and the saved setting, so the order must
// match the addWidget calls in the constructor.
const char* const c_apszPages[] = {"Wheel", "Bars", "Numbers"};
constexpr int c_nWheelPage = 0;
constexpr int c_nBarsPage = 1;

const char c_szTypeKey[] = "preferences/ColorSelectorType";
const char c_szWidthKey[] = "preferences/ColorSelectorWidth";
const char c_szHeightKey[] = "preferences/ColorSelectorHeight";

// Channels are handled as fractions; this is the slider position that stands for 1.
float GetScale(EChannel eChannel)
{
    return eChannel == Hue ? 360.0f : 255.0f;
}

// The array follows the order of EChannel, which indexes it. Qt reports a hue of -1 for a colour
// without one, which becomes 0 here. Luminance is the common level of a grey, and 0 for a colour
// that is not grey.
float GetChannel(const QColor& color, EChannel eChannel)
{
    const bool bGrey = color.red() == color.green() && color.red() == color.blue();
    const float afChannels[] = {std::max(color.hsvHueF(), 0.0f),
                                color.hsvSaturationF(),
                                color.valueF(),
                                color.redF(),
                                color.greenF(),
                                color.blueF(),
                                color.alphaF(),
                                bGrey ? color.redF() : 0.0f};
    return afChannels[int(eChannel)];
}

// Takes the other channels from the colour and swaps in the new one. HSV edits build an HSV
// colour, which keeps its hue even at saturation 0, so pulling the saturation down to grey and up
// again returns to the same hue. A hue of 1 becomes 0, the same red.
QColor WithChannel(QColor color, EChannel eChannel, float fValue)
{
    const auto get = [&](EChannel eWanted) { return eWanted == eChannel ? fValue : GetChannel(color, eWanted); };
    switch (eChannel)
    {
    case Hue:
    case Saturation:
    case Value:
        return QColor::fromHsvF(get(Hue) < 1.0f ? get(Hue) : 0.0f, get(Saturation), get(Value), get(Alpha));
    case Luminance:
        return QColor::fromHsvF(get(Hue), 0.0f, fValue);
    case Alpha:
        color.setAlphaF(fValue);
        return color;
    default:
        return QColor::fromRgbF(get(Red), get(Green), get(Blue), get(Alpha));
    }
}

std::vector<QColor> GetStops(QColor color, EChannel eChannel)
{
    if (eChannel == Alpha)
        return {WithChannel(color, Alpha, 0.0f), color};

    color.setAlpha(255);
    // The other channels blend in a straight line between two ends. Hue needs seven stops, a sixth
    // of the circle apart: for a pure colour red, yellow, green, cyan, blue, magenta and red
    // again.
    const int nSpans = eChannel == Hue ? 6 : 1;
    std::vector<QColor> vStops;
    for (int i = 0; i <= nSpans; ++i)
        vStops.push_back(WithChannel(color, eChannel, float(i) / float(nSpans)));
    return vStops;
}

// Adding a widget to the layout makes pwBox its parent, so nested Row, Column and Group calls
// build a tree of owned widgets from the inside out.
QWidget* Arrange(QWidget* pwBox, QBoxLayout::Direction eDirection, int nMargin, std::initializer_list<QWidget*> items)
{
    auto* pLayout = new QBoxLayout(eDirection, pwBox);
    pLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    pLayout->setSpacing(3);
    for (QWidget* pwItem : items)
        pLayout->addWidget(pwItem);
    return pwBox;
}

QWidget* Group(const QString& strTitle, std::initializer_list<QWidget*> items)
{
    return Arrange(new QGroupBox(strTitle), QBoxLayout::TopToBottom, 3, items);
}

QWidget* Row(std::initializer_list<QWidget*> items)
{
    return Arrange(new QWidget, QBoxLayout::LeftToRight, 0, items);
}

QWidget* Column(std::initializer_list<QWidget*> items)
{
    return Arrange(new QWidget, QBoxLayout::TopToBottom, 0, items);
}

template <typename TButton>
TButton* AddButton(QBoxLayout* pLayout, const QString& strToolTip, const QString& strIcon)
{
    auto* pwButton = new TButton;
    pwButton->setToolTip(strToolTip);
    pwButton->setIcon(AppIcon(strIcon));
    pwButton->setFixedSize(25, 25);
    pLayout->addWidget(pwButton);
    return pwButton;
}
} // namespace

// Fills the bytes from the left, two digits each: "ff8000" gives 255, 128, 0, and "80ff0000" gives
// alpha 128 and red 255. A lone last digit is the low half of its byte, so "ff8" gives 255, 8, 0.
QColor ParseHexColor(const QString& strText)
{
    int anBytes[4] = {};
    for (int i = 0; i < std::min<qsizetype>(strText.size(), 8); ++i)
        anBytes[i / 2] = anBytes[i / 2] * 16 + strText.mid(i, 1).toInt(nullptr, 16);
    return strText.size() < 7 ? QColor(anBytes[0], anBytes[1], anBytes[2])
                              : QColor(anBytes[1], anBytes[2], anBytes[3], anBytes[0]);
}

CMiniColorDialog::CMiniColorDialog(QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::WindowStaysOnTopHint), m_pwStack(new QStackedWidget)
{
    setFocusPolicy(Qt::StrongFocus);
    m_pwStack->addWidget(CreateWheelPage());
    m_pwStack->addWidget(CreateBarsPage());
    m_pwStack->addWidget(CreateNumbersPage());

    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addLayout(CreateButtons());
    pLayout->addWidget(m_pwStack);

    const QSettings settings;
    // ShowPage sets a size of its own, so the stored size has to be applied after it. A stored
    // page outside the stack falls back to the bars.
    const int nPage = settings.value(c_szTypeKey, c_nBarsPage).toInt();
    ShowPage(nPage >= 0 && nPage < m_pwStack->count() ? nPage : c_nBarsPage);
    resize(settings.value(c_szWidthKey, width()).toInt(), settings.value(c_szHeightKey, height()).toInt());
    UpdateEditors();
}

CMiniColorDialog::~CMiniColorDialog()
{
    QSettings settings;
    settings.setValue(c_szTypeKey, m_pwStack->currentIndex());
    settings.setValue(c_szWidthKey, width());
    settings.setValue(c_szHeightKey, height());

    // Losing the focus while the window is torn down must not reach this half-destroyed object.
    m_pwStack->hide();
}

QLayout* CMiniColorDialog::CreateButtons()
{
    auto* pLayout = new QVBoxLayout;
    pLayout->setSpacing(2);

    m_pwMiniDrag = AddButton<CColorButton>(pLayout, tr("Drag color"), "Asset Bars/drag_faded.png");
    m_pwMiniDrag->setCursor(Qt::OpenHandCursor);
    // Pressed and not clicked, because a drag has to begin while the mouse button is still down.
    connect(m_pwMiniDrag, &QPushButton::pressed, this, &CMiniColorDialog::Drag);
    connect(m_pwMiniDrag, &CColorButton::pasteColor, this, &CMiniColorDialog::SetColor);

    m_pwLast = AddButton<CColorButton>(pLayout, tr("Reset color"), "Asset Bars/undo_faded.png");
    connect(m_pwLast, &QPushButton::clicked, this, [this] { SetColor(m_pwLast->GetColor()); });
    pLayout->addStretch();

    m_pwEyedropper = AddButton<QToolButton>(pLayout, tr("Select color with eyedropper"), "AppStyle/eyedropper.png");
    connect(m_pwEyedropper, &QToolButton::clicked, this, &CMiniColorDialog::EyeDropper);

    auto* pwType = AddButton<QToolButton>(pLayout, tr("Color selector type..."), "AppStyle/ColorType.png");
    pwType->setPopupMode(QToolButton::InstantPopup);
    pwType->setMenu(new QMenu(pwType));
    for (int nPage = 0; nPage < int(std::size(c_apszPages)); ++nPage)
        pwType->menu()->addAction(c_apszPages[nPage], this, [this, nPage] { ShowPage(nPage); });
    return pLayout;
}

QWidget* CMiniColorDialog::CreateWheelPage()
{
    m_pwWheel = new CColorWheel;
    connect(m_pwWheel, &CColorWheel::colorChanged, this, &CMiniColorDialog::SetColor);
    return Row({Group("HSV", {m_pwWheel}), CreateLuminanceAndAlpha()});
}

QWidget* CMiniColorDialog::CreateBarsPage()
{
    return Row({Column({Group("HSV", {CreateSlider(Hue), CreateSlider(Saturation), CreateSlider(Value)}),
                        Group("RGB", {CreateSlider(Red), CreateSlider(Green), CreateSlider(Blue)})}),
                CreateLuminanceAndAlpha()});
}

QWidget* CMiniColorDialog::CreateNumbersPage()
{
    m_pwInteger = new QLineEdit;
    connect(m_pwInteger, &QLineEdit::editingFinished, this, &CMiniColorDialog::IntegerEditingFinished);
    return Row({Group("HSV", {CreateSpinBox(Hue), CreateSpinBox(Saturation), CreateSpinBox(Value)}),
                Group("RGB", {CreateSpinBox(Red), CreateSpinBox(Green), CreateSpinBox(Blue)}),
                Column({Group(tr("Alpha"), {CreateSpinBox(Alpha)}), Group(tr("Integer"), {m_pwInteger})})});
}

QWidget* CMiniColorDialog::CreateLuminanceAndAlpha()
{
    return Arrange(new QGroupBox("LA"), QBoxLayout::LeftToRight, 3, {CreateSlider(Luminance), CreateSlider(Alpha)});
}

QWidget* CMiniColorDialog::CreateSlider(EChannel eChannel)
{
    auto* pwSlider = new CColorSlider(eChannel == Alpha || eChannel == Luminance ? Qt::Vertical : Qt::Horizontal);
    // Hue ends at 359 because 360 would be the same red as 0.
    pwSlider->setRange(0, eChannel == Hue ? 359 : 255);
    connect(pwSlider, &QSlider::valueChanged, this, [this, eChannel](int nValue) {
        SetColor(WithChannel(m_Color, eChannel, float(nValue) / GetScale(eChannel)));
    });
    // The wheel page and the bars page each have sliders for luminance and alpha, so a channel can
    // occur twice in this list; UpdateEditors sets both.
    m_vSliders.emplace_back(eChannel, pwSlider);
    return pwSlider;
}

QWidget* CMiniColorDialog::CreateSpinBox(EChannel eChannel)
{
    auto* pwSpin = new CDoubleSpinBox;
    pwSpin->setDecimals(3);
    pwSpin->setRange(0.0, 1.0);
    pwSpin->setSingleStep(0.001);
    pwSpin->setMinimumWidth(60);
    connect(pwSpin, &QDoubleSpinBox::valueChanged, this,
            [this, eChannel](double fValue) { SetColor(WithChannel(m_Color, eChannel, float(fValue))); });
    m_vSpinBoxes.emplace_back(eChannel, pwSpin);
    return pwSpin;
}

void CMiniColorDialog::Open(const QString& strTitle, const QColor& color, QObject* pReceiver,
                            std::function<void(const QColor&)> onChange, const QPoint& ptGlobal)
{
    // The old receiver is cut off first and the new one connected last, so neither hears of
    // anything while the window is filled and shown. The receiver is also the connection's
    // context, so its destruction ends the connection.
    disconnect(m_connection);
    m_Color = color.toRgb();
    UpdateEditors();
    m_pwLast->SetColor(color);

    setWindowTitle(strTitle);
    move(ptGlobal);
    KeepWindowOnScreen(this);
    showNormal();
    raise();
    activateWindow();
    setFocus();

    m_pReceiver = pReceiver;
    m_connection = connect(this, &CMiniColorDialog::colorChanged, pReceiver, std::move(onChange));
}

void CMiniColorDialog::DisconnectFromReceiver(QObject* pReceiver)
{
    // A former receiver may call this late, and must not cut off the one that took its place.
    if (pReceiver == m_pReceiver)
        disconnect(m_connection);
}

void CMiniColorDialog::SetColor(const QColor& color)
{
    m_Color = color;
    UpdateEditors();
    emit colorChanged(m_Color);
}

void CMiniColorDialog::ShowPage(int nPage)
{
    // Only the page on show decides how small the window may be.
    for (int i = 0; i < m_pwStack->count(); ++i)
    {
        const QSizePolicy::Policy ePolicy = i == nPage ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_pwStack->widget(i)->setSizePolicy(ePolicy, ePolicy);
    }
    m_pwStack->setCurrentIndex(nPage);
    // The new size policies have to reach the window's minimum size before the resize, where 0
    // means as small as that minimum allows.
    layout()->activate();
    resize(nPage == c_nWheelPage ? QSize(0, 140) : QSize(250, 0));
    KeepWindowOnScreen(this);
}

void CMiniColorDialog::UpdateEditors()
{
    for (const auto& [eChannel, pwSlider] : m_vSliders)
    {
        // Without the blocker, setValue would signal a value rounded to the slider's steps, which
        // would come back through SetColor as a new colour.
        const QSignalBlocker blocker(pwSlider);
        pwSlider->setValue(qRound(GetChannel(m_Color, eChannel) * GetScale(eChannel)));
        pwSlider->SetStops(GetStops(m_Color, eChannel));
    }
    for (const auto& [eChannel, pwSpin] : m_vSpinBoxes)
    {
        const QSignalBlocker blocker(pwSpin);
        pwSpin->setValue(GetChannel(m_Color, eChannel));
    }
    // Alpha comes first, as ParseHexColor expects of eight digits: an opaque 255, 128, 0 reads
    // "ffff8000". setText also clears the modified flag that IntegerEditingFinished tests.
    m_pwInteger->setText(QString::asprintf("%08x", m_Color.rgba()));
    m_pwWheel->SetColor(m_Color);
    m_pwMiniDrag->SetColor(m_Color);
}

void CMiniColorDialog::IntegerEditingFinished()
{
    // Editing also finishes when the focus merely leaves. Reading untouched text back would turn
    // an HSV colour into 8-bit RGB and lose the hue of a grey.
    if (m_pwInteger->isModified())
        SetColor(ParseHexColor(m_pwInteger->text()));
}

void CMiniColorDialog::Drag()
{
    // The button is raised by hand because Finish hides the window before the mouse button comes
    // up. Finish may also commit a typed number, so the colour is read after it.
    m_pwMiniDrag->setDown(false);
    Finish();

    auto* pMime = new QMimeData;
    pMime->setColorData(m_Color);
    RunCopyDrag(this, pMime);
}

void CMiniColorDialog::EyeDropper()
{
    m_bEyedropper = true;
    // With the mouse grabbed, a click outside the window also arrives at mousePressEvent.
    grabMouse(Qt::CrossCursor);
}

void CMiniColorDialog::EndEyeDropper()
{
    if (!std::exchange(m_bEyedropper, false))
        return;
    m_pwEyedropper->setDown(false);
    releaseMouse();
}

void CMiniColorDialog::Finish()
{
    EndEyeDropper();
    // A number that is still being typed reaches the receiver before it is let go.
    if (QWidget* pwFocus = focusWidget())
        pwFocus->clearFocus();
    disconnect(m_connection);
    hide();
    emit doneEditing();
}

bool CMiniColorDialog::event(QEvent* pEvent)
{
    // Hiding the window in Finish can deactivate it in turn; the visibility test stops a second
    // pass.
    if (pEvent->type() == QEvent::WindowDeactivate && isVisible())
        Finish();
    return QWidget::event(pEvent);
}

void CMiniColorDialog::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape || pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
        EndEyeDropper();
    QWidget::keyPressEvent(pEvent);
}

void CMiniColorDialog::mousePressEvent(QMouseEvent* pEvent)
{
    if (!m_bEyedropper)
        return QWidget::mousePressEvent(pEvent);
    EndEyeDropper();

    const QPoint ptGlobal = pEvent->globalPosition().toPoint();
    if (QScreen* pScreen = QGuiApplication::screenAt(ptGlobal))
    {
        // grabWindow counts from the screen's own corner: on a screen that starts at x 1920, a
        // click at 2000 is at 80. A point on no screen, or a grab without an image, leaves the
        // colour as it is.
        const QPoint pt = ptGlobal - pScreen->geometry().topLeft();
        if (const QImage pixel = pScreen->grabWindow(0, pt.x(), pt.y(), 1, 1).toImage(); !pixel.isNull())
            SetColor(QColor(pixel.pixel(0, 0)));
    }
}
