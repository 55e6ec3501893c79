// Taking paths apart and putting them together, without looking at the disk. Stored paths may hold "\" for "/".
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view c_strPathSeparators = "/\\";

// The text after and before the last dot. Without a dot: nothing, and the whole text.
std::string GetExtension(std::string_view strPath, char cDot = '.');
std::string StripExtension(std::string_view strPath, char cDot = '.');

// The text up to and including the last separator, and the text after it.
std::string GetPath(std::string_view strPath, std::string_view strSeparators = c_strPathSeparators);
std::string StripPath(std::string_view strPath, std::string_view strSeparators = c_strPathSeparators);

// The file's name without folder and extension.
std::string GetBaseName(std::string_view strPath);
// The extension is given without its dot; case is ignored.
bool HasExtension(std::string_view strPath, std::string_view strExtension);

std::string ToForwardSlashes(std::string_view strPath);
// True for a path that starts with a separator or with a drive such as "C:".
bool IsAbsolutePath(std::string_view strPath);
// True for a path that the system takes from its root, as it takes a path that the user types: one that starts with
// "/". Here a drive is a folder's name, as "v:2" names a folder in the current one.
bool IsSystemAbsolutePath(std::string_view strPath);
std::string JoinPath(std::string_view strFolder, std::string_view strName);

// Both answer with forward slashes, and leave an empty path empty and a path with a drive where it is. A relative path
// is written as KeepRelative writes it, so that AbsolutePathFrom and a document's reader take it back.
std::string RelativePathFrom(std::string_view strFolder, std::string_view strPath);
std::string AbsolutePathFrom(std::string_view strFolder, std::string_view strPath);

// A relative path as it is stored: one that a reader would take for another, for starting with what a whole path starts
// with (a drive such as "p:", or ":", which Qt reads as its resources) or with the "*" of a path that a document keeps
// as it stands, starts with "./".
std::string KeepRelative(std::string strRelative);

// A file in the application's data folder, such as "generator_leaf.tga".
std::string GetAppDataPath(std::string_view strName);

// The longest path that the system takes, in bytes.
inline constexpr size_t c_uiLongestPath = 4095;

// Why a path that the program is handed cannot name a file: it holds a control character, which no name the user
// means holds and which the system may take differently from the program (a NUL ends the name there), or it is
// longer than the system allows. Nothing for a path that may be used.
std::string FindPathFault(std::string_view strPath);

// The text with its control characters written out as \xNN (U+0080 to U+009F as \xC2\xNN), but for those kept.
std::string EscapeControlCharacters(std::string_view strText, std::string_view strKept = {});

// A name as a message shows it: control characters are written out as \xNN, and a long name keeps only its start and
// its end, so that one line still says what it is about.
std::string ShowInMessage(std::string_view strText);
