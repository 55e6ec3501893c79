/*
 * Implements a force as a set of properties whose values are cached in plain members. The
 * constructor creates the properties from a table that is indexed by EForce, and refreshes once
 * before it declares the object constructed. After that Calculate handles each edit: it caches the
 * settings, updates which properties can be edited, reacts to what has changed, and then either
 * asks for a redraw or queues the force for a recompute. The changed flags of the properties
 * decide which of these happen.
 */
#include "model/forces/ForceObject.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForcePainter.h"
#include "model/forces/PropertyRow.h"

#include <algorithm>

namespace
{
constexpr float c_fOpen = FLT_MAX;

// In the order of EForceType.
constexpr const char* c_apszTypeNames[c_nForceTypeCount] = {"Direction", "Magnet", "Gnarl",  "Twist",       "Curl",
                                                            "Planar",    "Mesh",   "Return", "Season light"};

// In the order of EForce.
const std::vector<SPropertyRow>& GetRows()
{
    // clang-format off
    static const std::vector<SPropertyRow> c_vRows = {
        {"Force:Enabled", true},
        {"Force:Type", 0, -c_fOpen, c_fOpen,
         {"Direction", "Magnet", "Gnarl", "Twist", "Curl", "Planar", "Return", "Season light", "Mesh"},
         {0, 1, 2, 3, 4, 5, 7, 8, 6}},
        {"Force:Strength", 0.5f},
        {"Force:Color", RylVariant(RylPropertyType::Color)},
        {"Force:Indicator scale", 1.0f, 0},
        {"Mesh:Include in model", false},
        {"Mesh:Mesh", 0, -c_fOpen, c_fOpen, {"None"}},
        {"Mesh:Force action", 2, -c_fOpen, c_fOpen, {"Avoid", "Attract", "None"}},
        {"Mesh:Collide action", 0, -c_fOpen, c_fOpen, {"None", "Obstruct", "Prune", "Stop"}},
        {"Mesh:Keep action", 0, -c_fOpen, c_fOpen, {"All", "Hits", "Misses"}},
        {"Mesh:Obstruction distance", 0.0f},
        {"Mesh:Max iterations", 30, 1, INT_MAX / 2},
        {"Mesh:Max angle", 0.5f, 0, 1},
        {"Mesh:Give up action", 0, -c_fOpen, c_fOpen, {"None", "Prune", "Stop", "Destroy"}, {0, 2, 3, 4}},
        {"Mesh:Ambient occluder", false},
        {"Mesh:Level of detail", {}}, // a curve
        {"Mesh:Material:Material", 0, -c_fOpen, c_fOpen, {"None"}},
        {"Mesh:Material:Color", RylVariant::FromColor(0xB28C7F7F)},
        {"Mesh:Material:Ambient Occlusion:Offset", 0.3f},
        {"Mesh:Material:Ambient Occlusion:Contrast", 1.0f, 0},
        {"Mesh:Material:Ambient Occlusion:Min", 0.1f, 0, 1},
        {"Mesh:Material:Ambient Occlusion:Max", 1.0f, 0, 1},
        {"Mesh:Material:Lightmap:Scale", 1.0f, 0},
        {"Attenuation:Type", 0, -c_fOpen, c_fOpen, {"None", "Linear", "Quadratic", "Hard"}},
        {"Attenuation:Distance", 15.0f, 0},
        {"Attenuation:Falloff distance", 5.0f, 0},
        {"Attenuation:Indicator", 0, -c_fOpen, c_fOpen, {"Selected", "Always", "Never"}},
    };
    // clang-format on
    return c_vRows;
}

using enum EForce;

constexpr auto c_occlusionProperties = {OcclusionOffset, OcclusionContrast, OcclusionMin, OcclusionMax};

// CreateProperties takes these off the list; they exist and work like the others.
constexpr auto c_advancedProperties = {Color,           IndicatorScale,      ObstructionDistance, MaxIterations,
                                       MaxAngle,        GiveUpAction,        AmbientOccluder,     LevelOfDetail,
                                       OcclusionOffset, OcclusionContrast,   OcclusionMin,        OcclusionMax,
                                       FalloffDistance, AttenuationIndicator};

// How the mesh looks, and how the force itself does: neither changes the way the tree grows.
constexpr auto c_meshLookProperties = {IncludeInModel,    Material,     MeshColor,   OcclusionOffset,
                                       OcclusionContrast, OcclusionMin, OcclusionMax};
// OnlyDisplayChanged adds up the changes in this list and the one above, so no property may stand
// in both, or it would be counted twice.
constexpr auto c_forceLookProperties = {Color, IndicatorScale, AmbientOccluder};

RylColor TakeDefaultColor()
{
    constexpr RylColor c_aColors[] = {{0.75f, 1, 1}, {1, 0.88f, 0.75f}, {0.75f, 1, 0.75f}, {1, 0.75f, 1}};
    // One counter serves the forces of all models, so the colours repeat after four: the fifth
    // force made gets the first colour again.
    static size_t s_uiForcesMade = 0;
    return c_aColors[s_uiForcesMade++ % std::size(c_aColors)];
}

RylProperty* CreateLodCurve(RylPropertyContainer& cOwner, const char* pszName)
{
    CSplineProperty* pCurve = cOwner.AddSplineProperty(pszName);
    pCurve->SetFlag(ESplineFlag::HasValue, false);
    pCurve->SetFlag(ESplineFlag::HasProfileCurve);
    pCurve->SetFlag(ESplineFlag::AltProfileColour);
    pCurve->SetProfilePreset(ECurvePreset::LinearDecay);
    return pCurve;
}
} // namespace

