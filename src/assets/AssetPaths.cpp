#include "assets/AssetPaths.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"

namespace
{

std::string NumberedName(const std::string& strName, int nNumber)
{
    if (nNumber == 0)
        return strName;
    const std::string strStem = StripExtension(strName);
    return FormatString("%s_%d%s", strStem, nNumber, strName.substr(strStem.size()));
}

// The path of a file with the same contents in the document's folder, which is made if need be.
std::optional<std::string> CopyNextToDocument(const std::string& strSource)
{
    const std::optional<std::string> contents = ReadWholeFile(strSource);
    if (!contents)
        return std::nullopt;

    for (int nNumber = 0;; ++nNumber)
    {
        const std::string strTarget =
            JoinPath(SysApp().GetDocumentFolder(), NumberedName(StripPath(strSource), nNumber));
        // The name comes from the document, but a link of that name in the folder could lead the copy elsewhere.
        if (!StaysInFolder(SysApp().GetDocumentFolder(), strTarget))
            return std::nullopt;
        if (!FileExists(strTarget))
            return SysApp().CopyFileTo(strSource, strTarget) ? std::optional(strTarget) : std::nullopt;
        if (ReadWholeFile(strTarget) == contents)
            return strTarget;
    }
}

} // namespace

std::string PathForDocument(std::string& strPath, bool bCopy)
{
    if (strPath.empty() || (bCopy && StripPath(strPath).empty()))
        return {};

    if (bCopy)
    {
        if (const std::optional<std::string> copy = CopyNextToDocument(strPath))
        {
            strPath = *copy;
            return StripPath(strPath);
        }
        Printf("<warning>Could not copy [%s] to the model's folder.\n", strPath);
    }
    return SysApp().MakeRelativePath(strPath);
}

std::string PathFromDocument(const std::string& strStored)
{
    return strStored.empty() ? strStored : SysApp().MakeAbsolutePath(strStored);
}
