/*
 * Turns an FBX file into a tree of SFbxRecord, with one reader for the binary form and one for the
 * text. ReadFbxRecords picks the reader by the file's opening tag. Both move a position forward
 * through the file, descend into nested records by recursion up to c_nDeepestRecord, and give up
 * with nullopt when the structure does not hold. Some values are read past and not stored; those
 * that are kept are copies, so the tree does not depend on the file's buffer.
 */
#include "assets/scene/FbxRecords.h"

#include <zlib.h>

#include <charconv>
#include <cstring>
#include <type_traits>

namespace
{

// Files hold records a few levels deep; Assimp reads them by recursion, which deeper ones overflow.
constexpr int c_nDeepestRecord = 64;

// ---- The binary form ----

class CBinaryReader
{
public:
    explicit CBinaryReader(std::string_view file) : m_file(file) {}

    bool IsTooDeep() const { return m_bTooDeep; }

    std::optional<SFbxRecord> Read()
    {
        constexpr size_t c_uiHeaderSize = 27;
        uint32_t uiVersion = 0;
        if (m_file.size() < c_uiHeaderSize)
            return std::nullopt;
        // The version fills the last four bytes of the header, 23 to 26. Copying them avoids an
        // unaligned read.
        std::memcpy(&uiVersion, m_file.data() + 23, sizeof uiVersion);
        m_bWideOffsets = uiVersion >= 7500;

        SFbxRecord root;
        size_t uiPos = c_uiHeaderSize;
        if (!ReadRecords(uiPos, m_file.size(), 0, root))
            return std::nullopt;
        return root;
    }

private:
    // Expects uiPos at or before uiEnd, since the unsigned difference would wrap otherwise. On
    // failure the position does not move.
    template <class T>
    bool Take(size_t& uiPos, size_t uiEnd, T& value) const
    {
        if (uiEnd - uiPos < sizeof value)
            return false;
        std::memcpy(&value, m_file.data() + uiPos, sizeof value);
        uiPos += sizeof value;
        return true;
    }

    // Offsets take 4 bytes in older files and 8 from version 7500 on, so a record's head is 13 or
    // 25 bytes long, its name length included.
    bool TakeOffset(size_t& uiPos, size_t uiEnd, uint64_t& uiValue) const
    {
        uint32_t uiNarrow = 0;
        if (m_bWideOffsets)
            return Take(uiPos, uiEnd, uiValue);
        const bool bTaken = Take(uiPos, uiEnd, uiNarrow);
        uiValue = uiNarrow;
        return bTaken;
    }

    // Reads records up to the end of their parent or to the empty record that closes them.
    bool ReadRecords(size_t& uiPos, size_t uiEnd, int nDepth, SFbxRecord& parent)
    {
        if (nDepth > c_nDeepestRecord)
        {
            m_bTooDeep = true;
            return false;
        }
        while (uiPos < uiEnd)
        {
            uint64_t uiRecordEnd = 0;
            uint64_t uiValueCount = 0;
            uint64_t uiValueBytes = 0;
            uint8_t uiNameLength = 0;
            if (!TakeOffset(uiPos, uiEnd, uiRecordEnd) || !TakeOffset(uiPos, uiEnd, uiValueCount) ||
                !TakeOffset(uiPos, uiEnd, uiValueBytes) || !Take(uiPos, uiEnd, uiNameLength))
                return false;
            // An end of 0 marks the closing record. At the top level reading stops here, and what
            // follows in the file is not looked at.
            if (uiRecordEnd == 0)
                return true;
            if (uiRecordEnd < uiPos || uiRecordEnd > uiEnd || uiEnd - uiPos < uiNameLength)
                return false;

            // The reference stays good, as the recursion appends to this record's children and not
            // to the parent's.
            SFbxRecord& record = parent.m_vChildren.emplace_back();
            record.m_strName.assign(m_file.data() + uiPos, uiNameLength);
            uiPos += uiNameLength;
            if (uiValueBytes > uiRecordEnd - uiPos)
                return false;
            const size_t uiValuesEnd = uiPos + uiValueBytes;
            // A count that promises more values than there are ends at the first failed read,
            // since a value takes at least one byte.
            for (uint64_t i = 0; i < uiValueCount; ++i)
            {
                if (!ReadValue(uiPos, uiValuesEnd, record))
                    return false;
            }
            // Passes over value bytes that the count did not cover; what remains up to uiRecordEnd
            // is the children.
            uiPos = uiValuesEnd;
            if (!ReadRecords(uiPos, uiRecordEnd, nDepth + 1, record))
                return false;
            uiPos = uiRecordEnd;
        }
        return true;
    }

