// Cuts a mesh from an image's alpha: a fit, lifted into space, with normals and tangents.
#pragma once

#include "assets/AssetMesh.h"
#include "assets/cutout/CutoutFit.h"

enum class ECutoutStyle
{
    Adaptive,
    Grid
};

// The point from which the mesh bends away.
enum class ECutoutApex
{
    Pivot,
    MeshCenter,
    TextureCenter
};

struct SCutoutSettings
{
    ECutoutStyle m_eStyle = ECutoutStyle::Adaptive;
    int m_nCorners = 6;
    ECutoutCenter m_eAdaptiveCenter = ECutoutCenter::None;
    int m_nWidthSteps = 2;
    int m_nHeightSteps = 5;
    ECutoutCenter m_eGridCenter = ECutoutCenter::None;

    RylVector2 m_vecPivot{0.5f, 0.5f}; // in texture space; it becomes the mesh's origin
    ECutoutApex m_eApex = ECutoutApex::Pivot;
    float m_fZFalloff = 0.0f;
    float m_fZOffset = 0.0f;
    EMeshOrient m_eOrient = EMeshOrient::XYZ;
    EMeshFlip m_eFlip = EMeshFlip::None;
    float m_fMinArea = 0.001f; // smaller triangles are dropped
    bool m_bDoubleSided = false;
};

struct SCutout
{
    SCutoutFit m_sFit;
    SAssetMeshLod m_sLod; // the image's longer side is 2 units long

    bool IsEmpty() const { return m_sLod.Indices.empty(); }
};

SCutout CutOutMesh(const COpacityMask& mask, const SCutoutSettings& settings);

// Replaces a level of an asset by the cut-out, scaled to unit size.
void StoreCutout(const SCutout& cutout, SAssetMeshLod& lod);
