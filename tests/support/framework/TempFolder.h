// A folder that is removed, with everything in it, when the test ends.
#pragma once

#include "framework/ScopedValue.h"
#include "framework/files/Files.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

class CTempFolder
{
public:
    std::string Path() const { return m_folder.path().toStdString(); }
    std::string Path(const std::string& strName) const { return Path() + "/" + strName; }

    // Answers the file's path.
    std::string Write(const std::string& strName, std::string_view bytes) const
    {
        EXPECT_TRUE(WriteFileSafely(Path(strName), bytes)) << strName;
        return Path(strName);
    }

    std::string Read(const std::string& strName) const { return ReadWholeFile(Path(strName)).value_or("(unreadable)"); }

private:
    QTemporaryDir m_folder;
};

// Makes the disk look full to this process, once a file has the given size, until the end of the scope.
inline auto LimitFileSize(rlim_t uiBytes)
{
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limited = {uiBytes, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
    return CScopeExit([before, pHandler = std::signal(SIGXFSZ, SIG_IGN)] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, pHandler);
    });
}
