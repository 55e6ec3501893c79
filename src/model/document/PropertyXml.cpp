#include "model/document/PropertyXml.h"

#include "assets/AssetIds.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/properties/RylInterpColorProperty.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "framework/text/Text.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/Generator.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace
{
// ---- Writing ----

// A template travels without its model's images.
int GetTemplateValue(const RylProperty& property)
{
    const bool bDisplacement = Contains(property.GetName(), "Displacement") && Contains(property.GetName(), "Source");
    return bDisplacement && property.GetInt() > 0 ? c_nNoiseDisplacementId : property.GetInt();
}

void WriteValue(const RylProperty& property, RylXMLInterface& xml, bool bTemplate)
{
    switch (property.GetType())
    {
    case RylPropertyType::Boolean:
        xml.WriteBool("Value", property.GetBool());
        break;
    case RylPropertyType::Integer:
        xml.WriteInt("Value", bTemplate ? GetTemplateValue(property) : property.GetInt());
        break;
    case RylPropertyType::Real:
        xml.WriteDouble("Value", property.GetFloat());
        break;
    case RylPropertyType::String:
        xml.WriteString("Value", property.GetString());
        break;
    case RylPropertyType::Filename:
    case RylPropertyType::Folder:
        if (const std::string strPath = property.GetString(); !strPath.empty())
            xml.WriteString("Value", SysApp().MakeRelativePath(strPath));
        break;
    case RylPropertyType::Color:
        xml.WriteString("Value", FormatString("%x", property.GetColor()));
        break;
    default:
        break;
    }
}

void WriteProperty(const RylProperty& property, RylXMLInterface& xml, bool bTemplate)
{
    const auto* pCurve = dynamic_cast<const CSplineProperty*>(&property);
    const auto element = CXmlScope::Add(xml, pCurve ? "SplineProperty" : "Property");
    xml.WriteString("Name", property.GetName());
    if (property.IsMultiProperty())
        xml.WriteInt("MultiPropertyChildren", static_cast<const RylMultiProperty&>(property).GetInstanceCount());

    if (pCurve)
        pCurve->WriteXml(xml);
    else
        WriteValue(property, xml, bTemplate);
}

// Rows, forces and collection switches join a container in the order in which the user adds them, which a load does
// not repeat. So that a loaded document is written as it was read, each list is followed by its rows and the other two
// come last.
std::vector<const RylProperty*> GetPropertiesInFileOrder(const RylPropertyContainer& object)
{
    std::vector<const RylProperty*> vProperties;
    for (const RylProperty* pProperty : object.GetProperties())
    {
        if (!pProperty->IsInstanceChild())
            vProperties.push_back(pProperty);
        if (pProperty->IsMultiProperty())
            std::ranges::copy(static_cast<const RylMultiProperty*>(pProperty)->GetAllElements(),
                              std::back_inserter(vProperties));
    }

    std::ranges::stable_partition(vProperties, [](const RylProperty* pProperty) {
        const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty);
        return !pCurve || !pCurve->HasFlag(ESplineFlag::ForceCurve);
    });
    std::ranges::stable_partition(
        vProperties, [](const RylProperty* pProperty) { return !Contains(pProperty->GetName(), ":Collections:"); });
    return vProperties;
}

// ---- Reading ----

// A character that is no hexadecimal digit counts as 0.
uint32_t ParseColor(std::string_view strText)
{
    uint32_t uiColor = 0;
    for (const char& c : strText)
    {
        uint32_t uiDigit = 0;
        std::from_chars(&c, &c + 1, uiDigit, 16);
        uiColor = uiColor << 4 | uiDigit;
    }
    return uiColor;
}

void SetPlainCurve(CSplineProperty& curve, float fValue)
{
    curve.SetCurveValue(fValue);
    curve.SetVariance(0.0f);
    curve.SetParentPreset(ECurvePreset::Max);
}

