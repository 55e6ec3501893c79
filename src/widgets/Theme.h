// The look that all windows share: the dark style, icons and cursors.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

class QWidget;

// Installs the style, the palette and the style sheet in the application.
void ApplyTheme();

// Both take a path below the application data folder, such as "Icons/undo.png".
QString AppDataFile(const QString& strName);
QIcon AppIcon(const QString& strName);

QCursor GetRotateCursor();
QCursor GetSizeAllCursor();

// Moves a top-level window back inside the available area of its screen.
void KeepWindowOnScreen(QWidget* pWindow);
