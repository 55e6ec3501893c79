#include "framework/xml/RylXMLInterface.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/text/Base64.h"
#include "framework/text/Text.h"

#include <QByteArray>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

// pugixml's null node answers every query with nothing and refuses every change, so an empty interface needs no
// tests of its own.
struct RylXMLInterface::SState
{
    std::string m_strLoadedText; // which a document parsed in place points into, so it goes after the document
    pugi::xml_document m_document;
    pugi::xml_node m_root;
    pugi::xml_node m_cursor;
    pugi::xml_node m_mark;
    bool m_bExactNumbers = false;

    pugi::xml_node GetTop() const { return m_mark ? m_mark : m_root; }

    bool MoveTo(pugi::xml_node node)
    {
        if (node)
            m_cursor = node;
        return !node.empty();
    }
};

namespace
{
// The header of a compiled model, which a file may carry after its XML.
constexpr std::string_view c_strCompiledModelMarker = "QLW 06.0.0";

class CSinkWriter : public pugi::xml_writer
{
public:
    explicit CSinkWriter(const FileSink& sink) : m_sink(sink) {}
    void write(const void* pData, size_t uiBytes) override { m_sink({static_cast<const char*>(pData), uiBytes}); }

private:
    const FileSink& m_sink;
};

void WriteDocument(const pugi::xml_document& document, const FileSink& sink)
{
    CSinkWriter writer(sink);
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
}

// A null text is a missing one.
bool ToBool(const char* pszText, bool bDefault)
{
    return pszText ? EqualsIgnoringCase(pszText, "true") : bDefault;
}

int ToInt(const char* pszText, int nDefault)
{
    return pszText ? ParseInt(pszText) : nDefault;
}

double ToDouble(const char* pszText, double dDefault)
{
    return pszText ? ParseDouble(pszText) : dDefault;
}

const char* BoolText(bool bValue)
{
    return bValue ? "true" : "false";
}

// Where a value stands, for a message: its element's path and the names of the objects and properties around it.
std::string DescribePlace(pugi::xml_node node, const char* pszAttribute)
{
    std::string strPlace = node.path();
    if (pszAttribute)
        strPlace += FormatString("[@%s]", pszAttribute);
    std::vector<std::string_view> vNames;
    for (pugi::xml_node owner = node; owner && owner.type() == pugi::node_element; owner = owner.parent())
    {
        if (const std::string_view strName = owner.child("Name").text().get(); !strName.empty())
            vNames.insert(vNames.begin(), strName);
    }
    for (size_t i = 0; i < vNames.size(); ++i)
        strPlace += FormatString(i == 0 ? " (%s" : ", %s", vNames[i]);
    return vNames.empty() ? strPlace : strPlace + ")";
}

// A number that is not one reads as a missing one.
double ToNumber(const char* pszText, double dDefault, pugi::xml_node node, const char* pszAttribute = nullptr)
{
    const double dValue = ToDouble(pszText, dDefault);
    if (!std::isnan(dValue) || !pszText)
        return dValue;
    Printf("<warning>The value [%s] of %s is not a number, so it reads as a missing one.\n", pszText,
           DescribePlace(node, pszAttribute));
    return dDefault;
}

void WarnOfIgnoredParts(const std::string& strPath, const SGzipExtras& extras, const pugi::xml_document& document)
{
    if (extras.m_nStreams > 1)
        Printf("<warning>[%s] holds %d compressed streams, which are read one after the other as one text.\n", strPath,
               extras.m_nStreams);
    if (extras.m_uiTrailingBytes > 0)
        Printf("<warning>The %d bytes after the compressed text of [%s] are ignored.\n",
               static_cast<int64_t>(extras.m_uiTrailingBytes), strPath);

    const pugi::xml_node root = document.document_element();
    std::vector<std::string_view> vIgnored;
    for (pugi::xml_node other = root.next_sibling(); other; other = other.next_sibling())
    {
        if (other.type() == pugi::node_element)
            vIgnored.emplace_back(other.name());
    }
    if (!vIgnored.empty())
    {
        const std::string strIgnored =
            vIgnored.size() == 1
                ? FormatString("the one after it, <%s>, is", vIgnored.front())
                : FormatString("the %d after it, from <%s> on, are", std::ssize(vIgnored), vIgnored.front());
        Printf("<warning>Only the first root element of [%s], <%s>, is read; %s ignored.\n", strPath, root.name(),
               strIgnored);
    }
}
} // namespace

