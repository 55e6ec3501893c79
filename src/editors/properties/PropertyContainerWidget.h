// A property sheet for objects other than the selection, to embed in a pane. Rows go by the properties' names, file
// names are not edited, and the group headers do not stack.
#pragma once

#include "editors/properties/SheetAssembly.h"

#include <QWidget>

class CPropertyContainerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertyContainerWidget(QWidget* pParent = nullptr);

    // The same objects again change nothing, unless forced.
    void SetPropertyContainers(const std::vector<RylPropertyContainer*>& vObjects, bool bForce = false);
    void RebuildPropertySheet();
    void RefreshSheet();
    CScrollableToolbox& GetSheet() const { return *m_pwSheet; }

private:
    ObjectHandles m_vSelectedPlugins;
    CScrollableToolbox* m_pwSheet;
};
