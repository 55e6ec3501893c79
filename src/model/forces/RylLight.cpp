/*
 * Builds the light's properties from a table and answers edits, actions and queries on them. The
 * constructor turns each table row into the property at the same index, so Property is a plain
 * array lookup, and the table and ELight must change together. Copy and Paste pass three colors,
 * the scalar and the rotation through one clipboard for the whole process. Calculate matches the
 * enabled state of the attenuation, spot and paste properties to the light type and the clipboard.
 */
#include "model/forces/RylLight.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/LightWidget.h"
#include "model/forces/PropertyRow.h"

#include <algorithm>
#include <optional>

namespace
{
// The rows with choices must spell out both limits to reach the list behind them in the aggregate.
// Create ignores the limits of a row that has choices.
constexpr float c_fOpen = FLT_MAX;
constexpr RylAxisAngle c_sDefaultRotation{c_vecUnitX, 45.0f};

struct SLightRow
{
    SPropertyRow m_sProperty;
    bool m_bShown;
    const char* m_pszDescription = "";
};

// In the order of ELight.
const std::vector<SLightRow>& GetRows()
{
    // clang-format off
    static const std::vector<SLightRow> c_vRows = {
        {{"Light Commands:Copy", false}, true},
        {{"Light Commands:Paste", false}, true},
        {{"Light:Type", 1, -c_fOpen, c_fOpen, {"Point light", "Directional light", "Spot light"}}, false,
         "Type of light: point, directional, or spot"},
        {{"Icon:Scale", 1.0f, 0}, false},
        {{"Icon:Show influence", 1, -c_fOpen, c_fOpen, {"Never", "When selected", "Always"}}, false,
         "Show the extents of the influence of this light when attenuated"},
        {{"Icon:Attenuation segments", 5, 3, INT_MAX / 2}, false},
        {{"Color:Diffuse", RylVariant::FromColor(0xFFFFFFFF)}, true,
         "Diffuse color of the light; affected by light direction"},
        {{"Color:Ambient", RylVariant::FromColor(0xFFCECECE)}, true,
         "Ambient color of the light; unaffected by light direction"},
        {{"Color:Specular", RylVariant::FromColor(0xFFFFFFFF)}, true, "Specular color of the light; shiny component"},
        {{"Color:Scalar", 1.0f, 0}, true},
        {{"Attenuation:Constant", 1.0f, 1}, false,
         "Overall dimming effect; to higher the number, the dimmer the light becomes"},
        {{"Attenuation:Linear", 0.0f, 0}, false, "Attenuation (dimming) due to distance; dims linearly"},
        {{"Attenuation:Quadratic", 0.0f, 0}, false,
         "Attenuation (dimming) due to distance squared; dims exponentially"},
        {{"Spotlight:Angle", 45.0f, 0, 90}, false, "Angle of the spot light, higher yields wider lighting"},
        {{"Spotlight:Focus", 0.25f, 0, 1}, false, "Softens the edges of the spotlight; higher is softer"},
    };
    // clang-format on
    return c_vRows;
}

// Null for the properties of the transform.
const SLightRow* FindRow(const RylProperty* pProperty)
{
    // Rows are matched by name, so two rows must not share one: the second would never be found. A
    // null property matches no row.
    const auto itRow = std::ranges::find_if(GetRows(), [&](const SLightRow& row) {
        return pProperty && pProperty->GetName() == row.m_sProperty.m_pszName;
    });
    return itRow != GetRows().end() ? &*itRow : nullptr;
}

struct SLightClipboard
{
    uint32_t m_uiDiffuse;
    uint32_t m_uiAmbient;
    uint32_t m_uiSpecular;
    float m_fScalar;
    RylAxisAngle m_sRotation;
};

// Empty until the first copy and never cleared after it. It holds plain values, not a pointer to
// the light, so the copied light may be deleted before the paste.
std::optional<SLightClipboard> g_clipboard;
} // namespace