CForceObject::CForceObject(CTreeModel* pModel) : m_pModel(pModel)
{
    RYL_CHECK(pModel != nullptr);
    CreateProperties();
    SetExtents({{}, {}});
    Refresh();
    // Until this is set, Calculate stops after the cached settings and enabled states, so a force
    // under construction neither renames itself nor queues a recompute.
    m_bConstructed = true;
}

CForceObject::~CForceObject()
{
    // Members are destroyed after this body, so the GL context is current by the time the
    // painter's render buffers go. A force that was never drawn needs no context.
    if (m_pPainter)
        SysApp().MakeGLContextCurrent();
}

void CForceObject::CreateProperties()
{
    const std::vector<SPropertyRow>& vRows = GetRows();
    // The place of a row is the value of its EForce, so a new property needs its row and its
    // enumerator at the same position. The row of the level of detail curve supplies only the
    // name.
    for (size_t i = 0; i < m_apProperties.size(); ++i)
    {
        const bool bCurve = static_cast<EForce>(i) == LevelOfDetail;
        m_apProperties[i] = bCurve ? CreateLodCurve(*this, vRows[i].m_pszName) : vRows[i].Create(*this);
    }
    for (const EForce eProperty : c_advancedProperties)
        Property(eProperty).SetListed(false);
    Property(Color).SetColor(TakeDefaultColor().ToPacked());

    CreateTransformProperties(true, true, true);
    for (int i = 0; i < TRANSFORM_PROPERTY_COUNT; ++i)
    {
        RylProperty* pProperty = GetTransformProperty(static_cast<ETransformProperty>(i));
        pProperty->SetListed(IsActionProperty(pProperty));
    }
}

bool CForceObject::SetName(const std::string& strName)
{
    // The name may be altered to make it unique, so the model is told GetName() and not the
    // argument.
    RylDisplayObject::SetName(m_pModel->MakeUniqueForceName(strName, this));
    m_pModel->OnForceNamed(this, GetName());
    m_pModel->MarkForceListChanged();
    return true;
}

void CForceObject::SetSelected(bool bSelected)
{
    RylDisplayObject::SetSelected(bSelected);
    if (bSelected)
        SetHidden(false);
}

SObjectGuid CForceObject::GetClassGuid() const
{
    return {0x2D9CDDE9, 0x4AE630E3, 0x1502FD8C, 0xCA17F4D5};
}

EForceType CForceObject::GetForceType() const
{
    // The number is the value of EForceType and not the place in the list shown to the user: Mesh
    // is listed last but stored as 6, between Planar at 5 and Return at 7.
    return static_cast<EForceType>(Property(Type).GetInt());
}

void CForceObject::SetForceType(EForceType eType)
{
    Property(Type).SetInt(static_cast<int>(eType));
}

