/*
 * Ties each preference to its settings key, dialog label and member in one table, c_aFields, which
 * loading, saving and the dialog all walk. Each row holds one of five kinds in a variant, and
 * std::visit picks the Read or Show overload for it, so a new preference needs a member and a row.
 * Load and Save both measure against one shared set of defaults. UseDefaultsFor rewrites that set,
 * so it has to run before Load for its values to reach the loaded preferences.
 */
#include "app/Preferences.h"

#include "app/dialogs/FormDialog.h"

#include <QSettings>

#include <variant>

namespace
{
struct SFlag
{
    bool SPreferences::*m_pValue;
};

// Both bounds are inclusive, and they serve twice: as the limits of the dialog's number field and
// as the test for a stored value.
template <typename T>
struct SNumber
{
    T SPreferences::*m_pValue;
    T m_min;
    T m_max;
};

// The member holds an index into m_vNames, and the index is what gets stored. Reordering the names
// or inserting one in the middle changes the meaning of values that users have already saved.
struct SChoice
{
    int SPreferences::*m_pValue;
    QStringList m_vNames;
};

struct SProgram
{
    QString SPreferences::*m_pValue;
};

struct SField
{
    const char* m_pszPage; // null for a preference that the dialog does not show
    const char* m_pszKey;
    const char* m_pszLabel;
    std::variant<SFlag, SNumber<int>, SNumber<float>, SChoice, SProgram> m_kind;

    // The key for m_bAoOnSave is "preferences/m_bAoOnSave". Changing m_pszKey in a row orphans the
    // values stored under the old key.
    QString GetKey() const { return QString("preferences/") + m_pszKey; }
};

using P = SPreferences;

// Rows stand in the order of the dialog.
const SField c_aFields[] = {
    {"General", "m_bEnableAutosave", "Auto-save modified models", SFlag{&P::m_bEnableAutosave}},
    {"General", "m_nAutosaveMinutes", "Minutes between auto-saves", SNumber<int>{&P::m_nAutosaveMinutes, 1, 240}},
    {"General", "m_bMultithreading", "Compute on all processors", SFlag{&P::m_bMultithreading}},
    {"General", "m_bWarnAboutNodeEditLosses", "Ask before node edits are lost", SFlag{&P::m_bWarnAboutNodeEditLosses}},
    {"General", "m_bAoOnSave", "Compute ambient occlusion on save", SFlag{&P::m_bAoOnSave}},
    {"General", "m_bBypassAoDialog", "Skip the ambient occlusion dialog", SFlag{&P::m_bBypassAoDialog}},
    {"General", "m_strCompiler", "Model compiler", SProgram{&P::m_strCompiler}},

    {"Display", "m_nMultisampling", "Antialiasing (after a restart)",
     SChoice{&P::m_nMultisampling, {"Off", "2 samples", "4 samples", "8 samples"}}},
    {"Display", "m_nShadowSamples", "Shadow quality",
     SChoice{&P::m_nShadowSamples, {"1 sample", "5 samples", "9 samples", "17 samples", "25 samples"}}},
    {"Display", "m_nFanVisibility", "Show fan", SChoice{&P::m_nFanVisibility, {"Always", "When wind is on", "Never"}}},
    {"Display", "m_fSizeIndicator", "Size of the height indicator",
     SNumber<float>{&P::m_fSizeIndicator, 0.01f, 100000.0f}},
    {"Display", "m_bGradientBackground", "Gradient background", SFlag{&P::m_bGradientBackground}},
    {"Display", "m_bHighlightSelectedGeneratorsNodes", "Highlight the nodes of selected generators",
     SFlag{&P::m_bHighlightSelectedGeneratorsNodes}},

    {"Navigation", "m_eControlScheme", "Control scheme",
     SChoice{&P::m_eControlScheme, {"Default", "Autodesk Maya", "Autodesk 3ds Max"}}},
    {"Navigation", "m_bReversePanning", "Reverse panning", SFlag{&P::m_bReversePanning}},
    {"Navigation", "m_bReverseRotating", "Reverse rotating", SFlag{&P::m_bReverseRotating}},
    {"Navigation", "m_bReverseZooming", "Reverse zooming", SFlag{&P::m_bReverseZooming}},

    {"Property Bar", "m_iGroupClick", "Clicking a group", SChoice{&P::m_iGroupClick, {"Reveals", "Slams to top"}}},
    {"Property Bar", "m_bUseGroupStacking", "Stack group headers at the edges", SFlag{&P::m_bUseGroupStacking}},
    {"Property Bar", "m_bSmoothScrolling", "Smooth scrolling", SFlag{&P::m_bSmoothScrolling}},
    {nullptr, "m_bUseSliders", nullptr, SFlag{&P::m_bUseSliders}},
};

// ---- Reading each kind from the store ----

void Read(P& prefs, const SFlag& field, const QVariant& stored)
{
    // QVariant reads a stored string as false when it is empty, "0" or "false", and as true
    // otherwise, so no text is rejected here.
    prefs.*field.m_pValue = stored.toBool();
}

template <typename T>
void Read(P& prefs, const SNumber<T>& field, const QVariant& stored)
{
    bool bNumber = false;
    const double dValue = stored.toDouble(&bNumber);
    // A value outside the bounds, or text that is no number, leaves the member as it was, which
    // during Load means at its default. The comparison is made in float so that a stored 0.01 is
    // rounded just as the bound 0.01f is. Integers are cut, not rounded: 7.9 minutes becomes 7,
    // while 240.5 is above 240 and is dropped.
    if (bNumber && float(dValue) >= field.m_min && float(dValue) <= field.m_max)
        prefs.*field.m_pValue = T(dValue);
}

void Read(P& prefs, const SChoice& field, const QVariant& stored)
{
    // With three names the range is 0 to 2, so a stored 3 is ignored. This keeps the index valid
    // for the lookups that rely on it, such as GetShadowSampleCount.
    Read(prefs, SNumber<int>{field.m_pValue, 0, int(field.m_vNames.size()) - 1}, stored);
}

void Read(P& prefs, const SProgram& field, const QVariant& stored)
{
    prefs.*field.m_pValue = stored.toString();
}

// ---- Showing each kind in the dialog ----

void Show(CFormDialog& form, const char* pszLabel, P& prefs, const SFlag& field)
{
    form.AddCheck(pszLabel, prefs.*field.m_pValue);
}

template <typename T>
void Show(CFormDialog& form, const char* pszLabel, P& prefs, const SNumber<T>& field)
{
    form.AddNumber(pszLabel, prefs.*field.m_pValue, field.m_min, field.m_max);
}

void Show(CFormDialog& form, const char* pszLabel, P& prefs, const SChoice& field)
{
    form.AddChoice(pszLabel, prefs.*field.m_pValue, field.m_vNames);
}

void Show(CFormDialog& form, const char* pszLabel, P& prefs, const SProgram& field)
{
    form.AddFile(pszLabel, prefs.*field.m_pValue);
}

// One mutable object, made at the first call from the member initializers and shared by
// UseDefaultsFor, Load and HoldsDefault.
SPreferences& GetDefaults()
{
    static SPreferences s_defaults;
    return s_defaults;
}

bool HoldsDefault(const SField& field, const SPreferences& prefs)
{
    return std::visit([&](const auto& kind) { return prefs.*kind.m_pValue == GetDefaults().*kind.m_pValue; },
                      field.m_kind);
}
} // namespace

