/*
 * Takes path texts apart, joins them and checks them, accepting both separators. GetPath and
 * StripPath cut at the last separator, and GetBaseName and JoinPath build on StripPath.
 * RelativePathFrom and AbsolutePathFrom go through QDir, while HasDrive and KeepRelative guard
 * names that would be taken for a drive or another kind of path. FindPathFault and
 * EscapeControlCharacters share the same two tests for control characters, so what the one refuses
 * the other can show.
 */
#include "framework/files/Paths.h"

#include "framework/app/RylSysApp.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"

#include <QDir>

namespace
{
bool HasDrive(std::string_view strPath)
{
    // The size test comes first because a shorter path has no second byte. "C:/x" gives 'c' here,
    // while "4:x" gives '4', which lies outside the range and so is no drive.
    const char cLetter = strPath.size() >= 2 && strPath[1] == ':' ? ToLower(strPath.substr(0, 1)).front() : '\0';
    return cLetter >= 'a' && cLetter <= 'z';
}

bool IsControlCharacter(char c)
{
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would compare below 0x20
    // without the cast.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// U+0080 to U+009F, the second set of control characters, are two bytes in UTF-8. Some terminals take them as the
// first set's escapes.
bool StartsSecondControlSet(std::string_view strText, size_t uiAt)
{
    return uint8_t(strText[uiAt]) == 0xC2 && uiAt + 1 < strText.size() && uint8_t(strText[uiAt + 1]) >= 0x80 &&
           uint8_t(strText[uiAt + 1]) <= 0x9F;
}

QString ToQtPath(std::string_view strPath)
{
    return QString::fromStdString(ToForwardSlashes(strPath));
}
} // namespace

std::string GetExtension(std::string_view strPath, char cDot)
{
    const size_t uiDot = strPath.rfind(cDot);
    return uiDot == std::string_view::npos ? std::string() : std::string(strPath.substr(uiDot + 1));
}

std::string StripExtension(std::string_view strPath, char cDot)
{
    // Without a dot rfind gives npos, which substr takes as "to the end".
    return std::string(strPath.substr(0, strPath.rfind(cDot)));
}

std::string GetPath(std::string_view strPath, std::string_view strSeparators)
{
    // Without a separator npos + 1 wraps to 0, so the folder is empty here and StripPath gives the
    // whole text.
    return std::string(strPath.substr(0, strPath.find_last_of(strSeparators) + 1));
}

std::string StripPath(std::string_view strPath, std::string_view strSeparators)
{
    return std::string(strPath.substr(strPath.find_last_of(strSeparators) + 1));
}

std::string GetBaseName(std::string_view strPath)
{
    // The folder must go first: in "a.b/oak" the last dot belongs to the folder, and cutting there
    // would leave "a".
    return StripExtension(StripPath(strPath));
}

bool HasExtension(std::string_view strPath, std::string_view strExtension)
{
    return EqualsIgnoringCase(GetExtension(strPath), strExtension);
}

std::string ToForwardSlashes(std::string_view strPath)
{
    return ReplaceAll(strPath, "\\", "/");
}

bool IsAbsolutePath(std::string_view strPath)
{
    return strPath.starts_with('/') || strPath.starts_with('\\') || HasDrive(strPath);
}

bool IsSystemAbsolutePath(std::string_view strPath)
{
    return strPath.starts_with('/');
}

std::string JoinPath(std::string_view strFolder, std::string_view strName)
{
    std::string strPath(strFolder);
    // StripPath gives nothing for a folder that is empty or already ends in a separator. So "a"
    // and "a/" both give "a/b", and an empty folder does not turn the name into a path from the
    // root.
    if (!StripPath(strFolder).empty())
        strPath += '/';
    return strPath.append(strName);
}

std::string RelativePathFrom(std::string_view strFolder, std::string_view strPath)
{
    if (strPath.empty() || HasDrive(strPath))
        return ToForwardSlashes(strPath);
    std::string strRelative = QDir(ToQtPath(strFolder)).relativeFilePath(ToQtPath(strPath)).toStdString();
    // From the folder "/a", QDir turns "/a/p:/x" into "p:/x", which would read back as a drive;
    // KeepRelative makes it "./p:/x".
    return IsAbsolutePath(strPath) ? KeepRelative(std::move(strRelative)) : strRelative;
}

std::string AbsolutePathFrom(std::string_view strFolder, std::string_view strPath)
{
    if (strPath.empty() || IsAbsolutePath(strPath))
        return ToForwardSlashes(strPath);
    return QDir::cleanPath(QDir(ToQtPath(strFolder)).absoluteFilePath(ToQtPath(strPath))).toStdString();
}

std::string KeepRelative(std::string strRelative)
{
    if (HasDrive(strRelative) || strRelative.starts_with(':') || strRelative.starts_with('*'))
        strRelative.insert(0, "./");
    return strRelative;
}

std::string GetAppDataPath(std::string_view strName)
{
    return JoinPath(SysApp().GetApplicationFolder() + "/../app_data/", strName);
}

std::string FindPathFault(std::string_view strPath)
{
    for (size_t uiAt = 0; uiAt < strPath.size(); ++uiAt)
    {
        // NUL is below 0x20 as well, so it needs this earlier test to get its own message.
        if (strPath[uiAt] == '\0')
            return "it holds a NUL character";
        if (IsControlCharacter(strPath[uiAt]))
            return FormatString("it holds the control character 0x%02X", uint8_t(strPath[uiAt]));
        // 0xC2 also leads printable characters such as U+00A9, so the second byte decides. It
        // equals the code point, and U+0085 is reported as 0x85.
        if (StartsSecondControlSet(strPath, uiAt))
            return FormatString("it holds the control character 0x%02X", uint8_t(strPath[uiAt + 1]));
    }
    if (strPath.size() > c_uiLongestPath)
        return FormatString("it is longer than the %d bytes that a path may have", c_uiLongestPath);
    return {};
}

std::string EscapeControlCharacters(std::string_view strText, std::string_view strKept)
{
    std::string strShown;
    for (size_t uiAt = 0; uiAt < strText.size(); ++uiAt)
    {
        // The increment steps onto the second byte, which would otherwise be copied raw after its
        // own escape.
        if (StartsSecondControlSet(strText, uiAt))
            strShown += FormatString("\\xC2\\x%02X", uint8_t(strText[++uiAt]));
        else if (IsControlCharacter(strText[uiAt]) && strKept.find(strText[uiAt]) == std::string_view::npos)
            strShown += FormatString("\\x%02X", uint8_t(strText[uiAt]));
        else
            strShown += strText[uiAt];
    }
    return strShown;
}

std::string ShowInMessage(std::string_view strText)
{
    constexpr size_t c_uiEnds = 60;
    const auto Show = [](std::string_view strPart) { return EscapeControlCharacters(strPart); };
    // Up to 123 bytes are shown whole. A text of 200 bytes becomes its first 60, "...(80
    // bytes)..." and its last 60. Escaping comes after the cut, so no escape is split.
    if (strText.size() <= 2 * c_uiEnds + 3)
        return Show(strText);
    return FormatString("%s...(%d bytes)...%s", Show(strText.substr(0, c_uiEnds)), strText.size() - 2 * c_uiEnds,
                        Show(strText.substr(strText.size() - c_uiEnds)));
}
