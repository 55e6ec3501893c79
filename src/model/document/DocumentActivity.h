// Tells the rest of the program, until the end of a scope, what a document is doing.
#pragma once

#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"

class [[nodiscard]] CScopedActivity
{
public:
    explicit CScopedActivity(SDocumentActivity sActivity)
        : m_activity(SysApp().GetDocumentActivity(), std::move(sActivity))
    {
    }

private:
    CScopedValue<SDocumentActivity> m_activity;
};

// Paths in the clipboard and in undo steps are relative to this folder, which no save moves.
inline std::string GetSnapshotFolder()
{
    return SysApp().GetApplicationFolder() + "/";
}
