// How the files of assets are named in a document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What an asset reads a file as. Only a file that was read as what it is named for is copied beside a document, so
// that a document cannot have any other file of the user's copied into the folder it is stored in.
struct SAssetFile
{
    enum class EKind
    {
        Image,
        Mesh,
        Unread // the program never reads it, so it never counts as read
    };

    EKind m_eKind = EKind::Unread;
    bool m_bRead = false; // for a mesh: whether its level was read from the file; an image is decoded when copied
};

inline SAssetFile ImageFile()
{
    return {SAssetFile::EKind::Image};
}

// What the copies of a save with assets left out, each with the reason.
using AssetFilesLeftOut = std::vector<std::string>;

// The text to store: the path relative to the document. With a list of what was left out, the file is first copied
// next to the document, under a numbered name when a different file has its own, and strPath then names the copy.
// A file that is not copied, for failing or for not being what it is named for, is reported, added to the list and
// keeps its path.
std::string PathForDocument(std::string& strPath, const SAssetFile& file, AssetFilesLeftOut* pvLeftOut);

// The file that a stored path names. When a model that is being opened names a file relative to itself that is not
// there, the file of that name beside the model, else in the program's templates/textures folder, stands in for it,
// and the console says so. A path that holds a control character or is longer than the system takes names nothing,
// with a warning.
std::string PathFromDocument(const std::string& strStored);

// Why a document that names files in the folder would look for them elsewhere once it is saved and opened again: a
// stored path reads each backslash as "/", so a folder whose path holds one is taken for another. Nothing when the
// document finds them there. A star or a colon anywhere is stored so that it reads back (KeepRelative).
std::string FindFolderFaultForDocument(std::string_view strFolder);

// While it lives, no file is copied beside a document under one of these paths, which the caller means to write
// itself, so that its own file does not replace what a save has just stored.
class CNamesKeptFree
{
public:
    explicit CNamesKeptFree(const std::vector<std::string>& vPaths);
    ~CNamesKeptFree();
    CNamesKeptFree(const CNamesKeptFree&) = delete;
    CNamesKeptFree& operator=(const CNamesKeptFree&) = delete;

private:
    std::vector<std::string> m_vPaths;
};
