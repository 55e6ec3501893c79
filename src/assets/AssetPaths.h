// How the files of assets are named in a document.
#pragma once

#include <string>

// The text to store: the path relative to the document. With bCopy the file is first copied next to the document,
// under a numbered name when a different file has its own, and strPath then names the copy. A file that cannot be
// copied is reported and keeps its path.
std::string PathForDocument(std::string& strPath, bool bCopy);

// The file that a stored path names. When a model that is being opened names a file relative to itself that is not
// there, the file of that name beside the model, else in the program's templates/textures folder, stands in for it,
// and the console says so.
std::string PathFromDocument(const std::string& strStored);
