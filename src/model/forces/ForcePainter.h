// Draws one force, and keeps what OpenGL holds of it. A context must be current whenever it is used or destroyed.
#pragma once

#include "framework/math/RylColor.h"
#include "gl/DisplayList.h"
#include "model/forces/ForceTypes.h"
#include "model/render/RenderBuffer.h"

#include <optional>
#include <vector>

class CForceObject;
class CTreeModel;
struct SCameraView;

class CForcePainter
{
public:
    explicit CForcePainter(CForceObject& force);

    // The force's display matrix is part of the current model-view matrix.
    void Draw(const SCameraView& view);

private:
    // ---- Icons and indicators (ForceObjectDraw.cpp) ----

    void LoadIcons();
    void DrawMarker(float fUnit) const;
    void DrawIcon() const;
    void DrawAttenuation(const SCameraView& view);
    void DrawAttenuationCircles(const SCameraView& view) const;
    void DrawAttenuationHairs() const;
    void DrawGroundPoint(const SCameraView& view) const;

    // ---- The mesh of a mesh force (ForceMeshDraw.cpp) ----

    // One level of detail where it is being drawn.
    struct SPlacedMesh;

    void DrawMeshForce(const SCameraView& view);
    CRenderBuffer& GetBuffer(int nLod);
    void DrawMesh(const SPlacedMesh& mesh, const SCameraView& view);
    void DrawWithMaterial(const SPlacedMesh& mesh);
    void DrawSelectionOutline(const SPlacedMesh& mesh);
    void DrawFilled(const SPlacedMesh& mesh, const RylColor& color);
    void DrawWire(const SPlacedMesh& mesh, const RylColor& color);
    void DrawPass(const SPlacedMesh& mesh, const RylColor* pFlatColor);
    RylColor GetShapeColor() const;
    bool ShowsSelectionOutline() const;

    CForceObject& m_cForce;
    CTreeModel& m_cModel;
    std::optional<EForceType> m_eIconType; // what the two icon lists show
    CDisplayList m_cIcon;
    CDisplayList m_cMarker;
    CDisplayList m_cAttenuationHairs;
    std::vector<CRenderBuffer> m_vBuffers; // one for each level of detail
};
