// The files of a simplification: the names of its pictures, the places that they are written to, and the writing
// itself, which puts the pictures in place together and can be taken back with the folders that it made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTreeDocument;
class RylImage;

// The colour picture's companions, in the order of the maps, as the material finds them.
inline constexpr const char* c_apszPictureSuffixes[] = {"", "_Normal", "_Spec"};

// The file of a companion of the colour picture.
std::string WithSuffix(const std::string& strColorPath, const char* pszSuffix);

// The name of each part's pictures and assets, from the name that it would have: several may be alike, or one may be
// another's with a companion's suffix ("a" and "a_Normal"), where each part needs files of its own: a name none of
// whose files is one of a name given before.
std::vector<std::string> NamePictures(const std::vector<std::string>& vWanted);

// The colour pictures of those names in the folder.
std::vector<std::string> ListColorPictures(const std::string& strFolder, const std::vector<std::string>& vNames);
// Every file that those colour pictures are written to: each with its companions.
std::vector<std::string> ListWithCompanions(const std::vector<std::string>& vColorPaths);

// Where a picture of that name is written: a link is followed to its target.
std::string GetPlace(const std::string& strPath);

// Nothing is there yet, or a plain file that a picture can take the place of: not a folder, a device or a pipe.
bool IsPlain(const std::string& strPlace);

// Whether a file there, or one still to be made there, lies among the program's own files, with ".." and links
// followed: a folder that is still to be made counts as the nearest folder above it that exists.
bool LiesAmongProgramFiles(const std::string& strPath);

// A hidden file of that folder and extension whose name is not taken. It is named after the file, but for a long name
// only after its start, so that a name that a picture can have never fails for the files that stand in for it on the
// way, nor for those that the safe writer makes beside them.
std::string FreeNameBeside(const std::string& strPath, const char* pszWhat);

// The files at whose places something is already.
std::vector<std::string> ListFilesThere(const std::vector<std::string>& vFiles);
// Which of the files are there and are not among those that the pictures may replace, as a cause to make no run.
// Nothing when none. A file that has several names, or one of a folder that does not tell capitals from small letters,
// is known by any of them.
std::string FindFilesNotToReplace(const std::vector<std::string>& vFiles, const std::vector<std::string>& vReplaceable);

// Why pictures cannot take the places of the files: one is a folder, a device or anything else that a picture cannot
// replace, or lies among the program's own files, or two of them lead to one place: through a link, as two names of
// one file, or in a folder that does not tell capitals from small letters. Nothing when each is missing, or a plain
// file, or a link to one, and has a place of its own.
std::string FindPlaceFault(const std::vector<std::string>& vFiles);
// False, with an alert that says the fault, when there is one.
bool CanTakeThePlaces(const std::vector<std::string>& vFiles);

// The longest path that the run writes for the file: its own, its place's, and those of the files that stand in for
// it on the way.
size_t MeasureLongestPath(const std::string& strFile);

// Which of the files the records of an asset library name (its materials, meshes, displacements, emitters and
// masks), and which records, as a cause that the pictures cannot have these names: the run would change what those
// records show or do, which an undo does not take back. The libraries are the document's, as it is and as an undo
// can bring it back, and those of every other open document, likewise. Nothing when none.
std::string FindWornPictures(const CTreeDocument& document, const std::vector<std::string>& vFiles);
// Whether the colour pictures, their companions and the assets named after them are new: no file of theirs is in the
// folder, no record that FindWornPictures looks at names one, and no asset of the document has the name, nor one that
// an undo can bring back.
bool AreNamesFree(const CTreeDocument& document, const std::vector<std::string>& vColorPaths);

// The run's pictures are written beside their places under names of their own, and take their places together once
// all of them are written. Until the run keeps them they can be taken back: files of the same names that were there
// before wait aside meanwhile, and the folders that the run made go again, so that a run that fails or is cancelled
// leaves the folder as it was. Each place is held from the checks on: its folder stays open, every file is written,
// moved and removed through it, and a name that has come to lead elsewhere stops the run.
class CPictureFiles
{
public:
    // The files that the pictures may take the places of, as the user agreed: they are known from now on as the files
    // that these names lead to now, and any other place must be free when its picture goes into place.
    explicit CPictureFiles(const std::vector<std::string>& vReplaceable);
    CPictureFiles(const CPictureFiles&) = delete;
    CPictureFiles& operator=(const CPictureFiles&) = delete;
    ~CPictureFiles() { TakeBack(); }

    // Makes the folder and any above it that are missing. The folder is resolved, so that those that go again when
    // the run is taken back are the very ones made. False, reported, with none of them made, when it cannot.
    bool MakeFolder(const std::string& strFolder);

    // Whether a file can be made beside each picture's place, where the picture is written before it takes the place,
    // and removed or renamed again, found out before any picture is made. False, reported, when one cannot; the
    // folders must exist.
    static bool CanWrite(const std::vector<std::string>& vPaths);

    // Holds the place of each file as it is now, with what is there: a file there must be a plain one that the user
    // agreed to replace, and no place may lie among the program's own files. False, reported, when one cannot be held.
    bool Hold(const std::vector<std::string>& vFiles);

    // False, reported, when the picture cannot be written. A link is written through, as every file the program
    // writes is, to the place that was held for it.
    bool Write(const RylImage& image, const std::string& strPath);

    // Puts every picture written in its place. False, reported, with none of them in place, when one cannot be, when a
    // file has come to take a place that was free when the run began or has taken the place of the file that was
    // there, or when a name no longer leads to the place that was held for it.
    bool PutInPlace();

    // The pictures stay where they are, and what was there before is gone.
    void Keep();

    // Removes what the run wrote, puts back what was there before, and removes the folders that the run made.
    void TakeBack();

    // Which file an entry of a folder is: nothing, or its device, number and permissions.
    struct SEntry
    {
        bool m_bThere = false;
        uint64_t m_uiDevice = 0;
        uint64_t m_uiInode = 0;
        uint32_t m_uiMode = 0;
        bool IsSame(const SEntry& other) const;
    };

private:
    struct SFile
    {
        std::string m_strPath;    // as the material names it
        std::string m_strPlace;   // where it led when it was held
        int m_nFolder = -1;       // the place's folder, held open
        SEntry m_folder;          // which folder that is
        std::string m_strLeaf;    // the place's name in it
        SEntry m_there;           // what was at the place when it was held
        std::string m_strWritten; // until it is in place
        SEntry m_written;
        std::string m_strAside; // what was there before, while the run may still be taken back
        bool m_bPlaced = false;
    };

    SFile* Find(const std::string& strPath);
    // Why the file's name no longer leads to its place, or its place no longer holds what it did. Nothing when both
    // are as they were held.
    std::string FindChange(const SFile& file) const;
    void Release();

    std::vector<SFile> m_vFiles;
    std::vector<std::pair<std::string, SEntry>> m_vAgreed; // the places agreed to, with the files there
    std::vector<std::string> m_vMadeFolders;               // innermost first
};
