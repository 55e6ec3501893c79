/*
 * Stores settings as one XML section per group and reads them back through the same field lists.
 * Each Visit function pairs element names with members and hands them to a functor: SFieldWriter
 * writes the value, SFieldReader overwrites it in place. WriteSettings and ReadSettings open a
 * section, run its list and close it before the next. Draw settings are handled by hand, since
 * they need casts and a range check. The statistics and collision shapes are only written.
 */
#include "model/document/SettingsXml.h"

#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/forces/CollisionObject.h"

namespace
{
// WriteSettings and ReadSettings share these names. With a changed name, sections in documents
// already saved are no longer found and count as missing.
constexpr char c_szOcclusionSection[] = "AmbientOcclusionDialog";
constexpr char c_szCollisionSection[] = "GenerateCollisionDialog";
constexpr char c_szDrawSection[] = "DrawFlags";
constexpr char c_szUnwrapSection[] = "UnwrapDialog";

// The overload is chosen by the member's type, so a Visit function need not say how a field is
// stored.
struct SFieldWriter
{
    RylXMLInterface& m_xml;

    void operator()(const char* pszName, bool bValue) const { m_xml.WriteBool(pszName, bValue); }
    void operator()(const char* pszName, int32_t nValue) const { m_xml.WriteInt(pszName, nValue); }
    void operator()(const char* pszName, float fValue) const { m_xml.WriteFloat(pszName, fValue); }
    // Pass a std::string here, not a literal: a bare character pointer converts to bool in
    // preference to std::string and would be written as a boolean.
    void operator()(const char* pszName, const std::string& strValue) const { m_xml.WriteString(pszName, strValue); }
};

// A missing child leaves the field as it is.
struct SFieldReader
{
    // The current value serves as the fallback of each read. The parameters are non-const
    // references, so a member must have exactly one of these four types to compile.
    const RylXMLInterface& m_xml;

    void operator()(const char* pszName, bool& bValue) const { bValue = m_xml.ReadBool(pszName, bValue); }
    void operator()(const char* pszName, int32_t& nValue) const { nValue = m_xml.ReadInt(pszName, nValue); }
    void operator()(const char* pszName, float& fValue) const { fValue = m_xml.ReadFloat(pszName, fValue); }
    void operator()(const char* pszName, std::string& str) const { str = m_xml.ReadString(pszName, str); }
};

// The settings type is deduced, so one list serves the const model when writing and the mutable
// one when reading. A field added here is both saved and loaded.
void VisitOcclusionFields(auto& settings, const auto& field)
{
    field("Samples", settings.m_nSamples);
    field("BlurPercentage", settings.m_fBlurPercentage);
    field("GlobalOffset", settings.m_fGlobalOffset);
    field("SkyInfluence", settings.m_fSkyInfluence);
    field("GroundEffect", settings.m_fGroundEffect);
    field("GroundHeight", settings.m_fGroundHeight);
}

void VisitCollisionFields(auto& settings, const auto& field)
{
    field("ClearExisting", settings.m_bClearExisting);
    field("Capsules", settings.m_bCapsules);
    field("BranchCapsules", settings.m_nBranchCapsules);
    field("EncompassPercentage", settings.m_fEncompassPercentage);
    field("Spheres", settings.m_bSpheres);
    field("LeafSpheres", settings.m_nLeafSpheres);
    field("LeafEncompassPercentage", settings.m_fLeafEncompassPercentage);
    field("SphereLeaves", settings.m_bSphereLeaves);
    field("SphereForces", settings.m_bSphereForces);
    field("SphereZones", settings.m_bSphereZones);
}

// Takes a mutable reference for both directions, as the settings come from GetUnwrapSettings and
// not from the model.
void VisitUnwrapFields(SUnwrapSettings& settings, const auto& field)
{
    field("Suffix", settings.m_strSuffix);
    field("TextureSize", settings.m_nTextureSize);
    field("Favor", settings.m_fFavor);
    field("Margin", settings.m_fMargin);
    field("UseDetail", settings.m_bUseDetail);
    field("UseBranchBlending", settings.m_bUseBranchBlending);
    field("UseAO", settings.m_bUseAmbientOcclusion);
    field("Branches", settings.m_nBranches);
    field("Fronds", settings.m_nFronds);
    field("Caps", settings.m_nCaps);
    field("FacingLeaves", settings.m_nFacingLeaves);
    field("NonFacingLeaves", settings.m_nNonFacingLeaves);
    field("Meshes", settings.m_nMeshes);
    field("Algorithm", settings.m_nAlgorithm);
}

void WritePoint(RylXMLInterface& xml, const char* pszName, const RylVector3& vecPoint)
{
    const auto element = CXmlScope::Add(xml, pszName);
    xml.WriteAttributeFloat("X", vecPoint.x);
    xml.WriteAttributeFloat("Y", vecPoint.y);
    xml.WriteAttributeFloat("Z", vecPoint.z);
}

void ReadDrawSettings(const RylXMLInterface& xml, CTreeModel& model)
{
    const int nMode = xml.ReadInt("RenderMode", static_cast<int>(ERenderMode::Realistic));
    // Checked as an integer before the cast, so that a negative number or one past LightmapDensity
    // becomes Realistic and not an enumerator that does not exist.
    const bool bKnownMode = nMode >= 0 && nMode <= static_cast<int>(ERenderMode::LightmapDensity);
    // Missing flags or a missing mode go to their defaults, unlike NodeEditing below, which keeps
    // the model's value.
    model.SetDrawFlags(static_cast<uint32_t>(xml.ReadInt("DrawFlags", static_cast<int32_t>(DRAW_DEFAULT))));
    model.SetRenderMode(bKnownMode ? static_cast<ERenderMode>(nMode) : ERenderMode::Realistic);
    model.m_bNodeEditing = xml.ReadBool("NodeEditing", model.m_bNodeEditing);
}
} // namespace

