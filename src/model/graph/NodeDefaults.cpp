// The neutral answers of a kind that does not override an operation.
#include "model/graph/Node.h"

#include "framework/properties/SplineProperty.h"

bool CNode::IsGeneratorPropertyShown(const RylProperty*, const PropertyList&, bool) const
{
    return true;
}

bool CNode::IsSeedShown(int, const PropertyList&) const
{
    return true;
}

bool CNode::IsKindActionProperty(const RylProperty*, const PropertyList&) const
{
    return false;
}

void CNode::OnGeneratorPropertyAction(RylProperty*, CGenerator&) {}

void CNode::UpdateGeneratorPropertyStates(const PropertyList&) const {}

bool CNode::IsOmittedFromTemplate(const RylProperty*, const PropertyList&) const
{
    return false;
}

bool CNode::UsesSharedGroupChoice(const PropertyList&) const
{
    return false;
}

void CNode::OnMeshDropped(const PropertyList&) const {}

void CNode::OnMaterialDropped(const PropertyList&) const {}

void CNode::ClearHandDrawnFlag(const PropertyList&) const {}

// Puts the lightmap scale back to the kind's reset values. A kind that gives no reset leaves the
// properties untouched.
void CNode::ResetGeneratorLightmapScale(const PropertyList& vProperties) const
{
    const std::optional<SLightmapScaleReset> reset = GetGeneratorLightmapScaleReset();
    if (!reset)
        return;
    // The record number indexes the list and the cast is unchecked, so it must lie within
    // vProperties and name a spline property.
    auto& scale = static_cast<CSplineProperty&>(*vProperties[static_cast<size_t>(reset->m_nRecord)]);
    scale.SetCurveValue(reset->m_fValue);
    scale.SetParentPreset(ECurvePreset::Max);
    // The profile is optional: without one in the reset, the current profile curve stays as it is.
    if (reset->m_eProfile)
        scale.SetProfilePreset(*reset->m_eProfile);
}

// Tests the same value, parent curve and profile that ResetGeneratorLightmapScale writes, so the
// two must change together.
bool CNode::HasGeneratorLightmapScaleToReset(const PropertyList& vProperties) const
{
    const std::optional<SLightmapScaleReset> reset = GetGeneratorLightmapScaleReset();
    if (!reset)
        return false;
    const auto& scale = static_cast<const CSplineProperty&>(*vProperties[static_cast<size_t>(reset->m_nRecord)]);
    // A missing curve counts as different from the preset, so it alone makes the answer true.
    const auto IsNot = [](const RylBezierSpline* pCurve, ECurvePreset ePreset) {
        return !pCurve || !(*pCurve == RylBezierSpline(ePreset));
    };
    // One difference is enough: with value and parent curve already matching, a differing profile
    // still gives true, but only if the reset names a profile.
    return scale.GetCurveValue() != reset->m_fValue || IsNot(scale.GetParentSpline(), ECurvePreset::Max) ||
           (reset->m_eProfile && IsNot(scale.GetProfileSpline(), *reset->m_eProfile));
}

float CNode::GetReferenceLength(const CGenerator&) const
{
    return 1.0f;
}

float CNode::GetCountMultiplier(const PropertyList&) const
{
    return 1.0f;
}

void CNode::BuildLodBasis(CGenerator&) {}

SFrameRange CNode::GetLevelRange(const PropertyList&, const CGenerator&) const
{
    return {};
}

void CNode::ResetTimelineProperties(const PropertyList&) const {}

void CNode::InitCurveProperty(const PropertyList&) const {}

bool CNode::UsesWind(const PropertyList&) const
{
    return false;
}

void CNode::AdjustWindProperties(const PropertyList&, int, bool) const {}

bool CNode::GetWindApply(const PropertyList&) const
{
    return false;
}

void CNode::SetWindApply(bool, const PropertyList&) const {}

// With an empty name GetIcon loads no file, and BindIconTexture falls back to the white texture
// when the bind fails.
std::string CNode::GetIconFileName(const PropertyList&, const CGenerator&) const
{
    return {};
}

// A refusal here makes PlaceOn return false before growth and radii are applied, so a child on
// such a parent ends with m_bValidPosition false.
bool CNode::PlaceChild(const SPlacementRequest&, SPlacementSpot&) const
{
    return false;
}

SRadiusAt CNode::GetRadiusAt(float, uint32_t) const
{
    return {};
}

bool CNode::IntersectRay(const SRay&, const SSurfaceSearch&, SSurfaceHit&) const
{
    return false;
}

int CNode::GetMaterialId(int) const
{
    return 0;
}

int CNode::GetSecondaryMaterialId(int) const
{
    return 0;
}

void CNode::GetBaseFrame(RylVector3&, RylMatrix3&) const {}

// PlaceOn calls this after setting m_fEffectiveStartPercent and before reading the parent's radius
// there. Doing nothing leaves that radius taken at the clamped start percent.
void CNode::ApplyGrowth(float) {}

int CNode::ComputeGrowthStartFrame(float) const
{
    return 0;
}

// The percent passes through unchanged and the SGrowthPlacement is not written, so a caller sees
// there what it put in.
float CNode::GetGrowthPlacement(float fPercent, float, float, SGrowthPlacement&) const
{
    return fPercent;
}

bool CNode::CutJunction(SJunction&)
{
    return false;
}

void CNode::MarkCageFaces(std::vector<int>&) {}

CSkin* CNode::GetSubDivSkin(int)
{
    return nullptr;
}

bool CNode::UsesAnyMesh(bool, const AssetIdSet&) const
{
    return false;
}

// Unlike UsesAnyMesh, this answers true, so a kind independent of assets has to override it to say
// so.
bool CNode::DependsOnAssets(int) const
{
    return true;
}

bool CNode::GetMeshAssetGeometry(EGeometryKind, int, SMeshAssetPiece&) const
{
    return false;
}

SLeafSphere CNode::GetLeafSphere(bool, bool) const
{
    return {};
}

void CNode::SetCulled(bool) {}

void CNode::SetSpreadPosition(const RylVector3&) {}

std::optional<SCollisionCapsule> CNode::GetCollisionCapsule(float) const
{
    return std::nullopt;
}

// DrawNodes calls this before it binds the shader; the empty body leaves the material bound
// earlier in place.
void CNode::BindKindMaterial(EGeometryKind, int) {}

void CNode::UpdateManipulators(std::vector<CNodeManipulator>&) {}

std::optional<SSpinePick> CNode::PickSpine(const SSpinePickRequest&) const
{
    return std::nullopt;
}

SPlane CNode::GetGroundPlane() const
{
    // The horizontal plane through the origin, with its normal along z.
    return {c_vecUnitZ, 0.0f};
}
