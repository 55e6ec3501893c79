// A handle to a texture that is shared, by file name, with every other handle in the process.
// Loading reads only the file's header, so it needs no OpenGL context; the picture is decoded, and its pixels go to
// OpenGL, when the texture is first bound. Together the textures take no more than the read budget
// (GetReadBudgetBytes): past it a picture is made smaller, halved until it fits, or refused, with a warning that names
// the file.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct STextureEntry;

class RylTexture
{
public:
    // Lets go of the texture held so far. Returns whether one is held afterwards: a picture whose header was read,
    // which may still fail to decode, with a warning, when it is first bound.
    bool Load(const std::string& strFilename, bool bWarnOnFailure = true);

    // Returns how many handles still refer to the texture, which lives on until a purge.
    int Release();

    bool IsLoaded() const;
    // What the file holds, whatever size the texture is made at.
    int GetWidth() const;
    int GetHeight() const;
    bool HasAlpha() const;
    int GetReferenceCount() const;

    // The operations below need a current context, and the first of them must not fall inside a display list.

    // Binds the texture, or 0 when none is held, to GL_TEXTURE_2D. Returns whether one is held.
    bool Bind() const;

    // The OpenGL name, or 0. Changes no binding.
    unsigned int GetGlName() const;

    // Deletes the textures that no handle refers to, or all of them, which empties their handles.
    // A file is read again only after its texture was purged, or when ReadAgain says so.
    static void PurgeCache(bool bPurgeAll);

    // For a process that never draws, such as a compute on the command line: while it is set, a texture reads only
    // the size of its picture from the file's header and decodes no pixels, and it is never bound.
    static void ReadOnlySizes(bool bOnlySizes);

    // The file was written anew: every handle to its texture shows the file as it is now, size included, from the
    // next bind on, under the same OpenGL name. Nothing changes when no handle has read the file, nor when it cannot
    // be read now, which is reported. Needs no context.
    static void ReadAgain(const std::string& strFilename);

    // Where textures are made: the function runs the upload that it is given in a context of its choice, one that
    // shares its textures with the others. Without one they are made in the current context.
    using Uploader = std::function<void(const std::function<void()>&)>;
    static void SetUploader(Uploader fnUploader);

private:
    std::shared_ptr<STextureEntry> m_pEntry;
};

void UnbindTextures();
