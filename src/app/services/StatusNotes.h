// Lines in the status bar for steps that keep the event loop waiting and show no progress of their own. Each is
// painted at once, so that it is on the screen before the step begins rather than after it has ended.
#pragma once

class QOpenGLWidget;
class QStatusBar;
class QString;

void ShowStatusNow(QStatusBar& statusBar, const QString& strText);
// Until the view has put its first frame on the screen, or is gone.
void ShowStatusUntilFirstFrame(QStatusBar& statusBar, QOpenGLWidget& view, const QString& strText);
// Only when the status bar still shows that text: another may have taken its place.
void ClearStatus(QStatusBar& statusBar, const QString& strText);
