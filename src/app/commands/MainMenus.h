// The menu bar. Each entry is one row that says what it does, when it may, and whether it is checked.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class CTreeWindow;
class MainWindow;
class QAction;
class QMenu;

class CMainMenus
{
public:
    explicit CMainMenus(MainWindow& mainWindow);

    // Brings labels, check marks and what is enabled up to date with the active document.
    void Update();

private:
    using Command = std::function<void(CTreeWindow&)>;
    using Query = std::function<bool(CTreeWindow&)>;

    struct SLook
    {
        QString m_strText;
        const char* m_pszShortcut = "";
        const char* m_pszIcon = nullptr;
    };

    struct SDocumentEntry
    {
        QAction* m_pAction;
        Query m_isEnabled;
        Query m_isChecked;
    };

    QAction* Add(QMenu* pMenu, const SLook& look, std::function<void()> run);
    // These are disabled while no document is open.
    QAction* AddCommand(QMenu* pMenu, const SLook& look, Command run, Query isEnabled = {});
    QAction* AddToggle(QMenu* pMenu, const SLook& look, Command run, Query isChecked);
    // A submenu that the active document's window fills anew whenever it opens.
    void AddWindowMenu(QMenu* pMenu, const QString& strTitle, void (*pfnFill)(QMenu&, CTreeWindow&));

    void FillFileMenu(QMenu* pMenu);
    void FillRecentMenu(QMenu* pMenu);
    void FillEditMenu(QMenu* pMenu);
    void FillViewMenu(QMenu* pMenu);
    void FillShowMenu(QMenu* pMenu);
    void FillRenderModeMenu(QMenu* pMenu);
    void FillFanMenu(QMenu* pMenu);
    void FillDegradationMenu(QMenu* pMenu);
    void FillBackgroundMenu(QMenu* pMenu);
    void FillToolsMenu(QMenu* pMenu);
    void FillHelpMenu(QMenu* pMenu);

    MainWindow& m_mainWindow;
    std::vector<SDocumentEntry> m_vEntries;
    std::vector<QMenu*> m_vWindowMenus;
    QAction* m_pUndo = nullptr;
    QAction* m_pRedo = nullptr;
};
