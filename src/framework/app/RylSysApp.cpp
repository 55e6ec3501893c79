/*
 * Holds the one registered application and the default answers that work without a window. Callers
 * reach it through SysApp(), which falls back to a console application while the slot is empty.
 * Stored paths are resolved against the document folder, or the program's own folder when none is
 * set. The gesture tests combine the current buttons and keys with the control scheme, all read
 * through virtual calls, so an override changes their outcome.
 */
#include "framework/app/RylSysApp.h"

#include "framework/app/ConsoleApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"

#include <filesystem>
#include <omp.h>
#include <utility>

namespace
{
RylSysApp* g_pRegisteredApp = nullptr;
}

RylSysApp& SysApp()
{
    if (g_pRegisteredApp)
        return *g_pRegisteredApp;
    // Never destroyed, so that static objects can still print while the program ends.
    static CConsoleApp* const s_pStandIn = new CConsoleApp(/*bRegister=*/false);
    return *s_pStandIn;
}

RylSysApp::RylSysApp(RylSysApp* pToRegister)
{
    // A second registration is reported through the first application, which keeps the slot.
    if (pToRegister && g_pRegisteredApp)
        Printf("[FATALERROR]Two classes have registered as the RylSysApp class!");
    else if (pToRegister)
        g_pRegisteredApp = pToRegister;
}

RylSysApp::~RylSysApp()
{
    // An object that never held the slot, or was exchanged out of it, must not clear another's
    // registration.
    if (g_pRegisteredApp == this)
        g_pRegisteredApp = nullptr;
}

RylSysApp* RylSysApp::ExchangeRegistered(RylSysApp* pApp)
{
    return std::exchange(g_pRegisteredApp, pApp);
}

double RylSysApp::GetElapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void RylSysApp::SetMultithreading(bool bOn)
{
    // Zero means multithreading is on. Switching off twice keeps the first count: with 8 threads,
    // the second call would otherwise save 1 and lose the 8.
    if (!bOn && m_nSuspendedThreads == 0)
    {
        m_nSuspendedThreads = omp_get_max_threads();
        omp_set_num_threads(1);
    }
    else if (bOn && m_nSuspendedThreads != 0)
    {
        omp_set_num_threads(std::exchange(m_nSuspendedThreads, 0));
    }
}

std::string RylSysApp::GetApplicationFolder() const
{
    // Asking the system works before Qt's application object exists, and without one.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link can't be read, paths fall back to the current working directory.
    return error ? "." : program.parent_path().string();
}

std::string RylSysApp::GetDocumentFolder() const
{
    return m_sActivity.m_strFolder.empty() ? GetApplicationFolder() : m_sActivity.m_strFolder;
}

std::string RylSysApp::MakeRelativePath(const std::string& strPath) const
{
    return RelativePathFrom(GetDocumentFolder(), strPath);
}

std::string RylSysApp::MakeAbsolutePath(const std::string& strPath) const
{
    return strPath.starts_with('*') ? strPath.substr(1) : AbsolutePathFrom(GetDocumentFolder(), strPath);
}

bool RylSysApp::CopyFileTo(const std::string& strSource, const std::string& strTarget)
{
    return CopyToNewFile(strSource, strTarget);
}

bool RylSysApp::LoadImageFile(const std::string& strPath, bool bPadRows, RylImage& image)
{
    RylImage loaded = ReadImageWithQt(strPath);
    if (loaded.IsEmpty())
        return false;

    const int nWidth =
        bPadRows ? RylImage::GetPaddedWidth(loaded.GetWidth(), loaded.GetBytesPerPixel()) : loaded.GetWidth();
    if (nWidth != loaded.GetWidth() && !ResizeImage(loaded, nWidth, loaded.GetHeight()))
        return false;
    // Assigned only after loading and padding succeed, so a failure leaves the caller's image
    // untouched.
    image = std::move(loaded);
    return true;
}

bool RylSysApp::ResizeImage(RylImage& image, int nNewWidth, int nNewHeight)
{
    RylImage scaled = ScaleImage(image, nNewWidth, nNewHeight);
    if (scaled.IsEmpty())
        return false;
    image = std::move(scaled);
    return true;
}

bool RylSysApp::AreButtonsDown(bool bSelect, bool bNavigate, bool bContext) const
{
    // An exact match: a button held but not asked for fails the test too.
    return IsMouseButtonDown(EMouseAction::Select) == bSelect &&
           IsMouseButtonDown(EMouseAction::Navigate) == bNavigate &&
           IsMouseButtonDown(EMouseAction::Context) == bContext;
}

bool RylSysApp::IsRotateGesture() const
{
    // Control is excluded because Alt, Control and the navigate button together mean zoom in this
    // scheme.
    if (GetControlScheme() == EControlScheme::Max)
        return IsAltDown() && !IsControlDown() && AreButtonsDown(false, true, false);
    return AreButtonsDown(true, false, false) && (GetControlScheme() == EControlScheme::Default || IsAltDown());
}

bool RylSysApp::IsPanGesture(bool bAlsoPlain) const
{
    if (!AreButtonsDown(false, true, false))
        return false;
    if (GetControlScheme() == EControlScheme::Maya)
        return IsAltDown() || bAlsoPlain;
    // Under Max, Alt with the navigate button rotates or zooms, so panning requires Alt to be up.
    return GetControlScheme() == EControlScheme::Default || !IsAltDown();
}

bool RylSysApp::IsZoomGesture(bool bAlsoPlain) const
{
    const bool bBothButtons = AreButtonsDown(true, true, false);
    if (GetControlScheme() == EControlScheme::Default)
        return bBothButtons;
    // From here the scheme is Maya or Max; without Alt, only the default two-button gesture can
    // count, and only if the caller accepts it.
    if (!IsAltDown())
        return bAlsoPlain && bBothButtons;
    if (GetControlScheme() == EControlScheme::Maya)
        return bBothButtons || AreButtonsDown(false, false, true);
    return IsControlDown() && AreButtonsDown(false, true, false);
}
