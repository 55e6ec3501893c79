/*
 * Works out a document's folder and the file name for its next numbered copy.
 */
#include "model/document/DocumentPaths.h"

#include "framework/files/Paths.h"
#include "framework/text/Text.h"

#include <QDir>

std::string GetFolderOf(const std::string& strPath)
{
    return GetPath(IsAbsolutePath(strPath) ? strPath : AbsolutePathFrom(QDir::currentPath().toStdString(), strPath));
}

std::string MakeIncrementalName(const std::string& strPath)
{
    const std::string strFile = StripPath(strPath);
    std::string strStem = StripExtension(strFile);
    int64_t nNumber = 0;
    const size_t uiMark = strStem.rfind('_');
    // Only digits or nothing may follow the mark: "oak_" becomes "oak_001", but "oak_v2" becomes
    // "oak_v2_001".
    if (uiMark != std::string::npos && strStem.find_first_not_of("0123456789", uiMark + 1) == std::string::npos)
    {
        std::string_view strDigits = std::string_view(strStem).substr(uiMark + 1);
        // A number too large to read or to raise by 1 stays in the stem, and counting starts again
        // behind it at 001.
        if (strDigits.empty() || (ConsumeInteger(strDigits, nNumber) && nNumber < INT64_MAX))
            strStem.resize(uiMark);
        else
            nNumber = 0;
    }
    return FormatString("%s%s_%03d.%s", GetPath(strPath), strStem, nNumber + 1, GetExtension(strFile));
}