RylXMLInterface::RylXMLInterface() : m_pState(std::make_unique<SState>()) {}

RylXMLInterface::~RylXMLInterface() = default;

RylXMLInterface::RylXMLInterface(RylXMLInterface&& other) : RylXMLInterface()
{
    m_pState.swap(other.m_pState);
}

RylXMLInterface& RylXMLInterface::operator=(RylXMLInterface&& other)
{
    m_pState = std::exchange(other.m_pState, std::make_unique<SState>());
    return *this;
}

void RylXMLInterface::NewDocument(SXmlText rootName, SXmlText comment)
{
    Clear();
    if (*comment.m_psz)
        m_pState->m_document.append_child(pugi::node_comment).set_value(comment.m_psz);
    m_pState->m_cursor = m_pState->m_root = m_pState->m_document.append_child(rootName.m_psz);
}

void RylXMLInterface::Clear()
{
    m_pState->m_document.reset();
    m_pState->m_strLoadedText = std::string();
    m_pState->m_root = m_pState->m_cursor = m_pState->m_mark = {};
}

bool RylXMLInterface::IsValid() const
{
    return !m_pState->m_root.empty();
}

bool RylXMLInterface::SaveFile(const std::string& strPath, bool bCompressed) const
{
    const auto Produce = [this](const FileSink& sink) {
        WriteDocument(m_pState->m_document, sink);
        return true;
    };
    return IsValid() && (bCompressed ? WriteGzipFileSafely(strPath, Produce) : WriteFileSafely(strPath, Produce));
}

bool RylXMLInterface::LoadFile(const std::string& strPath)
{
    SGzipExtras extras;
    std::string strBytes = ReadGzipFile(strPath, &extras).value_or(std::string());
    const std::string_view strText = strBytes;

    // One byte parts the XML from an appended model. When the marker is only part of some name, the text before it
    // has no closed root and does not parse.
    const auto itMarker = std::search(
        strText.rbegin(), strText.rend(),
        std::boyer_moore_horspool_searcher(c_strCompiledModelMarker.rbegin(), c_strCompiledModelMarker.rend()));
    const size_t uiMarker =
        itMarker == strText.rend() ? 0 : strText.rend() - itMarker - c_strCompiledModelMarker.size();
    if (uiMarker > 0)
    {
        if (!LoadFromString(strText.substr(0, uiMarker - 1)) && !LoadFromString(strText))
            return false;
    }
    else
    {
        // Parsing the text where it lies spares a copy of it, which for a large tree is hundreds of megabytes.
        Clear();
        m_pState->m_strLoadedText = std::move(strBytes);
        std::string& strLoaded = m_pState->m_strLoadedText;
        if (!m_pState->m_document.load_buffer_inplace(strLoaded.data(),
                                                      std::min(strLoaded.find('\0'), strLoaded.size()),
                                                      pugi::parse_default, pugi::encoding_utf8))
        {
            Clear();
            return false;
        }
        m_pState->m_cursor = m_pState->m_root = m_pState->m_document.document_element();
    }
    if (IsValid())
        WarnOfIgnoredParts(strPath, extras, m_pState->m_document);
    return IsValid();
}

std::vector<uint8_t> RylXMLInterface::SaveToMemory() const
{
    if (!IsValid())
        return {};
    const std::string strText = SaveToString();
    const QByteArray block = qCompress(reinterpret_cast<const uchar*>(strText.data()), std::ssize(strText));
    return {block.begin(), block.end()};
}

