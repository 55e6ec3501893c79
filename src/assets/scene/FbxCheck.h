// Finds faults in an FBX file, binary or text, that Assimp is known not to survive. All others are left for it.
#pragma once

#include "assets/scene/FbxRecords.h"

#include <optional>
#include <string>

// What is wrong, if anything.
std::optional<std::string> FindFbxFault(const SFbxFile& file);
