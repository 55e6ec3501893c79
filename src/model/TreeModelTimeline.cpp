// Growth and season animation, which is all that the model's own XML element holds.

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"

#include <cmath>

namespace
{
// The nodes' branch rate is a tenth of the one that the timeline shows.
constexpr float c_fBranchRateDivisor = 10.0f;

std::unique_ptr<CSplineProperty> CreateCurve(const char* pName, RylPropertyContainer* pContainer, ECurvePreset ePreset)
{
    auto pCurve = std::make_unique<CSplineProperty>(pName, pContainer);
    pCurve->SetFlag(ESplineFlag::HasProfileCurve);
    pCurve->SetProfilePreset(ePreset);
    return pCurve;
}

float ReadProfile(const CSplineProperty& cCurve, float fX)
{
    const float fValue = cCurve.Evaluate(fX, nullptr, /*bProfile=*/true);
    return std::isnan(fValue) ? 0.0f : std::clamp(fValue, 0.0f, 1.0f);
}

void WriteCurve(RylXMLInterface& cXml, const char* pName, const CSplineProperty& cCurve)
{
    // The scope needs a name: an unnamed temporary would be destroyed before the curve is written,
    // rather than at the end of the function.
    const auto element = CXmlScope::Add(cXml, pName);
    cCurve.WriteXml(cXml);
}

void ReadCurve(RylXMLInterface& cXml, const char* pName, CSplineProperty& cCurve)
{
    // If the element is absent, the curve keeps what it has.
    if (const auto element = CXmlScope::Enter(cXml, pName))
        cCurve.ReadXml(cXml);
}

uint32_t ReadFrame(RylXMLInterface& cXml, const char* pName, uint32_t uiDefault)
{
    // Negative numbers become 0. Cast directly, -5 would turn into a frame above four billion.
    return static_cast<uint32_t>(std::max(0, cXml.ReadInt(pName, static_cast<int>(uiDefault))));
}
} // namespace

void CTreeModel::CreateTimelineCurves()
{
    m_pGrowthCurve = CreateCurve("Growth", this, ECurvePreset::LinearGrowth);
    m_pSeasonCurve = CreateCurve("Season", this, ECurvePreset::SCurve);
    // The model owns the curves; the timeline data only borrows plain pointers to them.
    m_sTimelineData.m_pGrowthCurve = m_pGrowthCurve.get();
    m_sTimelineData.m_pSeasonCurve = m_pSeasonCurve.get();
}

// Turns the current frame into the grown frame and the season value, stores both and tells whether
// the result differs in a way that matters. The callers use that to avoid needless recomputing.
bool CTreeModel::DeriveTimelineValues()
{
    STimelineData& sData = m_sTimelineData;
    const double dEnd = sData.m_uiEndFrame;
    // An end frame of 0 gives time 0 instead of a division by zero, and frames past the end count
    // as the end. At frame 50 of 200 the time is 0.25; if the growth curve reads 0.4 there, the
    // timeline frame is 80.
    const float fTime = dEnd > 0.0 ? static_cast<float>(std::min(sData.m_uiCurrentFrame / dEnd, 1.0)) : 0.0f;
    const auto uiFrame = static_cast<uint32_t>(std::llround(ReadProfile(*m_pGrowthCurve, fTime) * dEnd));
    const float fSeason = sData.m_bSeason ? ReadProfile(*m_pSeasonCurve, fTime) : 0.0f;

    // Compared before the new values are stored. A different frame counts only while growth is on,
    // but switching the season off counts if its value was above 0.
    const bool bChanged = (sData.m_bGrowth && uiFrame != sData.m_uiTimelineFrame) || fSeason != sData.m_fSeasonValue;
    sData.m_uiTimelineFrame = uiFrame;
    sData.m_fSeasonValue = fSeason;
    return bChanged;
}

void CTreeModel::SetTimelineData(const STimelineData& sData)
{
    // Must be compared before the copy below replaces the old setting.
    if (sData.m_bSeason != m_sTimelineData.m_bSeason)
        m_bShadersOutOfDate = true;

    m_sTimelineData = sData;
    // The copy has overwritten these three with the caller's values. The rate is derived again, so
    // 5 in the GUI gives 0.5, and the pointers are set back to this model's own curves.
    m_sTimelineData.m_fBranchRate = sData.m_fBranchRateGUI / c_fBranchRateDivisor;
    m_sTimelineData.m_pGrowthCurve = m_pGrowthCurve.get();
    m_sTimelineData.m_pSeasonCurve = m_pSeasonCurve.get();
    // The result can be ignored, since everything is recomputed anyway.
    DeriveTimelineValues();
    RecomputeAll();
}

