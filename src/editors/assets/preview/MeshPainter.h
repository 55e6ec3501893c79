// Draws a mesh asset, or a colour set on a sphere, into a preview. Needs the preview's context.
// The orbit's second row is the direction in which the camera looks at the origin, and its third is up.
#pragma once

#include "editors/assets/preview/PreviewViews.h"
#include "framework/math/RylMatrix3.h"
#include "gl/DisplayList.h"
#include "gl/RylTexture.h"

#include <QSize>

class CTreeModel;
struct SAssetColorSet;
struct SAssetMesh;
struct SAssetMeshLod;

void DrawMaterialSphere(CTreeModel& model, SAssetColorSet colorSet, const QSize& viewport, const RylMatrix3& matOrbit);

class CMeshPainter
{
public:
    // Call before the first Draw, and again when the mesh, the level or the wire lines have changed.
    void Rebuild(const SAssetMesh& mesh, const SAssetMeshLod& lod, bool bQuads, bool bScribed);
    void Draw(const SAssetMesh& mesh, const SAssetMeshLod& lod, const QSize& viewport, const RylMatrix3& matOrbit,
              const SMeshViewOptions& sOptions, bool bAlignmentHelp);

private:
    void DrawStandIn(const SAssetMesh& mesh, const SAssetMeshLod& lod, const QSize& viewport);
    void DrawShaded(const QSize& viewport, const RylMatrix3& matOrbit, const SMeshViewOptions& sOptions) const;
    void DrawGuides(bool bAlignmentHelp);

    CDisplayList m_cList;
    RylVector3 m_vecOrigin; // where the mesh's own origin lies once it is fitted into the view
    RylTexture m_cVisualAids;
    RylTexture m_cCompiledModelIcon;
};
