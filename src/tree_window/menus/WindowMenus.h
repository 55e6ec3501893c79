// The menus of a tree window. Each function appends its entries, checked and enabled as things stand at that moment,
// so a menu is filled anew whenever it opens. What follows a tab in an entry only names a key: the window handles it.
#pragma once

class CTreeWindow;
class QMenu;

// ---- The view and the selection (ViewMenus.cpp) ----

void FillRenderModeMenu(QMenu& menu, CTreeWindow& window);
void FillShowMenu(QMenu& menu, CTreeWindow& window);
void FillSelectionStyleMenu(QMenu& menu, CTreeWindow& window);
void FillSelectionActionMenu(QMenu& menu, CTreeWindow& window);
void FillTransformMenu(QMenu& menu, CTreeWindow& window);
void FillWindowMenu(QMenu& menu, CTreeWindow& window);
void FillWindMenu(QMenu& menu, CTreeWindow& window);

// ---- The objects of the scene (SceneMenus.cpp) ----

void FillAddGeometryMenu(QMenu& menu, CTreeWindow& window);
void FillForcesMenu(QMenu& menu, CTreeWindow& window);
void FillCollisionObjectsMenu(QMenu& menu, CTreeWindow& window);
void FillAddSceneObjectMenu(QMenu& menu, CTreeWindow& window);

// ---- Clicks in the view (ContextMenu.cpp) ----

// Selects the "Tree" generator when nothing is selected, so that there is something to add geometry to.
void FillContextMenu(QMenu& menu, CTreeWindow& window);
// What the active viewport looks through.
void FillViewportMenu(QMenu& menu, CTreeWindow& window);
