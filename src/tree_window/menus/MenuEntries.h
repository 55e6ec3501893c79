// What the files that fill the tree window's menus share.
#pragma once

#include "tree_window/TreeWindow.h"

#include <QMenu>

#include <functional>

// The command runs only while the window exists, and the view is redrawn after it.
QAction* AddEntry(QMenu& menu, CTreeWindow& window, const QString& strText, std::function<void(CTreeWindow&)> command);
QAction* AddCheckEntry(QMenu& menu, CTreeWindow& window, const QString& strText, bool bChecked,
                       std::function<void(CTreeWindow&)> command);
// For the slots that read their value from the action.
QAction* AddValueEntry(QMenu& menu, CTreeWindow& window, const QString& strText, int nValue,
                       void (CTreeWindow::*pSlot)());
void SetCheckMark(QAction* pAction, bool bChecked);

// A name that the user gave, in which "&" and tabs have no meaning.
QString ToEntryText(const std::string& strName);
// As they are now: the model's own counts may be as old as the last idle pass.
const SSelectionCounts& CountSelection(CTreeModel& model);

// Stretches of entries that stand in more than one menu.
void AddGeometryFlagEntries(QMenu& menu, CTreeWindow& window);
void AddDrawFlagEntry(QMenu& menu, CTreeWindow& window, const QString& strText, uint32_t uiFlags);
void AddDefaultGeneratorEntries(QMenu& menu, CTreeWindow& window);
void AddForceEntries(QMenu& menu, CTreeWindow& window);
void AddCollisionObjectEntries(QMenu& menu, CTreeWindow& window);
void AddNewForceMenu(QMenu& menu, CTreeWindow& window);
void AddNewCollisionObjectMenu(QMenu& menu, CTreeWindow& window);
