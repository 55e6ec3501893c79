/*
 * Turns edits of the fan's properties into consistent settings and hands them on. Calculate is the
 * centre: it settles the style, greys what the changed switches rule out, collects the shader
 * options and then sends the numbers to the model's wind state through UpdateWind. That order
 * matters, since a preset may flip switches that the later steps look at. Menu and widget calls
 * write properties, whose changed flags Calculate reads, while commands and turns of the fan act
 * at once from their own callbacks.
 */
#include "model/wind/Fan.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"

namespace
{
bool AnyChanged(std::initializer_list<const RylProperty*> properties)
{
    return std::ranges::any_of(properties, &RylProperty::IsChanged);
}

void SetFromMenu(RylProperty* pSwitch, bool bOn)
{
    pSwitch->SetBool(bOn);
    SysApp().RequestRedraw();
    SysApp().RequestToolbarUpdate();
}

void ScaleValue(CSplineProperty* pCurve, float fFactor)
{
    pCurve->SetCurveValue(pCurve->GetCurveValue() * fFactor);
}
} // namespace

CFan::CFan(CTreeModel* pTreeModel) : m_pTreeModel(pTreeModel)
{
    SetName("Fan");
    CreateProperties();
    // Rotation is the one transform the wind uses: UpdateWind reads the direction from it, and
    // takes nothing from the fan's place or size.
    CreateTransformProperties(/*bTranslation=*/false, /*bRotation=*/true, /*bScale=*/false);
    ResetToDefaults();
    // An inverted box adds nothing to the bounds of the scene.
    SetExtents({{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});

    // A new fan is no edit: it settles here, without a word to the property bar or the shaders.
    ApplyStyleSwitches(EWindStyle::NoWind);
    for (RylProperty* pProperty : GetProperties())
        pProperty->ClearChanged();
    Refresh();
    CollectWindEffectOptions(m_pTreeModel->GetWindState(), /*bNotify=*/false);
    RefreshPropertyStates();
}

void CFan::ReadXml(RylXMLInterface&)
{
    UpdateWind();
    m_sProperties.m_sGlobal.m_pEnabled->SetBool(true); // unless the values that follow say otherwise
    // Left for Calculate to act on, because the property values arrive only after this call.
    m_bJustRead = true;
}

void CFan::Calculate()
{
    const SWindProperties& s = m_sProperties;
    RylDisplayObject::Calculate();

    // Taken and cleared in one step, so a loaded style gets its special treatment once per read.
    const bool bJustRead = std::exchange(m_bJustRead, false);
    // Remembered before the style steps below, which may overwrite the switch. After a read, a
    // stored "off" stays off under any style, and a stored "on" survives unless the style is
    // NoWind.
    const bool bGlobalMotion = s.m_sGlobal.m_pEnabled->GetBool();
    if (bJustRead)
        ReplaceLegacyStyle();
    if (s.m_pStyle->IsChanged())
        ApplyPresetStyle();
    // Of a style's switches the user can reach only this one, and reading the style must not take that choice back.
    if (bJustRead)
        s.m_sGlobal.m_pEnabled->SetBool(bGlobalMotion && GetStyle() != EWindStyle::NoWind);

    const bool bOptionsChanged = RefreshChangedSwitches();
    if (s.m_sGusting.m_pEnabled->IsChanged())
        RefreshGustingStates();
    if (AnyChanged({s.m_sGusting.m_pEnabled, s.m_pLeafGroup, s.m_pStyle}))
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);

    if (bOptionsChanged)
    {
        // The bar must not be rebuilt under a slider that is being dragged.
        if (!SysApp().IsMouseButtonDown(EMouseAction::Select))
            SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true);
        CollectWindEffectOptions(m_pTreeModel->GetWindState(), /*bNotify=*/true);
    }

    if (s.m_sSettings.m_pEnabled->IsChanged())
    {
        // Or-ed in, so switching the wind off leaves an earlier request standing.
        m_pTreeModel->m_bWindAnchorDirty |= IsEnabled();
        SysApp().RequestToolbarUpdate();
    }
    UpdateWind();
}

// Greys what the changed switches rule out. True when one of the effect options may have changed.
bool CFan::RefreshChangedSwitches()
{
    const SWindProperties& s = m_sProperties;
    // Gathered to the end with no early return: several groups can change in one pass, and each
    // needs its own states refreshed.
    bool bRefreshed = false;

    if (AnyChanged({s.m_sFrond.m_pStyle, s.m_sFrond.m_pAdjustLighting}))
    {
        RefreshFrondStates();
        bRefreshed = true;
    }
    for (int i = 0; i < c_nWindLeafGroups; ++i)
    {
        const SWindLeafGroupProps& sGroup = s.m_aLeafGroups[i];
        if (AnyChanged(
                {sGroup.m_pRippleStyle, sGroup.m_pTumbleEnabled, sGroup.m_pTwitchEnabled, sGroup.m_pOcclusionEnabled}))
        {
            RefreshLeafGroupStates(i);
            bRefreshed = true;
        }
    }
    for (int i = 0; i < c_nWindBranchLevels; ++i)
    {
        const SWindBranchLevelProps& sLevel = s.m_aBranchLevels[i];
        if (AnyChanged({sLevel.m_pStyle, sLevel.m_pOscillationStyle, sLevel.m_pTurbulence, sLevel.m_pWhip}))
        {
            RefreshBranchLevelStates(i);
            bRefreshed = true;
        }
    }

    if (bRefreshed)
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    // These four switches feed CollectOptions but grey nothing here, so they count as a change of
    // options without a refresh.
    return bRefreshed || AnyChanged({s.m_pLeafEnabled, s.m_sGlobal.m_pEnabled, s.m_sGlobal.m_pPreserveShape,
                                     s.m_sRolling.m_pEnabled});
}

