// What a generator of drawn branches wears.
#pragma once

class CGenerator;

// The hand-drawn templates wear nothing, so that a drawn branch can wear what the branches of its tree wear: the
// material lists of the generator it grows from, or, where that is the tree or a cage and wears none, of the first of
// that generator's other children that wears any. The lists name the model's own materials, so none is added.
void WearMaterialsOfTree(CGenerator& drawn, const CGenerator& parent);

// Whether a branch material list of the generator names a material.
bool WearsAMaterial(const CGenerator& generator);