void SaveStatistics(RylXMLInterface& xml, const CTreeModel& model)
{
    const auto section = CXmlScope::Add(xml, "Statistics");
    xml.WriteInt("TotalTriangles", model.m_sStatistics.GetTreeTriangleCount());
}

void SaveCoreCollisionObjects(RylXMLInterface& xml, const CTreeModel& model)
{
    const auto section = CXmlScope::Add(xml, "CoreCollisionObjects");
    for (const CCollisionObject* pObject : model.m_vCollisionObjects)
    {
        const SCollisionShape shape = pObject->GetShape();
        // The scope ends with each turn of the loop, so the shapes become siblings. A sphere has
        // one Position; a capsule adds Position2 for its other end.
        const auto element = CXmlScope::Add(xml, shape.m_bCapsule ? "Capsule" : "Sphere");
        WritePoint(xml, "Position", shape.m_vecCenter);
        if (shape.m_bCapsule)
            WritePoint(xml, "Position2", shape.m_vecEnd);
        xml.WriteFloat("Radius", shape.m_fRadius);
        if (!shape.m_strUserData.empty())
            xml.WriteString("UserData", shape.m_strUserData);
    }
}

void WriteSettings(RylXMLInterface& xml, const CTreeModel& model)
{
    const SFieldWriter field{xml};
    // Declaring the scope in the if ends it with the statement, which puts the cursor back on the
    // root before the next section is added.
    if (const auto section = CXmlScope::Add(xml, c_szOcclusionSection))
        VisitOcclusionFields(model.m_sAoSettings, field);
    if (const auto section = CXmlScope::Add(xml, c_szCollisionSection))
        VisitCollisionFields(model.m_sCollisionSettings, field);
    if (const auto section = CXmlScope::Add(xml, c_szDrawSection))
    {
        // The casts are needed: an unsigned value would be ambiguous among the overloads, and a
        // scoped enum matches none. Flags with the top bit set become a negative number, which
        // ReadDrawSettings casts back to the same bits.
        field("DrawFlags", static_cast<int32_t>(model.m_uiDrawFlags));
        field("RenderMode", static_cast<int32_t>(model.m_eRenderMode));
        field("NodeEditing", model.m_bNodeEditing);
    }
    if (const auto section = CXmlScope::Add(xml, c_szUnwrapSection))
        VisitUnwrapFields(GetUnwrapSettings(), field);
}

void ReadSettings(RylXMLInterface& xml, CTreeModel& model)
{
    const SFieldReader field{xml};
    if (const auto section = CXmlScope::Enter(xml, c_szOcclusionSection))
    {
        // Older documents give the blur in hundredths.
        if (xml.HasChild("Blur"))
            model.m_sAoSettings.m_fBlurPercentage = xml.ReadFloat("Blur", 0.0f) / 100.0f;
        // Runs after the older element, so BlurPercentage wins where both are present. With only a
        // Blur of 25, the field keeps the 0.25 computed above.
        VisitOcclusionFields(model.m_sAoSettings, field);
        int32_t& nSamples = model.m_sAoSettings.m_nSamples;
        // Applies to a kept value as well as a read one: 0 samples becomes 1, and more than
        // c_nMaxSamples becomes that maximum.
        nSamples = std::clamp(nSamples, 1, SAmbientOcclusionSettings::c_nMaxSamples);
    }
    if (const auto section = CXmlScope::Enter(xml, c_szCollisionSection))
        VisitCollisionFields(model.m_sCollisionSettings, field);
    if (const auto section = CXmlScope::Enter(xml, c_szDrawSection))
        ReadDrawSettings(xml, model);
    if (const auto section = CXmlScope::Enter(xml, c_szUnwrapSection))
    {
        // Reset first, so that a section without an Algorithm element means 0 and not whatever was
        // set before. The other fields keep their values when missing.
        GetUnwrapSettings().m_nAlgorithm = 0;
        VisitUnwrapFields(GetUnwrapSettings(), field);
    }
}
