// The geometry of one level of detail inside a document. The cursor is on the element that holds it.
#pragma once

#include "assets/AssetMesh.h"

class RylXMLInterface;

// Writes nothing for a level without faces.
void WriteEmbeddedMesh(RylXMLInterface& xml, const SAssetMeshLod& lod);

// Replaces the level's geometry by the newest form present, or by none. Damaged data gives false and an empty level.
bool ReadEmbeddedMesh(RylXMLInterface& xml, SAssetMeshLod& lod);
