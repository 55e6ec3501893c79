// What a tree model keeps for drawing itself. Only the model's own files include this.
#pragma once

#include "framework/math/RylMatrix4.h"
#include "gl/ShaderManager.h"
#include "model/DrawFlags.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/render/RenderBuffer.h"
#include "model/render/ShaderSet.h"

#include <map>

struct SRenderBatchKey
{
    EGeometryKind m_eKind;
    int32_t m_nMaterialId;
    int32_t m_ePrimitive;

    auto operator<=>(const SRenderBatchKey&) const = default;
};

// The skins that one draw call can take.
struct SRenderBatch
{
    CRenderBuffer m_cPlain;
    CRenderBuffer m_cSelected;
    std::vector<CSkin*> m_vGathered; // only during a build
};

// The batches of one level of detail, in drawing order.
using RenderBatchRow = std::map<SRenderBatchKey, SRenderBatch>;

struct SFrameLines
{
    SNodeOverlayBuffers m_cNormal;
    SNodeOverlayBuffers m_cHighlighted;
};

struct SRenderResources
{
    // Null for a level that has no batches yet.
    RenderBatchRow* FindRow(int32_t nLod)
    {
        return nLod >= 0 && nLod < std::ssize(m_vRenderBatches) ? &m_vRenderBatches[size_t(nLod)] : nullptr;
    }

    std::vector<RenderBatchRow> m_vRenderBatches;
    // For each row, the geometry kinds (bit = 1 << kind) whose batches its next build fills anew; the others keep what
    // they hold, on the graphics card too. A row with none is up to date.
    std::vector<uint32_t> m_vuiKindsToBuild;
    // The same for the selection highlight, which is held for one level at a time: m_nHighlightLod, or none at -1.
    // The model's m_bHighlightRebuildPending asks for all of it.
    uint32_t m_uiHighlightKindsToBuild = 0;
    int32_t m_nHighlightLod = -1;
    int32_t m_nCountedLod = -1; // the level that the statistics describe

    SFrameLines m_sFrameLines;
    SFrameLines m_sFrameOnlyLines; // the main branches, which stand in for the tree while it is degraded
    bool m_bFrameOnlyLinesOutOfDate = true;
    std::array<SNodeOverlayBuffers, GEOMETRY_KIND_COUNT> m_aEditedGeometry; // of the target of hand editing

    CShaderManager m_cShaderManager;
    CShaderSet m_cShaders;
    RylMatrix4 m_matViewProjection; // of the view being drawn
    bool m_bFrameTimerRunning = false;
    bool m_bUsedGraphics = false;
};
