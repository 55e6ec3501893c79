// Collects what has to be brought up to date, and runs one pass for all of it when the event loop is next free.
// While nothing is asked for, no timer runs.
#pragma once

#include <QTimer>

#include <functional>

enum class EIdleWork
{
    View,
    FullDetail, // the recompute that follows a degraded one
    Manipulators,
    ToolBar,
    Selection,
    SelectionHistory,
    SheetSelection, // the property bar gets the selected objects
    GroupFocus,
    SheetRefresh,
    SheetRebuild,
    AssetLists,
    MaterialPane,
    MeshPane,
    ColorSetPane,
    Timeline
};

class CIdlePump
{
public:
    // Milliseconds until the next pass.
    static constexpr int c_nAtOnce = 1;
    static constexpr int c_nNextFrame = 16;
    static constexpr int c_nWhileBusy = 100;

    explicit CIdlePump(std::function<void()> pass);

    void Request(EIdleWork eWork);
    // Answers whether the work was asked for, and forgets the request.
    bool Take(EIdleWork eWork);

    // Has a pass run after that delay at the latest.
    void Wake(int nMilliseconds);
    // At once; but a pass that asks for another gets it a frame later.
    void Wake();
    bool IsPassDue() const { return m_cTimer.isActive(); }
    // Those that have begun so far.
    uint64_t GetPassCount() const { return m_uiPasses; }

private:
    void RunPass();

    std::function<void()> m_pass;
    QTimer m_cTimer;
    uint32_t m_uiRequests = 0;
    uint64_t m_uiPasses = 0;
    bool m_bInPass = false;
};
