#include "editors/properties/SelectionEdit.h"

#include "framework/app/RylSysApp.h"

void RecordSelection(const PropertyHandles& vProperties, const char* pszUndoLabel)
{
    for (const CPropertyHandle<>& property : vProperties)
    {
        if (property)
            SysApp().RecordUndo(property->GetContainer(), pszUndoLabel);
    }
}

void ApplyToSelection(PropertyHandles vProperties, const char* pszUndoLabel,
                      const std::function<void(RylProperty&)>& change)
{
    if (pszUndoLabel)
        RecordSelection(vProperties, pszUndoLabel);
    for (const CPropertyHandle<>& property : vProperties)
    {
        if (property)
            change(*property.Get());
        if (property)
            property->EnsureUpToDate();
    }
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}