    bool ReadValue(size_t& uiPos, size_t uiEnd, SFbxRecord& record) const
    {
        char cType = 0;
        if (!Take(uiPos, uiEnd, cType))
            return false;
        switch (cType)
        {
        // This type and the next move the position but store nothing, so they take no place in
        // m_vValues.
        case 'C':
            return Skip(uiPos, uiEnd, 1);
        case 'Y':
            return Skip(uiPos, uiEnd, 2);
        case 'F':
            return TakeNumber<float>(uiPos, uiEnd, record);
        case 'D':
            return TakeNumber<double>(uiPos, uiEnd, record);
        case 'I':
            return TakeNumber<int32_t>(uiPos, uiEnd, record);
        case 'L':
            return TakeNumber<int64_t>(uiPos, uiEnd, record);
        case 'S':
        case 'R': {
            uint32_t uiLength = 0;
            if (!Take(uiPos, uiEnd, uiLength) || uiEnd - uiPos < uiLength)
                return false;
            record.m_vValues.emplace_back(std::string(m_file.substr(uiPos, uiLength)));
            uiPos += uiLength;
            return true;
        }
        case 'b':
            return ReadList<uint8_t>(uiPos, uiEnd, record);
        case 'i':
            return ReadList<int32_t>(uiPos, uiEnd, record);
        case 'f':
            return ReadList<float>(uiPos, uiEnd, record);
        case 'l':
            return ReadList<int64_t>(uiPos, uiEnd, record);
        case 'd':
            return ReadList<double>(uiPos, uiEnd, record);
        // The size of an unknown type is not known either, so there is no way to step over it.
        default:
            return false;
        }
    }

    static bool Skip(size_t& uiPos, size_t uiEnd, size_t uiBytes)
    {
        if (uiEnd - uiPos < uiBytes)
            return false;
        uiPos += uiBytes;
        return true;
    }

    template <class T>
    bool TakeNumber(size_t& uiPos, size_t uiEnd, SFbxRecord& record) const
    {
        T value{};
        if (!Take(uiPos, uiEnd, value))
            return false;
        // Numbers are stored as int64_t or double, so users of a record need not tell an 'I' from
        // an 'L'.
        if constexpr (std::is_floating_point_v<T>)
            record.m_vValues.emplace_back(double(value));
        else
            record.m_vValues.emplace_back(int64_t(value));
        return true;
    }

