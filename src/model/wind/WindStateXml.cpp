/*
 * Writes the wind's parameters as a tree of XML elements, with single numbers as attributes and
 * tables as child elements. WriteXml opens the outer element and calls one small function per
 * section, most of which pass lists of names and values to WriteElement. Scope objects keep an
 * element open while they live, so the nesting of the C++ blocks decides the nesting of the XML.
 * The animation's momentary values, such as phases and the running gust, are not written.
 */
#include "framework/text/Text.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/wind/WindState.h"

namespace
{
struct SAttribute
{
    const char* m_pszName;
    float m_fValue;
};

// Refers to the table without copying it, so the table must outlive the call that the list is
// passed to. The tables here belong to the wind's parameters, which do.
struct STable
{
    const char* m_pszName;
    const WindTable& m_afValues;
};

void WriteWindTable(RylXMLInterface& cXml, const STable& sTable)
{
    // A space follows each number, the last one included.
    std::string strText;
    for (const float fValue : sTable.m_afValues)
        strText += FormatNumber(fValue) + ' ';

    // The text is written first, and the element is then entered again by its name to receive the
    // count. Reversing the two would look for an element that has not been written yet.
    cXml.WriteString(sTable.m_pszName, strText);
    if (const auto table = CXmlScope::Enter(cXml, sTable.m_pszName))
        cXml.WriteAttributeInt("Count", static_cast<int>(sTable.m_afValues.size()));
}

// Writes to whichever element is open, so the caller must have opened the right one. An empty list
// writes nothing.
void WriteAttributes(RylXMLInterface& cXml, std::initializer_list<SAttribute> attributes)
{
    for (const SAttribute& sAttribute : attributes)
        cXml.WriteAttributeFloat(sAttribute.m_pszName, sAttribute.m_fValue);
}

// The name may be a literal or a string put together in the call, which lives until the call
// returns. Sections without tables leave out the last argument.
void WriteElement(RylXMLInterface& cXml, SXmlText name, std::initializer_list<SAttribute> attributes,
                  std::initializer_list<STable> tables = {})
{
    // The scope needs a name: an unnamed one would end at once, and what follows would land in the
    // parent element.
    const auto element = CXmlScope::Add(cXml, name);
    WriteAttributes(cXml, attributes);
    for (const STable& sTable : tables)
        WriteWindTable(cXml, sTable);
}

void WriteOptions(RylXMLInterface& cXml, const WindOptions& abOptions)
{
    const auto element = CXmlScope::Add(cXml, "EffectOptions");
    // The index is the option's number, and the name comes from the shared table of option names,
    // in its XML spelling rather than the one for the shaders.
    for (int i = 0; i < WIND_OPTION_COUNT; ++i)
        cXml.WriteAttributeBool(GetWindOptionNames(i).m_pszXml, abOptions[i]);
}

void WriteSettings(RylXMLInterface& cXml, const SWindParams::SSettings& s)
{
    WriteElement(cXml, "Settings",
                 {{"StrengthResponse", s.StrengthResponse},
                  {"DirectionResponse", s.DirectionResponse},
                  {"AnchorOffset", s.AnchorOffset},
                  {"AnchorDistanceScale", s.AnchorDistanceScale}});
}

// The tables are listed by hand, so a new oscillation shows up in the XML only once it has a row
// here. The empty braces stand for no attributes.
void WriteOscillation(RylXMLInterface& cXml, const std::array<WindTable, OSC_COUNT>& aTables)
{
    WriteElement(cXml, "Oscillation", {},
                 {{"Global", aTables[OSC_GLOBAL]},
                  {"Branch1", aTables[OSC_BRANCH_1]},
                  {"Branch2", aTables[OSC_BRANCH_2]},
                  {"FrondRipple", aTables[OSC_FROND_RIPPLE]},
                  {"LeafRipple1", aTables[OSC_LEAF_RIPPLE_1]},
                  {"LeafTumble1", aTables[OSC_LEAF_TUMBLE_1]},
                  {"LeafTwitch1", aTables[OSC_LEAF_TWITCH_1]},
                  {"LeafRipple2", aTables[OSC_LEAF_RIPPLE_2]},
                  {"LeafTumble2", aTables[OSC_LEAF_TUMBLE_2]},
                  {"LeafTwitch2", aTables[OSC_LEAF_TWITCH_2]}});
}

void WriteGlobal(RylXMLInterface& cXml, const SWindParams::SGlobal& s)
{
    // This is the height itself, whereas the shaders receive its reciprocal.
    WriteElement(cXml, "Global", {{"Height", s.Height}, {"HeightExponent", s.HeightExponent}},
                 {{"Distance", s.Distance}, {"DirectionAdherence", s.DirectionAdherence}});
}

void WriteWindBranchLevel(RylXMLInterface& cXml, int nLevel, const SWindParams::SBranchLevel& s)
{
    // Levels count from 0 here, while the oscillations count from 1: Level0 moves with the
    // oscillation Branch1.
    WriteElement(cXml, "Level" + std::to_string(nLevel),
                 {{"Turbulence", s.Turbulence}, {"Twitch", s.Twitch}, {"TwitchFrequencyScale", s.TwitchFrequencyScale}},
                 {{"Distance", s.Distance}, {"DirectionAdherence", s.DirectionAdherence}, {"Whip", s.Whip}});
}

void WriteWindLeafGroup(RylXMLInterface& cXml, int nGroup, const SWindParams::SLeafGroup& s)
{
    // Group0 goes with the oscillations whose names end in 1. The sharpness is the plain
    // parameter, before FillLeafGroup divides it by the twitch speed.
    WriteElement(cXml, "Group" + std::to_string(nGroup),
                 {{"TwitchSharpness", s.TwitchSharpness}, {"LeewardScalar", s.LeewardScalar}},
                 {{"RippleDistance", s.RippleDistance},
                  {"TumbleFlip", s.TumbleFlip},
                  {"TumbleTwist", s.TumbleTwist},
                  {"TumbleDirectionAdherence", s.TumbleDirectionAdherence},
                  {"TwitchThrow", s.TwitchThrow}});
}

void WriteFrond(RylXMLInterface& cXml, const SWindParams::SFrond& s)
{
    WriteElement(cXml, "Frond", {{"RippleTile", s.RippleTile}, {"RippleLightingScalar", s.RippleLightingScalar}},
                 {{"RippleDistance", s.RippleDistance}});
}

void WriteGusting(RylXMLInterface& cXml, const SWindParams::SGusting& s)
{
    WriteElement(cXml, "Gusting",
                 {{"Frequency", s.Frequency},
                  {"StrengthMin", s.StrengthMin},
                  {"StrengthMax", s.StrengthMax},
                  {"DurationMin", s.DurationMin},
                  {"DurationMax", s.DurationMax},
                  {"RiseScalar", s.RiseScalar},
                  {"FallScalar", s.FallScalar}});
}

void WriteRolling(RylXMLInterface& cXml, const SWindParams::SRolling& s)
{
    // NoiseSpeed is included here although the shader record has no field for it. The offsets that
    // it has built up are left out.
    WriteElement(cXml, "Rolling",
                 {{"NoiseSize", s.NoiseSize},
                  {"NoiseTwist", s.NoiseTwist},
                  {"NoiseTurbulence", s.NoiseTurbulence},
                  {"NoisePeriod", s.NoisePeriod},
                  {"NoiseSpeed", s.NoiseSpeed},
                  {"BranchFieldMin", s.BranchFieldMin},
                  {"BranchLightingAdjust", s.BranchLightingAdjust},
                  {"BranchVerticalOffset", s.BranchVerticalOffset},
                  {"BranchRipple", s.BranchRipple},
                  {"LeafRippleMin", s.LeafRippleMin},
                  {"LeafTumbleMin", s.LeafTumbleMin}});
}
} // namespace

