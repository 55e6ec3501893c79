// The triangles of a zone's mesh that children may grow on, and the choice of a point among them. The same request
// always gives the same point, and any number of threads may ask at once.
#pragma once

#include "model/nodes/zone/ZoneMasks.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

class CAssets;
class CSkin;
struct RylMatrix3;
struct SPlacementRequest;

struct SZoneTriangle
{
    uint32_t m_uiFirstIndex = 0; // in the skin's index list
    float m_fWeight = 0.0f;
    float m_fArea = 0.0f;
};

struct SZoneSurfaceSettings
{
    // The pull of the zone's forces on a triangle, given its centroid and frame; empty when no force is enabled.
    std::function<RylVector3(const RylVector3&, const RylMatrix3&)> m_fnPull;
    float m_fForceInfluence = 0.0f; // the share of the triangles, those that face away most, that forces rule out
    bool m_bAreaInfluence = false;  // large triangles are chosen more often
    bool m_bAdaptToMasks = false;   // a child that a mask refuses tries again
    float m_fIterationScale = 1.0f; // that many times for each triangle
};

struct SZoneSpot
{
    SZonePoint m_sPoint;
    RylVector3 m_vecFaceNormal;
};

class CZoneSurface
{
public:
    // The skin is borrowed, and must stay as it is.
    CZoneSurface(const CSkin& skin, const SZoneRelief& relief, const SZoneSurfaceSettings& settings);

    float GetArea() const { return m_fArea; } // of the whole skin
    const SZoneRelief& GetRelief() const { return m_sRelief; }
    const std::vector<SZoneTriangle>& GetTriangles() const { return m_sAll.m_vTriangles; } // best first

    // None when no point that was tried passes all the masks.
    std::optional<SZoneSpot> FindSpot(const SPlacementRequest& request, const std::vector<int>& vMaskIds,
                                      const CAssets& assets) const;
    // Call when a mask has changed; not while children are being placed.
    void ForgetMasks() { m_mMaskTriangles.clear(); }

private:
    struct STriangleList
    {
        void Add(const SZoneTriangle& triangle);

        std::vector<SZoneTriangle> m_vTriangles;
        std::vector<float> m_vRunningAreas;
    };

    std::array<SZonePoint, 3> GetCorners(uint32_t uiFirstIndex) const;
    std::vector<SZoneTriangle> WeighTriangles(const SZoneSurfaceSettings& settings);
    const STriangleList& GetMaskTriangles(const std::vector<int>& vMaskIds,
                                          const std::vector<const SAssetMask*>& vMasks) const;
    const SZoneTriangle& ChooseTriangle(const STriangleList& list, float fRandom) const;

    const CSkin& m_cSkin;
    SZoneRelief m_sRelief;
    bool m_bAreaInfluence;
    bool m_bAdaptToMasks;
    float m_fIterationScale;
    float m_fArea = 0.0f;
    STriangleList m_sAll;

    mutable std::mutex m_mutexMasks;
    mutable std::map<std::vector<int>, STriangleList> m_mMaskTriangles; // what each combination of masks leaves
};
