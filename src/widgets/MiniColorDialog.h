// The floating colour picker. It sends every change to the one receiver that opened it, and closes when another
// window becomes active. The colour is edited on one of three pages: a wheel, bars or numbers.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class CColorButton;
class CColorSlider;
class CColorWheel;
class CDoubleSpinBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// Up to six hex digits are red, green and blue; seven or eight begin with alpha. Other characters count as 0.
QColor ParseHexColor(const QString& strText);

class CMiniColorDialog : public QWidget
{
    Q_OBJECT

public:
    enum class EChannel
    {
        Hue,
        Saturation,
        Value,
        Red,
        Green,
        Blue,
        Alpha,
        Luminance
    };

    explicit CMiniColorDialog(QWidget* pParent = nullptr);
    ~CMiniColorDialog() override;

    // The receiver takes the place of the one before it, and is not told the opening colour.
    void Open(const QString& strTitle, const QColor& color, QObject* pReceiver,
              std::function<void(const QColor&)> onChange, const QPoint& ptGlobal);
    // The dialog stays open.
    void DisconnectFromReceiver(QObject* pReceiver);

public slots:
    void SetColor(const QColor& color);

signals:
    void colorChanged(QColor color);
    void doneEditing();

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    QLayout* CreateButtons();
    QWidget* CreateWheelPage();
    QWidget* CreateBarsPage();
    QWidget* CreateNumbersPage();
    QWidget* CreateSlider(EChannel eChannel);
    QWidget* CreateSpinBox(EChannel eChannel);
    QWidget* CreateLuminanceAndAlpha();

    void ShowPage(int nPage);
    void UpdateEditors();
    void IntegerEditingFinished();
    void Drag();
    void EyeDropper();
    void EndEyeDropper();
    void Finish();

    QColor m_Color = Qt::gray;
    bool m_bEyedropper = false;
    QPointer<QObject> m_pReceiver;
    QMetaObject::Connection m_connection;

    CColorButton* m_pwMiniDrag = nullptr;
    CColorButton* m_pwLast = nullptr;
    QToolButton* m_pwEyedropper = nullptr;
    QStackedWidget* m_pwStack = nullptr;
    CColorWheel* m_pwWheel = nullptr;
    QLineEdit* m_pwInteger = nullptr;
    std::vector<std::pair<EChannel, CColorSlider*>> m_vSliders;
    std::vector<std::pair<EChannel, CDoubleSpinBox*>> m_vSpinBoxes;
};
