/*
 * Entries come in two kinds. AddEntry, and AddCheckEntry on top of it, wrap a command and ask for
 * a redraw after it, while AddValueEntry connects the slot directly and stores a number in the
 * action, so there the slot itself must see to any redraw.
 */
#include "tree_window/menus/MenuEntries.h"
#include "framework/app/RylSysApp.h"

QAction* AddEntry(QMenu& menu, CTreeWindow& window, const QString& strText, std::function<void(CTreeWindow&)> command)
{
    // The window is the connection's context object: Qt drops the connection when the window is
    // destroyed, so the captured reference is not used after that.
    return menu.addAction(strText, &window, [&window, command = std::move(command)] {
        command(window);
        SysApp().RequestRedraw();
    });
}

QAction* AddCheckEntry(QMenu& menu, CTreeWindow& window, const QString& strText, bool bChecked,
                       std::function<void(CTreeWindow&)> command)
{
    QAction* pAction = AddEntry(menu, window, strText, std::move(command));
    SetCheckMark(pAction, bChecked);
    return pAction;
}

QAction* AddValueEntry(QMenu& menu, CTreeWindow& window, const QString& strText, int nValue,
                       void (CTreeWindow::*pSlot)())
{
    QAction* pAction = menu.addAction(strText, &window, pSlot);
    pAction->setData(nValue);
    return pAction;
}

void SetCheckMark(QAction* pAction, bool bChecked)
{
    pAction->setCheckable(true);
    pAction->setChecked(bChecked);
}

QString ToEntryText(const std::string& strName)
{
    // Qt takes a single "&" as the mark of a mnemonic and a tab as the start of the shortcut
    // column. "Elm & Oak" becomes "Elm && Oak", which shows as typed.
    return QString::fromStdString(strName).replace('&', "&&").replace('\t', ' ');
}

const SSelectionCounts& CountSelection(CTreeModel& model)
{
    // The list is thrown away; the call is made because collecting the selection also renews the
    // model's counts. The reference returned is to those live counts, so later changes show
    // through it.
    std::vector<RylDisplayObject*> vSelected;
    model.GetSelectedObjects(vSelected);
    return model.m_sSelectionCounts;
}
