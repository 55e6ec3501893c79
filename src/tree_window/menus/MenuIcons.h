// The icons of the tree window's ribbon and menus. The generation editor shows the same ones for scene objects.
#pragma once

#include "model/forces/ForceTypes.h"

#include <QIcon>

class QAction;

QIcon ToolBarIcon(const char* pszFile);

// A type that does not exist leaves the action without an icon.
void SetForceActionIcon(QAction* pAction, EForceType eType);
void SetCollisionActionIcon(QAction* pAction, bool bCapsule);
