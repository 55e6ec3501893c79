// A tool bar, a ribbon and a framed OpenGL view, one above the other. The bars take no room while they are empty.
#pragma once

#include <QWidget>

#include <memory>

class CDisplaySystemWidget;
class QToolBar;
class RylDisplaySystem;

class CDisplaySystemGroupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CDisplaySystemGroupWidget(std::unique_ptr<RylDisplaySystem> pDisplaySystem, QWidget* pwParent = nullptr);
    ~CDisplaySystemGroupWidget() override;

    QToolBar* GetToolBar() const { return m_pwToolBar; }
    // Its layout is a CFlowLayout.
    QWidget* GetRibbon() const { return m_pwRibbon; }
    CDisplaySystemWidget* GetGlWidget() const { return m_pwView; }
    RylDisplaySystem* GetDisplaySystem() const;
    // A bar that has its entries appears on the next pass of the event loop. Call this when they are all there, before
    // the group is first shown, and its view gets the size that it keeps.
    void ShowFilledBars();

    QSize sizeHint() const override { return {300, 400}; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QToolBar* m_pwToolBar;
    QWidget* m_pwRibbon;
    CDisplaySystemWidget* m_pwView = nullptr;
};
