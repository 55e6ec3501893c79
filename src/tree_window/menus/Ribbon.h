// The titled groups of buttons above a tree window's view. It can be compressed to its icons, and new windows start
// as the last one was left. Where the texts would take more than two rows, the buttons show their icons alone, so a
// small window keeps room for its view.
#pragma once

#include <QObject>

#include <array>

class CTreeWindow;
class QPushButton;
class QWidget;

class CRibbon : public QObject
{
public:
    // The ribbon becomes a child of the window, and its groups of the container, whose layout takes them.
    CRibbon(CTreeWindow& window, QWidget& container);

    // Shows the window's present state.
    void Refresh();

    // In the order in which they stand.
    enum EButton
    {
        Render,
        Show,
        Zoom,
        Target,
        Mode,
        Add,
        AmbientOcclusion,
        Focus,
        ClearFocus,
        Forces,
        Collision,
        Wind,
        FastEdit,
        Tool,
        Window,
        Compress,
        ButtonCount
    };

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPushButton* CreateButton(EButton eButton, QWidget* pwGroup);
    void SlotCompress();
    void SetTexts(bool bShown);
    // Whether the texts fit the container's width.
    void FitTexts();

    CTreeWindow& m_window;
    QWidget& m_container;
    std::array<QPushButton*, ButtonCount> m_apwButtons{};
    bool m_bCompressed;
    bool m_bTextsFit = true;
};