bool CForceObject::IsEnabled() const
{
    return Property(Enabled).GetBool();
}

std::string CForceObject::GetTypeName(EForceType eType)
{
    // A number outside the enumeration gets a general name instead of reading past the table.
    return IsValidForceType(eType) ? c_apszTypeNames[static_cast<int>(eType)] : "Force";
}

float CForceObject::GetFloat(EForce eProperty) const
{
    return static_cast<float>(Property(eProperty).GetFloat());
}

bool CForceObject::IsPropertyShown(const RylProperty* pProperty) const
{
    for (const SCollectionSwitch& sSwitch : m_vCollectionSwitches)
    {
        // A switch appears only while its mesh is a collection.
        if (sSwitch.m_pProperty == pProperty)
            return m_pModel->GetAssets().IsMeshCollection(sSwitch.m_nMeshId);
    }
    // A property that is not in the array, such as one of the transform, gets the index one past
    // its end. That lies beyond OcclusionMax, so it is shown. The range from IncludeInModel to
    // OcclusionMax is for mesh forces only.
    const auto eProperty = static_cast<EForce>(std::ranges::find(m_apProperties, pProperty) - m_apProperties.begin());
    return eProperty < IncludeInModel || eProperty > OcclusionMax || IsMeshForce();
}

void CForceObject::OnTransformChanged(bool /*bFromParent*/)
{
    if (!m_bMeshIsCollection && AnyBooleanPropertySet(m_vCollectionSwitches))
    {
        m_bCollectionsDirty = true;
        m_pModel->Invalidate();
    }
}

void CForceObject::Scale(float fFactor)
{
    // Scaling both keeps the shape of the falloff, as its start is their difference: with a factor
    // of 2, distances of 15 and 5 become 30 and 10, and the start moves from 10 to 20.
    for (const EForce eProperty : {FalloffDistance, AttenuationDistance})
        Property(eProperty).SetFloat(GetFloat(eProperty) * fFactor);
    SetTranslation(GetTranslation() * fFactor);
    if (IsMeshForce())
    {
        RylProperty* pUniform = GetTransformProperty(SCALE_UNIFORM);
        pUniform->SetFloat(pUniform->GetFloat() * fFactor);
    }
}

// ---- Reacting to edits ----

bool CForceObject::AnyChanged(std::initializer_list<EForce> properties) const
{
    return std::ranges::any_of(properties, [this](EForce eProperty) { return Property(eProperty).IsChanged(); });
}

void CForceObject::Calculate()
{
    RylDisplayObject::Calculate();
    // Comes first because UpdateEnabledStates reads the cached attenuation and collide action, and
    // both must also be right while the force is being constructed.
    CacheSettings();
    UpdateEnabledStates();
    if (!m_bConstructed)
        return;

    ReactToTypeAndMesh();
    ReactToCollectionSwitches();
    if (AnyChanged({AttenuationDistance, FalloffDistance}))
        m_bIndicatorDirty = true;
    if (AnyChanged(c_meshLookProperties))
    {
        m_pModel->OnObjectRecalculated();
        m_bRebuildLodGeometry = true;
    }
    if (AnyChanged({IncludeInModel}))
        m_pModel->MarkBatchesForRebuild(); // which gathers the statistics again
    if (AnyChanged({CollideAction, Material, AttenuationType, IncludeInModel}))
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);

    // Spares the tree a recompute when only looks have changed. A refresh in which no property has
    // changed does not count as such and goes on to the recompute.
    if (OnlyDisplayChanged())
    {
        SysApp().RequestRedraw();
        return;
    }
    m_bCollisionGeometryDirty = m_bRebuildLodGeometry = true;
    m_pModel->QueueForceRecompute(this);
}

