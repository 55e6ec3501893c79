// The dock that holds the generation editor below its toolbar. It shows whichever model the shell calls active.
#pragma once

#include <QDockWidget>

#include <functional>

class CGenerationEditor;
class QMenu;
class QToolBar;
class QToolButton;

class CGenerationEditorDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit CGenerationEditorDock(QWidget* pwParent = nullptr);

    CGenerationEditor& GetEditor() const { return *m_pEditor; }
    // Brings the graph and the toolbar up to date. It is cheap enough for every idle pass.
    void Refresh();

private:
    void FillToolBar();
    QToolButton* AddMenuButton(const QIcon& icon, const QString& strText, std::function<void(QMenu&)> fill);

    CGenerationEditor* m_pEditor; // its host widget owns it
    QToolBar* m_pwToolBar;
};
