/*
 * Maps force types and collision shapes to icon files, which ToolBarIcon looks up in the tree
 * window's own icon folder.
 */
#include "tree_window/menus/MenuIcons.h"

#include "widgets/Theme.h"

#include <QAction>

namespace
{
// Indexed by EForceType, so the names must keep that enumeration's order. A missing name would
// still compile and leave a null pointer at the end.
constexpr const char* c_apszForceIcons[c_nForceTypeCount] = {
    "force-direction.png", "force-magnet.png", "force-gnarl.png",  "force-twist.png",      "force-curl.png",
    "force-planar.png",    "force-mesh.png",   "force-return.png", "force-seasonlight.png"};
} // namespace

QIcon ToolBarIcon(const char* pszFile)
{
    return AppIcon(QStringLiteral("Tree Window ToolBar/") + pszFile);
}

void SetForceActionIcon(QAction* pAction, EForceType eType)
{
    // Guards the index into the table; an invalid type leaves the action as it was.
    if (IsValidForceType(eType))
        pAction->setIcon(ToolBarIcon(c_apszForceIcons[int(eType)]));
}

void SetCollisionActionIcon(QAction* pAction, bool bCapsule)
{
    pAction->setIcon(ToolBarIcon(bCapsule ? "collision_capsule.png" : "collision_sphere.png"));
}
