/*
 * Saves a grid's state as XML and restores it, with each value found again by the name it was
 * written under. Rectangles and small vectors go through local helpers that give each its own
 * child element; plain numbers and flags are written directly. A name changed on one side has to
 * change on the other, or the value falls back on reading.
 */
#include "gl/RylGrid.h"

#include "framework/xml/RylXMLInterface.h"

namespace
{

// Rectangles are stored in the form of boxes; the z values mean nothing.
void WriteRect(RylXMLInterface& xml, const char* pName, const RylRect& rect)
{
    // Held in a named variable so that the scope lasts until the function returns; a discarded
    // temporary would be destroyed before the first write.
    const auto element = CXmlScope::Add(xml, pName);
    xml.WriteFloat("min_x", rect.m_vecMin.x);
    xml.WriteFloat("min_y", rect.m_vecMin.y);
    xml.WriteFloat("min_z", rect.m_vecMax.x);
    xml.WriteFloat("max_x", rect.m_vecMax.x);
    xml.WriteFloat("max_y", rect.m_vecMax.y);
    xml.WriteFloat("max_z", 0.0f);
}

RylRect ReadRect(RylXMLInterface& xml, const char* pName)
{
    const auto element = CXmlScope::Enter(xml, pName);
    // Returns before any number is read, so that min_x and the rest are not looked up outside the
    // missing element.
    if (!element)
        return {{0.0f, 0.0f}, {0.0f, 0.0f}};
    return {{xml.ReadFloat("min_x", 0.0f), xml.ReadFloat("min_y", 0.0f)},
            {xml.ReadFloat("max_x", 0.0f), xml.ReadFloat("max_y", 0.0f)}};
}

// Indexed by position in the list, so the two helpers below take at most three values. A colour
// uses the same names: red is stored as x, green as y, blue as z.
constexpr const char* c_apComponentNames[] = {"x", "y", "z"};

void WriteComponents(RylXMLInterface& xml, const char* pName, std::initializer_list<float> afValues)
{
    const auto element = CXmlScope::Add(xml, pName);
    for (size_t i = 0; i < afValues.size(); ++i)
        xml.WriteFloat(c_apComponentNames[i], afValues.begin()[i]);
}

// Fills the targets in list order. When the element is absent each target is set to zero, so none
// keeps its former value.
void ReadComponents(RylXMLInterface& xml, const char* pName, std::initializer_list<float*> apValues)
{
    const auto element = CXmlScope::Enter(xml, pName);
    for (size_t i = 0; i < apValues.size(); ++i)
        *apValues.begin()[i] = element ? xml.ReadFloat(c_apComponentNames[i], 0.0f) : 0.0f;
}

} // namespace

void RylGrid::WriteXml(RylXMLInterface& xml) const
{
    WriteRect(xml, "m_cView", m_cView);
    WriteRect(xml, "m_cTarget", m_cTarget);
    WriteRect(xml, "m_cOriginal", m_cOriginal);
    WriteRect(xml, "m_cZoom", m_cZoom);
    xml.WriteFloat("m_fDensity", m_fDensity);
    xml.WriteFloat("m_fUnits", m_fUnits);
    xml.WriteFloat("m_fGridDensity", m_fGridDensity);
    WriteComponents(xml, "m_vecMouse", {m_vecMouse.x, m_vecMouse.y});
    WriteComponents(xml, "m_vecAnchor", {m_vecAnchor.x, m_vecAnchor.y});
    xml.WriteInt("m_nSpacing", m_nSpacing);
    xml.WriteInt("m_nMapWidth", m_nMapWidth);
    xml.WriteInt("m_nMapHeight", m_nMapHeight);
    // Stored as the enumerator's number, so renumbering the enumerators would change what existing
    // files mean.
    xml.WriteInt("m_eGridType", int(m_eGridType));
    WriteComponents(xml, "m_vecGridColor", {m_vecGridColor.r, m_vecGridColor.g, m_vecGridColor.b});
    xml.WriteBool("m_bTransSnap", m_bTransSnap);
    // The snap settings sit in nested structs but are stored flat, under names that are not those
    // of the members.
    xml.WriteBool("m_bRotSnap", m_sRotSnap.m_bEnabled);
    xml.WriteBool("m_bScaleSnap", m_sScaleSnap.m_bEnabled);
    xml.WriteFloat("m_fRotUnits", m_sRotSnap.m_fUnit);
    xml.WriteFloat("m_fScaleUnits", m_sScaleSnap.m_fUnit);
    xml.WriteFloat("m_fNearClip", m_fNearClip);
    xml.WriteFloat("m_fFarClip", m_fFarClip);
    xml.WriteFloat("m_fUnitsScale", m_fUnitsScale);
    xml.WriteFloat("m_fZoomThreshhold", m_fZoomThreshhold);
    xml.WriteBool("m_bEnableRendering", m_bEnableRendering);
}

