/*
 * Builds the table that describes each property of a zone: its name in the bar, default, range,
 * random seed and what a change to it sets off. Small helpers stack these traits, from a plain
 * curve to one with a placement or skin seed, and the rows add what is special to them. Each row
 * carries its EZone index, so the order in the bar is independent of the order of the enum. The
 * table is made on first use and shared from then on.
 */
#include "model/nodes/zone/ZoneRecords.h"

#include "model/graph/PropertyRecord.h"

namespace
{
using namespace Records;

// The values match the positions of the first two seed names that are handed to the table at the
// end of MakeTable.
enum class ESeed
{
    Placement = 0,
    Skin = 1
};

// It has no seed, so its variance is not drawn.
CRow PlainCurve(EZone eRecord, const char* pszName, double dValue)
{
    // The variance set here is a starting point: a row can set it again further along the chain,
    // as Distance does with 0.5.
    return Curve(eRecord, pszName).Value(dValue).Variance(0).DirtiesNode();
}

CRow PlacementCurve(EZone eRecord, const char* pszName, double dValue)
{
    return PlainCurve(eRecord, pszName, dValue).Seed(ESeed::Placement);
}

CRow SkinCurve(EZone eRecord, const char* pszName, double dValue)
{
    return PlainCurve(eRecord, pszName, dValue).Seed(ESeed::Skin);
}

// The bar is rebuilt because these switches decide which other properties are shown or enabled.
CRow MeshSwitch(EZone eRecord, const char* pszName)
{
    return Flag(eRecord, pszName).Seed(ESeed::Skin).DirtiesNode().RebuildsBar();
}

// Defaults work together with the code that reads them. An up rotation of -0.5 is a turn of -90
// degrees, as the zone multiplies by 180, and Size starts out disabled because the actual size is
// on. "Adapt to masks" rebuilds the bar since it enables the iteration scale; "Area influence"
// governs no other property and does not.
CPropertyTable MakeTable()
{
    using enum EZone;
    using P = ECurvePreset;

    // Rows stand in the order in which the property bar shows them. Children are placed on the mesh, so whatever
    // changes that calls for a new compute.
    const SPropertyRecord aRows[] = {
        PlacementCurve(Distance, "Placement:Distance", 0.5).Variance(0.5).Range(0, 1).Advanced(),
        PlacementCurve(Radius, "Placement:Radius", 1).Min(0).RegeneratesChildren(),
        PlacementCurve(MaxDistance, "Placement:Max distance", 0).Profile(P::Round).RegeneratesChildren(),
        PlacementCurve(MinDistance, "Placement:Min distance", 0).Profile(P::Max).RegeneratesChildren().Advanced(),
        PlacementCurve(Angle, "Placement:Angle", 0).Advanced(),
        PlacementCurve(Exponent, "Placement:Exponent", 1).Advanced(),
        SkinCurve(Alignment, "Placement:Orientation:Alignment", 0).Range(0, 1).Advanced(),
        SkinCurve(Hang, "Placement:Orientation:Hang", 0).Range(0, 1).Advanced(),
        SkinCurve(UpRotation, "Placement:Orientation:Up rotation", -0.5),
        SkinCurve(OutRotation, "Placement:Orientation:Out rotation", 0),
        SkinCurve(RightRotation, "Placement:Orientation:Right rotation", 0),

        MeshSwitch(MeshEnable, "Meshes:Enable").UpdatesStates(),
        MeshSwitch(IncludeInModel, "Meshes:Include in model"),
        MeshSwitch(PlaceAtOrigin, "Meshes:Place at origin"),
        MeshSwitch(UseActualSize, "Meshes:Use actual size").Value(true),
        SkinCurve(Size, "Meshes:Size", 1).Min(0),
        ProfileCurve(MeshLod, "Meshes:Level of detail", P::LinearDecay)
            .Min(0)
            .Seed(ESeed::Skin)
            .DirtiesNode()
            .Advanced(),
        MeshSwitch(ApplyWind, "Meshes:Apply wind").Advanced(),
        MeshList(Meshes, "Meshes:Meshes").Seed(ESeed::Placement).DirtiesNode(),

        Flag(AreaInfluence, "Meshes:Growth:Area influence").DirtiesNode(),
        Flag(AdaptToMasks, "Meshes:Growth:Adapt to masks").DirtiesNode().RebuildsBar(),
        PlainCurve(IterationScale, "Meshes:Growth:Iteration scale", 1).Min(0).Advanced(),
        Real(SurfaceAdhesion, "Meshes:Growth:Surface Adhesion").Range(0, 1).DirtiesNode(),
        PlainCurve(ForceInfluence, "Meshes:Growth:Influence of forces", 0.5).Range(0, 1).Advanced(),
        Real(ConstantSink, "Meshes:Growth:Constant sink").Min(0).DirtiesNode().Advanced(),
        Real(SlopeSink, "Meshes:Growth:Slope based sink").Min(0).DirtiesNode().Advanced(),

        Real(OcclusionOffset, "Ambient Occlusion:Offset").Value(0.5).RebuildsBatches().Advanced(),
        Real(OcclusionContrast, "Ambient Occlusion:Contrast").Value(1).Min(0).RebuildsBatches().Advanced(),
        Real(OcclusionMin, "Ambient Occlusion:Min").Value(0.3).Range(0, 1).RebuildsBatches().Advanced(),
        Real(OcclusionMax, "Ambient Occlusion:Max").Value(1).Range(0, 1).RebuildsBatches().Advanced(),

        SkinCurve(LightmapScale, "Lightmap:Scale", 1).Min(0),
    };
    // The order of these names matters, as the ESeed values pick from them by number: inserting a
    // name at the front would shift the others.
    return CPropertyTable(aRows, {"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"});
}
} // namespace

const CPropertyTable& GetZoneTable()
{
    // A local static is built once, even if several threads make the first call together, and the
    // returned reference stays valid until the program ends.
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
