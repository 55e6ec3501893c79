#include "framework/xml/RylXMLInterface.h"

#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Base64.h"
#include "framework/text/Text.h"

#include <QByteArray>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    bool m_bNulReferences = false; // the text referred to the character 0, which stands as c_strNulMark in its values

    // While a file is written as the document is built: where the text goes, whether the root's start tag has gone
    // out, and the element below the root whose start tag has gone out while it still takes children.
    struct SStream
    {
        pugi::xml_writer* m_pWriter = nullptr;
        bool m_bRootOpen = false;
        pugi::xml_node m_openSection;
    };
    SStream m_stream;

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
// The bound that holds on this thread, if any: what the documents may still take, and whether one asked for more.
struct SMemoryBound
{
    int64_t m_nLeft = 0;
    int64_t m_nBytes = 0;
    bool m_bReached = false;
};
thread_local SMemoryBound* t_pMemoryBound = nullptr;

// pugixml takes all its memory through these, in pages of tens of kilobytes and in long texts.
void* Allocate(size_t uiBytes)
{
    if (SMemoryBound* pBound = t_pMemoryBound)
    {
        if (pBound->m_bReached || uiBytes > static_cast<uint64_t>(pBound->m_nLeft))
        {
            pBound->m_bReached = true;
            return nullptr;
        }
        pBound->m_nLeft -= static_cast<int64_t>(uiBytes);
    }
    return std::malloc(uiBytes);
}

// Memory is given back as it always was, so a document made before this was set can go after it.
[[maybe_unused]] const bool c_bCounted = (pugi::set_memory_management_functions(Allocate, std::free), true);

// What a reference to the character 0 ("&#0;") becomes before parsing: the parser would write a NUL that ends the value
// there, and the rest would go unseen. U+FFFF may not stand in an XML text either.
constexpr std::string_view c_strNulMark = "\xEF\xBF\xBF";

// The length of the reference to the character 0 that starts at the position, or 0 for none.
size_t MeasureNulReference(std::string_view strText, size_t uiAt)
{
    size_t uiEnd = uiAt + 2; // past "&#"
    if (uiEnd < strText.size() && (strText[uiEnd] == 'x' || strText[uiEnd] == 'X'))
        ++uiEnd;
    const size_t uiDigits = uiEnd;
    while (uiEnd < strText.size() && strText[uiEnd] == '0')
        ++uiEnd;
    return uiEnd > uiDigits && uiEnd < strText.size() && strText[uiEnd] == ';' ? uiEnd + 1 - uiAt : 0;
}

bool HoldsNulReference(std::string_view strText)
{
    for (size_t uiAt = strText.find("&#"); uiAt != std::string_view::npos; uiAt = strText.find("&#", uiAt + 2))
    {
        if (MeasureNulReference(strText, uiAt) > 0)
            return true;
    }
    return false;
}

// Puts c_strNulMark, which is never longer, in the place of each reference to the character 0. The text is moved
// once, however many there are.
void MarkNulReferences(std::string& strText)
{
    size_t uiWrite = 0;
    for (size_t uiRead = 0; uiRead < strText.size();)
    {
        const size_t uiLength = strText[uiRead] == '&' && uiRead + 1 < strText.size() && strText[uiRead + 1] == '#'
                                    ? MeasureNulReference(strText, uiRead)
                                    : 0;
        if (uiLength > 0)
        {
            strText.replace(uiWrite, c_strNulMark.size(), c_strNulMark);
            uiWrite += c_strNulMark.size();
            uiRead += uiLength;
        }
        else
            strText[uiWrite++] = strText[uiRead++];
    }
    strText.resize(uiWrite);
}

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

class CStringWriter : public pugi::xml_writer
{
public:
    explicit CStringWriter(std::string& strText) : m_strText(strText) {}
    void write(const void* pData, size_t uiBytes) override
    {
        m_strText.append(static_cast<const char*>(pData), uiBytes);
    }

private:
    std::string& m_strText;
};

// Elements below this depth are written on one line each, without indentation: a document may nest elements as deep
// as it likes, and a tab a level would make its text grow with the square of the depth.
constexpr int c_nMostIndentedDepth = 32;

// Whether something lies more than nLevels below the node. Walks the subtree without recursing.
bool ReachesBelow(pugi::xml_node node, int nLevels)
{
    int nDepth = 0;
    for (pugi::xml_node current = node;;)
    {
        if (current.first_child())
        {
            current = current.first_child();
            if (++nDepth > nLevels)
                return true;
            continue;
        }
        while (current != node && !current.next_sibling())
        {
            current = current.parent();
            --nDepth;
        }
        if (current == node)
            return false;
        current = current.next_sibling();
    }
}