bool RylXMLInterface::LoadFromMemory(std::span<const uint8_t> block)
{
    const QByteArray text = block.empty() ? QByteArray() : qUncompress(block.data(), std::ssize(block));
    return LoadFromString({text.constData(), static_cast<size_t>(text.size())});
}

std::string RylXMLInterface::SaveToString() const
{
    std::string strText;
    if (IsValid())
    {
        WriteDocument(m_pState->m_document, [&](std::string_view bytes) {
            strText += bytes;
            return true;
        });
    }
    return strText;
}

bool RylXMLInterface::LoadFromString(std::string_view strText)
{
    Clear();
    strText = strText.substr(0, strText.find('\0'));
    if (m_pState->m_document.load_buffer(strText.data(), strText.size(), pugi::parse_default, pugi::encoding_utf8))
        m_pState->m_cursor = m_pState->m_root = m_pState->m_document.document_element();
    else
        Clear();
    return IsValid();
}

bool RylXMLInterface::GoToChild(SXmlText name)
{
    return m_pState->MoveTo(m_pState->m_cursor.child(name.m_psz));
}

bool RylXMLInterface::GoToFirstChild()
{
    return m_pState->MoveTo(m_pState->m_cursor.first_child());
}

bool RylXMLInterface::GoToNextSibling()
{
    return m_pState->MoveTo(m_pState->m_cursor.next_sibling());
}

bool RylXMLInterface::GoToParent()
{
    return m_pState->m_cursor != m_pState->GetTop() && m_pState->MoveTo(m_pState->m_cursor.parent());
}

bool RylXMLInterface::ReturnToTop()
{
    return m_pState->MoveTo(m_pState->GetTop());
}

void RylXMLInterface::SetMark()
{
    if (!m_pState->m_mark)
        m_pState->m_mark = m_pState->m_cursor;
}

void RylXMLInterface::RestoreMark()
{
    m_pState->MoveTo(std::exchange(m_pState->m_mark, {}));
}

bool RylXMLInterface::AddChild(SXmlText name)
{
    return m_pState->MoveTo(m_pState->m_cursor.append_child(name.m_psz));
}

bool RylXMLInterface::AppendCopy(const RylXMLInterface& source)
{
    return !m_pState->m_cursor.append_copy(source.m_pState->m_cursor).empty();
}

bool RylXMLInterface::HasChild(SXmlText name) const
{
    return !m_pState->m_cursor.child(name.m_psz).empty();
}

std::string RylXMLInterface::GetTopName() const
{
    return m_pState->GetTop().name();
}

std::string RylXMLInterface::GetCurrentName() const
{
    return m_pState->m_cursor.name();
}

std::string RylXMLInterface::GetCurrentText() const
{
    return m_pState->m_cursor.text().get();
}

const char* RylXMLInterface::FindChildText(SXmlText name) const
{
    const pugi::xml_node child = m_pState->m_cursor.child(name.m_psz);
    return child ? child.text().get() : nullptr;
}

bool RylXMLInterface::ReadBool(SXmlText name, bool bDefault) const
{
    return ToBool(FindChildText(name), bDefault);
}

int RylXMLInterface::ReadInt(SXmlText name, int nDefault) const
{
    return ToInt(FindChildText(name), nDefault);
}

float RylXMLInterface::ReadFloat(SXmlText name, float fDefault) const
{
    return static_cast<float>(ReadDouble(name, fDefault));
}

double RylXMLInterface::ReadDouble(SXmlText name, double dDefault) const
{
    const pugi::xml_node child = m_pState->m_cursor.child(name.m_psz);
    return ToNumber(child ? child.text().get() : nullptr, dDefault, child);
}

std::string RylXMLInterface::ReadString(SXmlText name, const std::string& strDefault) const
{
    const char* pszText = FindChildText(name);
    return pszText ? pszText : strDefault;
}

