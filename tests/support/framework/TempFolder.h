// A folder that is removed, with everything in it, when the test ends.
#pragma once

#include "framework/files/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