// Removes the child and all below it. pugixml frees a subtree by recursing once a level, which a document nested a
// million deep would overflow the stack with; leaves go first here, so that each removal frees a single node.
void RemoveSubtree(pugi::xml_node parent, pugi::xml_node child)
{
    for (pugi::xml_node current = child; current != parent;)
    {
        if (const pugi::xml_node below = current.last_child())
        {
            current = below;
            continue;
        }
        pugi::xml_node above = current.parent();
        above.remove_child(current);
        current = above;
    }
}

void WriteIndent(pugi::xml_writer& writer, int nDepth)
{
    const std::string strTabs(static_cast<size_t>(nDepth), '\t');
    writer.write(strTabs.data(), strTabs.size());
}

// The element's start tag, escaped as pugixml escapes it.
void WriteStartTag(pugi::xml_writer& writer, pugi::xml_node element)
{
    pugi::xml_document shallow;
    pugi::xml_node copy = shallow.append_child(element.name());
    for (const pugi::xml_attribute attribute : element.attributes())
        copy.append_attribute(attribute.name()) = attribute.value();
    std::string strTag;
    CStringWriter tag(strTag);
    copy.print(tag, "", pugi::format_raw, pugi::encoding_utf8);
    if (strTag.ends_with("/>"))
        strTag.resize(strTag.size() - 2);
    strTag += ">\n";
    writer.write(strTag.data(), strTag.size());
}

void WriteEndTag(pugi::xml_writer& writer, pugi::xml_node element, int nDepth)
{
    WriteIndent(writer, nDepth);
    const std::string strTag = std::string("</") + element.name() + ">\n";
    writer.write(strTag.data(), strTag.size());
}

// One node in the indented form, at the given depth; from c_nMostIndentedDepth on, each element on one line.
void WriteNode(pugi::xml_writer& writer, pugi::xml_node node, int nDepth)
{
    if (node.type() != pugi::node_element || !ReachesBelow(node, c_nMostIndentedDepth - nDepth))
    {
        node.print(writer, "\t", pugi::format_default, pugi::encoding_utf8, static_cast<unsigned>(nDepth));
        return;
    }
    WriteIndent(writer, nDepth);
    if (nDepth >= c_nMostIndentedDepth)
    {
        node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        writer.write("\n", 1);
        return;
    }
    WriteStartTag(writer, node);
    for (const pugi::xml_node child : node.children())
        WriteNode(writer, child, nDepth + 1);
    WriteEndTag(writer, node, nDepth);
}

void WriteDeclaration(pugi::xml_writer& writer, const pugi::xml_document& document)
{
    constexpr std::string_view c_strDeclaration = "<?xml version=\"1.0\"?>\n";
    if (document.first_child().type() != pugi::node_declaration)
        writer.write(c_strDeclaration.data(), c_strDeclaration.size());
}

void WriteDocument(const pugi::xml_document& document, const FileSink& sink)
{
    CSinkWriter writer(sink);
    WriteDeclaration(writer, document);
    for (const pugi::xml_node child : document.children())
        WriteNode(writer, child, 0);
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
        std::string_view strName = owner.child("Name").text().get();
        if (strName.empty())
            strName = owner.attribute("Name").value();
        if (!strName.empty())
            vNames.insert(vNames.begin(), strName);
    }
    for (size_t i = 0; i < vNames.size(); ++i)
        strPlace += FormatString(i == 0 ? " (%s" : ", %s", ShowInMessage(vNames[i]));
    return vNames.empty() ? strPlace : strPlace + ")";
}

enum class ENumberRange
{
    Double,
    Float,
};

// A number that is not one, an infinite one, or one that the type read cannot hold, reads as a missing one.
double ToNumber(const char* pszText, double dDefault, pugi::xml_node node, ENumberRange eRange,
                const char* pszAttribute = nullptr)
{
    const double dValue = ToDouble(pszText, dDefault);
    const bool bFinite =
        eRange == ENumberRange::Float ? std::isfinite(static_cast<float>(dValue)) : std::isfinite(dValue);
    if (bFinite || !pszText)
        return dValue;
    Printf("<warning>The value [%s] of %s is %s, so it reads as a missing one.\n", ShowInMessage(pszText),
           DescribePlace(node, pszAttribute),
           std::isnan(dValue)   ? "not a number"
           : std::isinf(dValue) ? "not a finite number"
                                : "beyond the range of a single-precision number");
    return dDefault;
}

