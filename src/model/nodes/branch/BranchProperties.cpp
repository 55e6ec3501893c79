/*
 * Declares the properties of a branch node as one table: for each property its identifier, its
 * path, its initial value and limits, its curve presets, its random seed and what an edit makes
 * stale. MakeTable writes the rows as chained records and joins them with the names of the four
 * random seeds. GetBranchPropertyTable builds the table on its first call and hands out the same
 * constant object from then on. Changing a property therefore means editing its row here, while
 * its identifier comes from EBranch.
 */
#include "model/nodes/branch/BranchProperties.h"

#include "model/graph/PropertyRecord.h"

namespace
{
// Short names for the seeds, because MakeTable brings in the members of EBranch and ECurvePreset
// but not those of EBranchSeed. The spine seed covers the rows for length, angles, disturbance,
// breaks and bifurcation. Outside those groups it is also used by wind weight, offset and
// rotation, by the growth start size and by the physics density.
constexpr EBranchSeed c_eSpine = EBranchSeed::Spine;
// Covers radius, flares, caps, texture coordinates, the branch and cap materials with their
// displacement, and the lightmap scale. Most growth rows use it too; the start size is the
// exception and follows the spine. The welding rows name no seed at all, although their paths
// begin with "Branch".
constexpr EBranchSeed c_eBranch = EBranchSeed::Branch;
// Covers the frond's shape, normals, mesh, material and displacement, and the three wind ripple
// rows. "Frond:Count" names no seed, unlike the frond curves around it.
constexpr EBranchSeed c_eFrond = EBranchSeed::Frond;
// Used by four level of detail rows: the frond size scalar and the thresholds for branch volume,
// cap and frond area. The other rows of that group, the frond mesh index among them, name no seed.
constexpr EBranchSeed c_eLod = EBranchSeed::Lod;
// The four seed names are not rows of aRows, so the table receives this position beside them.
constexpr int c_nSeedPosition = 2;

// Builds the table in a single expression per row. The enumerators of EBranch and ECurvePreset
// become names of this block, so the two enums may not share a name, and an enumerator called like
// a builder, Curve for instance, would hide that function of Records. To add a property, give it a
// member in EBranch and a row at the place where the bar should show it; the array takes its
// length from the rows, so no count needs updating.
CPropertyTable MakeTable()
{
    using namespace Records;
    using enum EBranch;
    using enum ECurvePreset;
    // Shared by the control point style for new hand drawn curves and the one for resampling, so a
    // number means the same in both. The row for resampling also asks for a rebuild of the hand
    // drawn data, whereas the row for new curves does not. The curve fit for new curves goes
    // further and marks nothing stale.
    const std::vector<std::string> vPointStyles = {"Corner", "Linear", "Smooth"};
    // Shared by the length style, the radius style and the physics bone style, so reordering it
    // changes all three. Initial choices are written as numbers and not as text: the radius style
    // sets Value(1), while the other two keep the builder's initial choice. Inserting an entry
    // would silently move what such a number selects.
    const std::vector<std::string> vMeasureStyles = {"Absolute", "Relative"};
    // Shared by the base and detail texture styles. Its order is not that of vMeasureStyles:
    // "Relative" comes first here and "Absolute" last, so a number may not be carried over from
    // one list to the other. In the rows below, the two "U lock" flags dirty the spine, while the
    // tile, offset and twist rows beside them dirty just the geometry; the same split puts the
    // material rows on the spine and the displacement rows on the geometry.
    const std::vector<std::string> vTexCoordStyles = {"Relative", "U relative", "V relative", "Absolute"};

    // Rows stand in the order in which the property bar shows them.
    const SPropertyRecord aRows[] = {
        Flag(HasFrond, "Geometry Types:Frond").DirtiesGeometry().RebuildsBar(),
        Flag(LeafStyleFronds, "Geometry Types:Leaf style fronds").DirtiesSpine().RebuildsBar().RebuildsBatches(),
        Flag(HasBranch, "Geometry Types:Branch").Value(1).DirtiesSpine().RebuildsBar(),
        Flag(HasCap, "Geometry Types:Cap").Value(1).DirtiesSpine().RebuildsBar(),

        Flag(ToggleHandDrawn, "Hand Drawn:Toggle hand drawn").DirtiesSpine().UpdatesStates().PlainEdit(),
        Choice(NewControlPointStyle, "Hand Drawn:New:Control point style", vPointStyles).DirtiesSpine().Advanced(),
        Curve(NewCurveFit, "Hand Drawn:New:Curve fit").Value(0.75).Min(0).Advanced(),
        Choice(ResampleControlPointStyle, "Hand Drawn:Resample:Control point style", vPointStyles)
            .DirtiesSpine()
            .RebuildsHandDrawn()
            .Advanced(),
        Curve(ResampleCurveFitScalar, "Hand Drawn:Resample:Curve fit scalar")
            .Value(1)
            .Min(0)
            .RebuildsHandDrawn()
            .Advanced(),

        Real(SegmentsMultiplier, "Segments:Multiplier").Value(1).Range(0, 2).DirtiesSpine(),
        Choice(SegmentsStyle, "Segments:Style", {"Relative", "Length relative", "Radial/width relative", "Absolute"})
            .Value(1)
            .DirtiesSpine()
            .UpdatesStates()
            .Advanced(),
        Integer(SegmentsAccuracy, "Segments:Accuracy").Value(50).Range(0, 100000).DirtiesSpine().Advanced(),
        IntegerCurve(SegmentsLength, "Segments:Length")
            .Value(20)
            .Range(1, 100000)
            .Distribution(Max)
            .DirtiesSpine()
            .Advanced(),
        Curve(SegmentsOptimization, "Segments:Optimization").Variance(0).Min(0).Profile(Max).DirtiesSpine().Advanced(),
        IntegerCurve(SegmentsRadial, "Segments:Radial")
            .Value(10)
            .Range(3, 100000)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        IntegerCurve(SegmentsCap, "Segments:Cap").Value(1).Range(1, 100000).DirtiesGeometry().Advanced(),
        IntegerCurve(SegmentsWeld, "Segments:Weld").Value(2).Range(1, 100000).DirtiesSpine().Advanced(),
        IntegerCurve(SegmentsFrondShape, "Segments:Frond shape").Value(1).Range(1, 100000).DirtiesGeometry().Advanced(),
        Curve(SegmentsFrondOptimization, "Segments:Frond optimization")
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),

        Choice(LengthStyle, "Spine:Length style", vMeasureStyles).DirtiesSpine().RebuildsBar().Advanced(),
        Curve(LengthPercent, "Spine:Length %").Value(0.5).Variance(0).Min(0).Cascade(1).Seed(c_eSpine).DirtiesSpine(),
        Flag(LimitLength, "Spine:Limit length").DirtiesSpine().RebuildsBar().Advanced(),
        Curve(Length, "Spine:Length").Value(20).Variance(5).Min(0).Cascade(1).Seed(c_eSpine).DirtiesSpine(),
        Curve(StartAngle, "Spine:Start angle").Variance(0).Range(-1, 1).Seed(c_eSpine).DirtiesSpine(),
        Curve(Alignment, "Spine:Alignment").Value(1).Variance(0).Range(0, 1).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(Roll, "Spine:Roll").Variance(0).Range(-1, 1).Profile(Max).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Flag(UnifyOrientation, "Spine:Unify orientation").DirtiesSpine().RebuildsBar(),
        Flag(Perturbance, "Spine:Perturbance").Value(1).DirtiesSpine().RebuildsBar(),
        NodeSeed(DisturbanceSeed, "Spine:Disturbance seed").Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(Disturbance, "Spine:Disturbance")
            .Value(0.1)
            .Variance(0.05)
            .Profile(LinearGrowth)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(JinkFrequency, "Spine:Jink frequency")
            .Value(0.05)
            .Variance(0)
            .Range(0, 1)
            .Profile(Round)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(JinkAmount, "Spine:Jink amount")
            .Value(0.25)
            .Variance(0.2)
            .Min(0)
            .Profile(Round)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(BreakChance, "Spine:Break chance")
            .Value(0.2)
            .Variance(0)
            .Range(0, 1)
            .Parent(Droop)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Flag(Broken, "Spine:Broken").DirtiesSpine().Advanced(),
        Curve(BreakSpot, "Spine:Break spot")
            .Value(0.5)
            .Variance(0.25)
            .Range(0, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        NodeSeed(BreakSeed, "Spine:Break seed").Seed(c_eSpine).DirtiesSpine().Advanced(),

        NodeSeed(ForkSeed, "Bifurcation:Seed").Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(ForkChance, "Bifurcation:Chance").Value(0.2).Variance(0).Range(0, 1).Seed(c_eSpine).DirtiesSpine(),
        Flag(Bifurcated, "Bifurcation:Bifurcated").DirtiesSpine(),
        Curve(ForkSpot, "Bifurcation:Spot").Value(0.4).Variance(0.1).Range(0, 1).Seed(c_eSpine).DirtiesSpine(),
        Curve(ForkAngle, "Bifurcation:Angle")
            .Value(0.25)
            .Variance(0)
            .Range(0, 1)
            .Profile(Max)
            .NoRandomVariance()
            .Seed(c_eSpine)
            .DirtiesSpine(),
        Curve(ForkLeftAngle, "Bifurcation:Left angle").Variance(0).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(ForkRightAngle, "Bifurcation:Right angle").Variance(0).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(ForkDistance, "Bifurcation:Distance")
            .Value(0.8)
            .Variance(0)
            .Min(0)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkRadiusScale, "Bifurcation:Radius scale")
            .Value(0.85)
            .Variance(0)
            .Range(0, 1)
            .NoRandomVariance()
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkLeftRadiusScale, "Bifurcation:Left radius scale")
            .Value(1)
            .Variance(0)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkRightRadiusScale, "Bifurcation:Right radius scale")
            .Value(1)
            .Variance(0)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Flag(ForkAdjustFrequency, "Bifurcation:Adjust frequency").DirtiesSpine().Advanced(),
        Flag(ForkAdjustFrondStart, "Bifurcation:Adjust frond start").DirtiesGeometry().Advanced(),
        Curve(ForkWebAngle, "Bifurcation:Web:Angle")
            .Value(0.9)
            .Variance(0)
            .Range(0.5, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkWebThickness, "Bifurcation:Web:Thickness")
            .Value(0.5)
            .Variance(0)
            .Range(0, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkWebSpread, "Bifurcation:Web:Spread")
            .Value(0.5)
            .Variance(0)
            .Range(0, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Choice(ForkBreakStyle, "Bifurcation:Break:Style", {"Random", "Left", "Right", "Both", "Neither"})
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkLeftBreakSpot, "Bifurcation:Break:Left break spot")
            .Value(0.1)
            .Variance(0)
            .Range(-1, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkRightBreakSpot, "Bifurcation:Break:Right break spot")
            .Value(0.1)
            .Variance(0)
            .Range(-1, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),
        Curve(ForkCapVariance, "Bifurcation:Break:Cap variance")
            .Value(0.5)
            .Variance(0.25)
            .Range(0, 1)
            .Seed(c_eSpine)
            .DirtiesSpine()
            .Advanced(),

        Curve(FrondWidth, "Frond:Shape:Width")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry(),
        Curve(FrondHeight, "Frond:Shape:Height").Value(0.5).Variance(0).Profile(Max).Seed(c_eFrond).DirtiesGeometry(),
        ProfileCurve(FrondContour, "Frond:Shape:Contour", Round).Min(0).Seed(c_eFrond).DirtiesGeometry(),
        Choice(FrondContourStyle, "Frond:Shape:Contour style", {"Right side", "Full width"})
            .Value(1)
            .DirtiesGeometry()
            .Advanced(),
        Choice(FrondMapping, "Frond:Mapping", {"Centered surface", "Surface", "Planar"}).DirtiesSpine().Advanced(),
        Choice(FrondFlip, "Frond:Flip", {"None", "Mapping", "Shape", "Both"}).DirtiesGeometry().Advanced(),
        Flag(FrondLockAspectRatio, "Frond:Shape:Lock aspect ratio").Value(1).DirtiesGeometry().Advanced(),
        Curve(FrondStart, "Frond:Start").Variance(0).Range(0, 1).Seed(c_eFrond).DirtiesGeometry().Advanced(),
        Curve(FrondEnd, "Frond:End").Value(1).Variance(0).Range(0, 1).Seed(c_eFrond).DirtiesGeometry().Advanced(),
        Curve(FrondRoll, "Frond:Roll").Value(1).Variance(0).Profile(Max).Seed(c_eFrond).DirtiesGeometry().Advanced(),
        IntegerCurve(FrondCount, "Frond:Count").Value(1).Variance(0).Range(1, 100000).DirtiesGeometry().Advanced(),
        Curve(FrondSpacing, "Frond:Spacing")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondNormalsAlignment, "Frond:Normals:Alignment")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondNormalsSpread, "Frond:Normals:Spread")
            .Value(0.5)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondNormalsLightSeamReduction, "Frond:Normals:Light seam reduction")
            .Variance(0)
            .Range(0, 1)
            .Profile(ExpDecay)
            .Seed(c_eFrond)
            .DirtiesGeometry(),
        Flag(FrondNormalsTwoSided, "Frond:Normals:Two sided").DirtiesGeometry().RebuildsBar().Advanced(),
        Flag(FrondNormalsInvert, "Frond:Normals:Invert").DirtiesGeometry().RebuildsBar().Advanced(),
        Curve(FrondMeshNormalBias, "Frond:Mesh:Normal bias")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Choice(FrondMeshOffsetDirection, "Frond:Mesh:Offset direction", {"Frond", "Spine"})
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondMeshZScale, "Frond:Mesh:Z scale")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),

        Choice(RadiusStyle, "Branch:Radius style", vMeasureStyles).Value(1).DirtiesSpine().Advanced(),
        Curve(Radius, "Branch:Radius")
            .Value(0.75)
            .Variance(0.05)
            .Min(0)
            .Profile(LinearDecay)
            .Seed(c_eBranch)
            .DirtiesSpine(),
        Flag(ClampRadius, "Branch:Clamp radius").Value(1).DirtiesSpine().RebuildsBar().Advanced(),
        Curve(BranchLightSeamReduction, "Branch:Light seam reduction")
            .Variance(0)
            .Range(0, 1)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchRoll, "Branch:Roll").Variance(0).Range(-1, 1).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        NodeSeed(FlareSeed, "Branch:Flares:Seed").Seed(c_eBranch).DirtiesGeometry().Advanced(),
        IntegerCurve(FlareNumber, "Branch:Flares:Number").Variance(0).Min(0).Seed(c_eBranch).DirtiesGeometry(),
        Curve(FlareBalance, "Branch:Flares:Balance")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FlareWidth, "Branch:Flares:Width")
            .Value(0.5)
            .Variance(0)
            .Min(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FlareLength, "Branch:Flares:Length")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FlareHeight, "Branch:Flares:Height")
            .Value(3)
            .Variance(0)
            .Min(0)
            .Profile(LinearDecay)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapAngle, "Branch:Cap:Angle").Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Curve(CapScale, "Branch:Cap:Scale")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapBorder, "Branch:Cap:Border").Variance(0).Min(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Curve(CapOffset, "Branch:Cap:Offset").Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Curve(CapSlope, "Branch:Cap:Slope").Value(0.5).Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Flag(WeldEnabled, "Branch:Welding:Enabled").DirtiesSpine().RebuildsBar(),
        Choice(WeldStyle, "Branch:Welding:Style", {"Classic", "Growth friendly"})
            .DirtiesSpine()
            .RebuildsBar()
            .UpdatesStates(),
        Flag(WeldBlendTexture, "Branch:Welding:Blend texture").DirtiesGeometry().Advanced(),
        ProfileCurve(WeldNormalBlending, "Branch:Welding:Normal blending", ExpDecay)
            .Value(0)
            .Range(0, 1)
            .DirtiesGeometry()
            .Advanced(),
        Curve(WeldDistance, "Branch:Welding:Distance")
            .Value(1.5)
            .Variance(0)
            .Min(0)
            .Profile(LinearDecay)
            .DirtiesSpine()
            .Advanced(),
        Curve(WeldRatio, "Branch:Welding:Ratio")
            .Value(0.75)
            .Variance(0)
            .Min(0)
            .Profile(LinearDecay)
            .DirtiesSpine()
            .Advanced(),
        Curve(WeldUpperSpread, "Branch:Welding:Upper spread").Value(2).Variance(0).Min(0).DirtiesSpine().Advanced(),
        Curve(WeldLowerSpread, "Branch:Welding:Lower spread").Value(2).Variance(0).Min(0).DirtiesSpine().Advanced(),
        Choice(WeldBlendStyle, "Branch:Welding:Intersection Blending:Style", {"Standard", "Force", "Disabled"})
            .DirtiesSpine()
            .UpdatesStates(),
        Curve(WeldBlendTexturePull, "Branch:Welding:Intersection Blending:Texture pull")
            .Value(0.2)
            .Variance(0)
            .Range(0, 1)
            .DirtiesSpine()
            .Advanced(),
        Curve(WeldBlendOffset, "Branch:Welding:Intersection Blending:Offset")
            .Variance(0)
            .Range(-2, 0.5)
            .DirtiesSpine()
            .Advanced(),

        Choice(TextureLayer, "Texture Coordinates:Layer", {"Base", "Detail", "Both"})
            .SelectsView()
            .NotSaved()
            .Advanced(),
        Choice(BaseStyle, "Texture Coordinates:Base:Style", vTexCoordStyles).DirtiesGeometry().Advanced(),
        Choice(BaseUCorrection, "Texture Coordinates:Base:U correction", {"None", "Early", "Late"})
            .Value(1)
            .DirtiesGeometry()
            .Advanced(),
        Flag(BaseULock, "Texture Coordinates:Base:U lock").Value(1).DirtiesSpine().RebuildsBar().Advanced(),
        Curve(BaseUTile, "Texture Coordinates:Base:U tile").Value(1).Variance(0).Seed(c_eBranch).DirtiesGeometry(),
        Curve(BaseVTile, "Texture Coordinates:Base:V tile")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry(),
        Curve(BaseUOffset, "Texture Coordinates:Base:U offset")
            .Variance(1)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BaseVOffset, "Texture Coordinates:Base:V offset")
            .Variance(1)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BaseTwist, "Texture Coordinates:Base:Twist").Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Flag(BaseFlipTwist, "Texture Coordinates:Base:Flip twist").Value(1).DirtiesGeometry().Advanced(),
        Choice(DetailStyle, "Texture Coordinates:Detail:Style", vTexCoordStyles).DirtiesGeometry().Advanced(),
        Flag(DetailULock, "Texture Coordinates:Detail:U lock").Value(1).DirtiesSpine().RebuildsBar(),
        Curve(DetailUTile, "Texture Coordinates:Detail:U tile").Value(1).Variance(0).Seed(c_eBranch).DirtiesGeometry(),
        Curve(DetailVTile, "Texture Coordinates:Detail:V tile")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry(),
        Curve(DetailUOffset, "Texture Coordinates:Detail:U offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailVOffset, "Texture Coordinates:Detail:V offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailTwist, "Texture Coordinates:Detail:Twist").Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Flag(DetailFlipTwist, "Texture Coordinates:Detail:Flip twist").Value(1).DirtiesGeometry().Advanced(),
        Choice(DetailClampStyle, "Texture Coordinates:Detail:Clamp:Style", {"Both", "U", "V", "Neither"})
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailClampLeft, "Texture Coordinates:Detail:Clamp:Left")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailClampRight, "Texture Coordinates:Detail:Clamp:Right")
            .Value(1)
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailClampBottom, "Texture Coordinates:Detail:Clamp:Bottom")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(DetailClampTop, "Texture Coordinates:Detail:Clamp:Top")
            .Value(1)
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),

        MaterialList(BranchMaterial, "Materials:Branch")
            .Seed(c_eBranch)
            .DropTarget(BranchDisplacementSource)
            .DirtiesSpine(),
        MaterialList(CapMaterial, "Materials:Cap").Seed(c_eBranch).DropTarget(CapDisplacementSource).DirtiesSpine(),
        MeshList(FrondMaterial, "Materials:Frond")
            .Seed(c_eFrond)
            .DropTarget(FrondDisplacementSource)
            .OffersInherit()
            .DirtiesSpine(),
        Flag(MaterialSyncIndex, "Materials:Sync index").Value(1).DirtiesSpine().RebuildsBar().Advanced(),

        Displacement(BranchDisplacementSource, "Displacement:Branch:Source").DirtiesGeometry().Advanced(),
        Choice(BranchDisplacementMapping, "Displacement:Branch:Mapping",
               {"Use base tex coords", "Override base tex coords"})
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchDisplacementAmount, "Displacement:Branch:Amount")
            .Value(0.5)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(Jaggedness, "Displacement:Branch:Jaggedness")
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(JaggednessTile, "Displacement:Branch:Jaggedness tile")
            .Value(1)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchDisplacementOffset, "Displacement:Branch:Offset")
            .Variance(0)
            .Range(-1, 1)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        IntegerCurve(BranchDisplacementUTile, "Displacement:Branch:U tile")
            .Value(1)
            .Variance(0)
            .Range(0, 100000)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchDisplacementVTile, "Displacement:Branch:V tile")
            .Value(1)
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchDisplacementUOffset, "Displacement:Branch:U offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(BranchDisplacementVOffset, "Displacement:Branch:V offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Displacement(CapDisplacementSource, "Displacement:Cap:Source").DirtiesGeometry().Advanced(),
        Curve(CapDisplacementAmount, "Displacement:Cap:Amount")
            .Value(0.25)
            .Variance(0)
            .Profile(Max)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapDisplacementUOffset, "Displacement:Cap:U offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapDisplacementVOffset, "Displacement:Cap:V offset")
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapDisplacementUvTile, "Displacement:Cap:UV tile")
            .Value(1)
            .Variance(0)
            .Seed(c_eBranch)
            .DirtiesGeometry()
            .Advanced(),
        Curve(CapDisplacementAngle, "Displacement:Cap:Angle").Variance(0).Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Displacement(FrondDisplacementSource, "Displacement:Frond:Source").DirtiesGeometry().Advanced(),
        Curve(FrondDisplacementAmount, "Displacement:Frond:Amount")
            .Variance(0)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondDisplacementOffset, "Displacement:Frond:Offset")
            .Variance(0)
            .Range(-1, 1)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondDisplacementUTile, "Displacement:Frond:U tile")
            .Value(1)
            .Variance(0)
            .Range(0, 100000)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondDisplacementVTile, "Displacement:Frond:V tile")
            .Value(1)
            .Variance(0)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondDisplacementUOffset, "Displacement:Frond:U offset")
            .Variance(0)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Curve(FrondDisplacementVOffset, "Displacement:Frond:V offset")
            .Variance(0)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),

        Real(OcclusionOffset, "Ambient Occlusion:Offset").Value(0.3).RebuildsBatches().Advanced(),
        Real(OcclusionContrast, "Ambient Occlusion:Contrast").Value(1).Min(0).RebuildsBatches().Advanced(),
        Real(OcclusionMin, "Ambient Occlusion:Min").Value(0.3).Range(0, 1).RebuildsBatches().Advanced(),
        Real(OcclusionMax, "Ambient Occlusion:Max").Value(1).Range(0, 1).RebuildsBatches().Advanced(),

        Flag(LodKeepOverride, "Level of Detail:Keep override").DirtiesGeometry().Advanced(),
        Curve(LodOptimization, "Level of Detail:Optimization")
            .Value(0.25)
            .Variance(0)
            .Min(0)
            .Profile(LinearGrowth)
            .AltProfileColour()
            .DirtiesSpine()
            .Advanced(),
        ProfileCurve(LodSegmentMultiplier, "Level of Detail:Segment multiplier", Droop)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry(),
        ProfileCurve(LodLengthSegments, "Level of Detail:Length segments", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),
        ProfileCurve(LodRadialSegments, "Level of Detail:Radial segments", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),
        ProfileCurve(LodCapRings, "Level of Detail:Cap rings", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),
        ProfileCurve(LodFrondShapeSegments, "Level of Detail:Frond shape segments", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),
        ProfileCurve(LodFrondCount, "Level of Detail:Frond count", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),
        Curve(LodFrondSizeScalar, "Level of Detail:Frond size scalar")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Seed(c_eLod)
            .DirtiesGeometry()
            .Advanced(),
        Curve(LodBranchVolumeThreshold, "Level of Detail:Branch volume threshold")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Profile(Droop)
            .AltProfileColour()
            .Seed(c_eLod)
            .DirtiesGeometry(),
        Curve(LodCapThreshold, "Level of Detail:Cap threshold")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Profile(LinearDecay)
            .AltProfileColour()
            .Seed(c_eLod)
            .DirtiesGeometry(),
        Curve(LodFrondAreaThreshold, "Level of Detail:Frond area threshold")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .Profile(Max)
            .AltProfileColour()
            .Seed(c_eLod)
            .DirtiesGeometry(),
        Curve(LodFrondMeshIndex, "Level of Detail:Frond mesh index")
            .Value(1)
            .Range(0, 1)
            .Profile(LinearDecay)
            .AltProfileColour()
            .DirtiesGeometry(),
        ProfileCurve(LodBones, "Level of Detail:Bones", Max)
            .Range(0, 1)
            .AltProfileColour()
            .DirtiesGeometry()
            .Advanced(),

        Flag(WindApply, "Wind:Apply").DirtiesSpine(),
        Curve(WindWeight, "Wind:Weight").Value(1).Variance(0).Profile(ExpGrowth).Seed(c_eSpine).DirtiesSpine(),
        Curve(WindOffset, "Wind:Offset").Variance(1).Range(-1, 1).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Curve(WindRotation, "Wind:Rotation").Variance(1).Seed(c_eSpine).DirtiesSpine().Advanced(),
        Flag(WindFrondStyleRipple, "Wind:Frond style ripple").DirtiesSpine().PlainEdit(),
        Curve(WindRippleU, "Wind:Fronds:Ripple U").Value(0.5).Variance(0.1).Seed(c_eFrond).DirtiesGeometry().Advanced(),
        Curve(WindRippleV, "Wind:Fronds:Ripple V").Value(10).Variance(1).Seed(c_eFrond).DirtiesGeometry().Advanced(),
        Curve(WindRippleScale, "Wind:Fronds:Ripple scale")
            .Value(1)
            .Variance(0.1)
            .Profile(Max)
            .Seed(c_eFrond)
            .DirtiesGeometry()
            .Advanced(),
        Choice(WindGroup, "Wind:Group", {"1", "2"}).DirtiesSpine().UpdatesStates().Advanced(),
        Flag(EditGlobalWind, "Wind:Edit global wind").DirtiesSpine().PlainEdit().Advanced(),

        Curve(GrowthSpeedScale, "Growth:Speed scale")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(LinearGrowth)
            .ClampProfile()
            .Seed(c_eBranch)
            .DirtiesSpine(),
        ProfileCurve(GrowthRadius, "Growth:Radius", LinearGrowth)
            .Value(0)
            .Min(0)
            .ClampProfile()
            .Seed(c_eBranch)
            .DirtiesSpine(),
        Curve(GrowthSmoothing, "Growth:Smoothing")
            .Variance(0)
            .Range(0, 1)
            .ClampProfile()
            .Seed(c_eBranch)
            .DirtiesSpine(),
        Curve(GrowthStartSize, "Growth:Start Scalars:Size")
            .Variance(0)
            .Range(0, 1)
            .ClampProfile()
            .Seed(c_eSpine)
            .DirtiesSpine(),
        Curve(GrowthStartAngle, "Growth:Start Scalars:Start angle")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(LinearGrowth)
            .ClampProfile()
            .Seed(c_eBranch)
            .DirtiesSpine(),
        Choice(GrowthSyncWith, "Growth:Timing:Sync with", {"Parent", "Siblings", "Parent's start and end", "In place"})
            .Seed(c_eBranch)
            .DirtiesSpine()
            .RebuildsBar(),
        Curve(GrowthStartPercent, "Growth:Timing:Start %")
            .Value(1)
            .Variance(0)
            .Range(0, 1)
            .ClampProfile()
            .Seed(c_eBranch)
            .DirtiesSpine(),
        Curve(GrowthOffset, "Growth:Timing:Offset").Variance(0).ClampProfile().Seed(c_eBranch).DirtiesSpine(),
        Flag(GrowthPullTexture, "Growth:Mapping:Pull texture").Value(1).DirtiesSpine().RebuildsBar(),
        Flag(GrowthAnimateDisplacement, "Growth:Mapping:Animate displacement").DirtiesSpine().RebuildsBar(),

        Flag(PhysicsUseFrondGeometry, "Physics:Use frond geometry").DirtiesSpine().Advanced(),
        Choice(PhysicsBoneStyle, "Physics:Bone style", vMeasureStyles).DirtiesSpine().UpdatesStates().Advanced(),
        IntegerCurve(PhysicsBones, "Physics:Bones")
            .Value(1)
            .Variance(0)
            .Range(0, 100000)
            .Distribution(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(PhysicsRadiusScalar, "Physics:Radius scalar")
            .Value(1)
            .Min(0.001)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(PhysicsLengthScalar, "Physics:Length scalar").Value(1).Range(0, 1).DirtiesGeometry().Advanced(),
        Curve(PhysicsDensity, "Physics:Density")
            .Value(1)
            .Variance(0.1)
            .Min(0)
            .Profile(Max)
            .Seed(c_eSpine)
            .DirtiesGeometry()
            .Advanced(),
        Curve(PhysicsBreakableChance, "Physics:Breakable chance")
            .Variance(0)
            .Range(0, 1)
            .Profile(Min)
            .DirtiesGeometry()
            .Advanced(),
        Material(PhysicsCapOverride, "Physics:Cap override").Seed(c_eBranch).DirtiesGeometry().Advanced(),
        Curve(ApexJointBreakForce, "Physics:APEX Factors:Joint break force")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexJointBreakTorque, "Physics:APEX Factors:Joint break torque")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexJointSpringForce, "Physics:APEX Factors:Joint spring force")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexJointDamping, "Physics:APEX Factors:Joint damping")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexBranchSwingRange, "Physics:APEX Factors:Branch swing range")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexPlasticThresholdAngle, "Physics:APEX Factors:Plastic threshold angle")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexLengthMoment, "Physics:APEX Factors:Length moment")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexRadialMoment, "Physics:APEX Factors:Radial moment")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexCrossScale1, "Physics:APEX Factors:Cross scale 1")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),
        Curve(ApexCrossScale2, "Physics:APEX Factors:Cross scale 2")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Profile(Max)
            .DirtiesGeometry()
            .Advanced(),

        Curve(LightmapScale, "Lightmap:Scale")
            .Value(1)
            .Variance(0)
            .Min(0)
            .Distribution(Droop)
            .Seed(c_eBranch)
            .DirtiesSpine(),
    };
    // The rows and style lists are locals that end with this function, so the table must not refer
    // back to them. The seed names carry no enumerator, which leaves their order, spine, branch,
    // frond and LOD, as the one thing that can tie them to EBranchSeed; keep the two in step. Rows
    // also refer to one another by identifier: each of the three material rows names a
    // displacement source as its drop target, and those rows stand further down, so removing a
    // displacement source means changing its material row as well.
    return {aRows,
            {"Random Seeds:Spine", "Random Seeds:Branch", "Random Seeds:Frond", "Random Seeds:LOD"},
            c_nSeedPosition};
}
} // namespace

// Gives access to the one table that branch nodes have in common. The reference is constant and
// stays valid until the program's statics are destroyed, so callers may keep it but cannot alter a
// row for a single node.
const CPropertyTable& GetBranchPropertyTable()
{
    // A static local is initialized on the first call, once even if several threads arrive
    // together, and it does not depend on the order in which other files set up their globals. If
    // building it throws, the next call tries again.
    static const CPropertyTable s_cTable = MakeTable();
    return s_cTable;
}