    // Only the lists that the checks count are unpacked; the others are passed over.
    template <class T>
    bool ReadList(size_t& uiPos, size_t uiEnd, SFbxRecord& record) const
    {
        uint32_t uiCount = 0;
        uint32_t uiEncoding = 0;
        uint32_t uiStoredBytes = 0;
        if (!Take(uiPos, uiEnd, uiCount) || !Take(uiPos, uiEnd, uiEncoding) || !Take(uiPos, uiEnd, uiStoredBytes) ||
            uiEnd - uiPos < uiStoredBytes)
            return false;
        const std::string_view stored = m_file.substr(uiPos, uiStoredBytes);
        // Moves on before the name is checked, so a list that is passed over is skipped whole.
        uiPos += uiStoredBytes;
        if (record.m_strName != "Vertices" && record.m_strName != "Indexes")
            return true;

        // zlib packs no more than about a thousand bytes into one.
        const uint64_t uiBytes = uint64_t(uiCount) * sizeof(T);
        // Checked before memory is taken for uiCount items: a plain list has to match its stored
        // size exactly, and 100 packed bytes may claim at most 110,064. The 64-bit products cannot
        // overflow.
        if (uiEncoding == 0 ? uiBytes != uiStoredBytes : uiBytes > 1100 * uint64_t(uiStoredBytes) + 64)
            return false;
        std::vector<T> vItems(uiCount);
        if (uiEncoding == 0)
            std::memcpy(vItems.data(), stored.data(), uiBytes);
        else
        {
            uLongf uiUnpacked = uLongf(uiBytes);
            // uncompress writes no more than uiUnpacked allows and then sets it to what it wrote,
            // so a list that comes out short is refused.
            if (uncompress(reinterpret_cast<Bytef*>(vItems.data()), &uiUnpacked,
                           reinterpret_cast<const Bytef*>(stored.data()), uLong(stored.size())) != Z_OK ||
                uiUnpacked != uiBytes)
                return false;
        }
        record.m_vValues.emplace_back(std::vector<double>(vItems.begin(), vItems.end()));
        return true;
    }

    std::string_view m_file;
    bool m_bWideOffsets = false;
    bool m_bTooDeep = false;
};

// ---- The text form ----

class CTextReader
{
public:
    explicit CTextReader(std::string_view file) : m_file(file) {}

    bool IsTooDeep() const { return m_bTooDeep; }

    std::optional<SFbxRecord> Read()
    {
        SFbxRecord root;
        if (!ReadRecords(0, root) || m_uiPos < m_file.size())
            return std::nullopt;
        return root;
    }

private:
    enum class EToken
    {
        End,
        Name, // a word followed by ':'
        Value,
        Comma,
        Open,
        Close
    };

    // Names the next token without taking it, but skips the blanks before it, so m_uiPos stands on
    // its first character when a Take method follows.
    EToken Peek()
    {
        SkipBlanks();
        if (m_uiPos >= m_file.size())
            return EToken::End;
        switch (m_file[m_uiPos])
        {
        case ',':
            return EToken::Comma;
        case '{':
            return EToken::Open;
        case '}':
            return EToken::Close;
        case '"':
            return EToken::Value;
        default:
            break;
        }
        // The ':' has to follow the word directly. In "Vertices: *12 {" the tokens are Name, Value
        // and Open.
        const size_t uiWordEnd = WordEnd();
        return uiWordEnd < m_file.size() && m_file[uiWordEnd] == ':' ? EToken::Name : EToken::Value;
    }

    void SkipBlanks()
    {
        while (m_uiPos < m_file.size())
        {
            const char c = m_file[m_uiPos];
            // A comment runs to the end of its line. find returns npos on a last line without a
            // break, which min turns into the end of the file.
            if (c == ';')
                m_uiPos = std::min(m_file.find('\n', m_uiPos), m_file.size());
            else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++m_uiPos;
            else
                break;
        }
    }

    size_t WordEnd() const
    {
        const size_t uiEnd = m_file.find_first_of(" \t\r\n,{}\":;", m_uiPos);
        return uiEnd == std::string_view::npos ? m_file.size() : uiEnd;
    }

    std::string_view TakeWord()
    {
        // Takes at least one character even when it is a delimiter, so that the reading loops move
        // forward.
        const size_t uiEnd = std::max(WordEnd(), m_uiPos + 1);
        const std::string_view strWord = m_file.substr(m_uiPos, uiEnd - m_uiPos);
        m_uiPos = uiEnd;
        return strWord;
    }