void CForceObject::CacheSettings()
{
    m_bEnabled = IsEnabled();
    m_sField.m_eType = GetForceType();
    m_sField.m_fStrength = GetFloat(Strength);

    const float fEnd = GetFloat(AttenuationDistance);
    // The falloff is measured back from the end: distance 15 and falloff 5 start it at 10. A
    // falloff longer than the distance starts it at 0 instead of at a negative distance.
    m_sField.m_sAttenuation = {static_cast<EAttenuationType>(Property(AttenuationType).GetInt()),
                               std::max(0.0f, fEnd - GetFloat(FalloffDistance)), fEnd};

    m_eForceAction = static_cast<EMeshForceAction>(Property(ForceAction).GetInt());
    m_eCollideAction = static_cast<ECollideAction>(Property(CollideAction).GetInt());
    m_eKeepAction = static_cast<EKeepAction>(Property(KeepAction).GetInt());
    // The action on giving up shares the values of ECollideAction. Its row maps None, Prune, Stop
    // and Destroy to 0, 2, 3 and 4, leaving out 1, which is Obstruct in the row of the collide
    // action.
    m_sObstruction = {Property(MaxIterations).GetInt(), GetFloat(MaxAngle), GetFloat(ObstructionDistance),
                      static_cast<ECollideAction>(Property(GiveUpAction).GetInt())};
}

void CForceObject::UpdateEnabledStates()
{
    const auto Enable = [this](std::initializer_list<EForce> properties, bool bEnabled) {
        for (const EForce eProperty : properties)
            Property(eProperty).SetEnabled(bEnabled);
    };
    const bool bIncluded = Property(IncludeInModel).GetBool();
    const EAttenuationType eAttenuation = m_sField.m_sAttenuation.m_eType;

    Enable({AmbientOccluder}, !bIncluded);
    Enable({Material}, bIncluded);
    // The plain colour is used only where no material takes its place.
    Enable({MeshColor}, GetMaterialId() == 0);
    Enable(c_occlusionProperties, IsIncludedMesh(/*bNeedMaterial=*/true));
    Enable({ObstructionDistance, MaxIterations, MaxAngle, GiveUpAction}, m_eCollideAction == ECollideAction::Obstruct);
    Enable({KeepAction}, m_eCollideAction != ECollideAction::None);
    Enable({AttenuationDistance, AttenuationIndicator}, eAttenuation != EAttenuationType::None);
    // A hard edge uses the end distance alone, so the falloff would have no effect.
    Enable({FalloffDistance}, eAttenuation != EAttenuationType::None && eAttenuation != EAttenuationType::Hard);
}

void CForceObject::ReactToTypeAndMesh()
{
    if (!AnyChanged({Type, Mesh}))
        return;

    m_bIndicatorDirty = true;
    if (AnyBooleanPropertySet(m_vCollectionSwitches))
        m_pModel->Invalidate();
    if (AnyChanged({Type}))
    {
        // A new type renames the force after it, replacing a name the user gave. While objects are
        // being restored this is skipped, so the type does not override the name.
        if (!SysApp().IsRestoringObjects())
            SetName(GetForceTypeName());
        // The bar must be rebuilt, not just updated, because IsPropertyShown adds or drops the
        // mesh properties with the type.
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    }
}

void CForceObject::ReactToCollectionSwitches()
{
    for (const SCollectionSwitch& sSwitch : m_vCollectionSwitches)
    {
        // Only an edit of a switch whose mesh is a collection counts. While objects are being
        // restored, neither the set of used collections nor the model is touched from here.
        if (sSwitch.m_pProperty->IsChanged() && !SysApp().IsRestoringObjects() &&
            m_pModel->GetAssets().IsMeshCollection(sSwitch.m_nMeshId))
        {
            m_pModel->m_setUsedCollections.insert(sSwitch.m_nMeshId);
            m_pModel->Invalidate();
        }
    }
}

// One refresh can hold changes of both sorts, as it does after an undo.
bool CForceObject::OnlyDisplayChanged() const
{
    const auto IsChanged = [this](EForce eProperty) { return Property(eProperty).IsChanged(); };
    const auto nDisplayChanges = std::ranges::count_if(c_meshLookProperties, IsChanged) +
                                 std::ranges::count_if(c_forceLookProperties, IsChanged);
    // Compares the look changes with all changes. Editing Color alone gives 1 and 1, so a redraw
    // will do; an undo that brings back Color and Strength gives 1 and 2, so the force is
    // recomputed.
    return nDisplayChanges > 0 && nDisplayChanges == std::ranges::count_if(GetProperties(), &RylProperty::IsChanged);
}
