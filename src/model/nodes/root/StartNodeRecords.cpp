#include "model/nodes/root/StartNodeRecords.h"

#include "model/graph/PropertyRecord.h"

namespace
{
// From 4096x4096 down to 128x128, halving one side at a time.
std::vector<std::string> ListAtlasSizes()
{
    std::vector<std::string> vSizes;
    for (int nWidth = 4096, nHeight = 4096; nWidth > 64; (nWidth < nHeight ? nHeight : nWidth) /= 2)
        vSizes.push_back(std::to_string(nWidth) + "x" + std::to_string(nHeight));
    return vSizes;
}

CPropertyTable MakeTable()
{
    using namespace Records;
    using enum ETree;
    const std::vector<std::string> vGeometryStyles = {"Triangles", "Quads"};

    // Rows stand in the order in which the property bar shows them.
    const SPropertyRecord aRows[] = {
        Choice(BranchGeometry, "Generation:Geometry:Branches/Caps", vGeometryStyles).Advanced(),
        Choice(LeafGeometry, "Generation:Geometry:Leaves/Fronds/Meshes", vGeometryStyles).Advanced(),
        Choice(SubdivisionGeometry, "Generation:Geometry:Subdivision", vGeometryStyles).Advanced(),

        Real(Radius, "Shape:Radius").Value(10).Min(0).DirtiesNode(),
        Real(Sink, "Shape:Sink").DirtiesNode(),
        Real(Roll, "Shape:Roll").DirtiesNode(),

        Flag(LodEnabled, "Level of Detail:Enabled").UpdatesStates(),
        Choice(LodPreviewStyle, "Level of Detail:Preview style", {"Manual", "Use screen area"}),
        Integer(LodCount, "Level of Detail:Count").Value(3).Range(1, 3),
        Real(LodNear, "Level of Detail:Near").Value(100).Min(0),
        Real(LodFar, "Level of Detail:Far").Value(300).Min(0),
        Real(LodBillboardStart, "Level of Detail:Billboard start").Value(400).Min(0),
        Real(LodBillboardEnd, "Level of Detail:Billboard end").Value(500).Min(0),
        Real(LodTransitionRange, "Level of Detail:Transition range").Value(1).Range(0, 1),
        Real(LodScreenAreaScale, "Level of Detail:Screen area scale").Value(1).Range(0, 5),

        Flag(MakeBillboards, "Compile:Make billboards").Value(true).UpdatesStates(),
        Flag(HorizontalBillboard, "Compile:Horizontal billboard").Value(true).UpdatesStates(),
        Choice(BillboardAtlasSize, "Compile:Billboard atlas size", ListAtlasSizes()).Value(4),

        Choice(LightmapResolution, "Lightmap:Target resolution",
               {"16", "32", "64", "128", "256", "512", "1024", "2048", "4096"})
            .Value(3),
        Choice(LightmapMultiplier, "Lightmap:Display multiplier", {"x1 (Same as target)", "x2", "x4", "x8"}),
        Real(LightmapWorldScale, "Lightmap:World units scale").Value(30.48).Min(0),

        Flag(LeafCollisionEnabled, "Leaf Collision:Enabled").UpdatesStates(),
        Choice(LeafCollisionStyle, "Leaf Collision:Style", {"Classic", "Accelerated", "Best guess"})
            .Value(2)
            .Advanced(),
        Choice(LeafAutomatic, "Leaf Collision:Automatic",
               {"None", "Cull", "Spread", "Spread then cull", "Cull then spread"})
            .Value(4)
            .Advanced(),
        Real(LeafSpreadFactor, "Leaf Collision:Spread factor").Value(1).Min(0),
        Flag(LeafSpreadOut, "Leaf Collision:Spread out").Advanced(),
        Flag(LeafRestoreSpread, "Leaf Collision:Restore spread").Advanced(),
        Real(LeafCullTolerance, "Leaf Collision:Cull tolerance").Value(0.45).Min(0),
        Choice(LeafCollisionTest, "Leaf Collision:Collision test", {"Favor speed", "Favor accuracy"}),
        Flag(LeafCull, "Leaf Collision:Cull").Advanced(),
        Flag(LeafRestoreCulled, "Leaf Collision:Restore culled").Advanced(),
        Flag(LeafViewBased, "Leaf Collision:View based").UpdatesStates(),

        Flag(ProxyAutomatic, "Proxy Collision:Automatic"),
        Real(ProxyScale, "Proxy Collision:Scale").Value(1).Min(0),
        Flag(ProxyCull, "Proxy Collision:Cull").Advanced(),
        Flag(ProxyRestoreCulled, "Proxy Collision:Restore culled").Advanced(),

        Flag(DegradationEnabled, "Degradation:Enabled").UpdatesStates(),
        Flag(DegradationWelding, "Degradation:Allow welding").Value(true).Advanced(),
        Flag(DegradationCollision, "Degradation:Allow collision").Value(true).Advanced(),
        Flag(DegradationLowestLodMesh, "Degradation:Use lowest LOD mesh").Value(true).Advanced(),
        Flag(DegradationSpikes, "Degradation:Draw proxies as spikes").Value(true).Advanced(),
        Real(DegradationSegments, "Degradation:Segments scalar").Value(1).Range(0, 1).Advanced(),
        Real(DegradationFrequency, "Degradation:Frequency scalar").Value(1).Range(0, 1),

        Flag(InteractiveEnabled, "Interactive Degradation:Enabled").UpdatesStates(),
        Flag(InteractivePropagation, "Interactive Degradation:Allow propagation").Advanced(),
        Flag(InteractiveSkinCompute, "Interactive Degradation:Allow skin compute").Value(true).Advanced(),
        Flag(InteractiveWelding, "Interactive Degradation:Allow welding").Advanced(),
        Flag(InteractiveForceCompute, "Interactive Degradation:Allow force compute").Advanced(),
        Flag(InteractiveCurveEditCompute, "Interactive Degradation:Allow curve edit compute").Value(true).Advanced(),
        Real(InteractiveSegments, "Interactive Degradation:Segments scalar").Value(1).Range(0, 1).Advanced(),
        Flag(LowDetailNavigation, "Interactive Degradation:Low detail navigation"),

        Integer(ApexSolverIterations, "APEX:Solver iterations").Value(20).Range(0, 100000).Advanced(),
        Flag(ApexEnableBreaking, "APEX:Enable breaking").Advanced(),
        Real(ApexGravity, "APEX:Gravity").Value(-32).Advanced(),
        Real(ApexBreakSizeScale, "APEX:Break size scale").Value(1).Min(0).Advanced(),
        Real(ApexJointBreakForce, "APEX:Joint break force").Value(1000).Min(0).Advanced(),
        Real(ApexJointBreakTorque, "APEX:Joint break torque").Value(1000).Min(0).Advanced(),
        Real(ApexJointSpringForce, "APEX:Joint spring force").Value(2000).Min(0).Advanced(),
        Real(ApexJointDamping, "APEX:Joint damping").Value(500).Min(0).Advanced(),
        Real(ApexBranchSwingRange, "APEX:Branch swing range").Value(50).Min(0).Advanced(),
        Real(ApexPlasticThreshold, "APEX:Plastic threshold angle").Value(30).Min(0).Advanced(),
        Real(ApexLengthMoment, "APEX:Length moment").Value(1).Min(0).Advanced(),
        Real(ApexRadialMoment, "APEX:Radial moment").Value(0.1).Min(0).Advanced(),
        Real(ApexCrossScale1, "APEX:Cross scale 1").Value(1.25).Advanced(),
        Real(ApexCrossScale2, "APEX:Cross scale 2").Value(1.25).Advanced(),
        Real(ApexBrokenMoment, "APEX:Broken moment multiplier").Value(0.05).Min(0).Advanced(),
        Real(ApexDistributeMass, "APEX:Distribute mass").Value(0.5).Range(0, 1).Advanced(),
        Real(ApexMassScalar, "APEX:Mass scalar").Value(1).Min(0).Advanced(),
        Choice(ApexRestAction, "APEX:Rest State:Action", {"Don't try", "Filter only", "Find rest state"})
            .Value(1)
            .DirtiesNode()
            .DirtiesGeometry()
            .UpdatesStates()
            .Advanced(),
        Real(ApexRestGravity, "APEX:Rest State:Gravity").Advanced(),
        Integer(ApexRestStalledIterations, "APEX:Rest State:Max iteration w/o improvement")
            .Value(50)
            .Range(0, 100000)
            .Advanced(),
        Integer(ApexRestSleepIterations, "APEX:Rest State:Max iterations until sleep")
            .Value(10000)
            .Range(0, 100000)
            .Advanced(),
        Real(ApexRestFilterScalar, "APEX:Rest State:Filter scalar").Value(1.2).Min(0).Advanced(),
        Filename(ApexWindAsset, "APEX:Leaf Particles:Wind asset").Advanced(),
        Real(ApexProjectileSize, "APEX:Projectiles:Size").Value(1).Min(0).Advanced(),
        Real(ApexProjectileDensity, "APEX:Projectiles:Density").Value(0.1).Min(0).Advanced(),
        Real(ApexProjectileSpread, "APEX:Projectiles:Spread").Value(0.5).Min(0).Advanced(),
        Real(ApexProjectileSpeed, "APEX:Projectiles:Speed").Value(100).Min(0).Advanced(),
        Real(ApexProjectileVariation, "APEX:Projectiles:Variation").Min(0).Advanced(),

        Integer(RandomizeWithSeed, "Global:Randomize with seed").Range(0, 10000000),

        Flag(UseCompression, "File:Use compression").Value(true).Advanced(),
        Flag(EmbedGeometry, "File:Embed geometry").Value(true).UpdatesStates().Advanced(),
        Flag(ComputeAoOnLoad, "File:Compute AO on load").Advanced(),
        Flag(FixLeafWinding, "File:Fix leaf winding").Advanced(),
        Flag(MaximizeCompatibility, "File:Maximize compatibility"),

        Text(UserData1, "Custom:User data 1").Advanced(),
        Text(UserData2, "Custom:User data 2").Advanced(),
        Text(UserData3, "Custom:User data 3").Advanced(),
        Text(UserData4, "Custom:User data 4").Advanced(),
        Text(UserData5, "Custom:User data 5").Advanced(),
    };
    return CPropertyTable(aRows, {"Random Seeds:Physics"});
}
} // namespace

const CPropertyTable& GetStartNodeTable()
{
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