// The names are matched anywhere in the string and with regard to case, so "llvmpipe (LLVM, 256
// bits)" counts as software. An empty name matches none of them.
bool SPreferences::DrawsInSoftware(std::string_view strRenderer)
{
    constexpr std::string_view c_astrSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"};
    return std::ranges::any_of(c_astrSoftware,
                               [&](std::string_view str) { return strRenderer.find(str) != std::string_view::npos; });
}

void SPreferences::UseDefaultsFor(std::string_view strRenderer)
{
    SPreferences& defaults = GetDefaults();
    // Starts again from the member initializers, so that zeros set by an earlier call for a
    // software renderer do not linger.
    defaults = SPreferences();
    if (DrawsInSoftware(strRenderer))
    {
        // Both are list indices: 0 stands for "Off" here and for "1 sample" in the next line.
        defaults.m_nMultisampling = 0;
        defaults.m_nShadowSamples = 0;
    }
}

SPreferences SPreferences::Load()
{
    const QSettings settings;
    // The copy of the defaults is what remains for every key that is missing or whose value Read
    // turns down.
    SPreferences prefs = GetDefaults();
    for (const SField& field : c_aFields)
    {
        if (const QVariant stored = settings.value(field.GetKey()); stored.isValid())
            std::visit([&](const auto& kind) { Read(prefs, kind, stored); }, field.m_kind);
    }
    return prefs;
}

void SPreferences::Save() const
{
    QSettings settings;
    for (const SField& field : c_aFields)
    {
        // An unstored default stays unstored, so it can still follow the renderer in a later run.
        // Once a key exists it has to be written even when the value is the default again: after a
        // stored 3 is set back to 2, skipping it would make Load return 3.
        if (HoldsDefault(field, *this) && !settings.contains(field.GetKey()))
            continue;
        std::visit([&](const auto& kind) { settings.setValue(field.GetKey(), this->*kind.m_pValue); }, field.m_kind);
    }
}

bool SPreferences::Edit(QWidget* pwParent)
{
    CFormDialog form("Preferences", pwParent);
    for (const SField& field : c_aFields)
    {
        // Such a row has no label either, so it must not reach Show. Load and Save still handle
        // it.
        if (!field.m_pszPage)
            continue;
        form.UsePage(field.m_pszPage);
        std::visit([&](const auto& kind) { Show(form, field.m_pszLabel, *this, kind); }, field.m_kind);
    }
    return form.Run();
}

int SPreferences::GetShadowSampleCount() const
{
    // Entries match the names of the "Shadow quality" row one for one, so both lists must change
    // together. The default index 2 gives 9 samples. The index is not checked here; Read keeps
    // loaded values within the list.
    constexpr int c_anCounts[] = {1, 5, 9, 17, 25};
    return c_anCounts[m_nShadowSamples];
}

int SPreferences::GetMultisampleCount() const
{
    // Indices 1, 2 and 3 give 2, 4 and 8 samples. Zero needs its own case because 1 << 0 would
    // give 1 instead of 0.
    return m_nMultisampling == 0 ? 0 : 1 << m_nMultisampling;
}
