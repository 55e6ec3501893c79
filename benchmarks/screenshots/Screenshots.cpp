// Takes the pictures of the program that the help pages show: the main window with the broadleaf sample, its panes,
// the tree window's toolbar and menus and the curve editor. Each is grabbed from the screen, as the user sees it, and
// written as a PNG file of the name given below; scripts/art/screenshots.py turns them into the pages' pictures.
//
// usage: quercoria_screenshots SAMPLES_FOLDER OUTPUT_FOLDER
// The broadleaf sample is opened from a copy in the folder Trees of the home, with the textures it uses; it is best run
// with a home of its own (scripts/art/screenshots.py gives it one), which the pictures show as a user's.

#include "app/EditorDocks.h"
#include "app/MainWindow.h"
#include "app/commands/FileCommands.h"
#include "app/documents/DocumentTabs.h"
#include "app/services/GlContexts.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/curves/SplineButton.h"
#include "editors/curves/SplineEditorDialog.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GenerationEditorDock.h"
#include "editors/properties/PropertyBar.h"
#include "editors/properties/ScrollableToolbox.h"
#include "editors/properties/ScrollableToolboxItem.h"
#include "model/graph/Generator.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <iostream>

namespace
{
// Handles events meanwhile.
void Sleep(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Copies the folder's files, and those of its subfolders, into the target.
bool CopyFolder(const QDir& from, const QDir& to)
{
    if (!to.mkpath("."))
        return false;
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
    {
        const QString strTarget = to.filePath(entry.fileName());
        if (entry.isDir() ? !CopyFolder(QDir(entry.filePath()), QDir(strTarget))
                          : !QFile::copy(entry.filePath(), strTarget))
            return false;
    }
    return true;
}

class CScreenshots
{
public:
    CScreenshots(MainWindow& main, QString strOutput) : m_main(main), m_output(std::move(strOutput)) {}

    // Until the idle passes have stopped for a while, or for a minute at most: a pass that animates goes on.
    void Settle(int nQuietMs = 1000) const
    {
        QElapsedTimer timer;
        timer.start();
        qint64 nQuietSince = 0;
        while (timer.elapsed() < 60000 && timer.elapsed() - nQuietSince < nQuietMs)
        {
            Sleep(20);
            if (m_main.GetIdlePump().IsPassDue())
                nQuietSince = timer.elapsed();
        }
    }

    // What the screen shows in that rectangle, popups and window frames included.
    QImage Grab(const QRect& rcGlobal) const
    {
        QScreen* pScreen = QGuiApplication::primaryScreen();
        const QRect rc = rcGlobal.intersected(pScreen->geometry());
        return pScreen->grabWindow(0, rc.x(), rc.y(), rc.width(), rc.height()).toImage();
    }

    static QRect OnScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

    // The widget and the menus open beside it, with a margin.
    static QRect WithOpenMenus(const QWidget& widget, int nMargin)
    {
        QRect rc = OnScreen(widget);
        for (QWidget* pwTop : QApplication::topLevelWidgets())
        {
            if (qobject_cast<QMenu*>(pwTop) && pwTop->isVisible())
                rc |= pwTop->frameGeometry();
        }
        return rc.adjusted(-nMargin, -nMargin, nMargin, nMargin);
    }

    bool Save(const QImage& image, const char* pszName)
    {
        const QString strPath = m_output.filePath(QString(pszName) + ".png");
        if (image.isNull() || !image.save(strPath))
        {
            std::cerr << "could not take " << pszName << "\n";
            m_bFailed = true;
            return false;
        }
        std::cout << strPath.toStdString() << " " << image.width() << "x" << image.height() << "\n";
        return true;
    }

    // Opens the button's menu, goes along the entries named, grabs what is shown and closes the menus again.
    void ShootMenu(QAbstractButton& button, const QStringList& vPath, const QWidget& context, int nMargin,
                   const char* pszName)
    {
        QTimer::singleShot(300, [&, vPath] {
            auto* pwMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (const QString& strEntry : vPath)
            {
                QAction* pEntry = nullptr;
                for (QAction* pAction : pwMenu ? pwMenu->actions() : QList<QAction*>())
                    pEntry = pAction->text().remove('&') == strEntry ? pAction : pEntry;
                if (!pEntry || !pEntry->menu())
                {
                    std::cerr << "no menu " << strEntry.toStdString() << " for " << pszName << "\n";
                    break;
                }
                QTest::mouseMove(pwMenu, pwMenu->actionGeometry(pEntry).center());
                Sleep(600);
                pwMenu = pEntry->menu();
            }
            Sleep(300);
            Save(Grab(WithOpenMenus(context, nMargin)), pszName);
            for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
            {
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                Sleep(100);
            }
        });
        // Some menus open where the pointer is.
        QCursor::setPos(button.mapToGlobal(button.rect().center()));
        Sleep(100);
        QTest::mouseClick(&button, Qt::LeftButton);
        // Away from the window, so that no button of a later picture shows the pointer over it.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        Settle();
    }

    // A tabbed dock with the tabs above it.
    QRect WithTabs(const QDockWidget& dock) const
    {
        QRect rc = OnScreen(dock);
        for (QTabBar* pwTabs : m_main.findChildren<QTabBar*>())
        {
            for (int i = 0; pwTabs->isVisible() && i < pwTabs->count(); ++i)
                rc |= pwTabs->tabText(i) == dock.windowTitle() ? OnScreen(*pwTabs) : QRect();
        }
        return rc;
    }

    QPushButton* RibbonButton(const QString& strText) const
    {
        for (QPushButton* pwButton : m_main.findChildren<QPushButton*>("RibbonButton"))
        {
            if (pwButton->text() == strText && pwButton->isVisible())
                return pwButton;
        }
        return nullptr;
    }

    QToolButton* AddButton() const
    {
        auto* pwToolBar = m_main.GetDocks().GetGenerationDock().findChild<QToolBar*>();
        for (QAction* pAction : pwToolBar ? pwToolBar->actions() : QList<QAction*>())
        {
            if (pAction->text() == "Add")
                return qobject_cast<QToolButton*>(pwToolBar->widgetForAction(pAction));
        }
        return nullptr;
    }

    void Select(const CGenerator& generator) const
    {
        CGenerationEditor& editor = m_main.GetDocks().GetGenerationDock().GetEditor();
        QTest::mouseClick(editor.GetHostWidget(), Qt::LeftButton, {}, editor.MapToHost(generator));
        Settle();
    }

    // A widget of a row of the property bar, by its group's and its own label, once a click on the group's header has
    // brought it into view.
    template <typename TWidget>
    TWidget* RowWidget(const QString& strGroup, const QString& strRow) const
    {
        const CScrollableToolbox& sheet = m_main.GetDocks().GetPropertyBar()->GetSheet();
        const auto Child = [](const std::vector<CScrollableToolboxItem*>& vItems, const QString& strLabel) {
            const auto it = std::ranges::find(vItems, strLabel, &CScrollableToolboxItem::GetLabel);
            return it == vItems.end() ? nullptr : *it;
        };
        const auto Find = [&]() -> TWidget* {
            const CScrollableToolboxItem* pGroup = Child(sheet.GetGroups(), strGroup);
            const CScrollableToolboxItem* pRow = pGroup ? Child(pGroup->GetChildren(), strRow) : nullptr;
            for (QWidget* pwWidget : pRow ? pRow->GetWidgets() : std::vector<QWidget*>())
            {
                if (auto* pwFound = qobject_cast<TWidget*>(pwWidget); pwFound && pwFound->isVisible())
                    return pwFound;
            }
            return nullptr;
        };
        const CScrollableToolboxItem* pGroup = Child(sheet.GetGroups(), strGroup);
        for (QWidget* pwWidget : pGroup && !Find() ? pGroup->GetWidgets() : std::vector<QWidget*>())
        {
            if (pwWidget->objectName() == "PropertyGroupButton")
                QTest::mouseClick(pwWidget, Qt::LeftButton);
        }
        return QTest::qWaitFor([&] { return Find() != nullptr; }, 5000) ? Find() : nullptr;
    }

    MainWindow& m_main;
    QDir m_output;
    bool m_bFailed = false;
};

CGenerator* Named(CTreeModel& model, const std::string& strName)
{
    for (CGenerator* pGenerator : model.m_vGenerators)
    {
        if (pGenerator->GetName() == strName)
            return pGenerator;
    }
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
    ConfigureOpenGl();
    QApplication application(argc, argv);
    // The pictures show the preferences as a new user has them, and the user's own stay as they are.
    QCoreApplication::setOrganizationName("Quercoria screenshots");
    QSettings().clear();
    const QStringList vArguments = QCoreApplication::arguments();
    if (vArguments.size() != 3)
    {
        std::cerr << "usage: quercoria_screenshots SAMPLES_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    // The sample is copied where a user might keep a model, a folder of the home, since the pictures show its path;
    // the same folder on every run keeps them alike. Where that folder is taken, a fresh one is used.
    const QTemporaryDir temporary(QDir::temp().filePath("Trees-XXXXXX"));
    const QDir fixed(QDir::home().filePath("Trees"));
    const bool bFixed = !fixed.exists() && fixed.mkpath(".");
    const QDir trees(bFixed ? fixed.path() : temporary.filePath("Trees"));
    const auto removeFixed = qScopeGuard([&] {
        if (bFixed)
            QDir(fixed).removeRecursively();
    });
    const QDir samples(vArguments[1]);
    if (!CopyFolder(samples.filePath("textures"), trees.filePath("textures")) ||
        !CopyFolder(samples.filePath("meshes"), trees.filePath("meshes")) ||
        !QFile::copy(samples.filePath("broadleaf.qzh"), trees.filePath("broadleaf.qzh")))
    {
        std::cerr << "cannot copy the broadleaf sample from " << vArguments[1].toStdString() << "\n";
        return 1;
    }
    if (!QDir(vArguments[2]).mkpath("."))
        return 1;

    ApplyTheme();
    FitViewsToRenderer();
    MainWindow main;
    CScreenshots shots(main, vArguments[2]);
    main.GetFiles().New();
    main.resize(1440, 800);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    shots.Settle();

    // The Add menu of the Generation pane, over a new model whose root is selected.
    CTreeWindow* pEmpty = main.GetActiveTreeWindow();
    shots.Select(*pEmpty->m_cTreeModel.GetTreeGenerator());
    if (QToolButton* pwAdd = shots.AddButton())
        shots.ShootMenu(*pwAdd, {"Trunks"}, *pwAdd, 60, "add-menu");

    CTreeWindow* pWindow = main.GetFiles().OpenFile(trees.filePath("broadleaf.qzh"));
    if (!pWindow)
        return 1;
    // A blank document that was never changed gives its place to the one opened.
    for (int i = 0; i < main.GetTabs().count(); ++i)
    {
        if (main.GetTabs().GetWindow(i) == pEmpty)
            main.GetFiles().Close(*pEmpty);
    }
    CEditorDocks& docks = main.GetDocks();
    shots.Settle(2000);
    shots.Save(shots.Grab(main.frameGeometry()), "main-window");
    shots.Save(shots.Grab(shots.WithTabs(docks.GetMaterialPane())), "materials-pane");

    QPushButton* pwForces = shots.RibbonButton("Forces");
    QWidget* pwRibbon = pwForces ? pwForces->parentWidget()->parentWidget() : nullptr;
    if (pwRibbon)
        shots.Save(shots.Grab(CScreenshots::OnScreen(*pwRibbon)), "toolbar");

    if (pwForces)
        shots.ShootMenu(*pwForces, {"Add force"}, *pwForces, 8, "forces-menu");
    if (QPushButton* pwWind = shots.RibbonButton("Wind"))
        shots.ShootMenu(*pwWind, {}, *pwWind, 8, "wind-menu");

    CTreeModel& model = pWindow->m_cTreeModel;
    if (CGenerator* pLeaves = Named(model, "Leaves"))
    {
        shots.Select(*pLeaves);
        shots.Save(shots.Grab(CScreenshots::OnScreen(docks.GetGenerationDock())), "generation-pane");
        shots.Save(shots.Grab(CScreenshots::OnScreen(*docks.GetPropertyBar())), "property-bar");
    }

    // The curve editor on the parent curve of the limbs' Length %.
    if (CGenerator* pLimbs = Named(model, "Limbs"))
    {
        shots.Select(*pLimbs);
        if (CSplineButton* pwCurve = shots.RowWidget<CSplineButton>("Spine", "Length %"))
        {
            QTest::mouseClick(pwCurve, Qt::LeftButton);
            shots.Settle();
            CSplineEditorDialog& editor = docks.GetCurveEditor();
            shots.Save(shots.Grab(editor.window()->frameGeometry()), "curve-editor");
        }
    }
    for (const char* pszName : {"add-menu", "main-window", "materials-pane", "toolbar", "generation-pane",
                                "property-bar", "forces-menu", "wind-menu", "curve-editor"})
    {
        if (!shots.m_output.exists(QString(pszName) + ".png"))
        {
            std::cerr << "did not take " << pszName << "\n";
            shots.m_bFailed = true;
        }
    }
    return shots.m_bFailed ? 1 : 0;
}