RylLight::RylLight()
{
    // Index i is both the row and the ELight value: ELight::Type is 2, and row 2 is "Light:Type".
    // A table shorter than ELight::Count would be read past its end.
    for (size_t i = 0; i < m_apProperties.size(); ++i)
        m_apProperties[i] = GetRows()[i].m_sProperty.Create(*this);
    CreateTransformProperties(/*bTranslation=*/false, /*bRotation=*/true, /*bScale=*/false);
    SetName("Light");
    SetRotation(c_sDefaultRotation);
    // Inverted, so that the light adds nothing to the extents of the scene.
    SetExtents({{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});
    Refresh();
}

RylLight::~RylLight()
{
    // Members are destroyed after this body, so the context is already current when the widget's
    // display lists and texture go.
    if (m_pWidget)
        SysApp().MakeGLContextCurrent();
}

SObjectGuid RylLight::GetClassGuid() const
{
    return {0xB8C41D0A, 0x43974921, 0x46199DBF, 0xB024E22E};
}

void RylLight::Calculate()
{
    RylDisplayObject::Calculate();
    // OpenGL does not attenuate directional lights, so these values would have no effect on one.
    for (const ELight eProperty :
         {ELight::ConstantAttenuation, ELight::LinearAttenuation, ELight::QuadraticAttenuation})
        Property(eProperty).SetEnabled(GetLightType() != ELightType::Directional);
    for (const ELight eProperty : {ELight::SpotAngle, ELight::SpotFocus})
        Property(eProperty).SetEnabled(GetLightType() == ELightType::Spot);
    Property(ELight::Paste).SetEnabled(HasCopiedLight());
    SysApp().RequestRedraw();
}

// The light of another model may have been copied since this one last calculated.
void RylLight::SetSelected(bool bSelected)
{
    RylDisplayObject::SetSelected(bSelected);
    Property(ELight::Paste).SetEnabled(HasCopiedLight());
}

// Whatever is neither Copy nor Paste is taken for the reset of the rotation. A new action property
// therefore needs its own branch here, as well as an entry in IsActionProperty.
void RylLight::OnPropertyAction(RylProperty* pProperty)
{
    if (pProperty == &Property(ELight::Copy))
    {
        CopyLight();
    }
    else if (pProperty == &Property(ELight::Paste))
    {
        PasteLight();
    }
    else
    {
        SysApp().RecordUndo(this, "reset rotation");
        SetRotation(c_sDefaultRotation);
        SysApp().RequestRedrawAll();
    }
}

bool RylLight::IsActionProperty(const RylProperty* pProperty) const
{
    return pProperty == m_apProperties[static_cast<size_t>(ELight::Copy)] ||
           pProperty == m_apProperties[static_cast<size_t>(ELight::Paste)] ||
           RylDisplayObject::IsActionProperty(pProperty);
}

bool RylLight::IsPropertyShown(const RylProperty* pProperty) const
{
    const SLightRow* pRow = FindRow(pProperty);
    return !pRow || pRow->m_bShown;
}

std::string RylLight::GetPropertyDescription(const RylProperty* pProperty) const
{
    // A row without a description yields an empty string; the base class is asked only about
    // properties that have no row.
    const SLightRow* pRow = FindRow(pProperty);
    return pRow ? pRow->m_pszDescription : RylDisplayObject::GetPropertyDescription(pProperty);
}

RylColor RylLight::GetColor(ELight eProperty) const
{
    return RylColor::FromPacked(Property(eProperty).GetColor());
}

float RylLight::GetFloat(ELight eProperty) const
{
    return static_cast<float>(Property(eProperty).GetFloat());
}

ELightType RylLight::GetLightType() const
{
    // The choices carry no values of their own, so the stored number is the position in the list,
    // and the list must keep the order of ELightType.
    return static_cast<ELightType>(Property(ELight::Type).GetInt());
}

// ---- The clipboard ----

bool RylLight::HasCopiedLight()
{
    return g_clipboard.has_value();
}

void RylLight::CopyLight()
{
    g_clipboard = {Property(ELight::Diffuse).GetColor(), Property(ELight::Ambient).GetColor(),
                   Property(ELight::Specular).GetColor(), GetColorScalar(), GetRotation()};
    Property(ELight::Paste).SetEnabled(true);
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}

void RylLight::PasteLight()
{
    // Leaving before RecordUndo means that a paste with nothing copied adds no undo step.
    if (!g_clipboard)
        return;

    SysApp().RecordUndo(this, "paste light");
    Property(ELight::Diffuse).SetColor(g_clipboard->m_uiDiffuse);
    Property(ELight::Ambient).SetColor(g_clipboard->m_uiAmbient);
    Property(ELight::Specular).SetColor(g_clipboard->m_uiSpecular);
    Property(ELight::Scalar).SetFloat(g_clipboard->m_fScalar);
    SetRotation(g_clipboard->m_sRotation);
}
