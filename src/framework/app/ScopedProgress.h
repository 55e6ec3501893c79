// Guards that show the application as busy until the end of a scope.
#pragma once

#include "framework/app/RylSysApp.h"

// Shows progress; a maximum below 1 shows a busy bar. Inside another guard it leaves the outer display open.
class [[nodiscard]] CScopedProgress
{
public:
    CScopedProgress(const std::string& strTitle, int nMaximum, bool bCancelButton)
        : m_bOwnsDisplay(SysApp().BeginProgress(strTitle, nMaximum, bCancelButton))
    {
    }
    ~CScopedProgress()
    {
        if (m_bOwnsDisplay)
            SysApp().EndProgress();
    }
    CScopedProgress(const CScopedProgress&) = delete;
    CScopedProgress& operator=(const CScopedProgress&) = delete;

    // False from the moment the user cancels.
    bool Update(int nValue, const std::string& strText = {})
    {
        m_bCancelled = m_bCancelled || !SysApp().UpdateProgress(nValue, strText);
        return !m_bCancelled;
    }
    // Inside another guard, whose display stays as it is: false from the moment the user cancels that.
    bool Poll()
    {
        m_bCancelled = m_bCancelled || !SysApp().PollProgress();
        return !m_bCancelled;
    }
    // False when another operation was already showing its progress.
    bool OwnsDisplay() const { return m_bOwnsDisplay; }

private:
    bool m_bOwnsDisplay;
    bool m_bCancelled = false;
};

class [[nodiscard]] CScopedWaitCursor
{
public:
    CScopedWaitCursor() { SysApp().SetWaitCursor(); }
    ~CScopedWaitCursor() { SysApp().RestoreCursor(); }
    CScopedWaitCursor(const CScopedWaitCursor&) = delete;
    CScopedWaitCursor& operator=(const CScopedWaitCursor&) = delete;
};
