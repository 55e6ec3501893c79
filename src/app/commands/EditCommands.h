// The commands of the Edit menu that are more than one call to the document.
#pragma once

class CTreeWindow;
class QWidget;

// One generator, force or collision object must be selected.
bool CanRenameSelection(CTreeWindow& window);
void RenameSelection(QWidget* pwParent, CTreeWindow& window);