// A value that held a NUL reads as a missing one: cut at the NUL, it would read as something that the document does
// not say, such as the first part of a path.
const char* CheckText(bool bNulReferences, const char* pszText, pugi::xml_node node, const char* pszAttribute)
{
    if (!bNulReferences || !pszText || !Contains(pszText, c_strNulMark))
        return pszText;
    Printf("<warning>The value of %s holds the character 0 (NUL), which no name or value may hold, so it reads as a "
           "missing one.\n",
           DescribePlace(node, pszAttribute));
    return nullptr;
}

// A document in UTF-16 starts with its byte-order mark, or has a NUL in one of its first two bytes, which in UTF-8 it
// would not have.
bool LooksLikeUtf16(std::string_view strBytes)
{
    return strBytes.starts_with("\xFF\xFE") || strBytes.starts_with("\xFE\xFF") ||
           (strBytes.size() >= 2 && (strBytes[0] == '\0') != (strBytes[1] == '\0'));
}

const char* DescribeParseStatus(pugi::xml_parse_status eStatus)
{
    switch (eStatus)
    {
    case pugi::status_unrecognized_tag:
        return "a tag of no known kind";
    case pugi::status_bad_pi:
        return "a broken declaration or processing instruction";
    case pugi::status_bad_comment:
        return "a broken comment";
    case pugi::status_bad_cdata:
        return "a broken CDATA section";
    case pugi::status_bad_doctype:
        return "a broken document type declaration";
    case pugi::status_bad_pcdata:
        return "broken text";
    case pugi::status_bad_start_element:
        return "a broken start tag";
    case pugi::status_bad_attribute:
        return "a broken attribute";
    case pugi::status_bad_end_element:
        return "a broken end tag";
    case pugi::status_end_element_mismatch:
        return "an end tag that does not match its start tag";
    default:
        return "something that cannot be read";
    }
}

// Why a text as it was read does not parse, and where, as a person would look for it: the line, and the byte in the
// line. It is parsed again as a load parses it, up to its first NUL; nothing when even that runs out of memory.
std::string ExplainParseFailure(std::string_view strRead)
{
    if (strRead.empty())
        return "it is empty";
    if (LooksLikeUtf16(strRead))
        return "it is written in UTF-16, and documents are read only in UTF-8";
    std::string strParsed(strRead.substr(0, strRead.find('\0')));
    const bool bHasNul = strParsed.size() < strRead.size();
    if (HoldsNulReference(strParsed))
        MarkNulReferences(strParsed);
    pugi::xml_document probe;
    const pugi::xml_parse_result result =
        probe.load_buffer(strParsed.data(), strParsed.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory)
        return {};
    if (result || result.status == pugi::status_no_document_element)
        return "it holds no XML element";

    // The parser stands on the last byte when the text ends too soon.
    const size_t uiEnd = strParsed.size();
    const bool bAtEnd = result.offset + 1 >= static_cast<ptrdiff_t>(uiEnd);
    const bool bCutAtNul = bHasNul && (bAtEnd || result.status == pugi::status_end_element_mismatch);
    const size_t uiOffset =
        bCutAtNul ? uiEnd : std::min(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), uiEnd);
    const std::string_view strBefore = std::string_view(strParsed).substr(0, uiOffset);
    const int64_t nLine = 1 + std::ranges::count(strBefore, '\n');
    const size_t uiLineStart = strBefore.rfind('\n');
    const int64_t nColumn = 1 + int64_t(uiLineStart == std::string_view::npos ? uiOffset : uiOffset - uiLineStart - 1);
    if (bCutAtNul)
        return FormatString("it holds a NUL byte at line %d, column %d, which XML may not hold", nLine, nColumn);
    if (bAtEnd && result.status == pugi::status_end_element_mismatch)
        return FormatString("its XML breaks off at line %d, column %d, before all its elements are closed", nLine,
                            nColumn);
    return FormatString("its XML has %s at line %d, column %d", DescribeParseStatus(result.status), nLine, nColumn);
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

CXmlMemoryBound::CXmlMemoryBound(int64_t nBytes) : m_bHolds(t_pMemoryBound == nullptr)
{
    if (m_bHolds)
        t_pMemoryBound = new SMemoryBound{.m_nLeft = nBytes, .m_nBytes = nBytes};
}

CXmlMemoryBound::~CXmlMemoryBound()
{
    if (m_bHolds)
        delete std::exchange(t_pMemoryBound, nullptr);
}

bool CXmlMemoryBound::IsReached()
{
    return t_pMemoryBound && t_pMemoryBound->m_bReached;
}

std::string CXmlMemoryBound::Explain()
{
    return IsReached() ? FormatString(": its elements would take more than the %s that the program builds of one file",
                                      DescribeMemorySize(t_pMemoryBound->m_nBytes))
                       : std::string();
}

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
    m_pState->m_bNulReferences = false;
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

