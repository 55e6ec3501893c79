/*
 * Passes undo records and cancelled edits to the application unless a derived owner overrides
 * this.
 */
#include "model/ModelOwner.h"

#include "framework/app/RylSysApp.h"

void CModelOwner::RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated)
{
    SysApp().RecordUndo(pObject, strLabel, bCreated);
}

void CModelOwner::RevertCancelledEdit()
{
    SysApp().ResetAndRecompute();
}
