// The titled groups of buttons above a tree window's view. It can be compressed to its icons, and new windows start
// as the last one was left.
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

private:
    QPushButton* CreateButton(EButton eButton, QWidget* pwGroup);
    void SlotCompress();

    CTreeWindow& m_window;
    std::array<QPushButton*, ButtonCount> m_apwButtons{};
    bool m_bCompressed;
};
