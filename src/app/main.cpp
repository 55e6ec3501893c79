#include "app/ComputeCommand.h"
#include "app/WindowedRun.h"
#include "app/services/GlContexts.h"
#include "framework/app/HeapSettings.h"
#include "framework/app/ThreadCount.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace
{
// Every settings key is stored under these names.
void NameApplication()
{
    QCoreApplication::setOrganizationName("ZYV, Inc.");
    QCoreApplication::setApplicationName("QuercoriaModeler7");
    QCoreApplication::setApplicationVersion("7.0");
}

// After the program has started itself again, so that the warning is given once.
void LimitThreads()
{
    if (const std::string strWarning = LimitThreadCount(); !strWarning.empty())
        std::cerr << "quercoria: " << strWarning << '\n';
}

EExitStatus Run(int argc, char* argv[])
{
    std::string strError;
    const std::vector<std::string> vArguments(argv + std::min(argc, 1), argv + argc);
    const std::optional<SCommandLine> command = ParseCommandLine(vArguments, strError);
    if (!command)
    {
        std::cerr << "quercoria: " << strError << "\n\n" << GetUsage();
        return EExitStatus::WrongUsage;
    }
    if (command->m_bHelp)
    {
        std::cout << GetUsage();
        return EExitStatus::Success;
    }

    if (const std::string strFault = FindUnusablePath(*command); !strFault.empty())
    {
        std::cerr << "quercoria: " << strFault << "\n";
        return EExitStatus::Failure;
    }

    NameApplication();
    int nQtArguments = std::min(argc, 1); // the others are not Qt's to interpret
    if (!command->NeedsDisplay())
    {
        // Not for the window: there the drivers' and Qt's threads would each hold huge pages that they hardly use,
        // which costs the window memory and gains it no speed.
        RestartWithHeapSettings(argv);
        LimitThreads();
        // Qt finds the program's folder and its image formats through this object, which needs no display.
        const QCoreApplication application(nQtArguments, argv);
        return RunCompute(*command, std::cout);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        std::cerr << "quercoria: there is no display; only -compute and -export_raw work without one\n";
        return EExitStatus::Failure;
    }
    SleepIdleWorkers(argv);
    LimitThreads();

    ConfigureOpenGl();
    const QApplication application(nQtArguments, argv);
    FitViewsToRenderer();
    return RunWindowed(*command);
}
} // namespace

int main(int argc, char* argv[])
{
    FitHeapsToAddressSpaceLimit();
    // The operations that read documents, compute and save end in their own message when memory runs out; this is
    // for what lies outside them.
    try
    {
        return static_cast<int>(Run(argc, argv));
    }
    catch (const std::bad_alloc&)
    {
        std::cerr << "quercoria: there was not enough memory, so the program stopped\n";
        return static_cast<int>(EExitStatus::Failure);
    }
}
