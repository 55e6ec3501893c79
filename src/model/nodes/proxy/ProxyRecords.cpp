#include "model/nodes/proxy/ProxyRecords.h"

#include "model/graph/PropertyRecord.h"

namespace
{
using namespace Records;

constexpr int c_nSkinSeed = 0;

CRow ProxyCurve(EProxy eRecord, const char* pszName, double dValue)
{
    return Curve(eRecord, pszName).Value(dValue).Variance(0).Min(0).Seed(c_nSkinSeed).DirtiesNode().DirtiesGeometry();
}

CPropertyTable MakeTable()
{
    using enum EProxy;

    // Rows stand in the order in which the property bar shows them.
    const SPropertyRecord aRows[] = {
        ProxyCurve(UpRotation, "Rotation:Up", 0).Variance(0.5),
        ProxyCurve(OutRotation, "Rotation:Out", 0),
        ProxyCurve(RightRotation, "Rotation:Right", 0),

        Real(SpikeHeight, "Geometry:Spike height").Value(20).Min(0).Seed(c_nSkinSeed).DirtiesGeometry(),
        Real(SpikeRadius, "Geometry:Spike radius").Value(1).Min(0).Seed(c_nSkinSeed).DirtiesGeometry().Advanced(),
        MeshList(Mesh, "Geometry:Mesh").OffersSpikes().Seed(c_nSkinSeed).DirtiesGeometry(),

        Flag(AllowCollision, "Collision:Allow")
            .Value(true)
            .Seed(c_nSkinSeed)
            .DirtiesNode()
            .DirtiesGeometry()
            .Advanced(),
        ProxyCurve(GlobalScale, "Collision:Global scale", 1).Advanced(),
        ProxyCurve(SelfScale, "Collision:Self scale", 1).Advanced(),
        ProxyCurve(WeightScale, "Collision:Weight scale", 1).Advanced(),
    };
    return CPropertyTable(aRows, {"Random Seeds:Skin"});
}
} // namespace

const CPropertyTable& GetProxyTable()
{
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