    SFbxValue TakeValue()
    {
        if (m_file[m_uiPos] == '"')
        {
            const size_t uiClose = std::min(m_file.find('"', m_uiPos + 1), m_file.size());
            SFbxValue value = std::string(m_file.substr(m_uiPos + 1, uiClose - m_uiPos - 1));
            m_uiPos = std::min(uiClose + 1, m_file.size());
            return value;
        }
        const std::string_view strWord = TakeWord();
        int64_t nValue = 0;
        // A number has to fill the whole word. "12" becomes an integer; "1.5" stops the first
        // attempt at the point and becomes a double, as does an integer too large for 64 bits;
        // "*12" stays a string.
        if (const auto [pEnd, ec] = std::from_chars(strWord.data(), strWord.data() + strWord.size(), nValue);
            ec == std::errc() && pEnd == strWord.data() + strWord.size())
            return nValue;
        double dValue = 0.0;
        if (const auto [pEnd, ec] = std::from_chars(strWord.data(), strWord.data() + strWord.size(), dValue);
            ec == std::errc() && pEnd == strWord.data() + strWord.size())
            return dValue;
        return std::string(strWord);
    }

    bool ReadRecords(int nDepth, SFbxRecord& parent)
    {
        if (nDepth > c_nDeepestRecord)
        {
            m_bTooDeep = true;
            return false;
        }
        for (EToken eToken = Peek(); eToken != EToken::End && eToken != EToken::Close; eToken = Peek())
        {
            if (eToken != EToken::Name)
            {
                TakeStray(eToken);
                continue;
            }
            SFbxRecord& record = parent.m_vChildren.emplace_back();
            record.m_strName = TakeWord();
            ++m_uiPos; // the ':'
            const bool bKeepValues = KeepsValues(parent.m_strName, record.m_strName);
            for (eToken = Peek(); eToken == EToken::Value || eToken == EToken::Comma; eToken = Peek())
            {
                // A value that is not kept is still taken, because that is what moves the position
                // past it.
                if (eToken == EToken::Comma)
                    ++m_uiPos;
                else if (SFbxValue value = TakeValue(); bKeepValues)
                    record.m_vValues.push_back(std::move(value));
            }
            if (eToken == EToken::Open)
            {
                ++m_uiPos;
                // A nested call that succeeds stops in front of '}' or at the end of the file; the
                // second is an unclosed record and fails.
                if (!ReadRecords(nDepth + 1, record) || Peek() != EToken::Close)
                    return false;
                ++m_uiPos;
            }
        }
        // A '}' is fine inside a record, where the caller takes it, but closes nothing at the top
        // level.
        return nDepth > 0 || Peek() == EToken::End;
    }

    // Only the values that our readers use are kept, so that a large file does not take much memory twice: the
    // connections, the objects' identities and their properties, and the two lists that the checks count.
    static bool KeepsValues(std::string_view strParent, std::string_view strName)
    {
        // In the text form a list's numbers stand in a child named "a", so the parent's name
        // decides.
        if (strName == "a")
            return strParent == "Vertices" || strParent == "Indexes";
        return strName == "C" || strName == "P" || strName == "Geometry" || strName == "Deformer" ||
               strName == "Model" || strName == "NodeAttribute";
    }

    // What stands outside a record is passed over, as Assimp does.
    void TakeStray(EToken eToken)
    {
        if (eToken == EToken::Value)
            TakeValue();
        else
            ++m_uiPos;
    }

    std::string_view m_file;
    size_t m_uiPos = 0;
    bool m_bTooDeep = false;
};

} // namespace

SFbxFile ReadFbxRecords(std::string_view file)
{
    // Braces evaluate from left to right, so Read has run before IsTooDeep asks for the flag that
    // it sets.
    const auto Read = [](auto reader) { return SFbxFile{reader.Read(), reader.IsTooDeep()}; };
    constexpr std::string_view c_strBinaryTag = "Kaydara FBX Binary";
    return file.starts_with(c_strBinaryTag) ? Read(CBinaryReader(file)) : Read(CTextReader(file));
}