bool RylXMLInterface::SaveFileAsWritten(const std::string& strPath, bool bCompressed,
                                        const std::function<void()>& write, int64_t nMostTextBytes)
{
    const auto Produce = [&](const FileSink& fileSink) {
        // The text is counted as it goes out; past the bound, nothing more is passed on.
        const auto uiMostBytes = static_cast<uint64_t>(nMostTextBytes);
        uint64_t uiWritten = 0;
        bool bTooLong = false;
        const FileSink sink = [&](std::string_view bytes) {
            bTooLong = bTooLong || (nMostTextBytes > 0 && bytes.size() > uiMostBytes - uiWritten);
            if (bTooLong)
                return false;
            uiWritten += bytes.size();
            return fileSink(bytes);
        };
        const auto Finish = [&](bool bProduced) {
            if (!bTooLong)
                return bProduced;
            return RefuseWrite(FormatString("its text would take more than the %s that the program reads of one "
                                            "file, so it could not be opened again",
                                            DescribeMemorySize(nMostTextBytes)));
        };
        CSinkWriter writer(sink);
        SState::SStream& stream = m_pState->m_stream;
        stream = {.m_pWriter = &writer};
        const CScopeExit stop([&] { stream = {}; });
        write();
        if (!stream.m_bRootOpen)
        {
            WriteDocument(m_pState->m_document, sink);
            return Finish(IsValid());
        }
        WriteFinishedChildren(/*bAll=*/true);
        WriteEndTag(writer, m_pState->m_root, 0);
        for (pugi::xml_node after = m_pState->m_root.next_sibling(); after; after = after.next_sibling())
            WriteNode(writer, after, 0);
        return Finish(true);
    };
    return bCompressed ? WriteGzipFileSafely(strPath, Produce) : WriteFileSafely(strPath, Produce);
}

void RylXMLInterface::FlushFinished()
{
    SState& state = *m_pState;
    if (!state.m_stream.m_pWriter || !state.m_root.first_child())
        return;
    if (!state.m_stream.m_bRootOpen)
    {
        WriteDeclaration(*state.m_stream.m_pWriter, state.m_document);
        for (pugi::xml_node before = state.m_document.first_child(); before != state.m_root;
             before = before.next_sibling())
            WriteNode(*state.m_stream.m_pWriter, before, 0);
        WriteStartTag(*state.m_stream.m_pWriter, state.m_root);
        state.m_stream.m_bRootOpen = true;
    }
    WriteFinishedChildren(/*bAll=*/false);
}

// Writes what the root holds and lets go of it. The last element may still take children: unless bAll, it stays,
// with its start tag written once, and only the children it has so far go.
void RylXMLInterface::WriteFinishedChildren(bool bAll)
{
    SState& state = *m_pState;
    pugi::xml_writer& writer = *state.m_stream.m_pWriter;
    const auto WriteChildrenOf = [&](pugi::xml_node section) {
        while (const pugi::xml_node child = section.first_child())
        {
            WriteNode(writer, child, 2);
            RemoveSubtree(section, child);
        }
    };
    for (pugi::xml_node child = state.m_root.first_child(); child;)
    {
        const pugi::xml_node next = child.next_sibling();
        const bool bOpen = child == state.m_stream.m_openSection;
        if (!next && !bAll && child.first_child().type() == pugi::node_element)
        {
            if (!bOpen)
            {
                WriteIndent(writer, 1);
                WriteStartTag(writer, child);
                state.m_stream.m_openSection = child;
            }
            WriteChildrenOf(child);
            return;
        }
        if (!next && !bAll)
            return;
        if (bOpen)
        {
            WriteChildrenOf(child);
            WriteEndTag(writer, child, 1);
            state.m_stream.m_openSection = {};
        }
        else
            WriteNode(writer, child, 1);
        // The cursor stands on the root or below the last child, which stays.
        RemoveSubtree(state.m_root, child);
        child = next;
    }
}

