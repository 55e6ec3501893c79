// A node kind that shows whatever skins a test gives it, and a model with some of them.
#pragma once

#include "geometry/Skin.h"
#include "support/model/ModelFixture.h"

#include <deque>

class CShapeNode : public CStickNode
{
public:
    struct SShape
    {
        EGeometryKind m_eKind;
        int m_nMaterialId;
        CSkin m_cSkin;
    };

    std::string GetClassName() const override { return "Shape"; }
    SObjectGuid GetKindId() const override { return {0x571C4, 7, 8, 9}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CShapeNode>(); }

    // An upright square that faces -y, with wind values that every motion answers to. It is stored as its kind asks.
    CSkin& AddSquare(EGeometryKind eKind, const RylVector3& vecCentre, float fSide, int nMaterialId = 0,
                     bool bQuad = false);

    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    void AddBranchesToBuffer(const SBufferRequest& request) override;

    std::deque<SShape> m_vShapes;
};

class CShapeTest : public CModelTest
{
protected:
    // A computed node with a generator of its own.
    CShapeNode& AddShapeNode();
};
