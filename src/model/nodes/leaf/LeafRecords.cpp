/*
 * Describes the properties of leaves as one table that is built once and shared by its callers.
 * Small helpers start a curve with the seed, limits and dirty marks its family has in common, and
 * each row chains on what is special to it. A row names its record by ELeaf number, which is
 * independent of the row's position: the number decides the order of random draws, the position
 * the order in the property bar. GetLeafTable is the way in from outside.
 */
#include "model/nodes/leaf/LeafRecords.h"

#include "model/graph/PropertyRecord.h"

namespace
{
using namespace Records;

// The numbers follow the order of the "Random Seeds" names at the end of MakeTable: 0 goes with
// Placement, 1 with Skin, 2 with Level of detail. Change both together, or a family of records
// would be paired with the wrong seed name.
enum class ESeed
{
    Placement = 0,
    Skin = 1,
    // Keep and Fuzziness are the two rows that use this seed, and they ask for it themselves after
    // TransitionCurve.
    Lod = 2
};

// A curve that varies from leaf to leaf and says where or when it grows.
CRow PlacementCurve(ELeaf eRecord, const char* pszName, double dValue, double dVariance = 0)
{
    // Records with one seed draw from it in ELeaf order, so moving a row to a helper with another
    // seed changes the random values of the records after it as well. An omitted variance is 0:
    // SurfaceAdhesion is 1 for each leaf, whereas Distance has a variance of 0.5 around 0.5.
    return Curve(eRecord, pszName).Value(dValue).Variance(dVariance).Seed(ESeed::Placement).DirtiesNode();
}

// A curve that varies from leaf to leaf and shapes its geometry.
CRow SkinCurve(ELeaf eRecord, const char* pszName, double dValue, double dVariance = 0)
{
    // Sets no limits, so a row that needs them adds Min or Range itself. Size gets a floor of 0,
    // while the three rotations stay unbounded and may be negative.
    return Curve(eRecord, pszName).Value(dValue).Variance(dVariance).Seed(ESeed::Skin).DirtiesGeometry();
}

// The same for a value from 0 to 1.
CRow SkinShare(ELeaf eRecord, const char* pszName, double dValue, double dVariance = 0)
{
    // A row with another interval has to start from SkinCurve, as CardPivotX does for -0.5 to 0.5
    // and LifeDuration for 0 to 2.
    return SkinCurve(eRecord, pszName, dValue, dVariance).Range(0, 1);
}

// A curve of the transition between levels of detail. It has no seed, so its variance is not drawn.
CRow TransitionCurve(ELeaf eRecord, const char* pszName, double dValue, double dVariance = 0)
{
    // Only the floor of 0 is common to these curves. Rows add their own ceiling, such as 2 for
    // CollapsePoint and 1 for CollapseLine, and LodSizeScale and Keep have none.
    return Curve(eRecord, pszName).Value(dValue).Variance(dVariance).Min(0).DirtiesGeometry();
}

// Starts at 1 with no variance and a floor but no ceiling, under a clamped profile that grows
// linearly. StartSize does not use it, because it starts at 0, ends at 1 and has no such profile.
CRow GrowthCurve(ELeaf eRecord, const char* pszName)
{
    return PlacementCurve(eRecord, pszName, 1).Min(0).Profile(ECurvePreset::LinearGrowth).ClampProfile();
}

// Rows may be reordered to rearrange the bar: Weld is record 45 yet comes first, and Size is
// record 0 yet comes thirteenth. The group before the first colon is more than a label, since the
// leaf's tabs and its test for "Season:" and "Growth:" search for that text. RebuildsBar belongs
// on a record that decides what the bar shows or enables: Orientation and GlobalStyle choose which
// records are listed, and Weld, UseActualSize and IgnoreSizeScalar lock or free others.
CPropertyTable MakeTable()
{
    using enum ELeaf;
    using P = ECurvePreset;

    // Rows stand in the order in which the property bar shows them.
    const SPropertyRecord aRows[] = {
        Flag(Weld, "Placement:Weld").DirtiesNode().RebuildsBar(),
        Flag(UnifyOrientation, "Placement:Unify orientation").DirtiesNode().RebuildsBar(),
        PlacementCurve(SurfaceAdhesion, "Placement:Surface adhesion", 1).Range(0, 1).Advanced(),
        PlacementCurve(Distance, "Placement:Distance", 0.5, 0.5).Range(0, 1).Advanced(),
        PlacementCurve(MaxDistance, "Placement:Max distance", 4).Profile(P::Round).RegeneratesChildren(),
        PlacementCurve(MinDistance, "Placement:Min distance", 0.5).Profile(P::Max).RegeneratesChildren().Advanced(),
        PlacementCurve(Exponent, "Placement:Exponent", 1).Advanced(),
        PlacementCurve(Angle, "Placement:Angle", 0.35).Parent(P::Droop).Advanced(),
        SkinCurve(SpreadScalar, "Placement:Spread scalar", 1).Min(0).Advanced(),
        SkinCurve(CullScalar, "Placement:Cull scalar", 1).Min(0).Advanced(),
        Flag(IgnoreSpread, "Placement:Ignore spread").DirtiesNode().Advanced(),
        Flag(EditCollision, "Placement:Edit leaf collision..."),

        SkinCurve(Size, "Leaves:Size", 4, 0.5).Min(0).Advanced(),
        Flag(UseActualSize, "Leaves:Use actual size").DirtiesGeometry().RebuildsBar().Advanced(),
        Flag(IgnoreSizeScalar, "Leaves:Ignore size scalar").DirtiesGeometry().RebuildsBar(),
        Flag(Flip, "Leaves:Flip").Value(true).DirtiesGeometry().Advanced(),
        MeshList(Type, "Leaves:Type")
            .OffersCards()
            .OffersInherit()
            .OffersSimpleLeaf()
            .Seed(ESeed::Skin)
            .DirtiesGeometry(),

        Choice(Orientation, "Meshes:Orientation", {"Default", "Sky sensitive", "Camera facing"})
            .DirtiesNode()
            .RebuildsBar(),
        SkinShare(ParentSensitivity, "Meshes:Sensitivity:Parent", 0.8),
        SkinShare(ParentAmount, "Meshes:Sensitivity:Parent amount", 0.8),
        SkinShare(AngleSensitivity, "Meshes:Sensitivity:Angle", 0.8),
        SkinShare(SkySensitivity, "Meshes:Sensitivity:Sky", 0.5),
        Flag(FaceCamera, "Meshes:Face camera").DirtiesGeometry(),
        SkinShare(Alignment, "Meshes:Alignment", 1).Advanced(),
        SkinShare(Hang, "Meshes:Hang", 0.5),
        SkinCurve(UpRotation, "Meshes:Up rotation", 0),
        SkinCurve(OutRotation, "Meshes:Out rotation", 0),
        SkinCurve(RightRotation, "Meshes:Right rotation", 0),
        SkinCurve(MeshJitter, "Meshes:Jitter", 0).Profile(P::Max),

        SkinCurve(CardAspectRatio, "Cards:Aspect ratio", 1, 0.1).Min(0).Advanced(),
        SkinShare(CardJitter, "Cards:Jitter", 0.4).Advanced(),
        SkinCurve(CardPivotX, "Cards:X pivot offset", 0, 0.05).Range(-0.5, 0.5).Advanced(),
        SkinCurve(CardPivotY, "Cards:Y pivot offset", 0.15, 0.05).Range(-0.5, 0.5).Advanced(),
        SkinShare(CardOffsetA, "Cards:Leaf card offset A", 0, 1).Advanced(),
        SkinShare(CardOffsetB, "Cards:Leaf card offset B", 0, 1).Advanced(),
        SkinShare(CardOffsetC, "Cards:Leaf card offset C", 0, 1).Advanced(),
        SkinShare(CardOffsetD, "Cards:Leaf card offset D", 0, 1).Advanced(),

        Choice(GlobalStyle, "Lighting:Global style", {"Parent curve reference", "Anatomical anchor"})
            .DirtiesNode()
            .RebuildsBar(),
        Flag(PerVertexSmoothing, "Lighting:Per vertex smoothing").DirtiesGeometry(),
        SkinCurve(GlobalReference, "Lighting:Global reference", 1)
            .HideValue()
            .Min(0)
            .Parent(P::LinearGrowth)
            .Advanced(),
        SkinShare(GlobalAnchor, "Lighting:Global anchor", 0.5),
        SkinShare(GlobalSmoothing, "Lighting:Global smoothing", 0.5),
        SkinShare(LocalSmoothing, "Lighting:Local smoothing", 0.5).Advanced(),
        SkinShare(CardSmoothing, "Lighting:Card smoothing", 0.5).Advanced(),
        SkinShare(Puffiness, "Lighting:Puffiness", 0),
        ProfileCurve(LightingRange, "Lighting:Range", P::LinearGrowth)
            .Value(0)
            .Range(0, 1)
            .DirtiesGeometry()
            .Advanced(),

        SkinShare(Dimming, "Ambient Occlusion:Dimming", 0).Parent(P::LinearDecay).Cascade(1).Profile(P::Max).Advanced(),
        Real(OcclusionOffset, "Ambient Occlusion:Offset").Value(0.5).RebuildsBatches().Advanced(),
        Real(OcclusionContrast, "Ambient Occlusion:Contrast").Value(1).Min(0).RebuildsBatches().Advanced(),
        Real(OcclusionMin, "Ambient Occlusion:Min").Value(0.3).Range(0, 1).RebuildsBatches().Advanced(),
        Real(OcclusionMax, "Ambient Occlusion:Max").Value(1).Range(0, 1).RebuildsBatches().Advanced(),

        SkinCurve(WindScalar, "Wind:Scalar", 1).Range(-10, 10).Profile(P::ExpGrowth),
        Choice(WindGroup, "Wind:Group", {"1", "2"}).DirtiesNode().Advanced(),
        Flag(EditGlobalWind, "Wind:Edit global wind").PlainEdit().DirtiesNode().Advanced(),

        Flag(KeepOverride, "Level of Detail:Keep override").DirtiesGeometry().Advanced(),
        TransitionCurve(LodSizeScale, "Level of Detail:Size scale", 2, 0.1),
        TransitionCurve(Keep, "Level of Detail:Keep", 0.25, 0.1)
            .Seed(ESeed::Lod)
            .Profile(P::LinearDecay)
            .AltProfileColour(),
        Curve(PositionInfluence, "Level of Detail:Position influence")
            .Value(1)
            .HideValue()
            .Range(0, 1)
            .Parent(P::LinearDecay)
            .ClampParent()
            .Cascade(1)
            .DirtiesNode()
            .RegeneratesChildren()
            .Advanced(),
        Real(SizeInfluence, "Level of Detail:Size influence").Range(0, 1).DirtiesGeometry().Advanced(),
        TransitionCurve(Fuzziness, "Level of Detail:Fuzziness", 0.5)
            .HideValue()
            .Max(1)
            .NoParent()
            .Seed(ESeed::Lod)
            .Advanced(),
        Curve(MeshIndex, "Level of Detail:Mesh index")
            .Value(1)
            .Range(0, 1)
            .Profile(P::LinearDecay)
            .AltProfileColour()
            .DirtiesNode()
            .RegeneratesChildren(),
        TransitionCurve(CollapsePoint, "Level of Detail:Collapse:Point %", 0.65).Max(2),
        TransitionCurve(CollapseLine, "Level of Detail:Collapse:Line %", 0.75).Max(1),
        TransitionCurve(GrowPoint, "Level of Detail:Grow:Point %", 0.8).Max(2),
        TransitionCurve(GrowScaleX, "Level of Detail:Grow:Size Scale:X", 1).Max(2),
        TransitionCurve(GrowScaleY, "Level of Detail:Grow:Size Scale:Y", 1).Max(2),
        TransitionCurve(GrowScaleZ, "Level of Detail:Grow:Size Scale:Z", 1).Max(2),

        GrowthCurve(GrowthSpeed, "Growth:Speed scale"),
        PlacementCurve(StartSize, "Growth:Start Scalars:Size", 0).Range(0, 1),
        GrowthCurve(StartOrientation, "Growth:Start Scalars:Orientation"),
        GrowthCurve(StartRotation, "Growth:Start Scalars:Rotation"),
        Choice(GrowthSync, "Growth:Timing:Sync with", {"Parent", "Siblings", "Parent's start and end", "In place"})
            .DirtiesNode(),
        PlacementCurve(GrowthStart, "Growth:Timing:Start %", 1).Range(0, 1),
        PlacementCurve(GrowthOffset, "Growth:Timing:Offset", 0),
        PlacementCurve(OrientationTime, "Growth:Timing:Orientation time", 2).Min(0),

        SkinCurve(SeasonStartDistance, "Season:Start distance", 30, 0.05).Min(0),
        SkinShare(SeasonSensitivity, "Season:Anatomical sensitivity", 0.8),
        SkinShare(ChangeDuration, "Season:Change duration", 0.2, 0.05).Profile(P::LinearGrowth),
        SkinCurve(LifeDuration, "Season:Life duration", 0.2, 0.05).Range(0, 2),
        SkinCurve(Visibility, "Season:Visibility", 0, 0.05).Range(-1, 1).Profile(P::Max),
        Choice(VisibilityStyle, "Season:Visibility style", {"Pop", "Scale", "Scale in, pop out", "pop in, scale out"})
            .DirtiesNode()
            .RebuildsBar(),

        SkinCurve(LightmapScale, "Lightmap:Scale", 1).Min(0).DirtiesNode(),
    };
    // One name for each ESeed value, in the order of those values.
    return CPropertyTable(aRows, {"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"});
}
} // namespace

const CPropertyTable& GetLeafTable()
{
    // Built on the first call, not at program start, so it is ready even for a caller that runs
    // during static initialisation. The language makes concurrent first calls wait until the table
    // is complete.
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
