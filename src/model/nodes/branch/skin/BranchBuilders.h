// The builders that turn a branch's grown spine into the geometry of one level of detail. Each changes only the node
// that it is given and reads that node's parent, so the nodes of one level are built in parallel.
#pragma once

class CSpineNode;
struct SLodStep;
struct SSpineLod;

// Decides where along the spine the rings lie, cuts a growing branch at its grown length and gives every cross-section
// its wind values. A part ends up with no cross-sections or with at least two. When an arm turns out too short, the
// node's fork is cancelled and every level has to be laid out again.
void BuildCrossSections(CSpineNode& node, SSpineLod& lod, const SLodStep& step);

// The tube and the cap of every part, welded to the parent and joined at the fork.
void BuildBranchSkin(CSpineNode& node, SSpineLod& lod, const SLodStep& step);

// The frond strips or the mesh frond of one part. Each vertex is left with the point of the spine about which it
// scales in the first three occlusion values of its side record. False when a mesh could not be bent along the
// frond: the node is then to go without any fronds.
// Strips stay in model space, leaf-style ones too: the caller makes those relative to their anchor as it scales them.
[[nodiscard]] bool BuildFronds(CSpineNode& node, SSpineLod& lod, const SLodStep& step, int nPart);
