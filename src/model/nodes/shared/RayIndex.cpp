/*
 * Answers ray tests on a skin by testing one box for each run of 24 consecutive triangles and
 * searching only the runs whose box the ray meets. Build just drops the boxes and sets a flag; the
 * first Intersect after it fills them through MakeBoxes, under the mutex. Later tests read the
 * boxes without a lock, so Build, which takes none either, must not overlap a test.
 */
#include "model/nodes/shared/RayIndex.h"

namespace
{
constexpr uint32_t c_uiIndicesPerRun = 3 * 24;

// Keeps rounding from losing a hit on a face of the box.
void Widen(RylBoundingBox& box)
{
    constexpr float c_fSlack = 1e-4f;
    // Float steps grow with the distance from the origin, so the margin does too: corners of
    // length 3 and 5 give 0.0008.
    const float fMargin = c_fSlack * (box.m_vecMin.Length() + box.m_vecMax.Length());
    const RylVector3 vecMargin(fMargin, fMargin, fMargin);
    box = {box.m_vecMin - vecMargin, box.m_vecMax + vecMargin};
}
} // namespace

void CRayIndex::Build(const CSkin* pSkin)
{
    m_vBoxes.clear();
    // A short skin is searched as fast without boxes.
    m_bBoxesDue.store(pSkin && pSkin->GetIndexCount() > 2 * c_uiIndicesPerRun, std::memory_order_release);
}

void CRayIndex::MakeBoxes(const CSkin& skin) const
{
    const std::lock_guard lock(m_mutex);
    // A thread that waited for the lock finds the boxes made and leaves them alone.
    if (!m_bBoxesDue.load(std::memory_order_relaxed))
        return;

    const uint32_t uiIndices = skin.GetIndexCount();
    // Rounds up, so 150 indices make 3 boxes, the last of them for just 6 indices.
    m_vBoxes.resize((uiIndices + c_uiIndicesPerRun - 1) / c_uiIndicesPerRun);
    for (uint32_t uiRun = 0; uiRun < m_vBoxes.size(); ++uiRun)
    {
        // Grown where it stays in registers.
        RylBoundingBox box;
        const uint32_t uiEnd = std::min(uiIndices, (uiRun + 1) * c_uiIndicesPerRun);
        for (uint32_t i = uiRun * c_uiIndicesPerRun; i < uiEnd; ++i)
            box.Grow(skin.GetCorner(i, 0));
        Widen(box);
        m_vBoxes[uiRun] = box;
    }
    // Comes last, because a thread that reads false in Intersect must also see the finished boxes.
    m_bBoxesDue.store(false, std::memory_order_release);
}

bool CRayIndex::Intersect(const CSkin& skin, const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape,
                          float& fDistance, const SRayTriangleOptions& options) const
{
    if (m_bBoxesDue.load(std::memory_order_acquire))
        MakeBoxes(skin);
    if (m_vBoxes.empty())
        return skin.IntersectRayTriangles(ray, vertex, shape, fDistance, options);

    const SRaySlopes slopes = PrecomputeRaySlopes(ray.m_vecOrigin, ray.m_vecDirection);
    bool bFound = false;
    for (uint32_t uiRun = options.m_uiFirstPosition / c_uiIndicesPerRun; uiRun < m_vBoxes.size(); ++uiRun)
    {
        if (!RayIntersectsBox(slopes, m_vBoxes[uiRun]))
            continue;

        SRayTriangleOptions run = options;
        // A first position of 100 starts in run 1, which is then searched from 100 rather than
        // from 72.
        run.m_uiFirstPosition = std::max(options.m_uiFirstPosition, uiRun * c_uiIndicesPerRun);
        run.m_uiEndPosition = std::min(options.m_uiEndPosition, (uiRun + 1) * c_uiIndicesPerRun);
        SSkinVertex runVertex;
        SSkinShapeSample runShape;
        float fRunDistance = 0.0f;
        if (!skin.IntersectRayTriangles(ray, runVertex, runShape, fRunDistance, run) ||
            (bFound && fRunDistance >= fDistance))
            continue;

        // An equal distance does not get here, so the earlier run keeps a tie.
        bFound = true;
        vertex = runVertex;
        shape = runShape;
        fDistance = fRunDistance;
        if (options.m_bStopEarly && fDistance < options.m_fStopDistance)
            break;
    }
    return bFound;
}
