// The kinds of geometry that a single node can be asked for, when it is drawn apart from the render batches.
#pragma once

#include "model/DrawFlags.h"

#include <span>

class CNode;
class CTreeModel;
struct SBufferRequest;
struct SNodeOverlayBuffers;

struct SDrawGroup
{
    // Adds the node's own geometry of this kind, without its children's.
    void AddGeometry(CNode& node, int nLod, SNodeOverlayBuffers& buffers) const;
    bool UsesQuads(const CTreeModel& model) const;

    EGeometryKind m_eKind;
    void (CNode::*m_pfnAdd)(const SBufferRequest&);
    bool (CTreeModel::*m_pfnUsesQuads)() const; // none: always triangles
    int m_nWindGroup = 1;
};

std::span<const SDrawGroup> GetDrawGroups();
