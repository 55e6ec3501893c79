// Small skins for tests.
#pragma once

#include "geometry/Skin.h"

inline CSkin MakeSkin(const std::vector<RylVector3>& vPositions, const std::vector<std::uint32_t>& vIndices)
{
    std::vector<SSkinVertex> vVertices(vPositions.size());
    for (std::size_t i = 0; i < vPositions.size(); ++i)
    {
        vVertices[i].SetUnitDefaults();
        vVertices[i].m_vecPosition = vPositions[i];
        vVertices[i].m_vecBaseUv = {vPositions[i].x, vPositions[i].y};
    }
    CSkin skin;
    skin.SetVertices(vVertices);
    skin.SetIndices(vIndices);
    return skin;
}

// The unit square in the ground plane, facing up, as one quad and its two triangles.
inline CSkin MakeSquareSkin()
{
    CSkin skin = MakeSkin({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {});
    skin.SetQuadIndices(std::vector<std::uint32_t>{0, 1, 2, 3}, /*bKeep=*/true);
    return skin;
}
