/*
 * Defines the window's properties in one table and creates them from it. The constructor walks the
 * table in the order of EWindow, adds a property to the container for each row, and keeps the
 * pointers in the same order. That shared index is what joins the three: an EWindow value finds
 * both its property and its row, and a property's position in the array leads back to the row.
 * Defaults, help texts and visibility are looked up in the table later on and are not copied.
 */
#include "tree_window/WindowProperties.h"

#include "framework/math/RylColor.h"
#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/RylProperty.h"

namespace
{
// The lower limit for values that have to stay above zero, such as widths, sizes and scales. Rows
// for which zero is meaningful use a minimum of 0.0 instead.
constexpr double c_dTiny = 0.0001;

// Describes one property. The factory functions below fill in the name, the default and the
// choices, and the chained methods add the rest. Each of these returns the row itself, so that a
// whole row can be written as one expression and is then copied into the table.
struct SRow
{
    const char* m_pszName;
    RylVariant m_cDefault; // its tag is the property's type
    // The names are shown to the user, and the values are what the property stores. Rows that
    // leave the values out count their choices from zero, so the spacing style 1 is "Absolute".
    std::vector<std::string> m_vChoices = {};
    std::vector<int> m_vChoiceValues = {};
    // The float limits stand for "no limit". The constructor compares the maximum with FLT_MAX to
    // tell whether an integer row has a range at all.
    double m_dMin = -FLT_MAX;
    double m_dMax = FLT_MAX;
    // Only affects what IsShown answers. A hidden property is still created, and the window reads
    // and applies it like any other.
    bool m_bShown = true;
    // This must never be null, since GetDescription turns it into a std::string. A row without
    // help keeps the empty text.
    const char* m_pszHelp = "";

