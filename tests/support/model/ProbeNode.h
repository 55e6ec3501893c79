// A node kind for testing generators: it has a record of every sort, and as a parent it has whatever shape a test sets.
#pragma once

#include "model/graph/PropertyRecord.h"
#include "support/model/ModelFixture.h"

enum class EProbe
{
    Size,         // a curve with variance, from the seed "Shape"
    Seed,         // a uniform random number, from the seed "Shape"
    Tint,         // a curve with variance, from the seed "Look"
    Sides,        // an integer of 3 to 8
    Bark,         // materials, from the seed "Look"
    Leaves,       // meshes and materials, from the seed "Shape"
    Sync,         // makes Leaves take the row that Bark chose
    Displacement, // a displacement source
};

class CProbeNode : public CNode
{
public:
    CProbeNode() : CNode(GetTable()) {}

    std::string GetClassName() const override { return "Probe"; }
    SObjectGuid GetKindId() const override { return {0x9709E, 1, 2, 3}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CProbeNode>(); }
    int GetGroupMasterIndex() const override { return static_cast<int>(EProbe::Sync); }
    bool UsesSharedGroupChoice(const PropertyList& vProperties) const override
    {
        return vProperties[GetGroupMasterIndex()]->GetBool();
    }

    void Compute() override { ComputeStartPosition(); }
    float GetLength() const override { return m_fLength; }
    SChildCountRange GetChildCountRange() const override { return m_sFork; }
    std::vector<RylVector2> GetSpineProfile() const override { return m_vBends; }
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override
    {
        spot.m_matFrame = m_matChildFrame;
        spot.m_matFrame.RotateAxisAngle(c_vecUnitZ, request.m_fTurn * 360.0f);
        return true;
    }

    float m_fLength = 1.0f;
    SChildCountRange m_sFork;
    std::vector<RylVector2> m_vBends;
    RylMatrix3 m_matChildFrame{c_vecUnitY, c_vecUnitZ, c_vecUnitX}; // level with its y axis up: needs no aligning

private:
    static const CPropertyTable& GetTable()
    {
        using namespace Records;
        static const SPropertyRecord c_aRecords[] = {
            Curve(EProbe::Size, "Probe:Size").Value(10).Variance(2).Seed(0).DirtiesNode(),
            NodeSeed(EProbe::Seed, "Probe:Seed").Seed(0),
            Curve(EProbe::Tint, "Probe:Tint").Value(1).Variance(0.5).Seed(1).DirtiesGeometry(),
            Integer(EProbe::Sides, "Probe:Sides").Value(4).Range(3, 8).DirtiesGeometry(),
            MaterialList(EProbe::Bark, "Probe:Bark").Seed(1),
            MeshList(EProbe::Leaves, "Probe:Leaves").OffersSimpleLeaf().Seed(0),
            Flag(EProbe::Sync, "Probe:Sync"),
            Displacement(EProbe::Displacement, "Probe:Displacement").Value(-2),
        };
        static const CPropertyTable c_table(c_aRecords, {"Random Seeds:Shape", "Random Seeds:Look"});
        return c_table;
    }
};

class CProbeTest : public CModelTest
{
protected:
    CProbeTest() { m_model.AddNodeTemplate(std::make_unique<CProbeNode>()); }

    CGenerator* AddProbes(CGenerator* pParent, int nCount) { return m_model.Add("Probe", pParent, nCount); }
};
