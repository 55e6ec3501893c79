/*
 * Shows tagged messages as formatted, read-only text and gathers alerts in a message box. Print
 * may run in other threads: it parses the message, puts the pieces in a queue under the mutex and
 * has the widget's thread start a timer. When the timer fires, ShowQueuedText empties the queue
 * into the document, and ShowBoxes then deals with fatal errors and alerts. Format, indentation
 * and an open alert carry over from one piece to the next, so the order of the queue matters.
 */
#include "app/console/Console.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QThread>

#include <cstdlib>

namespace
{
constexpr int c_nUpdateMilliseconds = 50;
constexpr int c_nMaxLines = 10000;
constexpr int c_nMaxAlertsShown = 10;
constexpr int c_nIndentWidth = 4;
constexpr QRgb c_colorWarning = 0xE0990A;
constexpr QRgb c_colorError = 0xC80A0A;
} // namespace

CConsole::CConsole(QWidget* pwParent) : QPlainTextEdit(pwParent)
{
    setReadOnly(true);
    // Past this limit Qt drops the oldest lines. The error and warning counts still include them.
    setMaximumBlockCount(c_nMaxLines);
    setFrameShape(NoFrame);
    setMinimumHeight(40);

    m_cUpdateTimer.setSingleShot(true);
    m_cUpdateTimer.setInterval(c_nUpdateMilliseconds);
    connect(&m_cUpdateTimer, &QTimer::timeout, this, [this] {
        ShowQueuedText();
        ShowBoxes();
    });
}

void CConsole::Print(const std::string& strTagged)
{
    const std::vector<SMessagePiece> vPieces = ParseMessage(strTagged);
    bool bFirst = false;
    {
        const std::lock_guard lock(m_mutex);
        // Only a message that finds the queue empty has to start the timer; those that follow are
        // shown by the same update.
        bFirst = m_vQueue.empty();
        m_vQueue.insert(m_vQueue.end(), vPieces.begin(), vPieces.end());
    }

    if (bFirst)
    {
        // A timer must be started in its own thread. From another thread this call is queued for
        // the event loop, within the widget's thread it runs at once. A running timer is left
        // alone, as a restart would put off the update.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_cUpdateTimer.isActive())
                m_cUpdateTimer.start();
        });
    }
    // A flush shows the text at once only in the widget's thread; from elsewhere it waits for the
    // timer, as the boxes do in either case.
    if (QThread::currentThread() == thread() && std::ranges::count(vPieces, EMessageTag::Flush, &SMessagePiece::m_eTag))
        ShowQueuedText();
}

// A message waits in the queue until the event loop has started the timer.
bool CConsole::IsUpdatePending() const
{
    const std::lock_guard lock(m_mutex);
    return !m_vQueue.empty() || m_cUpdateTimer.isActive();
}

void CConsole::Clear()
{
    clear();
    m_nErrors = m_nWarnings = 0;
    emit CountsChanged();
}

// Read-only text leaves these keys to the menus, which would copy and select objects instead.
bool CConsole::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ShortcutOverride)
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Accepting the override makes Qt deliver the key to this widget instead of triggering a
        // shortcut. Other keys are refused, so their shortcuts keep working here.
        pEvent->setAccepted(pKey->matches(QKeySequence::Copy) || pKey->matches(QKeySequence::SelectAll));
        return true;
    }
    return QPlainTextEdit::event(pEvent);
}

void CConsole::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const std::unique_ptr<QMenu> pwMenu(createStandardContextMenu());
    pwMenu->addSeparator();
    pwMenu->addAction(tr("Clear"), this, &CConsole::Clear);
    pwMenu->exec(pEvent->globalPos());
}

void CConsole::ShowQueuedText()
{
    std::vector<SMessagePiece> vPieces;
    {
        // The lock covers the swap alone, so printing threads do not wait while text is inserted.
        const std::lock_guard lock(m_mutex);
        vPieces.swap(m_vQueue);
    }

    QScrollBar& scroll = *verticalScrollBar();
    // Has to be read before the insertion, which raises the maximum. A reader who has scrolled up
    // is not pulled down.
    const bool bFollowing = scroll.value() == scroll.maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const SMessagePiece& piece : vPieces)
    {
        ApplyTag(cursor, piece.m_eTag);
        InsertText(cursor, QString::fromStdString(piece.m_strText));
    }
    cursor.endEditBlock();

    if (bFollowing)
        scroll.setValue(scroll.maximum());
    emit CountsChanged();
}

