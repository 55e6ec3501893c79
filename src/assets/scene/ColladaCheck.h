// Finds faults in a COLLADA file that Assimp is known not to survive. All others are left for it to report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What is wrong, if anything.
std::optional<std::string> FindColladaFault(std::string_view file);