    // Leaves the maximum open, which is enough for a real value. An integer row needs Range,
    // because its limits are applied only when there is a maximum.
    SRow& Min(double dMin) { return Range(dMin, FLT_MAX); }
    SRow& Range(double dMin, double dMax)
    {
        m_dMin = dMin;
        m_dMax = dMax;
        return *this;
    }
    SRow& Hidden()
    {
        m_bShown = false;
        return *this;
    }
    SRow& Help(const char* pszHelp)
    {
        m_pszHelp = pszHelp;
        return *this;
    }
};

// The parameter type of each factory fixes the type of the variant, and with it the type of the
// property. Through Real, a default written as 1 would still be a float, while the variant would
// take a bare 1 for an integer.
SRow Flag(const char* pszName, bool bDefault)
{
    return {pszName, bDefault};
}

SRow Integer(const char* pszName, int nDefault)
{
    return {pszName, nDefault};
}

SRow Real(const char* pszName, float fDefault)
{
    return {pszName, fDefault};
}

// A packed color is just an unsigned integer to the language, so the variant is told explicitly
// that it holds a color.
SRow Color(const char* pszName, uint32_t uiDefault)
{
    return {pszName, RylVariant::FromColor(uiDefault)};
}

// For types that have no useful default, such as file names and the object under the pointer. The
// variant carries the type alone.
SRow Empty(const char* pszName, RylPropertyType eType)
{
    return {pszName, RylVariant(eType)};
}

// The default is a stored value and not a position. In the row with the values 1, 2 and 4, the
// default 1 selects the first choice, "Outline"; in a row without values, 1 selects the second.
SRow Choice(const char* pszName, int nDefault, std::vector<std::string> vChoices, std::vector<int> vValues = {})
{
    return {pszName, nDefault, std::move(vChoices), std::move(vValues)};
}

// One row for each EWindow, in its order.
const SRow& GetRow(size_t uiIndex)
{
    // The table is built on the first call and lives until the program ends, so references to its
    // rows stay valid. A new property needs its row at the same place as its enumerator. Some
    // groups must also stay in sequence: the X, Y, Z and W rows of each shader constant are
    // reached by adding 0 to 3 to the first.
    static const SRow s_aRows[] = {
        Flag("General Rendering:Use shaders", true).Hidden(),
        Flag("General Rendering:Frustum culling", true)
            .Hidden()
            .Help("Enables skipping objects that lie outside the view"),
        Flag("General Rendering:Level of detail", true).Hidden().Help("Enables drawing small objects with less detail"),
        Choice("General Rendering:Initialize", 0, {"Common render states", "No render states"})
            .Hidden()
            .Help("Controls which render states are reset per frame"),
        Flag("General Rendering:Render States:Lighting", true).Hidden().Help("Enables lighting"),
        Choice("General Rendering:Transparency", 0,
               {"Best available (A2C if possible)", "Alpha test only", "Blending only", "Alpha test and blending",
                "None"}),
        Real("General Rendering:Alpha test value", 0.333f)
            .Help("Sets the alpha below which the alpha test discards a pixel"),
        Choice("General Rendering:Tree selection style", 1, {"Outline", "Wireframe", "Box"}, {1, 2, 4}),
        Choice("General Rendering:Anisotropic filtering", 4, {"None", "x2", "x4", "x8", "x16"}),
        Flag("General Rendering:Conserve graphics card memory", false),
        Flag("General Rendering:Render States:Wireframe", false).Hidden().Help("Enables wireframe rendering"),
        Flag("General Rendering:Render States:Texture mapping", true).Hidden().Help("Enables texture mapping"),
        Flag("General Rendering:Render States:Backface culling", false)
            .Hidden()
            .Help("Enables rendering optimizations based on polygon visibility"),
        Real("General Rendering:Render States:Line width", 1.0f)
            .Min(c_dTiny)
            .Hidden()
            .Help("Sets the width of lines, in pixels"),
        Flag("General Rendering:Render States:Line smooth", true).Hidden().Help("Enables line antialiasing"),
        Real("General Rendering:Render States:Point size", 3.0f)
            .Min(c_dTiny)
            .Hidden()
            .Help("Sets the size of points, in pixels"),
        Flag("General Rendering:Render States:Point smooth", true).Hidden().Help("Enables point antialiasing"),
        Flag("General Rendering:Render States:Alpha test", true).Hidden().Help("Enables alpha testing"),
        Flag("General Rendering:Render States:Blending", true)
            .Hidden()
            .Help("Enables blending (a must for transparency)"),
        Choice("General Rendering:3D icons", 2, {"None", "Selected only", "All"})
            .Hidden()
            .Help("Determines when 3D icons are rendered"),
        Real("General Rendering:3D icon scale", 2.0f).Min(c_dTiny).Help("Controls the size of 3D icons"),

        Choice("Hand Drawing:Spacing style", 1, {"Relative", "Absolute"}),
        Real("Hand Drawing:Relative spacing", 0.01f).Min(0.0),
        Real("Hand Drawing:Absolute spacing", 0.01f).Min(0.0),
        Real("Hand Drawing:Curve fit", 0.75f).Min(0.0).Hidden(),
        Choice("Hand Drawing:Control point style", 0, {"Corner", "Linear", "Smooth"}).Hidden(),
        Real("Hand Drawing:Control point size", 3.0f),

        Integer("Shadow Mapping:Resolution", 1024),
        Real("Shadow Mapping:Bias", 0.001f).Min(0.0),
        Real("Shadow Mapping:Ground shadow weight", 0.25f).Range(0.0, 1.0),

        Choice("Manipulator:Mode", 1, {"None", "Translate", "Rotate", "Scale"})
            .Help("Controls what the manipulator does to the selected objects"),
        Choice("Manipulator:Coordinate system", 0, {"Global", "Parent", "Local"})
            .Help("Sets the axes along which the manipulator acts"),
        Flag("Manipulator:Show text", false).Hidden().Help("Enables the readouts beside the manipulator"),
        Flag("Manipulator:Smooth lines", true).Hidden().Help("Enables antialiasing of the manipulator"),
        Real("Manipulator:Size scale", 1.0f).Min(0.05).Help("Controls the size of the manipulator"),
        Flag("Manipulator:Show node manipulator", true),

        Flag("Frustum:Automatic clipping planes", true)
            .Hidden()
            .Help("Enables fitting the clipping planes to the scene"),
        Flag("Frustum:Update automatic planes now", false)
            .Hidden()
            .Help("Resets the automatic near and far clipping planes based on current scene extents"),
        Real("Frustum:Near clipping plane scale", 1.0f)
            .Min(c_dTiny)
            .Help("Multiplier used on the automatically computed near clipping plane (should stay near 1.0 for most "
                  "scenes)"),
        Real("Frustum:Far clipping plane scale", 1.0f)
            .Min(c_dTiny)
            .Help("Multiplier used on the automatically computed far clipping plane (should stay near 1.0 for most "
                  "scenes)"),
        Real("Frustum:Manual near clipping plane", 0.1f)
            .Min(c_dTiny)
            .Hidden()
            .Help("User controlled near clipping plane value"),
        Real("Frustum:Manual far clipping plane", 100.0f)
            .Min(0.1 + c_dTiny)
            .Hidden()
            .Help("User controlled far clipping plane value"),
        Real("Frustum:Fog start", 0.5f).Range(-1.0, 1.0),
        Real("Frustum:Fog exponent", 1.0f).Min(0.0),

        Choice("Viewport:Layout", 0, {"One", "Four", "Two (over under)", "Two (side by side)"})
            .Help("Controls the number and arrangement of the viewports"),
        Empty("Viewport:Camera FBX file", RylPropertyType::Filename),
        Color("Viewport:Background color", 0xFF8E7E6F).Help("Sets the color behind the scene"),
        Empty("Viewport:Background image", RylPropertyType::Filename),
        Choice("Viewport:Background image style", 0, {"Full frame", "Letterbox", "Stretch", "Disabled"}),
        Color("Viewport:Scribe color", 0xFF000000),
        Color("Viewport:Grid lines color", 0x1C000000).Help("Sets the color of the grid"),
        Color("Viewport:Label color", RylColor(1.0f, 1.0f, 1.0f, 0.35f).ToPacked())
            .Hidden()
            .Help("Sets the color of the viewport labels"),
        Choice("Viewport:Show labels", 1, {"Always", "Only when multiple viewports are visible", "Never"})
            .Hidden()
            .Help("Controls when the viewports show their names"),
        Flag("Viewport:Show overlay", true),
        Flag("Viewport:Report vertices", false).Hidden(),
        Flag("Viewport:Show light", true),
        Flag("Viewport:Show height", true),
        Flag("Viewport:Show axis indicator", true),
        Flag("Viewport:Show ground", true),
        Flag("Viewport:Show grid", true).Help("Enables drawing the grid"),
        Choice("Viewport:Grid:Line style", 0, {"Lines", "Points", "Crosshairs"})
            .Hidden()
            .Help("Controls how the grid is drawn"),
        Flag("Viewport:Grid:Translation snap enabled", false).Hidden().Help("Enables snapping while translating"),
        Real("Viewport:Grid:Translation snap spacing", 1.0f)
            .Min(c_dTiny)
            .Hidden()
            .Help("Sets the distance of one translation snap"),
        Integer("Viewport:Grid spacing", 10).Range(1, 1073741823).Help("Number of snap units between each grid line"),
        Flag("Viewport:Grid:Rotation snap enabled", false).Hidden().Help("Enables snapping while rotating"),
        Real("Viewport:Grid:Rotation snap units", 5.0f)
            .Min(c_dTiny)
            .Hidden()
            .Help("Sets the degrees of one rotation snap"),
        Flag("Viewport:Grid:Scale snap enabled", false).Hidden().Help("Enables snapping while scaling"),
        Real("Viewport:Grid:Scale snap units", 0.1f).Min(c_dTiny).Hidden().Help("Sets the size of one scale snap"),
        Flag("Viewport:Grid:Apply changes to all projections", true)
            .Hidden()
            .Help("When enabled, changes go to all viewports -- not just the active one"),
        Flag("Viewport:Reset to defaults", false),
        Real("Viewport:Lightmap view %", 0.3f).Range(0.0, 1.0),

        Flag("Hover:Enabled", false)
            .Hidden()
            .Help("Toggles the computation/reporting of the object under the pointer and the pointer's position"),
        Empty("Hover:Object", RylPropertyType::DisplayObject).Hidden().Help("The object under the pointer"),
        Integer("Hover:X", 0)
            .Hidden()
            .Help("The X coordinate of the pointer relative to the window (measured in pixels)"),
        Integer("Hover:Y", 0)
            .Hidden()
            .Help("The Y coordinate of the pointer relative to the window (measured in pixels)"),
        Real("Hover:X percent", 0.0f)
            .Hidden()
            .Help("The X coordinate of the pointer relative to the window (a percentage in the range [0.0, 1.0])"),
        Real("Hover:Y percent", 0.0f)
            .Hidden()
            .Help("The Y coordinate of the pointer relative to the window (a percentage in the range [0.0, 1.0])"),

        Flag("Screenshot Safe Frame:Show", false),
        Integer("Screenshot Safe Frame:Width", 1024).Range(16, 4096),
        Integer("Screenshot Safe Frame:Height", 1024).Range(16, 4096),

        Flag("Miscellaneous:Print scene graph", false)
            .Hidden()
            .Help("Prints the scene graph to the console each frame"),
        Real("Miscellaneous:Zoom selected bias", 1.0f)
            .Min(c_dTiny)
            .Hidden()
            .Help("Scales how far away cameras are placed from target objects during zoom operations"),
        Flag("Miscellaneous:Check for OpenGL errors on each object", false)
            .Help("Enables OpenGL error checking per object (incurring a performance penalty)"),

        Flag("Screenshot Assist:Enabled", false),
        Integer("Screenshot Assist:Seed", 42),
        Real("Screenshot Assist:Variations:Hue", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Variations:Saturation", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Variations:Value", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Variations:Chance", 1.0f).Range(0.0, 1.0),
        Real("Screenshot Assist:Boosts:Hue", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Boosts:Saturation", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Boosts:Value", 0.0f).Range(-1.0, 1.0),
        Real("Screenshot Assist:Boosts:Normal", 0.0f).Range(-1.0, 1.0),

        Real("User Shader Constant 1:X", 1.0f),
        Real("User Shader Constant 1:Y", 0.0f),
        Real("User Shader Constant 1:Z", 0.0f),
        Real("User Shader Constant 1:W", 0.0f),
        Real("User Shader Constant 2:X", 0.0f).Hidden(),
        Real("User Shader Constant 2:Y", 0.0f).Hidden(),
        Real("User Shader Constant 2:Z", 0.0f).Hidden(),
        Real("User Shader Constant 2:W", 0.0f).Hidden(),
    };
    // This catches a missing or an extra row, but not two rows in the wrong order. Those would
    // compile, and each property would get the name, type and default of the other.
    static_assert(std::size(s_aRows) == size_t(EWindow::Count));
    return s_aRows[uiIndex];
}

// Searches for the pointer, and its position is the index of the row. The result is null for a
// property that the window did not create here, such as one of the document's own, so callers have
// to allow for that.
const SRow* FindRow(std::span<RylProperty* const> properties, const RylProperty* pProperty)
{
    const auto it = std::ranges::find(properties, pProperty);
    return it != properties.end() ? &GetRow(size_t(it - properties.begin())) : nullptr;
}
} // namespace

// Creates the properties in table order. Each one is detached from the container while its
// choices, default and limits are set, and is attached again when it is complete.
CWindowProperties::CWindowProperties(RylPropertyContainer& container)
{
    for (size_t i = 0; i < m_apProperties.size(); ++i)
    {
        const SRow& row = GetRow(i);
        // The type comes from the default's tag, so a row cannot name a type that differs from its
        // default. The array keeps only the pointer that the container returns, at the position
        // that FindRow later relies on.
        RylProperty* pProperty = m_apProperties[i] = container.AddProperty(row.m_pszName, row.m_cDefault.GetType());

        // The container is still being constructed, and must not be asked to calculate.
        pProperty->SetManaged(false);
        // Rows without choices remain plain values. The shadow resolution is one of them, and gets
        // its list later from OfferShadowResolutions.
        if (!row.m_vChoices.empty())
            pProperty->SetEnumeration(row.m_vChoices, row.m_vChoiceValues);
        // The default is set before the limits, so a row's default should lie within its own
        // range.
        pProperty->SetValue(row.m_cDefault);
        // Real properties always get limits, which for a row without a range are those of float
        // itself.
        if (pProperty->GetType() == RylPropertyType::Real)
            pProperty->SetClamp(row.m_dMin, row.m_dMax);
        else if (row.m_dMax < FLT_MAX)
            pProperty->SetClamp(int(row.m_dMin), int(row.m_dMax));
        // From here on, a change to this property reaches the container again.
        pProperty->SetManaged(true);
    }

    using enum EWindow;
    // These values report what is under the pointer. They are written by the program, so the user
    // must not edit them.
    for (const EWindow eReport : {HoverObject, HoverX, HoverY, HoverXPercent, HoverYPercent})
        (*this)[eReport].SetEnabled(false);
}

bool CWindowProperties::GetBool(EWindow eProperty) const
{
    return (*this)[eProperty].GetBool();
}

int CWindowProperties::GetInt(EWindow eProperty) const
{
    return (*this)[eProperty].GetInt();
}

float CWindowProperties::GetFloat(EWindow eProperty) const
{
    return float((*this)[eProperty].GetFloat());
}

// Takes the default from the table each time, so nothing has to be remembered per property. The
// method can be const because it changes the property pointed to and not the array of pointers.
// The property is attached to its container by now, so the new value counts as an ordinary change.
void CWindowProperties::ResetToDefault(EWindow eProperty) const
{
    (*this)[eProperty].SetValue(GetRow(size_t(eProperty)).m_cDefault);
}

// Hides only what the table marks as hidden. A property without a row is not the window's to hide,
// and is therefore shown.
bool CWindowProperties::IsShown(const RylProperty* pProperty) const
{
    const SRow* pRow = FindRow(m_apProperties, pProperty);
    return !pRow || pRow->m_bShown;
}

// The empty text has two meanings, a foreign property or a row without help.
// CTreeWindow::GetPropertyDescription treats them alike and turns to the document for both.
std::string CWindowProperties::GetDescription(const RylProperty* pProperty) const
{
    const SRow* pRow = FindRow(m_apProperties, pProperty);
    return pRow ? pRow->m_pszHelp : "";
}
