// Shows the program's messages with their tags applied, counts warnings and errors, and raises the boxes that alerts
// and fatal errors ask for.
#pragma once

#include "framework/app/Messages.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <mutex>
#include <optional>

class QMessageBox;

class CConsole : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CConsole(QWidget* pwParent = nullptr);

    // Any thread may call it. The text appears with the next update, or at once when the main thread flushes.
    void Print(const std::string& strTagged);

    // Messages wait for the next update, which also raises the box of an alert.
    bool IsUpdatePending() const;

    // Alerts count as errors.
    int GetErrorCount() const { return m_nErrors; }
    int GetWarningCount() const { return m_nWarnings; }
    void Clear();

    QSize sizeHint() const override { return {400, 70}; }

signals:
    void CountsChanged();

protected:
    bool event(QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void ShowQueuedText();
    void ApplyTag(QTextCursor& cursor, EMessageTag eTag);
    void InsertMark(QTextCursor& cursor, const QString& strMark, QRgb color, bool bBold);
    void InsertText(QTextCursor& cursor, const QString& strText);
    void EndAlert();
    void ShowBoxes();

    mutable std::mutex m_mutex;
    std::vector<SMessagePiece> m_vQueue; // guarded by the mutex
    QTimer m_cUpdateTimer;

    QTextCharFormat m_format;
    int m_nIndent = 0;
    int m_nErrors = 0;
    int m_nWarnings = 0;

    std::optional<QString> m_strOpenAlert; // until its line ends
    QStringList m_vAlerts;                 // those that the user has not dismissed
    QPointer<QMessageBox> m_pwAlertBox;
    bool m_bFatal = false;
};
