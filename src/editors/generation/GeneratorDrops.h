// Assets dropped on a generator in the generation editor.
#pragma once

#include "assets/AssetDragData.h"

#include <string>
#include <vector>

class CGenerator;

// The parts of a generator, such as "Branch" and "Frond", that could each take the asset. Colour sets and masks go to
// the generator as a whole, which is one part without a name. Empty when the generator has no use for the asset.
std::vector<std::string> GetDropParts(const CGenerator& generator, EAssetKind eKind);

// A drop on a selected generator reaches all selected ones; those that lack the part use their first. With bAdd, a
// material or mesh joins those in use instead of replacing them.
void DropOnGenerator(CGenerator& generator, const SAssetDragData& sDrag, const std::string& strPart, bool bAdd);
