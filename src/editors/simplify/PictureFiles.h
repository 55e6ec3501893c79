// The files of a simplification: the names of its pictures, the places that they are written to, and the writing
// itself, which puts the pictures in place together and can be taken back with the folders that it made.
#pragma once

#include <string>
#include <vector>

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

// A hidden file of that folder and extension whose name is not taken. It is named after the file, but for a long name
// only after its start, so that a name that a picture can have never fails for the files that stand in for it on the
// way, nor for those that the safe writer makes beside them.
std::string FreeNameBeside(const std::string& strPath, const char* pszWhat);

// Whether pictures can take the places of the files: each is missing, or a plain file, or a link to one. False, with
// an alert that names the first that is a folder, a device or anything else that a picture cannot replace.
bool CanTakeThePlaces(const std::vector<std::string>& vFiles);

// The run's pictures are written beside their places under names of their own, and take their places together once
// all of them are written. Until the run keeps them they can be taken back: files of the same names that were there
// before wait aside meanwhile, and the folders that the run made go again, so that a run that fails or is cancelled
// leaves the folder as it was.
class CPictureFiles
{
public:
    CPictureFiles() = default;
    CPictureFiles(const CPictureFiles&) = delete;
    CPictureFiles& operator=(const CPictureFiles&) = delete;
    ~CPictureFiles() { TakeBack(); }

    // Makes the folder and any above it that are missing. The folder is resolved, so that those that go again when
    // the run is taken back are the very ones made. False, reported, when it cannot.
    bool MakeFolder(const std::string& strFolder);

    // Whether a file can be made beside each picture's place, where the picture is written before it takes the place,
    // found out before any picture is made. False, reported, when one cannot; the folders must exist.
    static bool CanWrite(const std::vector<std::string>& vPaths);

    // False, reported, when the picture cannot be written. A link is written through, as every file the program
    // writes is.
    bool Write(const RylImage& image, const std::string& strPath);

    // Puts every picture written in its place. False, reported, with none of them in place, when one cannot be.
    bool PutInPlace();

    // The pictures stay where they are, and what was there before is gone.
    void Keep();

    // Removes what the run wrote, puts back what was there before, and removes the folders that the run made.
    void TakeBack();

private:
    struct SFile
    {
        std::string m_strPath;
        std::string m_strWritten; // until it is in place
        std::string m_strAside;   // what was there before, while the run may still be taken back
        bool m_bPlaced = false;
    };

    std::vector<SFile> m_vFiles;
    std::vector<std::string> m_vMadeFolders; // innermost first
};