void CWindState::WriteXml(RylXMLInterface& cXml) const
{
    // Stays open to the end of the method, so the sections below become its children.
    const auto wind = CXmlScope::Add(cXml, "Wind");
    WriteOptions(cXml, m_abEffectOptions);
    WriteSettings(cXml, m_sParams.Settings);
    WriteOscillation(cXml, m_sParams.Oscillation);
    WriteGlobal(cXml, m_sParams.Global);
    // The scope ends with the block, which makes the next section a sibling of this one and not
    // its child. If the element cannot be opened, its content is skipped instead of landing in the
    // parent.
    if (const auto branch = CXmlScope::Add(cXml, "Branch"))
    {
        // The length and the anchor belong to the model rather than to the parameters of a level,
        // so they are written once, before the levels.
        WriteAttributes(cXml, {{"MaxLevel1Length", m_fMaxLevel1Length},
                               {"WindAnchorX", m_vecAnchor.x},
                               {"WindAnchorY", m_vecAnchor.y},
                               {"WindAnchorZ", m_vecAnchor.z}});
        for (int i = 0; i < c_nWindBranchLevels; ++i)
            WriteWindBranchLevel(cXml, i, m_sParams.Branch[i]);
    }
    if (const auto leaf = CXmlScope::Add(cXml, "Leaf"))
    {
        for (int i = 0; i < c_nWindLeafGroups; ++i)
            WriteWindLeafGroup(cXml, i, m_sParams.Leaf[i]);
    }
    WriteFrond(cXml, m_sParams.Frond);
    WriteGusting(cXml, m_sParams.Gusting);
    WriteRolling(cXml, m_sParams.Rolling);
    // Takes the targets and not the current values, so the output does not depend on how far a
    // transition has come.
    WriteElement(cXml, "Modeler",
                 {{"Strength", m_fTargetStrength},
                  {"DirX", m_vecTargetDirection.x},
                  {"DirY", m_vecTargetDirection.y},
                  {"DirZ", m_vecTargetDirection.z}});
}
