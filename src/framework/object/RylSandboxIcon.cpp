/*
 * Every new object starts with a GUID from the application.
 */
#include "framework/object/RylSandboxIcon.h"

#include "framework/app/RylSysApp.h"

RylSandboxIcon::RylSandboxIcon() : m_guid(SysApp().CreateGuid()) {}