void CConsole::ApplyTag(QTextCursor& cursor, EMessageTag eTag)
{
    switch (eTag)
    {
    case EMessageTag::Warning:
        ++m_nWarnings;
        return InsertMark(cursor, "[WARNING]", c_colorWarning, /*bBold=*/false);
    case EMessageTag::Error:
        ++m_nErrors;
        return InsertMark(cursor, "[ERROR]", c_colorError, /*bBold=*/false);
    case EMessageTag::Alert:
        ++m_nErrors;
        // An alert that is still open ends first. The new one opens only after its mark is
        // inserted, so "[ALERT]" is not part of the box's text.
        EndAlert();
        InsertMark(cursor, "[ALERT]", c_colorError, /*bBold=*/true);
        m_strOpenAlert.emplace();
        return;
    case EMessageTag::Fatal:
        ++m_nErrors;
        // Only noted here, so that the message's text is in the console before ShowBoxes ends the
        // program.
        m_bFatal = true;
        return InsertMark(cursor, "[FATAL ERROR]", c_colorError, /*bBold=*/true);
    case EMessageTag::Bold:
        return m_format.setFontWeight(m_format.fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold);
    case EMessageTag::Italic:
        return m_format.setFontItalic(!m_format.fontItalic());
    case EMessageTag::Underline:
        return m_format.setFontUnderline(!m_format.fontUnderline());
    case EMessageTag::Indent:
        ++m_nIndent;
        return;
    case EMessageTag::Outdent:
        m_nIndent = std::max(m_nIndent - 1, 0);
        return;
    case EMessageTag::None:
    case EMessageTag::Flush:
        return;
    }
}

void CConsole::InsertMark(QTextCursor& cursor, const QString& strMark, QRgb color, bool bBold)
{
    const QTextCharFormat plain = m_format;
    m_format.setForeground(QColor(color));
    if (bBold)
        m_format.setFontWeight(QFont::Bold);
    InsertText(cursor, strMark + " ");
    m_format = plain;
}

void CConsole::InsertText(QTextCursor& cursor, const QString& strText)
{
    // "a\nb" gives two parts with a new block between them; "a\n" ends with an empty part, which
    // starts a block but inserts nothing. An alert therefore reaches to the end of its line.
    const QStringList vLines = strText.split('\n');
    for (qsizetype i = 0; i < vLines.size(); ++i)
    {
        if (i > 0)
        {
            cursor.insertBlock();
            EndAlert();
        }
        if (vLines[i].isEmpty())
            continue;
        // Indentation is added once a line gets its first text, so empty lines stay empty. Level 2
        // gives 2 * 4 = 8 spaces, without format, so they are not underlined.
        if (cursor.atBlockStart())
            cursor.insertText(QString(m_nIndent * c_nIndentWidth, ' '), QTextCharFormat());
        cursor.insertText(vLines[i], m_format);
        if (m_strOpenAlert)
            *m_strOpenAlert += vLines[i];
    }
}

void CConsole::EndAlert()
{
    const QString strAlert = std::exchange(m_strOpenAlert, std::nullopt).value_or(QString()).trimmed();
    // Repeated alerts and those beyond the tenth are left out of the box, but remain in the
    // console.
    if (!strAlert.isEmpty() && m_vAlerts.size() < c_nMaxAlertsShown && !m_vAlerts.contains(strAlert))
        m_vAlerts.append(strAlert);
}

// Alerts share one box, which holds up nothing: they may arrive by the hundred, and in the middle of a compute.
void CConsole::ShowBoxes()
{
    // The flag is reset before the box opens, because the box runs an event loop in which the
    // timer can fire again.
    if (std::exchange(m_bFatal, false))
    {
        QMessageBox::critical(window(), tr("Error"), tr("A fatal error has occured"));
        std::_Exit(1); // workers may still be running, so no destructors do
    }

    EndAlert();
    if (m_vAlerts.isEmpty())
        return;
    if (!m_pwAlertBox)
    {
        m_pwAlertBox = new QMessageBox(QMessageBox::Warning, tr("Alert"), {}, QMessageBox::Ok, window());
        m_pwAlertBox->setTextFormat(Qt::PlainText);
        // Closing the box empties the list, so the same alert can be shown again later. The box is
        // still emitting its signal, hence deleteLater.
        connect(m_pwAlertBox, &QDialog::finished, this, [this] {
            m_vAlerts.clear();
            std::exchange(m_pwAlertBox, nullptr)->deleteLater();
        });
    }
    m_pwAlertBox->setText(m_vAlerts.join("\n\n"));
    m_pwAlertBox->show();
}
