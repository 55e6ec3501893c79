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

// A model that was moved, mailed or copied without the folders around it still finds the files it names: one of the
// same name beside it, else one of the program's own textures. Only a model that is being opened looks; a snapshot
// for undo or the clipboard names its files as they are.
std::string FindMovedFile(const std::string& strStored, const std::string& strExpected)
{
    if (!SysApp().IsLoadingDocument() || strStored.starts_with('*') || IsAbsolutePath(strStored) ||
        FileExists(strExpected))
        return strExpected;

    const std::string strName = StripPath(strStored);
    const std::pair<std::string, const char*> aPlaces[] = {
        {JoinPath(SysApp().GetDocumentFolder(), strName), "beside the model"},
        {AbsolutePathFrom(SysApp().GetApplicationFolder(), "../templates/textures/" + strName),
         "among the program's textures"}};
    for (const auto& [strCandidate, pszWhere] : aPlaces)
    {
        if (!strName.empty() && FileExists(strCandidate))
        {
            Printf("[%s] is missing: using [%s], found %s.\n", strExpected, strCandidate, pszWhere);
            return strCandidate;
        }
    }
    return strExpected;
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
    return strStored.empty() ? strStored : FindMovedFile(strStored, SysApp().MakeAbsolutePath(strStored));
}
