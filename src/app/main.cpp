#include "app/CommandLine.h"
#include "app/ComputeCommand.h"

#include <QCoreApplication>

#include <iostream>

namespace
{
EExitStatus ReportWrongUsage(const std::string& strReason)
{
    std::cerr << "quercoria: " << strReason << "\n\n" << GetUsage();
    return EExitStatus::WrongUsage;
}

EExitStatus Run(int argc, char* argv[])
{
    std::string strError;
    const std::vector<std::string> vArguments(argv + std::min(argc, 1), argv + argc);
    const std::optional<SCommandLine> command = ParseCommandLine(vArguments, strError);
    if (!command)
        return ReportWrongUsage(strError);
    if (command->m_bHelp)
    {
        std::cout << GetUsage();
        return EExitStatus::Success;
    }
    if (!command->m_bCompute)
        return ReportWrongUsage("nothing to do without -compute");

    // Qt finds the program's folder and its image formats through this object, which needs no display.
    const QCoreApplication application(argc, argv);
    return RunCompute(*command, std::cout);
}
} // namespace

int main(int argc, char* argv[])
{
    return static_cast<int>(Run(argc, argv));
}
