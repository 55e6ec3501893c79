#pragma once

#include "assets/PendingFlag.h"
#include "framework/math/RylBoundingBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quercoria
{
class CCore;
}

// Documents embed these records byte for byte.
struct SAssetMeshVertex
{
    RylVector3 Position;
    RylVector3 Normal;
    RylVector3 Binormal; // the direction of rising v
    RylVector3 Tangent;  // the direction of rising u
    RylVector2 TexCoord;
    RylVector2 TexCoord2;
    RylVector3 Extra3 = {1.0f, 1.0f, 1.0f};
    RylVector2 LightmapTexCoord;
    std::array<float, 16> Reserved = {};

    // The welding order: position, normal, both texture coordinates, Extra3.
    bool operator<(const SAssetMeshVertex& other) const;

    // Replaces every value that is not a finite number by 0, except in Reserved.
    void Sanitize();
};
static_assert(sizeof(SAssetMeshVertex) == 37 * sizeof(float));

// One level of detail. Positions are normalised: times the scale (SAssetMesh::GetLodScale) they are in file units.
struct SAssetMeshLod
{
    std::vector<SAssetMeshVertex> Vertices;
    std::vector<uint32_t> Indices;      // triangles
    std::vector<float> VertexDistances; // from the origin, as a share of the largest
    std::vector<uint32_t> QuadIndices;  // the same faces as quads; a lone triangle repeats its last corner
    std::string Filename;
    RylBoundingBox Extents;
    RylBoundingBox OrigExtents; // before normalising
    float OrigScale = 1.0f;     // the longest side of OrigExtents
    bool Loaded = true;

    // Empties the four lists and the two boxes.
    void ClearGeometry();

    // The same, but the boxes hold just the origin: a level that has no file, or whose file failed to load.
    void Unload();

    // Multiplies the positions and Extents.
    void Scale(float fFactor);

    RylBoundingBox ComputeExtents() const;
};

// The values of these four enumerations are stored in documents.
enum class EMeshFlip : int
{
    None = 0,
    X,
    Y,
    Z,
    XY,
    XZ,
    YZ,
    XYZ
};

enum class EMeshOrient : int
{
    XYZ = 0,
    XZY,
    YXZ,
    YZX,
    ZXY,
    ZYX,
    ZUpRightHanded,
    YUpRightHanded,
    ZUpLeftHanded,
    YUpLeftHanded
};

// Which skins of a branch a collection takes.
enum class ECollectionSpineStyle : int
{
    Branches = 0,
    Fronds,
    Both
};

enum class ECollectionPivotStyle : int
{
    Origin = 0,
    FirstPiece
};

constexpr int c_nMeshLodCount = 3;
constexpr int c_nAllMeshLods = -1;

struct SAssetMesh
{
    std::string Name;
    int ID = -1;
    RylVector3 WindDirection;
    bool RippleDirectionIsNormal = false;
    RylVector3 RippleDirection;
    EMeshFlip Flip = EMeshFlip::None;
    EMeshOrient Orient = EMeshOrient::ZUpRightHanded;
    ECollectionSpineStyle SpineStyle = ECollectionSpineStyle::Branches;
    ECollectionPivotStyle PivotStyle = ECollectionPivotStyle::Origin;
    std::shared_ptr<const Quercoria::CCore> CompiledModel; // what a .qlw file gives in place of vertices
    float Weight = 1.0f;
    float CollisionScale = 1.0f;
    bool Unitized = false;    // each level is normalised by its own size, not by that of level 0
    bool UvsUnwrapped = true; // no level has had overlapping texture coordinates
    std::array<SAssetMeshLod, c_nMeshLodCount> Lods;
    bool FixWinding = false;
    bool FlipNormals = false;
    bool Embedded = false;   // the geometry is stored in the document
    bool Collection = false; // level 0 is gathered from the model's own skins

    RylVector3 CollectionPivot;

    // The pieces' positions in model units. Level 0 is normalised from them once, when it is next handed out.
    std::vector<RylVector3> CollectionPositions;
    CPendingFlag CollectionPending;

    // Forgets the pieces and the pivot; the levels stay as they are.
    void ResetCollection();

    // What takes a level's positions back to file units.
    float GetLodScale(const SAssetMeshLod& lod) const { return Unitized ? lod.OrigScale : Lods[0].OrigScale; }
};
