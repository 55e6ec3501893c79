/*
 * Sorts a copy of the corners so that equal ones stand side by side, then appends one vertex for
 * each run and sends its corners there.
 */
#include "assets/mesh/Welding.h"

#include "framework/SearchSteps.h"

#include <algorithm>

std::vector<uint32_t> WeldCorners(std::vector<SAssetMeshVertex> vCorners, std::vector<SAssetMeshVertex>& vVertices)
{
    // The first value of the order travels with the index, which spares most comparisons a visit to the corners.
    struct SEntry
    {
        float m_fX;
        uint32_t m_uiCorner;
    };
    std::vector<SEntry> vOrder(vCorners.size());
    for (uint32_t i = 0; i < vCorners.size(); ++i)
    {
        // Comes before sorting, since a NaN would leave the order inconsistent.
        vCorners[i].Sanitize();
        vOrder[i] = {vCorners[i].Position.x, i};
    }
    std::stable_sort(vOrder.begin(), vOrder.end(), [pCorners = vCorners.data()](const SEntry& a, const SEntry& b) {
        CountSearchSteps();
        return a.m_fX != b.m_fX ? a.m_fX < b.m_fX : pCorners[a.m_uiCorner] < pCorners[b.m_uiCorner];
    });

    const size_t uiFirst = vVertices.size();
    std::vector<uint32_t> vIndices(vCorners.size());
    for (const SEntry& entry : vOrder)
    {
        const SAssetMeshVertex& corner = vCorners[entry.m_uiCorner];
        // Vertices from before this call are not merged with. Corners with x of 2, 1, 2 that
        // otherwise agree append two vertices and return 1, 0, 1 above uiFirst.
        if (vVertices.size() == uiFirst || vVertices.back() < corner)
            vVertices.push_back(corner);
        vIndices[entry.m_uiCorner] = static_cast<uint32_t>(vVertices.size() - 1);
    }
    return vIndices;
}
