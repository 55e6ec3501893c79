// A cursor over an XML document in memory. Documents, templates, undo snapshots and the clipboard all pass through it.
// Until a document is created or loaded, reads give their defaults and everything else answers false.
#pragma once

#include "framework/files/ReadProgress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A borrowed zero-terminated text, so that neither literals nor strings are copied on their way in.
struct SXmlText
{
    const char* m_psz;

    SXmlText(const char* psz) : m_psz(psz) {}
    SXmlText(const std::string& str) : m_psz(str.c_str()) {}
};

class RylXMLInterface
{
public:
    RylXMLInterface();
    ~RylXMLInterface();
    RylXMLInterface(RylXMLInterface&& other);
    RylXMLInterface& operator=(RylXMLInterface&& other);

    // Documents. Creating or loading puts the cursor on the root; a failed load leaves the interface empty.
    void NewDocument(SXmlText rootName, SXmlText comment = "");
    void Clear();
    bool IsValid() const;
    // A save that fails leaves the old file whole.
    bool SaveFile(const std::string& strPath, bool bCompressed) const;
    // The same, for a document that write builds from nothing. Each FlushFinished that it calls on the way writes out
    // what the root holds and lets go of it, so that the document never holds much more than the object being
    // written. The text is that of SaveFile. Only the root's last element may take children after a flush, and write
    // must leave the cursor on the root or in that element when it flushes. A text that would be longer than
    // nMostTextBytes (0: no bound) stops the save, which fails with a note that says so and leaves the old file whole.
    bool SaveFileAsWritten(const std::string& strPath, bool bCompressed, const std::function<void()>& write,
                           int64_t nMostTextBytes = 0);
    void FlushFinished();
    // Reads gzip and plain files alike. The progress hears how far the read has come, and when the parse begins, which
    // it cannot follow; its false stops the load, which then fails.
    bool LoadFile(const std::string& strPath, const ReadProgress& progress = {});
    // The text compressed into one block.
    std::vector<uint8_t> SaveToMemory() const;
    bool LoadFromMemory(std::span<const uint8_t> block);
    std::string SaveToString() const;
    bool LoadFromString(std::string_view strText);

    // Cursor. A move that fails leaves it where it was; it never climbs above the mark, or the root without one.
    bool GoToChild(SXmlText name);
    bool GoToFirstChild();
    bool GoToNextSibling();
    bool GoToParent();
    bool ReturnToTop();
    // Marks do not nest: a second SetMark changes nothing. RestoreMark returns to the mark and clears it.
    void SetMark();
    void RestoreMark();
    // Appends an element and moves into it.
    bool AddChild(SXmlText name);
    // Appends a copy of the element at another interface's cursor; the cursor stays.
    bool AppendCopy(const RylXMLInterface& source);
    bool HasChild(SXmlText name) const;
    std::string GetTopName() const;
    std::string GetCurrentName() const;
    std::string GetCurrentText() const;

    // Runs the function with the cursor on each child in turn, or each child of one name, and then returns.
    template <typename TFunction>
    void ForEachChild(TFunction&& visit)
    {
        if (!GoToFirstChild())
            return;
        do
            visit();
        while (GoToNextSibling());
        GoToParent();
    }
    template <typename TFunction>
    void ForEachChild(std::string_view strName, TFunction&& visit)
    {
        ForEachChild([&] {
            if (GetCurrentName() == strName)
                visit();
        });
    }

    // Values of child elements. The default stands for a missing child only: an empty one reads as 0, false or "".
    bool ReadBool(SXmlText name, bool bDefault) const;
    int ReadInt(SXmlText name, int nDefault) const;
    float ReadFloat(SXmlText name, float fDefault) const;
    double ReadDouble(SXmlText name, double dDefault) const;
    std::string ReadString(SXmlText name, const std::string& strDefault = {}) const;
    // The child's text without a copy, valid as long as the document; empty when the child is missing.
    std::string_view ReadText(SXmlText name) const;
    bool ReadBinary(SXmlText name, void* pBuffer, size_t uiBytes) const;
    // The most bytes that ReadBinary can deliver. Check a count read from the file against this before allocating.
    size_t GetBinarySize(SXmlText name) const;

    // Writing always appends. Real numbers keep six significant digits where those give the value back, and all
    // those of a float otherwise or once this is set.
    void SetExactNumbers(bool bExact);
    bool WriteBool(SXmlText name, bool bValue);
    bool WriteInt(SXmlText name, int nValue);
    bool WriteFloat(SXmlText name, float fValue);
    bool WriteDouble(SXmlText name, double dValue);
    bool WriteString(SXmlText name, SXmlText text);
    bool WriteBinary(SXmlText name, const void* pData, size_t uiBytes);

    // Attributes of the cursor's element, under the same rules.
    bool HasAttribute(SXmlText name) const;
    bool ReadAttributeBool(SXmlText name, bool bDefault) const;
    int ReadAttributeInt(SXmlText name, int nDefault) const;
    float ReadAttributeFloat(SXmlText name, float fDefault) const;
    std::string ReadAttributeString(SXmlText name, const std::string& strDefault = {}) const;
    bool WriteAttributeBool(SXmlText name, bool bValue);
    bool WriteAttributeInt(SXmlText name, int nValue);
    bool WriteAttributeFloat(SXmlText name, float fValue);
    bool WriteAttributeString(SXmlText name, SXmlText text);

private:
    void WriteFinishedChildren(bool bAll);

    struct SState;

    std::string FormatReal(double dValue) const;
    const char* FindChildText(SXmlText name) const;
    const char* FindAttributeText(SXmlText name) const;

    std::unique_ptr<SState> m_pState;
};

// Bounds the memory that the XML documents built on this thread take, for their elements, attributes and copied texts,
// until the end of the scope: a text of a few hundred megabytes can hold elements that take many times as much. Past
// the bound a load fails and a copy answers false. Bounds do not nest: while one holds, another changes nothing.
class [[nodiscard]] CXmlMemoryBound
{
public:
    explicit CXmlMemoryBound(int64_t nBytes);
    ~CXmlMemoryBound();
    CXmlMemoryBound(const CXmlMemoryBound&) = delete;
    CXmlMemoryBound& operator=(const CXmlMemoryBound&) = delete;

    // Whether the bound that holds on this thread was reached.
    static bool IsReached();
    // Why a load failed when it was, as a note to put after the path in a message.
    static std::string Explain();

private:
    bool m_bHolds;
};

// Keeps the cursor inside a child element until the end of the scope:
//     const auto bone = CXmlScope::Add(xml, "Bone");
//     if (const auto bone = CXmlScope::Enter(xml, "Bone")) ...
class [[nodiscard]] CXmlScope
{
public:
    static CXmlScope Add(RylXMLInterface& xml, SXmlText name) { return {xml, xml.AddChild(name)}; }
    static CXmlScope Enter(RylXMLInterface& xml, SXmlText name) { return {xml, xml.GoToChild(name)}; }
    ~CXmlScope()
    {
        if (m_bEntered)
            m_xml.GoToParent();
    }
    CXmlScope(const CXmlScope&) = delete;
    CXmlScope& operator=(const CXmlScope&) = delete;

    explicit operator bool() const { return m_bEntered; }

private:
    CXmlScope(RylXMLInterface& xml, bool bEntered) : m_xml(xml), m_bEntered(bEntered) {}

    RylXMLInterface& m_xml;
    bool m_bEntered;
};
