// The wind object of a model. It holds every wind setting as a property, hands them to the model's CWindState whenever
// one changes, and shows itself as a fan in the corner of the view. The wind blows along its +X axis.
//
// The class is laid out by concern; each section names the file that holds its bodies.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "gl/RylTexture.h"
#include "model/graph/QuercoriaBaseObject.h"
#include "model/wind/WindPresets.h"
#include "model/wind/WindWizard.h"

#include <unordered_map>

class CTreeModel;
class CWindState;

class CFan : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    // ---- The object (Fan.cpp) ----

    // The model has its wind state already.
    explicit CFan(CTreeModel* pTreeModel);

    SObjectGuid GetClassGuid() const override { return {0xB8C41D0A, 0x43974921, 0x46199DBF, 0xB024E22E}; }
    std::string GetClassName() const override { return "Fan"; }
    void ReadXml(RylXMLInterface& cXml) override;
    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    void OnTransformChanged(bool bFromParent) override;

    // Keeps the motion in proportion when the scene is scaled.
    void Scale(float fFactor);

    // The wind menu and the wind widget.
    bool IsEnabled() const;
    void ToggleEnabled(); // only ever switches off while the model cannot show wind
    bool IsGusting() const;
    void ToggleWindMenuOption(); // gusting
    void ClearWindMenuOption();
    float GetGustStrength() const;
    void SetGustStrength(float fStrength);
    float GetGustVariance() const;
    void SetGustVariance(float fVariance);
    float GetWindWidgetValue() const; // the gust frequency
    void SetWindWidgetValue(float fFrequency);

    // ---- Properties (FanProperties.cpp, FanPropertyStates.cpp) ----

    const SWindProperties& GetWindProperties() const { return m_sProperties; }
    void ResetToDefaults();
    // Also greys the property while the model cannot show wind.
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    void GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const std::vector<RylProperty*>*) const override;
    // Disables the properties of rolling wind.
    void RefreshPropertyStates();

    // ---- Presets and conditions (FanPresets.cpp) ----

    // Also switches the wind on.
    void ApplyWindConditions(EWindConditions eConditions);

    // ---- The wizard (FanWizard.cpp) ----

    // Puts the questions to the model's owner, and applies the answers unless the user cancels.
    void RunWindWizard();
    // The default answers, with a guess for each leaf generator.
    SWindWizardAnswers PrepareWindWizard() const;
    void ApplyWindWizard(const SWindWizardAnswers& sAnswers);

    // ---- Wind data files and the wind clipboard (FanData.cpp) ----

    // A failure is shown as an alert and changes nothing. An import keeps the switch, the strength and the direction.
    bool ExportWindData(const std::string& strPath);
    bool ImportWindData(const std::string& strPath);

    // All models share the clipboard. A paste keeps the switch and the direction.
    void CopyWindSettings();
    void PasteWindSettings();
    static bool HasCopiedWindSettings();

    // ---- Hand-off to the wind state (FanHandOff.cpp) ----

    void UpdateWind(CWindState& cState);
    // With bNotify, a change has the model rebuild its shaders.
    void CollectWindEffectOptions(CWindState& cState, bool bNotify);

    // ---- Icon and noise texture (FanDraw.cpp) ----

    void InitGraphics() override;
    void ReleaseGraphics() override;
    void Draw(int nPass, bool bCulled, const SCameraView& sView) override;
    // An OpenGL name. The first call makes the texture, and changes no binding.
    uint32_t GetNoiseTexture();

private:
    bool CanShowWind() const;
    void UpdateWind();
    bool RefreshChangedSwitches();

    void CreateProperties();
    bool IsSwitchedOff(const RylProperty* pProperty) const;
    void RefreshBranchLevelStates(int nLevel);
    void RefreshLeafGroupStates(int nGroup);
    void RefreshFrondStates();
    void RefreshGustingStates();

    EWindStyle GetStyle() const;
    void SetStyle(EWindStyle eStyle);
    void ApplyPresetStyle();
    void ApplyStyleSwitches(EWindStyle eStyle);
    void ReplaceLegacyStyle();

    void AskAndExportWindData();
    void AskAndImportWindData();
    void WriteWindXml(RylXMLInterface& cXml);
    bool ReadWindXml(RylXMLInterface& cXml, const char* pszUndoLabel, std::vector<RylProperty*> vKept);

    void TurnBlades();
    void DrawFanIcon(const SCameraView& sView) const;

    CTreeModel* m_pTreeModel;
    SWindProperties m_sProperties{};
    std::unordered_map<const RylProperty*, int> m_mapHiddenForStyles; // masks of EWindStyle
    bool m_bJustRead = false; // the style may be one that only older versions know

    bool m_bCustomStyleActive = false;
    SWindSwitches m_sCustomSwitches = c_sCustomWindSwitches;

    uint32_t m_uiFanDisplayList = 0;
    uint32_t m_uiBladesDisplayList = 0;
    uint32_t m_uiNoiseTexture = 0;
    RylTexture m_cFanTexture;
    float m_fBladeAngle = 0.0f; // degrees
    double m_dLastBladeTime = 0.0;
};
