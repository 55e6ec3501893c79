#pragma once

class CScenePose;
struct SAssetMeshLod;

// Appends the deformed triangles of every node, in world space, welding each node's vertices.
void ExtractFbxNodeMeshes(const CScenePose& pose, SAssetMeshLod& lod);