void RylGrid::ReadXml(RylXMLInterface& xml)
{
    // A fresh grid supplies the fallbacks, so a missing number or flag does not keep what this
    // object held before the call.
    const RylGrid defaults;

    // The rectangles, and the vectors further down, do not consult the defaults: a missing one
    // becomes zeros.
    m_cView = ReadRect(xml, "m_cView");
    m_cTarget = ReadRect(xml, "m_cTarget");
    m_cOriginal = ReadRect(xml, "m_cOriginal");
    m_cZoom = ReadRect(xml, "m_cZoom");
    m_fDensity = xml.ReadFloat("m_fDensity", defaults.m_fDensity);
    m_fUnits = xml.ReadFloat("m_fUnits", defaults.m_fUnits);
    m_fGridDensity = xml.ReadFloat("m_fGridDensity", defaults.m_fGridDensity);
    ReadComponents(xml, "m_vecMouse", {&m_vecMouse.x, &m_vecMouse.y});
    ReadComponents(xml, "m_vecAnchor", {&m_vecAnchor.x, &m_vecAnchor.y});
    m_nSpacing = xml.ReadInt("m_nSpacing", defaults.m_nSpacing);
    m_nMapWidth = xml.ReadInt("m_nMapWidth", defaults.m_nMapWidth);
    m_nMapHeight = xml.ReadInt("m_nMapHeight", defaults.m_nMapHeight);
    m_eGridType = EGridType(xml.ReadInt("m_eGridType", int(defaults.m_eGridType)));
    ReadComponents(xml, "m_vecGridColor", {&m_vecGridColor.r, &m_vecGridColor.g, &m_vecGridColor.b});
    m_bTransSnap = xml.ReadBool("m_bTransSnap", defaults.m_bTransSnap);
    m_sRotSnap.m_bEnabled = xml.ReadBool("m_bRotSnap", defaults.m_sRotSnap.m_bEnabled);
    m_sScaleSnap.m_bEnabled = xml.ReadBool("m_bScaleSnap", defaults.m_sScaleSnap.m_bEnabled);
    m_sRotSnap.m_fUnit = xml.ReadFloat("m_fRotUnits", defaults.m_sRotSnap.m_fUnit);
    m_sScaleSnap.m_fUnit = xml.ReadFloat("m_fScaleUnits", defaults.m_sScaleSnap.m_fUnit);
    m_fNearClip = xml.ReadFloat("m_fNearClip", defaults.m_fNearClip);
    m_fFarClip = xml.ReadFloat("m_fFarClip", defaults.m_fFarClip);
    m_fUnitsScale = xml.ReadFloat("m_fUnitsScale", defaults.m_fUnitsScale);
    m_fZoomThreshhold = xml.ReadFloat("m_fZoomThreshhold", defaults.m_fZoomThreshhold);
    m_bEnableRendering = xml.ReadBool("m_bEnableRendering", defaults.m_bEnableRendering);
}
