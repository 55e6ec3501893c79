// The paths that a document derives from the path of its file.
#pragma once

#include <string>

// The file's folder with its last separator. A relative path starts from the working directory.
std::string GetFolderOf(const std::string& strPath);

// "oak.qzh" gives "oak_001.qzh", and that gives "oak_002.qzh".
std::string MakeIncrementalName(const std::string& strPath);
