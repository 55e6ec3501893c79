// Numbered names for new objects. Names are compared byte for byte.
#pragma once

#include <string>
#include <vector>

// The name itself when it is free. Otherwise its last word gives way to a number above all that the same base carries:
// beside "Curl 1" and "Curl 7", "Curl 1" becomes "Curl 8".
std::string MakeUniqueName(const std::string& strName, const std::vector<std::string>& vTaken);

// The base with the first free number: beside "Sphere 1" and "Sphere 3", "Sphere" becomes "Sphere 2".
std::string MakeFirstFreeName(const std::string& strBase, const std::vector<std::string>& vTaken);
