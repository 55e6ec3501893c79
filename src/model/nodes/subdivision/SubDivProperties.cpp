/*
 * Describes the properties of a subdivision branch as one table of records. MakeTable writes one
 * row for each ESubDiv id, with its path and label, limits, presets, seed and the updates that a
 * change calls for, as far as the row needs them, and hands the rows to CPropertyTable with the
 * names of the two seeds. GetSubDivPropertyTable builds that table on the first call and gives out
 * the same one afterwards. A row is tied to its id by the enumerator it names and not by its
 * place, so the order may differ from that of ESubDiv: Return stands before PerturbanceSeed here.
 */
#include "model/nodes/subdivision/SubDivProperties.h"

#include "model/graph/PropertyRecord.h"

namespace
{
// The random seeds that rows can name with Seed(). Their order is that of the seed names passed to
// CPropertyTable at the end of MakeTable, so the two lists have to change together. The seed of a
// row and the stage it dirties are separate choices: AbsoluteRadius draws from Skin but dirties
// the spine, while PhysicsDensity draws from Spine and dirties the geometry. Rows such as Accuracy
// and SegmentStyle name no seed.
enum class ESubDivSeed
{
    // Named by the rows for length, start angle, roll, the perturbance curves and their node seed,
    // and also by wind weight, wind rotation and physics density.
    Spine,
    // Named by the rows for the radii, flares, squeeze, cap shape, texture coordinate curves,
    // displacement curves and lightmap scale. Both material lists name it too, so this seed bears
    // on more than the shape.
    Skin
};

// Each row starts with a builder from Records and chains what sets it apart. Length, for example,
// starts at 20 with a variance of 5 and a minimum of 0, draws from the Spine seed and dirties the
// spine. A style and its alternatives are all rows of their own: LengthStyle stands beside Length
// and LengthPercent, RadiusStyle beside both radii. The enumerators brought in by using enum share
// this scope, so two of the same name do not compile, and one named like a builder, Curve for
// instance, would hide that builder here.
CPropertyTable MakeTable()
{
    using namespace Records;
    using enum ESubDiv;
    using enum ESubDivSeed;
    using enum ECurvePreset;
    // Shared by the control point styles for new and for resampled hand-drawn curves. A choice is
    // kept as its place in the list, so Corner is 0, Linear 1 and Smooth 2. A new style belongs at
    // the end, or the numbers of the present ones shift. Both rows dirty the spine, but only the
    // resampling one also rebuilds the hand-drawn curve.
    const std::vector<std::string> vPointStyles = {"Corner", "Linear", "Smooth"};
    // Shared by the length, radius and physics bone styles, where 1 means relative, as in
    // c_nRelativeMeasure. SegmentStyle cannot use this list: it offers Relative first and Absolute
    // second, so there 1, its starting value, means absolute, as in c_nAbsoluteSegments. Swapping
    // the words in either list would turn the meaning of the number round while the constants in
    // SubDivChoice stayed as they are.
    const std::vector<std::string> vMeasureStyles = {"Absolute", "Relative"};
    // Shared by the base and the detail style, so an entry added or moved here changes both rows
    // at once. The numbers run from 0 for Relative to 3 for Absolute. The cap has no such style:
    // its rows under Texture Coordinates are an angle and a coverage, whose lower limit of 0.01
    // keeps it above zero.
    const std::vector<std::string> vTexCoordStyles = {"Relative", "U relative", "V relative", "Absolute"};

    // Rows stand in the order in which the property bar shows them.
    const SPropertyRecord aRows[] = {
        Integer(Accuracy, "Segments:Accuracy").Value(50).Range(0, 100000).DirtiesSpine(),
        Choice(SegmentStyle, "Segments:Length Style", {"Relative", "Absolute"})
            .Value(1)
            .DirtiesSpine()
            .UpdatesStates()
            .RebuildsBar(),
        Curve(RelativeSegments, "Segments:Relative length").Value(20).Min(0).Distribution(Max).DirtiesSpine(),
        IntegerCurve(AbsoluteSegments, "Segments:Absolute length")
            .Value(20)
            .Range(1, 100000)
            .Distribution(Max)
            .DirtiesSpine(),
        IntegerCurve(RadialSegments, "Segments:Radial").Value(10).Range(3, 100000).Profile(Max).DirtiesGeometry(),
        IntegerCurve(CapRings, "Segments:Cap rings").Value(2).Range(1, 100000).Distribution(Max).DirtiesSpine(),

        Choice(LengthStyle, "Spine:Length style", vMeasureStyles).DirtiesSpine().RebuildsBar(),
        Curve(Length, "Spine:Length").Value(20).Variance(5).Min(0).Cascade(1).Seed(Spine).DirtiesSpine(),
        Curve(LengthPercent, "Spine:Length %").Value(0.5).Variance(0).Min(0).Cascade(1).Seed(Spine).DirtiesSpine(),
        Curve(StartAngle, "Spine:Start angle").Variance(0).Range(0, 1).Seed(Spine).DirtiesSpine(),
        Curve(Roll, "Spine:Roll").Variance(0).Range(-1, 1).Profile(Max).Seed(Spine).DirtiesSpine(),
        Flag(Perturbance, "Spine:Perturbance:Enabled").Value(1).DirtiesSpine().RebuildsBar(),
        Curve(Disturbance, "Spine:Perturbance:Disturbance")
            .Value(0.1)
            .Variance(0.05)
            .Profile(LinearGrowth)
            .Seed(Spine)
            .DirtiesSpine(),
        Curve(JinkFrequency, "Spine:Perturbance:Jink frequency")
            .Value(0.05)
            .Variance(0)
            .Range(0, 1)
            .Profile(Round)
            .Seed(Spine)
            .DirtiesSpine(),
        Curve(JinkAmount, "Spine:Perturbance:Jink amount")
            .Value(0.25)
            .Variance(0.2)
            .Min(0)
            .Profile(Round)
            .Seed(Spine)
            .DirtiesSpine(),
        Curve(Return, "Spine:Perturbance:Return")
            .Value(0.25)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .Seed(Spine)
            .DirtiesSpine(),
        NodeSeed(PerturbanceSeed, "Spine:Perturbance:Seed").Seed(Spine).DirtiesSpine(),

        Flag(ToggleHandDrawn, "Hand Drawn:Toggle hand drawn").DirtiesSpine().UpdatesStates().PlainEdit(),
        Curve(NewCurveFit, "Hand Drawn:New:Curve fit").Value(0.75).Min(0),
        Choice(NewControlPointStyle, "Hand Drawn:New:Control point style", vPointStyles).DirtiesSpine(),
        Curve(ResampleCurveFitScalar, "Hand Drawn:Resample:Curve fit scalar").Value(1).Min(0).RebuildsHandDrawn(),
        Choice(ResampleControlPointStyle, "Hand Drawn:Resample:Control point style", vPointStyles)
            .DirtiesSpine()
            .RebuildsHandDrawn(),

        Choice(RadiusStyle, "Branch:Radius style", vMeasureStyles).DirtiesSpine().RebuildsBar(),
        Curve(AbsoluteRadius, "Branch:Absolute radius")
            .Value(3)
            .Variance(0.05)
            .Min(0)
            .Profile(LinearDecay)
            .Seed(Skin)
            .DirtiesSpine(),
        Curve(RelativeRadius, "Branch:Relative radius")
            .Value(1)
            .Variance(0.05)
            .Min(0)
            .Profile(LinearDecay)
            .Seed(Skin)
            .DirtiesSpine(),
        Curve(CollisionRadiusScale, "Branch:Collision radius scale")
            .Value(1)
            .Variance(0.05)
            .Range(0, 2)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesSpine(),
        Curve(JoinSmooth, "Branch:Intersection:Smooth").Value(0.5).Variance(0.05).Min(0).Seed(Skin).DirtiesSpine(),
        Curve(RelaxScale, "Branch:Intersection:Relax scale")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Profile(ExpDecay)
            .Seed(Skin)
            .DirtiesSpine(),
        Curve(UpperSpread, "Branch:Intersection:Upper spread").Variance(0.05).Min(0).Seed(Skin).DirtiesSpine(),
        Curve(LowerSpread, "Branch:Intersection:Lower spread").Variance(0.05).Min(0).Seed(Skin).DirtiesSpine(),
        Curve(TexturePull, "Branch:Intersection:Texture pull").Value(1).Variance(0).Range(0, 2).DirtiesSpine(),
        Curve(TextureDensity, "Branch:Intersection:Texture density").Value(1).Variance(0).Min(0).DirtiesSpine(),
        Choice(FlareStyle, "Branch:Flares:Style", {"Standard (external)", "Internal"}).DirtiesSpine().RebuildsBar(),
        IntegerCurve(FlareNumber, "Branch:Flares:Number").Variance(0).Min(0).Seed(Skin).DirtiesGeometry(),
        Curve(FlareBalance, "Branch:Flares:Balance").Value(1).Variance(0).Range(0, 1).Seed(Skin).DirtiesGeometry(),
        Curve(FlareLength, "Branch:Flares:Length")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(FlareWidth, "Branch:Flares:Width").Value(0.5).Variance(0).Min(0).Seed(Skin).DirtiesGeometry(),
        Curve(FlareHeight, "Branch:Flares:Height")
            .Value(3)
            .Variance(0)
            .Min(0)
            .Profile(LinearDecay)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(FlarePinch, "Branch:Flares:Pinch").Variance(0).Min(0).Seed(Skin).DirtiesGeometry(),
        Curve(FlareTwist, "Branch:Flares:Twist").Variance(0).Seed(Skin).DirtiesGeometry(),
        NodeSeed(FlareSeed, "Branch:Flares:Seed").Seed(Skin).DirtiesGeometry(),
        ProfileCurve(FlareContribution, "Branch:Flares:Contribution", Max).Range(0, 1).Seed(Skin).DirtiesGeometry(),
        Curve(SqueezeAmount, "Branch:Squeeze:Amount").Variance(0.05).Range(0, 1).Profile(Max).Seed(Skin).DirtiesSpine(),
        Curve(SqueezeDampening, "Branch:Squeeze:Vertical dampening")
            .Variance(0.05)
            .Range(0, 1)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesSpine(),
        Flag(ContributeToCollections, "Branch:Contribute to collections").Value(1).DirtiesSpine().RebuildsBar(),

        Curve(CapBorder, "Cap:Border").Value(0.1).Variance(0.05).Min(0).Seed(Skin).DirtiesSpine(),
        Curve(CapOffset, "Cap:Offset").Variance(0).Seed(Skin).DirtiesSpine(),
        Curve(CapLip, "Cap:Lip").Value(0.05).Variance(0).Min(0).Seed(Skin).DirtiesSpine(),
        Curve(CapLipSharpness, "Cap:Lip sharpness").Variance(0).Range(0, 1).Seed(Skin).DirtiesSpine(),
        Curve(CapAngle, "Cap:Angle").Variance(0).Seed(Skin).DirtiesSpine(),
        Curve(CapSlope, "Cap:Slope").Variance(0).Seed(Skin).DirtiesSpine(),

        Choice(BaseStyle, "Texture Coordinates:Base:Style", vTexCoordStyles).DirtiesGeometry(),
        Curve(BaseUTile, "Texture Coordinates:Base:U tile").Value(1).Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(BaseVTile, "Texture Coordinates:Base:V tile")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(BaseUOffset, "Texture Coordinates:Base:U offset").Variance(1).Seed(Skin).DirtiesGeometry(),
        Curve(BaseVOffset, "Texture Coordinates:Base:V offset").Variance(1).Seed(Skin).DirtiesGeometry(),
        Curve(BaseTwist, "Texture Coordinates:Base:Twist").Variance(0).Seed(Skin).DirtiesGeometry(),
        Flag(BaseFlipTwist, "Texture Coordinates:Base:Flip twist").Value(1).DirtiesGeometry(),
        Choice(DetailStart, "Texture Coordinates:Detail:Start", {"From bottom", "From top"}).DirtiesGeometry(),
        Choice(DetailStyle, "Texture Coordinates:Detail:Style", vTexCoordStyles).DirtiesGeometry(),
        Curve(DetailUTile, "Texture Coordinates:Detail:U tile").Value(1).Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DetailVTile, "Texture Coordinates:Detail:V tile")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(DetailUOffset, "Texture Coordinates:Detail:U offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DetailVOffset, "Texture Coordinates:Detail:V offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DetailTwist, "Texture Coordinates:Detail:Twist").Variance(0).Seed(Skin).DirtiesGeometry(),
        Flag(DetailFlipTwist, "Texture Coordinates:Detail:Flip twist").Value(1).DirtiesGeometry(),
        Choice(DetailClampStyle, "Texture Coordinates:Detail:Clamp:Style", {"Both", "U", "V", "Neither"})
            .DirtiesGeometry(),
        Curve(DetailClampLeft, "Texture Coordinates:Detail:Clamp:Left").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DetailClampRight, "Texture Coordinates:Detail:Clamp:Right")
            .Value(1)
            .Variance(0)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(DetailClampBottom, "Texture Coordinates:Detail:Clamp:Bottom").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DetailClampTop, "Texture Coordinates:Detail:Clamp:Top").Value(1).Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(CapTextureAngle, "Texture Coordinates:Cap:Angle").Variance(0).Range(-1, 1).Seed(Skin).DirtiesGeometry(),
        Curve(CapCoverage, "Texture Coordinates:Cap:Coverage")
            .Value(1)
            .Variance(0)
            .Range(0.01, 1)
            .Seed(Skin)
            .DirtiesGeometry(),

        MaterialList(BranchMaterial, "Materials:Branch").DropTarget(DisplacementSource).Seed(Skin).DirtiesSpine(),
        MaterialList(CapMaterial, "Materials:Cap").DropTarget(CapDisplacementSource).Seed(Skin).DirtiesSpine(),

        Displacement(DisplacementSource, "Displacement:Branch:Source").DirtiesGeometry(),
        Choice(DisplacementMapping, "Displacement:Branch:Mapping", {"Use base tex coords", "Override base tex coords"})
            .Value(1)
            .DirtiesGeometry(),
        Curve(DisplacementAmount, "Displacement:Branch:Amount")
            .Value(0.5)
            .Variance(0)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(DisplacementDirection, "Displacement:Branch:Direction offset")
            .Variance(0)
            .Range(0, 1)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        IntegerCurve(DisplacementUTile, "Displacement:Branch:U tile")
            .Value(1)
            .Variance(0)
            .Range(0, 100000)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(DisplacementVTile, "Displacement:Branch:V tile").Value(1).Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DisplacementUOffset, "Displacement:Branch:U offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DisplacementVOffset, "Displacement:Branch:V offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(DisplacementOffset, "Displacement:Branch:Offset").Variance(0).Range(-1, 1).Seed(Skin).DirtiesGeometry(),
        Displacement(CapDisplacementSource, "Displacement:Cap:Source").DirtiesGeometry(),
        Curve(CapDisplacementAmount, "Displacement:Cap:Amount")
            .Value(0.25)
            .Variance(0)
            .Profile(Max)
            .Seed(Skin)
            .DirtiesGeometry(),
        Curve(CapDisplacementUOffset, "Displacement:Cap:U offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(CapDisplacementVOffset, "Displacement:Cap:V offset").Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(CapDisplacementTile, "Displacement:Cap:UV tile").Value(1).Variance(0).Seed(Skin).DirtiesGeometry(),
        Curve(CapDisplacementAngle, "Displacement:Cap:Angle").Variance(0).Seed(Skin).DirtiesGeometry(),

        Flag(WindApply, "Wind:Apply").DirtiesSpine(),
        Curve(WindWeight, "Wind:Weight").Value(1).Variance(0).Profile(ExpGrowth).Seed(Spine).DirtiesSpine(),
        Curve(WindRotation, "Wind:Rotation").Variance(1).Seed(Spine).DirtiesSpine(),

        Real(OcclusionOffset, "Ambient Occlusion:Offset").Value(0.3).RebuildsBatches(),
        Real(OcclusionContrast, "Ambient Occlusion:Contrast").Value(1).Min(0).RebuildsBatches(),
        Real(OcclusionMin, "Ambient Occlusion:Min").Value(0.3).Range(0, 1).RebuildsBatches(),
        Real(OcclusionMax, "Ambient Occlusion:Max").Value(1).Range(0, 1).RebuildsBatches(),

        Choice(PhysicsBoneStyle, "Physics:Bone style", vMeasureStyles).DirtiesSpine().UpdatesStates(),
        IntegerCurve(PhysicsBones, "Physics:Bones").Value(1).Range(0, 100000).Distribution(Max),
        Curve(PhysicsRadiusScalar, "Physics:Radius scalar").Value(1).Min(0.001).Profile(Max).DirtiesGeometry(),
        Curve(PhysicsLengthScalar, "Physics:Length scalar").Value(1).Range(0, 1).DirtiesGeometry(),
        Curve(PhysicsDensity, "Physics:Density")
            .Value(1)
            .Variance(0.1)
            .Min(0)
            .Profile(Max)
            .Seed(Spine)
            .DirtiesGeometry(),
        Curve(PhysicsBreakableChance, "Physics:Breakable chance")
            .Variance(0)
            .Range(0, 1)
            .Profile(Min)
            .DirtiesGeometry(),

        Curve(LightmapScale, "Lightmap:Scale")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Distribution(Droop)
            .Seed(Skin)
            .DirtiesSpine(),
    };
    // The seed names stand in the order of ESubDivSeed and use the same colon-separated paths as
    // the rows. A third seed needs a new enumerator and a new name in the same place. A new row
    // needs limits and updates that suit its use: RadialSegments starts at 3, the fewest sides
    // that enclose an area, and the ambient occlusion rows only rebuild batches, without dirtying
    // the spine or the geometry.
    return CPropertyTable(aRows, {"Random Seeds:Spine", "Random Seeds:Skin"});
}
} // namespace

// Hands out the one table that all callers share. The reference is const and stays good until the
// program's statics are destroyed, so it can be kept. The table describes which values a branch
// has and where they start; the values of a single branch are not set through it.
const CPropertyTable& GetSubDivPropertyTable()
{
    // A local static is built when control first passes here, and the language makes threads that
    // arrive meanwhile wait until it is ready. The first call therefore pays for building the
    // rows. MakeTable must not call this function, as entering the initialisation again is
    // undefined behaviour.
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
