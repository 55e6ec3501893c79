#include "widgets/DoubleSpinBox.h"

#include "framework/app/RylSysApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// Whole numbers below this are shown with all their digits; a double holds them exactly.
constexpr double c_fLongestWholeNumber = 1e15;

std::optional<double> ReadNumber(const QString& strText)
{
    if (strText.trimmed().isEmpty())
        return 0.0;
    bool bRead = false;
    const double fValue = strText.toDouble(&bRead);
    return bRead && std::isfinite(fValue) ? std::optional(fValue) : std::nullopt;
}
} // namespace

CDoubleSpinBox::CDoubleSpinBox(QWidget* pParent) : QDoubleSpinBox(pParent)
{
    setFocusPolicy(Qt::FocusPolicy(Qt::TabFocus | Qt::ClickFocus));
    setKeyboardTracking(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setValidator(nullptr);
    lineEdit()->installEventFilter(this);
}

CDoubleSpinBox::~CDoubleSpinBox()
{
    if (m_bDragging)
        QApplication::restoreOverrideCursor();
}

QValidator::State CDoubleSpinBox::validate(QString& strText, int&) const
{
    return ReadNumber(strText) ? QValidator::Acceptable : QValidator::Invalid;
}

double CDoubleSpinBox::valueFromText(const QString& strText) const
{
    // The text that the field wrote itself is rounded, so reading it back would change the value.
    if (strText == textFromValue(value()))
        return value();
    return std::clamp(ReadNumber(strText).value_or(value()), minimum(), maximum());
}

QString CDoubleSpinBox::textFromValue(double fValue) const
{
    const double fStep = singleStep();
    const double fShown = (fStep > 0.0 ? fStep * std::floor(fValue / fStep + 0.5) : fValue) + 0.0; // no "-0"

    // Six significant digits keep fractions short, but the whole part of a number keeps every digit: a seed of
    // 918820000 reads as it is and not as 9.1882e+08.
    const double fMagnitude = std::abs(fShown);
    if (fMagnitude >= c_fLongestWholeNumber)
        return QString::number(fShown, 'g', 6);
    if (decimals() == 0)
        return QString::number(fShown, 'f', 0);
    const int nWholeDigits = fMagnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(fMagnitude))) + 1;
    return QString::number(fShown, 'g', std::max(6, nWholeDigits));
}

void CDoubleSpinBox::stepBy(int nSteps)
{
    const double fBefore = value();
    QDoubleSpinBox::stepBy(nSteps);
    m_bStepped |= !m_bDragging && value() != fBefore;
}

bool CDoubleSpinBox::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != lineEdit() || pEvent->type() != QEvent::MouseButtonDblClick)
        return QDoubleSpinBox::eventFilter(pWatched, pEvent);
    lineEdit()->selectAll();
    return true;
}

void CDoubleSpinBox::mousePressEvent(QMouseEvent* pEvent)
{
    if (std::exchange(m_bDragging, true))
        return;
    QApplication::setOverrideCursor(Qt::BlankCursor);
    emit StartSpin();

    // Releasing at once makes a step button step once instead of repeating.
    QDoubleSpinBox::mousePressEvent(pEvent);
    QDoubleSpinBox::mouseReleaseEvent(pEvent);
    m_ptPress = pEvent->pos();
    m_fDragValue = value();
}

void CDoubleSpinBox::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging || pEvent->pos() == m_ptPress)
        return;

    // The square gives fine control to slow moves and reach to fast ones.
    const double fPixels = m_ptPress.y() - pEvent->pos().y();
    const double fChange = singleStep() * 0.01 * fPixels * std::abs(fPixels) * (SysApp().IsShiftDown() ? 10.0 : 1.0);
    m_fDragValue = std::clamp(m_fDragValue + fChange, minimum(), maximum());
    setValue(m_fDragValue);

    // The hidden pointer goes back, so that a drag never runs out of screen.
    QCursor::setPos(mapToGlobal(m_ptPress));
}

void CDoubleSpinBox::mouseReleaseEvent(QMouseEvent*)
{
    EndDrag();
}

void CDoubleSpinBox::hideEvent(QHideEvent* pEvent)
{
    EndDrag();
    QDoubleSpinBox::hideEvent(pEvent);
}

void CDoubleSpinBox::EndDrag()
{
    if (!std::exchange(m_bDragging, false))
        return;
    QApplication::restoreOverrideCursor();
    emit EndSpin();
}

void CDoubleSpinBox::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->ignore();
}

void CDoubleSpinBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() != Qt::Key_Return && pEvent->key() != Qt::Key_Enter)
        return QDoubleSpinBox::keyPressEvent(pEvent);

    // The base class would announce a new value even where there is none.
    interpretText();
    selectAll();
    m_bStepped = false;
    pEvent->ignore();
    emit editingFinished();
}

void CDoubleSpinBox::focusOutEvent(QFocusEvent* pEvent)
{
    const double fBefore = value();
    interpretText();
    const bool bChanged = std::exchange(m_bStepped, false) || value() != fBefore;

    QSignalBlocker blocker(this);
    if (bChanged)
        blocker.unblock();
    QDoubleSpinBox::focusOutEvent(pEvent);
}