bool RylXMLInterface::LoadFile(const std::string& strPath, const ReadProgress& progress)
{
    const CXmlMemoryBound bound(GetXmlBuildBudgetBytes());
    // A read that failed, or that the caller stopped and so tells no more, leaves nothing to parse.
    SGzipExtras extras;
    std::optional<std::string> bytes = ReadGzipFile(strPath, &extras, progress);
    if (!bytes)
    {
        Clear();
        return false;
    }
    std::string& strBytes = *bytes;
    const std::string_view strText = strBytes;

    // One byte parts the XML from an appended model. When the marker is only part of some name, the text before it
    // has no closed root and does not parse.
    const auto itMarker = std::search(
        strText.rbegin(), strText.rend(),
        std::boyer_moore_horspool_searcher(c_strCompiledModelMarker.rbegin(), c_strCompiledModelMarker.rend()));
    const size_t uiMarker =
        itMarker == strText.rend() ? 0 : strText.rend() - itMarker - c_strCompiledModelMarker.size();
    const auto Parse = [&] {
        if (uiMarker > 0)
            return LoadFromString(strText.substr(0, uiMarker - 1)) || LoadFromString(strText);

        // Parsing the text where it lies spares a copy of it, which for a large tree is hundreds of megabytes.
        Clear();
        m_pState->m_strLoadedText = std::move(strBytes);
        std::string& strLoaded = m_pState->m_strLoadedText;
        strLoaded.resize(std::min(strLoaded.find('\0'), strLoaded.size()));
        const bool bNulReferences = HoldsNulReference(strLoaded);
        if (bNulReferences)
            MarkNulReferences(strLoaded);
        if (!m_pState->m_document.load_buffer_inplace(strLoaded.data(), strLoaded.size(), pugi::parse_default,
                                                      pugi::encoding_utf8))
            return false;
        m_pState->m_cursor = m_pState->m_root = m_pState->m_document.document_element();
        m_pState->m_bNulReferences = bNulReferences;
        return true;
    };
    // The parser cannot tell how far it has come, nor be stopped midway: the progress hears that it starts.
    if (progress && !progress(EReadStage::Parsing, 0, 0))
    {
        Clear();
        return false;
    }
    if (!Parse())
    {
        // A text parsed in place has been written into, and is gone: a failure is rare, so the file is read again
        // to say why, rather than the text kept twice.
        const bool bParsedInPlace = uiMarker == 0;
        Clear();
        if (!CXmlMemoryBound::IsReached())
        {
            if (!bParsedInPlace)
                NoteReadFailure(ExplainParseFailure(strText));
            else if (const std::optional<std::string> again = ReadGzipFile(strPath))
                NoteReadFailure(ExplainParseFailure(*again));
        }
        return false;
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
    std::string strMarked;
    const bool bNulReferences = HoldsNulReference(strText);
    if (bNulReferences)
    {
        strMarked = strText;
        MarkNulReferences(strMarked);
        strText = strMarked;
    }
    if (m_pState->m_document.load_buffer(strText.data(), strText.size(), pugi::parse_default, pugi::encoding_utf8))
    {
        m_pState->m_cursor = m_pState->m_root = m_pState->m_document.document_element();
        m_pState->m_bNulReferences = bNulReferences;
    }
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
    // A copy that runs out of memory leaves out what did not fit, without a word.
    const bool bReachedBefore = CXmlMemoryBound::IsReached();
    return !m_pState->m_cursor.append_copy(source.m_pState->m_cursor).empty() &&
           bReachedBefore == CXmlMemoryBound::IsReached();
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
    const char* pszText =
        CheckText(m_pState->m_bNulReferences, m_pState->m_cursor.text().get(), m_pState->m_cursor, nullptr);
    return pszText ? pszText : "";
}

const char* RylXMLInterface::FindChildText(SXmlText name) const
{
    const pugi::xml_node child = m_pState->m_cursor.child(name.m_psz);
    return child ? CheckText(m_pState->m_bNulReferences, child.text().get(), child, nullptr) : nullptr;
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
    return static_cast<float>(
        ToNumber(FindChildText(name), fDefault, m_pState->m_cursor.child(name.m_psz), ENumberRange::Float));
}

double RylXMLInterface::ReadDouble(SXmlText name, double dDefault) const
{
    return ToNumber(FindChildText(name), dDefault, m_pState->m_cursor.child(name.m_psz), ENumberRange::Double);
}

std::string RylXMLInterface::ReadString(SXmlText name, const std::string& strDefault) const
{
    const char* pszText = FindChildText(name);
    return pszText ? pszText : strDefault;
}

std::string_view RylXMLInterface::ReadText(SXmlText name) const
{
    const char* pszText = FindChildText(name);
    return pszText ? pszText : "";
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
    return attribute ? CheckText(m_pState->m_bNulReferences, attribute.value(), m_pState->m_cursor, name.m_psz)
                     : nullptr;
}

bool RylXMLInterface::HasAttribute(SXmlText name) const
{
    return !m_pState->m_cursor.attribute(name.m_psz).empty();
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
    return static_cast<float>(
        ToNumber(FindAttributeText(name), fDefault, m_pState->m_cursor, ENumberRange::Float, name.m_psz));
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