bool CFan::IsActionProperty(const RylProperty* pProperty) const
{
    // The commands are compared by address. Each one listed here has its branch in
    // OnPropertyAction, so a new command needs an entry in both.
    const SWindCommandProps& s = m_sProperties.m_sCommands;
    const RylProperty* apCommands[] = {s.m_pImport,          s.m_pExport,           s.m_pCopy,  s.m_pPaste,
                                       s.m_pResetToDefaults, s.m_pResetWindWeights, s.m_pWizard};
    return std::ranges::count(apCommands, pProperty) > 0 || RylDisplayObject::IsActionProperty(pProperty);
}

void CFan::OnPropertyAction(RylProperty* pProperty)
{
    RylDisplayObject::OnPropertyAction(pProperty);

    const SWindCommandProps& s = m_sProperties.m_sCommands;
    if (pProperty == s.m_pImport)
        AskAndImportWindData();
    else if (pProperty == s.m_pExport)
        AskAndExportWindData();
    else if (pProperty == s.m_pCopy)
        CopyWindSettings();
    else if (pProperty == s.m_pPaste)
        PasteWindSettings();
    else if (pProperty == s.m_pResetToDefaults)
    {
        ResetToDefaults();
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    }
    else if (pProperty == s.m_pResetWindWeights)
        m_pTreeModel->RefreshAllGenerators();
    else if (pProperty == s.m_pWizard)
        RunWindWizard();
    else
        UpdateWind();
}

// The wind direction comes from the fan's rotation, so it is sent again without waiting for
// Calculate.
void CFan::OnTransformChanged(bool)
{
    UpdateWind();
}

// Lengths and the noise speed grow with the scene, while the noise density shrinks. With a factor
// of 2, a distance of 3 becomes 6, a speed of 5 becomes 10 and a density of 8 becomes 4. The
// tumble and twitch curves stay as they are, because they hold angles.
void CFan::Scale(float fFactor)
{
    const SWindProperties& s = m_sProperties;
    ScaleValue(s.m_sGlobal.m_pDistance, fFactor);
    for (const SWindBranchLevelProps& sLevel : s.m_aBranchLevels)
        ScaleValue(sLevel.m_pDistance, fFactor);
    for (const SWindLeafGroupProps& sGroup : s.m_aLeafGroups)
        ScaleValue(sGroup.m_pRippleDistance, fFactor);
    ScaleValue(s.m_sFrond.m_pDistance, fFactor);

    // A factor of zero would divide by zero, so the density then keeps its value.
    if (fFactor != 0.0f)
        s.m_sRolling.m_pNoiseDensity->SetFloat(s.m_sRolling.m_pNoiseDensity->GetFloat() / fFactor);
    s.m_sRolling.m_pNoiseSpeed->SetFloat(s.m_sRolling.m_pNoiseSpeed->GetFloat() * fFactor);
}

// Only the shaders move the geometry.
bool CFan::CanShowWind() const
{
    // CollectWindEffectOptions raises m_bShadersOutOfDate, so after a change of options this
    // answers false until that flag is lowered again.
    const CTreeModel& cModel = *m_pTreeModel;
    return (cModel.m_uiDrawFlags & DRAW_LIT_SHADERS) != 0 && !cModel.m_bShadersDisabled && !cModel.m_bShadersOutOfDate;
}

void CFan::UpdateWind()
{
    UpdateWind(m_pTreeModel->GetWindState());
}

// ---- The wind menu and the wind widget ----

bool CFan::IsEnabled() const
{
    return m_sProperties.m_sSettings.m_pEnabled->GetBool();
}

void CFan::ToggleEnabled()
{
    SetFromMenu(m_sProperties.m_sSettings.m_pEnabled, CanShowWind() && !IsEnabled());
}

bool CFan::IsGusting() const
{
    return m_sProperties.m_sGusting.m_pEnabled->GetBool();
}

void CFan::ToggleWindMenuOption()
{
    SetFromMenu(m_sProperties.m_sGusting.m_pEnabled, !IsGusting());
}

void CFan::ClearWindMenuOption()
{
    SetFromMenu(m_sProperties.m_sGusting.m_pEnabled, false);
}

float CFan::GetGustStrength() const
{
    return m_sProperties.m_sGusting.m_pStrength->GetCurveValue();
}

// Unlike the menu toggles, the widget's setters ask for no redraw or toolbar update themselves.
void CFan::SetGustStrength(float fStrength)
{
    m_sProperties.m_sGusting.m_pStrength->SetCurveValue(fStrength);
}

float CFan::GetGustVariance() const
{
    return m_sProperties.m_sGusting.m_pStrength->GetVariance();
}

void CFan::SetGustVariance(float fVariance)
{
    m_sProperties.m_sGusting.m_pStrength->SetVariance(fVariance);
}

float CFan::GetWindWidgetValue() const
{
    return static_cast<float>(m_sProperties.m_sGusting.m_pFrequency->GetFloat());
}

void CFan::SetWindWidgetValue(float fFrequency)
{
    m_sProperties.m_sGusting.m_pFrequency->SetFloat(fFrequency);
}