std::string_view RylXMLInterface::ReadText(SXmlText name) const
{
    return m_pState->m_cursor.child(name.m_psz).text().get();
}

bool RylXMLInterface::ReadBinary(SXmlText name, void* pBuffer, size_t uiBytes) const
{
    const std::string_view strText = ReadText(name);
    return !strText.empty() && Base64Decode(strText, pBuffer, uiBytes);
}

size_t RylXMLInterface::GetBinarySize(SXmlText name) const
{
    return Base64Capacity(ReadText(name));
}

void RylXMLInterface::SetExactNumbers(bool bExact)
{
    m_pState->m_bExactNumbers = bExact;
}

// Six significant digits, unless they would not give the value back: a value dragged in a view or derived by the
// program would otherwise come back from a file a little moved, and whatever is grown from it with it.
std::string RylXMLInterface::FormatReal(double dValue) const
{
    std::string strText = FormatNumber(dValue);
    const auto fValue = static_cast<float>(dValue);
    if (m_pState->m_bExactNumbers || (std::isfinite(fValue) && static_cast<float>(ParseDouble(strText)) != fValue))
        strText = FormatString("%.9g", dValue);
    return strText;
}

bool RylXMLInterface::WriteBool(SXmlText name, bool bValue)
{
    return WriteString(name, BoolText(bValue));
}

bool RylXMLInterface::WriteInt(SXmlText name, int nValue)
{
    return WriteString(name, std::to_string(nValue));
}

bool RylXMLInterface::WriteFloat(SXmlText name, float fValue)
{
    return WriteDouble(name, fValue);
}

bool RylXMLInterface::WriteDouble(SXmlText name, double dValue)
{
    return WriteString(name, FormatReal(dValue));
}

bool RylXMLInterface::WriteString(SXmlText name, SXmlText text)
{
    const pugi::xml_node child = m_pState->m_cursor.append_child(name.m_psz);
    return child && (*text.m_psz == '\0' || child.text().set(text.m_psz));
}

bool RylXMLInterface::WriteBinary(SXmlText name, const void* pData, size_t uiBytes)
{
    return WriteString(name, Base64Encode(pData, uiBytes));
}

const char* RylXMLInterface::FindAttributeText(SXmlText name) const
{
    const pugi::xml_attribute attribute = m_pState->m_cursor.attribute(name.m_psz);
    return attribute ? attribute.value() : nullptr;
}

bool RylXMLInterface::HasAttribute(SXmlText name) const
{
    return FindAttributeText(name) != nullptr;
}

bool RylXMLInterface::ReadAttributeBool(SXmlText name, bool bDefault) const
{
    return ToBool(FindAttributeText(name), bDefault);
}

int RylXMLInterface::ReadAttributeInt(SXmlText name, int nDefault) const
{
    return ToInt(FindAttributeText(name), nDefault);
}

float RylXMLInterface::ReadAttributeFloat(SXmlText name, float fDefault) const
{
    return static_cast<float>(ToNumber(FindAttributeText(name), fDefault, m_pState->m_cursor, name.m_psz));
}

std::string RylXMLInterface::ReadAttributeString(SXmlText name, const std::string& strDefault) const
{
    const char* pszText = FindAttributeText(name);
    return pszText ? pszText : strDefault;
}

bool RylXMLInterface::WriteAttributeBool(SXmlText name, bool bValue)
{
    return WriteAttributeString(name, BoolText(bValue));
}

bool RylXMLInterface::WriteAttributeInt(SXmlText name, int nValue)
{
    return WriteAttributeString(name, std::to_string(nValue));
}

bool RylXMLInterface::WriteAttributeFloat(SXmlText name, float fValue)
{
    return WriteAttributeString(name, FormatReal(fValue));
}

bool RylXMLInterface::WriteAttributeString(SXmlText name, SXmlText text)
{
    return m_pState->m_cursor.append_attribute(name.m_psz).set_value(text.m_psz);
}