// Reads in two passes, because a value may name a property that only an earlier value brings into being.
class CPropertyReader
{
public:
    CPropertyReader(RylPropertyContainer& object, RylXMLInterface& xml, const SPropertyReadRules& rules)
        : m_object(object), m_xml(xml), m_rules(rules)
    {
    }

    void Read()
    {
        m_xml.ForEachChild([&] { m_vbDone.push_back(false); });
        if (ReadPass())
            m_object.Refresh();

        const bool bAnyRead = ReadPass();
        for (const auto& [strName, uiColor] : m_vHeldColors)
        {
            if (RylProperty* pProperty = m_object.FindProperty(strName))
                pProperty->SetColor(uiColor);
        }
        if (bAnyRead || !m_vHeldColors.empty())
            m_object.Refresh();
        if (HoldIntegersToTheirRange())
            m_object.Refresh();
    }

private:
    // True when some element was used.
    bool ReadPass()
    {
        bool bAnyRead = false;
        size_t i = 0;
        m_xml.ForEachChild([&] {
            if (!m_vbDone[i] && ReadElement())
                m_vbDone[i] = bAnyRead = true;
            ++i;
        });
        return bAnyRead;
    }

    bool ReadElement()
    {
        const std::string strElement = m_xml.GetCurrentName();
        const bool bCurveElement = strElement == "SplineProperty";
        const std::string_view strName = m_xml.ReadText("Name");
        if (!bCurveElement && strElement != "Property")
            return false;
        if (m_rules.m_bKeepGeneration && (Contains(strName, "Random Seeds:") || Contains(strName, "Generation:")))
            return false;

        RylProperty* pProperty = Find(strName);
        if (!pProperty || m_object.IsActionProperty(pProperty))
            return false;

        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty); pCurve && bCurveElement)
            pCurve->ReadXml(m_xml);
        else if (pCurve)
            SetPlainCurve(*pCurve, m_xml.ReadFloat("Value", pCurve->GetCurveValue()));
        else
            ReadPlainProperty(*pProperty);
        return true;
    }

    // Elements nearly always stand in the order of the properties, so the search goes on from the last one found.
    RylProperty* Find(std::string_view strName)
    {
        const std::vector<RylProperty*>& vProperties = m_object.GetProperties();
        for (size_t uiTried = 0; uiTried < vProperties.size(); ++uiTried)
        {
            RylProperty* pProperty = vProperties[m_uiNextProperty++ % vProperties.size()];
            if (pProperty->GetName() == strName)
            {
                m_uiNextProperty %= vProperties.size();
                return pProperty;
            }
        }
        return nullptr;
    }

    void ResizeList(RylMultiProperty& list)
    {
        // Each row has elements of its own in the file, which bounds a count that lies.
        const int nCount = std::clamp(m_xml.ReadInt("MultiPropertyChildren", 0), 0, static_cast<int>(m_vbDone.size()));
        for (int i = list.GetInstanceCount(); i > nCount; --i)
            list.RemoveInstance();
        for (int i = list.GetInstanceCount(); i < nCount; ++i)
            list.AddInstance();
    }

    int ReadInteger(const RylProperty& property) const
    {
        const int nValue = m_xml.ReadInt("Value", 0);
        const bool bMaterial = Contains(property.GetName(), ":Material") && !Contains(property.GetName(), "Seeds:");
        return bMaterial ? m_rules.m_readMaterial(nValue) : nValue;
    }

    // Numbers are stored unclamped: one may come before the switch that widens its range, and reads clamp anyway.
    void ReadPlainProperty(RylProperty& property)
    {
        if (property.IsMultiProperty())
            ResizeList(static_cast<RylMultiProperty&>(property));

        switch (property.GetType())
        {
        case RylPropertyType::Boolean:
            property.SetBool(m_xml.ReadBool("Value", false));
            break;
        case RylPropertyType::Integer:
            property.SetValue(ReadInteger(property));
            if (!property.IsMultiProperty())
                m_vReadIntegers.push_back(property.GetName());
            break;
        case RylPropertyType::Real:
            // A value that is no finite number keeps the property as it was.
            if (const float fValue = m_xml.ReadFloat("Value", NAN); !std::isnan(fValue))
                property.SetValue(fValue);
            break;
        case RylPropertyType::String:
            property.SetString(m_xml.ReadString("Value"));
            break;
        case RylPropertyType::Filename:
        case RylPropertyType::Folder:
            property.SetString(SysApp().MakeAbsolutePath(m_xml.ReadString("Value")));
            break;
        case RylPropertyType::Color:
            if (dynamic_cast<RylInterpColorProperty*>(&property))
                m_vHeldColors.emplace_back(property.GetName(), ParseColor(m_xml.ReadText("Value")));
            else
                property.SetColor(ParseColor(m_xml.ReadText("Value")));
            break;
        default:
            break;
        }
    }

    // A whole number outside its property's range, or none of its choices, is held to the nearest that it may take,
    // as an edit is. Only once all is read: a switch read after a number may widen that number's range.
    bool HoldIntegersToTheirRange()
    {
        bool bHeld = false;
        for (const std::string& strName : m_vReadIntegers)
        {
            RylProperty* pProperty = m_object.FindProperty(strName);
            if (!pProperty || pProperty->GetType() != RylPropertyType::Integer || pProperty->IsMultiProperty())
                continue;
            const RylVariant& value = pProperty->GetValue();
            if (value.GetType() != RylPropertyType::Integer)
                continue;
            const int nStored = value.ToInt();
            int nMin = 0;
            int nMax = 0;
            const int nEnds = pProperty->GetClamp(nMin, nMax);
            int nHeld = nStored;
            if ((nEnds & RylProperty::c_nHasMinimum) != 0)
                nHeld = std::max(nHeld, nMin);
            if ((nEnds & RylProperty::c_nHasMaximum) != 0)
                nHeld = std::min(nHeld, nMax);
            const std::optional<int> nChoice = pProperty->FindNearestChoice(nHeld);
            nHeld = nChoice.value_or(nHeld);
            if (nHeld == nStored)
                continue;
            // Two kinds of message, so that a document full of the one still shows the other.
            if (nChoice)
                Printf("<warning>The value [%d] of [%s] in [%s] is none of its choices, so it reads as %d.\n", nStored,
                       ShowInMessage(strName), ShowInMessage(m_object.GetName()), nHeld);
            else
                Printf("<warning>The value [%d] of [%s] in [%s] is outside its range, so it reads as %d.\n", nStored,
                       ShowInMessage(strName), ShowInMessage(m_object.GetName()), nHeld);
            pProperty->SetValue(nHeld);
            bHeld = true;
        }
        return bHeld;
    }

    RylPropertyContainer& m_object;
    RylXMLInterface& m_xml;
    const SPropertyReadRules& m_rules;
    std::vector<std::string> m_vReadIntegers; // plain whole numbers read from elements
    std::vector<bool> m_vbDone;               // for each child element
    size_t m_uiNextProperty = 0;
    std::vector<std::pair<std::string, uint32_t>> m_vHeldColors; // interpolated ones wait for their companions
};
} // namespace

void WriteProperties(RylPropertyContainer& object, RylXMLInterface& xml, bool bTemplate)
{
    const auto* pTemplateGenerator = bTemplate ? dynamic_cast<const CGenerator*>(&object) : nullptr;
    const auto element = CXmlScope::Add(xml, "Properties");
    object.RefreshIfDirty(); // which may add and remove properties
    for (const RylProperty* pProperty : GetPropertiesInFileOrder(object))
    {
        if (pProperty->IsSaved() && !object.IsActionProperty(pProperty) &&
            !(pTemplateGenerator && pTemplateGenerator->CheckBeforeSave(pProperty)))
            WriteProperty(*pProperty, xml, bTemplate);
    }
}

void ReadProperties(RylPropertyContainer& object, RylXMLInterface& xml, const SPropertyReadRules& rules)
{
    if (const auto element = CXmlScope::Enter(xml, "Properties"))
        CPropertyReader(object, xml, rules).Read();
}
