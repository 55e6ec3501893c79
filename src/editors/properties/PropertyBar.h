// The "Properties" dock: filter tabs and a sheet of the properties that the selected objects have in common, or the
// start page while nothing is selected. Objects may be destroyed while they are shown.
#pragma once

#include "editors/properties/SheetAssembly.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <QDockWidget>

#include <map>

class CSimplePage;
class QButtonGroup;

class CPropertyBar : public QDockWidget
{
    Q_OBJECT

public:
    explicit CPropertyBar(QWidget* pParent = nullptr);

    // The first object leads. The title follows only a selection that differs from the last, unless forced.
    void SetSelectedPlugins(const std::vector<RylPropertyContainer*>& vObjects, bool bForce = false);
    void RebuildPropertySheet();
    // Shows the present values in the rows that there are.
    void RefreshSheet();
    // Takes a regular expression over property paths, which holds until the next selection or click on a tab.
    void SetFilterAndRebuild(const QString& strFilter);
    bool SelectionHasControlPoint() const;

    void SetGroupStacking(bool bStack);
    void SetGroupClickReveals(bool bReveal);
    CScrollableToolbox& GetSheet() const { return *m_pwSheet; }

private:
    void UpdateTabs(const std::vector<RylPropertyContainer*>& vObjects);
    void CreateTabButtons();
    void FilterTabChanged(int nTab);
    void UpdateTitle(const std::vector<RylPropertyContainer*>& vObjects);

    ObjectHandles m_vSelectedPlugins;
    QString m_strFilter;
    std::vector<SPropertyTab> m_vTabs; // a tab's button has its index as ID
    std::string m_strSelectedClass;    // empty when the objects' classes differ
    std::map<std::string, std::string> m_mapTabByClass;

    QWidget* m_pwTabBar;
    QButtonGroup* m_pTabGroup;
    CScrollableToolbox* m_pwSheet;
    CSimplePage* m_pwSimplePage;
};