void CTreeModel::SetCurrentFrame(uint32_t uiFrame)
{
    m_sTimelineData.m_uiCurrentFrame = uiFrame;
    // Scrubbing to a frame that yields the same values leaves the tree as it is; only a redraw is
    // requested.
    if (DeriveTimelineValues())
        DirtyRootNode();
    SysApp().RequestRedraw();
}

// Runs when one of the two curves has been edited.
void CTreeModel::Calculate()
{
    // Both change marks are cleared even if the edit turns out to make no difference at the
    // current frame.
    m_pGrowthCurve->ClearChanged();
    m_pSeasonCurve->ClearChanged();
    if (DeriveTimelineValues())
        RecomputeAll();
}

void CTreeModel::WriteXml(RylXMLInterface& cXml)
{
    // The names must match those in ReadXml. The timeline frame and the season value are not
    // written, because reading derives them again.
    const STimelineData& sData = m_sTimelineData;
    cXml.WriteBool("m_sTimelineData.m_bGrowth", sData.m_bGrowth);
    cXml.WriteFloat("m_sTimelineData.m_fBranchRate", sData.m_fBranchRate);
    cXml.WriteFloat("m_sTimelineData.m_fLeafRate", sData.m_fLeafRate);
    cXml.WriteFloat("m_sTimelineData.m_fBranchRateGUI", sData.m_fBranchRateGUI);
    cXml.WriteFloat("m_sTimelineData.m_fLeafRateGUI", sData.m_fLeafRateGUI);
    cXml.WriteInt("m_sTimelineData.m_uiEndFrame", static_cast<int>(sData.m_uiEndFrame));
    cXml.WriteInt("m_sTimelineData.m_uiCurrentFrame", static_cast<int>(sData.m_uiCurrentFrame));
    cXml.WriteBool("m_sTimelineData.m_bSeason", sData.m_bSeason);
    WriteCurve(cXml, "GrowthCurve", *m_pGrowthCurve);
    WriteCurve(cXml, "SeasonCurve", *m_pSeasonCurve);
}

void CTreeModel::ReadXml(RylXMLInterface& cXml)
{
    STimelineData& sData = m_sTimelineData;
    // Copied before anything is read, to compare with afterwards. Each read falls back on the
    // current value, so an attribute that is missing changes nothing.
    const STimelineData sBefore = sData;
    sData.m_bGrowth = cXml.ReadBool("m_sTimelineData.m_bGrowth", sData.m_bGrowth);
    sData.m_fBranchRate = cXml.ReadFloat("m_sTimelineData.m_fBranchRate", sData.m_fBranchRate);
    sData.m_fLeafRate = cXml.ReadFloat("m_sTimelineData.m_fLeafRate", sData.m_fLeafRate);
    sData.m_fBranchRateGUI = cXml.ReadFloat("m_sTimelineData.m_fBranchRateGUI", sData.m_fBranchRateGUI);
    sData.m_fLeafRateGUI = cXml.ReadFloat("m_sTimelineData.m_fLeafRateGUI", sData.m_fLeafRateGUI);
    sData.m_uiEndFrame = ReadFrame(cXml, "m_sTimelineData.m_uiEndFrame", sData.m_uiEndFrame);
    sData.m_uiCurrentFrame = ReadFrame(cXml, "m_sTimelineData.m_uiCurrentFrame", sData.m_uiCurrentFrame);
    sData.m_bSeason = cXml.ReadBool("m_sTimelineData.m_bSeason", sData.m_bSeason);
    ReadCurve(cXml, "GrowthCurve", *m_pGrowthCurve);
    ReadCurve(cXml, "SeasonCurve", *m_pSeasonCurve);

    // Undo reads into a model that has been computed with the values from before.
    if (sData.m_bSeason != sBefore.m_bSeason)
        m_bShadersOutOfDate = true;
    // DeriveTimelineValues stands first so that short-circuiting can never skip it. Growth being
    // on before or after is enough to dirty the root, as the rates may differ even when the
    // timeline frame does not.
    if (DeriveTimelineValues() || sData.m_bGrowth || sBefore.m_bGrowth || sData.m_bSeason != sBefore.m_bSeason)
        DirtyRootNode();
}
