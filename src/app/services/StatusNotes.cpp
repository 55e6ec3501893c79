/*
 * Puts passing notes in the status bar and clears each only while it is still the text shown, so a
 * newer message survives.
 */
#include "app/services/StatusNotes.h"

#include <QOpenGLWidget>
#include <QStatusBar>

void ShowStatusNow(QStatusBar& statusBar, const QString& strText)
{
    statusBar.showMessage(strText);
    // Draws at once, as the caller may keep the event loop busy.
    statusBar.repaint();
}

void ShowStatusUntilFirstFrame(QStatusBar& statusBar, QOpenGLWidget& view, const QString& strText)
{
    ShowStatusNow(statusBar, strText);
    const auto clear = [&statusBar, strText] { ClearStatus(statusBar, strText); };
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, &statusBar, clear, Qt::SingleShotConnection);
    // Covers a view that goes before it has drawn.
    QObject::connect(&view, &QObject::destroyed, &statusBar, clear, Qt::SingleShotConnection);
}

void ClearStatus(QStatusBar& statusBar, const QString& strText)
{
    if (statusBar.currentMessage() == strText)
        statusBar.clearMessage();
}
