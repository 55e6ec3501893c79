#pragma once

// What the choices of node edits store besides asset IDs. Documents hold these numbers.
namespace EditChoice
{
constexpr int c_nGenerated = 0;

// Of a Boolean
constexpr int c_nTrue = 1;
constexpr int c_nFalse = 2;

// Of a material or a mesh: reads as ID 0, and is shown as "Inherit", "None" or "Cards".
constexpr int c_nNoAsset = -1;

// Of a mesh
constexpr int c_nInheritMesh = -2;
constexpr int c_nSimpleLeaf = -3;

// Of a displacement, where 0 is a value like any other.
constexpr int c_nGeneratedDisplacement = -1;
constexpr int c_nNoise = -2;
constexpr int c_nUseMaterial = -3;
} // namespace EditChoice
