// Finds faults in an FBX file, binary or text, that Assimp is known not to survive. All others are left for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What is wrong, if anything.
std::optional<std::string> FindFbxFault(std::string_view file);
