// A model whose wind can be shown, and whose dialogs give the answers that a test sets.
#pragma once

#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "support/model/ModelFixture.h"

#include <optional>

class CWindTest : public CModelTest
{
protected:
    struct SOwner : CModelOwner
    {
        std::string AskOpenFileName(const std::string&, const std::string&) override { return m_strFileName; }
        std::string AskSaveFileName(const std::string&, const std::string&) override { return m_strFileName; }
        bool AskWindWizard(SWindWizardAnswers& sAnswers) override
        {
            if (m_ePlant)
                sAnswers.m_ePlant = *m_ePlant;
            return m_ePlant.has_value();
        }

        std::string m_strFileName;
        std::optional<EPlantKind> m_ePlant;
    };

    CWindTest()
    {
        m_model.SetOwner(&m_owner);
        BuildShaders();
    }

    void BuildShaders()
    {
        m_model.m_uiDrawFlags |= DRAW_LIT_SHADERS;
        m_model.m_bShadersOutOfDate = false;
    }

    void Set(const std::string& strPath, double dValue) { SetProperty(&m_fan, strPath, dValue); }
    void SetStyle(EWindStyle eStyle) { Set("Presets:Style", static_cast<int>(eStyle)); }
    EWindStyle GetStyle() const { return static_cast<EWindStyle>(Get("Presets:Style")); }

    void Press(const std::string& strPath)
    {
        RylProperty* pButton = m_fan.FindProperty(strPath);
        pButton->SetBool(!pButton->GetBool());
        m_fan.RefreshIfDirty();
    }

    float Get(const std::string& strPath) const
    {
        const RylProperty* pProperty = m_fan.FindProperty(strPath);
        const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty);
        return pCurve ? pCurve->GetCurveValue() : pProperty->GetValue().ToFloat();
    }

    SOwner m_owner;
    CFan& m_fan = *m_model.GetFan();
    CWindState& m_state = m_model.GetWindState();
};
