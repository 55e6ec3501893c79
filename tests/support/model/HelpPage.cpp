/*
 * Turns the properties of an object into short factual texts, grouped by the first part of their
 * labels, and holds the lists on a Markdown page to those texts. DescribeGroups builds the groups
 * from the live properties; CheckHelpPage hands each one to CHelpPage::SetLines, which finds the
 * section, keeps the hand-written part of each item and rewrites the rest. The page is edited in
 * memory as a list of lines, and a position found in it goes stale once lines are inserted or
 * removed before it. Comparing and writing both use the normalized lines, not the edited ones.
 */
#include "support/model/HelpPage.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace
{
constexpr int c_nLineWidth = 120;

// Whole values below 1e12 are printed in full, because the shortest form of 100000 would be
// "1e+05". Other values keep the float overload: 0.1f gives "0.1", while the same value widened to
// double would show its rounding error.
QString Number(float fValue)
{
    std::array<char, 32> acText{};
    const bool bWhole = std::abs(fValue) < 1e12f && fValue == std::trunc(fValue);
    const auto result = bWhole ? std::to_chars(acText.data(), acText.data() + acText.size(), double(fValue),
                                               std::chars_format::fixed, 0)
                               : std::to_chars(acText.data(), acText.data() + acText.size(), fValue);
    // to_chars writes no terminator, so the length comes from the returned end pointer. The hyphen
    // becomes a true minus sign, as in Whole.
    QString strText = QString::fromLatin1(acText.data(), result.ptr - acText.data());
    return strText.startsWith('-') ? QString::fromUtf8("\u2212") + strText.mid(1) : strText;
}

// The ends as the bits of RylProperty::GetClamp tell them.
QString Range(bool bInteger, int nEnds, const QString& strMin, const QString& strMax)
{
    const bool bMin = nEnds & RylProperty::c_nHasMinimum;
    const bool bMax = nEnds & RylProperty::c_nHasMaximum;
    QString strRange = bMin && bMax ? "Range " + strMin + " to " + strMax
                       : bMin       ? "At least " + strMin
                       : bMax       ? "At most " + strMax
                                    : "Any number";
    // Only the first letter is lowered, so "Range 0 to 10" becomes "Whole number, range 0 to 10".
    return bInteger ? "Whole number, " + strRange.left(1).toLower() + strRange.mid(1) : strRange;
}

QString Range(bool bInteger, int nEnds, float fMin, float fMax)
{
    return Range(bInteger, nEnds, Number(fMin), Number(fMax));
}

QString Whole(int nValue)
{
    // Widened before abs, since the absolute value of the smallest int does not fit in an int.
    const QString strDigits = QString::number(std::abs(qint64(nValue)));
    return nValue < 0 ? QString::fromUtf8("\u2212") + strDigits : strDigits;
}

// A whole number's ends as the property keeps to them, which a float would round above 2^24.
QString WholeRange(const RylProperty& property)
{
    int nMin = 0;
    int nMax = 0;
    const int nEnds = property.GetClamp(nMin, nMax);
    return Range(true, nEnds, Whole(nMin), Whole(nMax));
}

const SPropertyRecord* FindRecord(const CNode* pKind, const std::string& strName)
{
    if (!pKind)
        return nullptr;
    for (const SPropertyRecord& record : pKind->GetPropertyRecords())
    {
        if (record.m_strName == strName)
            return &record;
    }
    return nullptr;
}

// Lists what the record's flags cause, or gives an empty text when there is no record or no flag
// is set. A node that regrows is not also said to rebuild its geometry.
QString Reaction(const SPropertyRecord* pRecord)
{
    if (!pRecord)
        return {};
    QStringList vDoes;
    if (pRecord->m_bDirtyNode)
        vDoes << "regrows the nodes";
    else if (pRecord->m_bDirtyNodeGeometry)
        vDoes << "rebuilds their geometry";
    if (pRecord->m_bRegenerateChildren)
        vDoes << "places the children again";
    if (pRecord->m_bHandDrawnRebuild)
        vDoes << "refits hand-drawn curves";
    if (pRecord->m_bModelReacts)
        vDoes << "redraws";
    if (pRecord->m_bUpdateKindStates || pRecord->m_bRebuildPropertyBar || pRecord->m_bRefreshPropertyBar)
        vDoes << "changes what the bar offers";
    if (vDoes.isEmpty())
        return {};
    QString strText = "a change " + vDoes.join(", ");
    // The last comma turns into "and": "a change regrows the nodes, places the children again and
    // redraws". No phrase above may contain a comma and a space itself, or the wrong one could be
    // replaced.
    const qsizetype nLast = strText.lastIndexOf(", ");
    if (nLast > 0)
        strText.replace(nLast, 2, " and ");
    return strText;
}

// What the program says of a property: "Range 0 to 1, default 0.5 ± 0.1; parent curve; a change regrows the nodes".
QString DescribeFacts(const RylProperty& property, const SPropertyRecord* pRecord)
{
    QStringList vParts;
    std::vector<std::string> vChoices;
    std::vector<int> vValues;
    float fMin = 0.0f;
    float fMax = 0.0f;
    // The order of these tests matters. Curves come first, and enumerations are tried before plain
    // integers, so that a choice is described by its names and not as a number with a range.
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(&property))
    {
        if (pCurve->HasFlag(ESplineFlag::HasValue))
        {
            const int nEnds = pCurve->GetValueClamp(fMin, fMax);
            QString strValue = Range(pCurve->HasFlag(ESplineFlag::Integer), nEnds, fMin, fMax) + ", default " +
                               Number(pCurve->GetCurveValue());
            if (pCurve->HasFlag(ESplineFlag::HasVariance))
                strValue += QString::fromUtf8(" \u00b1 ") + Number(pCurve->GetVariance());
            vParts << strValue;
        }
        QStringList vCurves;
        if (pCurve->HasFlag(ESplineFlag::HasParentCurve))
            vCurves << "parent curve";
        if (pCurve->HasFlag(ESplineFlag::HasProfileCurve))
            vCurves << (pCurve->HasFlag(ESplineFlag::Distribution) ? "distribution" : "profile curve");
        if (!vCurves.isEmpty())
            vParts << vCurves.join(" and ");
    }
    else if (property.IsMultiProperty()) // the material lists weigh their rows; a mask list is one column of IDs
        vParts << (static_cast<const RylMultiProperty&>(property).GetColumnCount() > 1 ? "A list of weighted rows"
                                                                                       : "A list of rows");
    else if (property.GetType() == RylPropertyType::Boolean)
        vParts << (property.IsAction() ? QString("A button")
                                       : QString("On or off, default ") + (property.GetBool() ? "on" : "off"));
    else if (property.HasEnumeration() && property.GetEnumeration(vChoices, vValues))
    {
        QStringList vNames;
        for (const std::string& strChoice : vChoices)
            vNames << QString::fromStdString(strChoice);
        const int nValue = property.GetInt();
        const auto itValue = std::ranges::find(vValues, nValue);
        // Without a list of values the number itself is the index into the choices. With the
        // values 0, 5 and 9, a value of 5 gives index 1. A negative number wraps to a huge index
        // and an unlisted one lands past the last value, so the bounds check below leaves the
        // default out.
        const size_t uiIndex = vValues.empty() ? size_t(nValue) : size_t(itValue - vValues.begin());
        QString strText = "One of " + vNames.join(", ");
        if (uiIndex < vChoices.size())
            strText += "; default " + QString::fromStdString(vChoices[uiIndex]);
        vParts << strText;
    }
    else if (property.GetType() == RylPropertyType::Integer)
        vParts << WholeRange(property) + ", default " + Whole(property.GetInt());
    else if (property.GetType() == RylPropertyType::Real)
    {
        const int nEnds = property.GetClamp(fMin, fMax);
        vParts << Range(false, nEnds, fMin, fMax) + ", default " + Number(property.GetFloat());
    }
    else if (property.GetType() == RylPropertyType::Color)
        vParts << "A colour";
    else if (property.GetType() == RylPropertyType::String)
        vParts << "A text";
    else if (property.GetType() == RylPropertyType::Filename)
        vParts << "A file name";
    else if (property.GetType() == RylPropertyType::Folder)
        vParts << "A folder";
    if (QString strReaction = Reaction(pRecord); !strReaction.isEmpty())
        vParts << strReaction;
    if (vParts.isEmpty())
        return {};
    QString strFacts = vParts.join("; ");
    // Any part can come first, so the capital is set here: with nothing but a reaction, "a change
    // redraws" becomes "A change redraws."
    return strFacts.left(1).toUpper() + strFacts.mid(1) + ".";
}

// The property bar's group of a property, and its name within the group.
std::pair<QString, QString> SplitLabel(const RylProperty& property)
{
    // "Branch:Welding:Enabled" gives the group "Branch" and the name "Welding › Enabled".
    // Splitting yields at least one part, so front() is valid even for an empty label.
    const QStringList vParts = QString::fromStdString(property.GetLabel()).split(':');
    return {vParts.front(), vParts.mid(1).join(QString::fromUtf8(" \u203a "))};
}

// Reduces a heading to its letters and digits in lower case, so that "## Random seeds" and "Random
// Seeds" compare equal. Marks, spaces and punctuation play no part.
QString Simplify(QString strText)
{
    return strText.removeIf([](QChar c) { return !c.isLetterOrNumber(); }).toLower();
}

// Breaks a list item at spaces, going on with two spaces.
QStringList Wrap(const QString& strItem)
{
    QStringList vLines;
    QString strLine;
    for (const QString& strWord : strItem.split(' '))
    {
        // The 1 is the space before the word. A word that is too long by itself is not cut and
        // gets a line of its own. SetLines knows the continuation lines by their two spaces, so
        // the indent here and the test there must stay alike.
        if (!strLine.isEmpty() && strLine.size() + 1 + strWord.size() > c_nLineWidth)
        {
            vLines << strLine;
            strLine = "  " + strWord;
        }
        else
            strLine += (strLine.isEmpty() ? "" : " ") + strWord;
    }
    vLines << strLine;
    return vLines;
}
} // namespace

// Walks the properties in their stored order and makes one line for each label. Labels without a
// colon have no group and are passed over, as are reserved ones and instance children.
HelpGroups DescribeGroups(const RylPropertyContainer& object, const CNode* pKind,
                          const std::function<bool(const RylProperty&)>& isListed)
{
    HelpGroups vGroups;
    std::set<std::string> setSeen;
    for (const RylProperty* pProperty : object.GetProperties())
    {
        const std::string strLabel = pProperty->GetLabel();
        // The insertion into setSeen has to stay last: a property that an earlier test rejects
        // then does not use up its label, and a later one with the same label can still be listed.
        if (pProperty->IsInstanceChild() || strLabel.find("Reserved:") != std::string::npos ||
            strLabel.find(':') == std::string::npos || (isListed && !isListed(*pProperty)) ||
            !setSeen.insert(strLabel).second)
            continue;
        const auto [strGroup, strName] = SplitLabel(*pProperty);
        // The last group is the one being filled. When a group comes up again after others, it is
        // moved to the end and goes on there, the rest keeping their order: labels of groups A, B,
        // A give B, A.
        if (vGroups.empty() || vGroups.back().first != strGroup)
        {
            const auto it = std::ranges::find(vGroups, strGroup, &std::pair<QString, std::vector<SHelpLine>>::first);
            if (it == vGroups.end())
                vGroups.push_back({strGroup, {}});
            else
                std::rotate(it, it + 1, vGroups.end());
        }
        // A seed's value is drawn for each new generator.
        const bool bSeed = strGroup == "Random Seeds" && pProperty->GetType() == RylPropertyType::Integer;
        vGroups.back().second.push_back(
            {strName,
             bSeed ? "A seed: any whole number." : DescribeFacts(*pProperty, FindRecord(pKind, pProperty->GetName()))});
    }
    return vGroups;
}

// The returned function holds a reference to the object, which must outlive it.
std::function<bool(const RylProperty&)> ShownBy(const RylPropertyContainer& object)
{
    return [&object](const RylProperty& property) { return object.IsPropertyShown(&property); };
}

// A file that cannot be opened leaves no lines, which is what IsRead tests; an empty file still
// gives one empty line and counts as read. The text before any edit is kept for IsChanged.
CHelpPage::CHelpPage(QString strPath) : m_strPath(std::move(strPath))
{
    QFile file(m_strPath);
    if (file.open(QIODevice::ReadOnly))
        m_vLines = QString::fromUtf8(file.readAll()).split('\n');
    m_strBefore = m_vLines.join('\n');
}

// Replaces the whole file with the normalized lines and leaves the lines in memory as they are.
// Writing no bytes counts as failure.
bool CHelpPage::Write() const
{
    QFile file(m_strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Normalized().join('\n').toUtf8()) > 0;
}

// Builds a new list and judges each line by the last one kept, not the last one read. IsChanged
// compares this result with the text as read, so a page whose blank lines alone are out of order
// counts as changed too.
QStringList CHelpPage::Normalized() const
{
    QStringList vLines;
    for (qsizetype i = 0; i < m_vLines.size(); ++i)
    {
        const QString& strLine = m_vLines[i];
        const bool bBlank = strLine.trimmed().isEmpty();
        const bool bAfterHeading = !vLines.isEmpty() && vLines.back().startsWith('#');
        if (bBlank && (vLines.isEmpty() || vLines.back().isEmpty()) && i + 1 < m_vLines.size())
            continue;
        // Either way of reaching back() implies that a line has been kept: a heading is tested for
        // it, and bAfterHeading includes it. A heading on the first line therefore gets no blank
        // line above.
        if (!bBlank && ((strLine.startsWith('#') && !vLines.isEmpty()) || bAfterHeading) && !vLines.back().isEmpty())
            vLines << QString();
        vLines << (bBlank ? QString() : strLine);
    }
    return vLines;
}

// Replaces the list at the end of a section and leaves the prose above it alone. Items follow
// vLines in order and content; an old item whose name is not in vLines goes, along with its
// hand-written meaning, so a renamed property starts without one.
bool CHelpPage::SetLines(const QString& strChapter, const QString& strGroup, const std::vector<SHelpLine>& vLines)
{
    const qsizetype nHeading = FindHeading(strChapter, strGroup);
    if (nHeading < 0)
        return false;
    // The section stops at the next heading of any level. From there nLast steps back over blank
    // lines, which stay behind the list as the gap to the next heading.
    qsizetype nEnd = nHeading + 1;
    while (nEnd < m_vLines.size() && !m_vLines[nEnd].startsWith('#'))
        ++nEnd;
    qsizetype nLast = nEnd;
    while (nLast > nHeading + 1 && m_vLines[nLast - 1].trimmed().isEmpty())
        --nLast;
    // The list ends the section.
    qsizetype nFirst = nLast;
    // Walks up from the end over items and their continuation lines. A blank line or other text
    // stops it, so the items must stand together without gaps to be taken as one list.
    while (nFirst > nHeading + 1 && (m_vLines[nFirst - 1].startsWith("- **") || m_vLines[nFirst - 1].startsWith("  ")))
        --nFirst;

    // Hand-written text by property name, read from the old items before they are removed.
    std::map<QString, QString> mapMeanings;
    QString strItem;
    const auto Keep = [&] {
        static const QRegularExpression s_item(R"(^- \*\*(.+?)\*\*: ?(.*)$)");
        const QRegularExpressionMatch match = s_item.match(strItem);
        if (match.hasMatch())
        {
            QString strRest = match.captured(2);
            // The facts start at the last " *", so emphasis within the meaning survives when facts
            // follow it. "How long it is. *At least 0, default 1.*" keeps "How long it is."; an
            // item that starts with an asterisk has no meaning yet, and one without any is kept
            // whole.
            const qsizetype nFacts = strRest.startsWith('*') ? 0 : strRest.lastIndexOf(" *");
            mapMeanings[match.captured(1)] = nFacts < 0 ? strRest : strRest.left(nFacts).trimmed();
        }
    };
    for (qsizetype i = nFirst; i < nLast; ++i)
    {
        if (m_vLines[i].startsWith("- **"))
        {
            // Stores the item before this one. On the first round strItem is still empty, matches
            // nothing and stores nothing; the last item is stored after the loop.
            Keep();
            strItem = m_vLines[i];
        }
        else
            strItem += " " + m_vLines[i].trimmed();
    }
    Keep();

    QStringList vNew;
    for (const SHelpLine& line : vLines)
    {
        // A name that was not on the page gets an empty meaning here, and its line then holds the
        // facts alone.
        const QString& strMeaning = mapMeanings[line.m_strName];
        QStringList vText;
        if (!strMeaning.isEmpty())
            vText << strMeaning;
        if (!line.m_strFacts.isEmpty()) // a property the program says nothing of gets no empty emphasis
            vText << "*" + line.m_strFacts + "*";
        vNew << Wrap("- **" + line.m_strName + "**: " + vText.join(' '));
    }
    // Without an old list nFirst stands right behind the prose, because the blank lines after it
    // were stepped over, so the list needs a blank line of its own.
    if (nFirst == nLast || (nFirst > nHeading + 1 && !m_vLines[nFirst - 1].trimmed().isEmpty()))
        vNew.prepend(QString());
    if (nFirst == nHeading + 1)
        vNew.removeFirst();
    m_vLines.remove(nFirst, nLast - nFirst);
    for (qsizetype i = 0; i < vNew.size(); ++i)
        m_vLines.insert(nFirst + i, vNew[i]);
    return true;
}

// Adds only an empty section; SetLines must be called again to fill it. A chapter that is not on
// the page sends the section to the page's end, where FindHeading still finds it, as it then
// searches the whole page.
void CHelpPage::AddSection(const QString& strChapter, const QString& strGroup)
{
    qsizetype nAt = m_vLines.size();
    if (const qsizetype nChapter = m_vLines.indexOf("## " + strChapter); !strChapter.isEmpty() && nChapter >= 0)
    {
        nAt = nChapter + 1;
        while (nAt < m_vLines.size() && !m_vLines[nAt].startsWith("## "))
            ++nAt;
    }
    // Steps back over blank lines so that the heading follows the last text of the chapter.
    while (nAt > 0 && m_vLines[nAt - 1].trimmed().isEmpty())
        --nAt;
    const QString strHeading = QString(strChapter.isEmpty() ? "## " : "### ") + strGroup;
    m_vLines.insert(nAt, QString());
    m_vLines.insert(nAt + 1, strHeading);
    if (nAt + 2 == m_vLines.size())
        m_vLines.insert(nAt + 2, QString());
    else
        m_vLines.insert(nAt + 2, QString()), m_vLines.insert(nAt + 3, QString());
}

// Stops at the first list item or the next heading. Paragraphs run together, since simplified()
// turns each run of white space into one space.
QString CHelpPage::GetProse(const QString& strChapter, const QString& strGroup) const
{
    const qsizetype nHeading = FindHeading(strChapter, strGroup);
    QStringList vWords;
    for (qsizetype i = nHeading + 1; nHeading >= 0 && i < m_vLines.size(); ++i)
    {
        if (m_vLines[i].startsWith('#') || m_vLines[i].startsWith("- **"))
            break;
        vWords << m_vLines[i].trimmed();
    }
    return vWords.join(' ').simplified();
}

// Gives the index of the first matching heading of level two or deeper, or -1. The chapter must
// match exactly, while the group is compared through Simplify.
qsizetype CHelpPage::FindHeading(const QString& strChapter, const QString& strGroup) const
{
    qsizetype nFrom = 0;
    qsizetype nTo = m_vLines.size();
    if (!strChapter.isEmpty())
    {
        const qsizetype nChapter = m_vLines.indexOf("## " + strChapter);
        if (nChapter >= 0)
        {
            // Starts below the chapter's own heading, so a group named like its chapter is not
            // mistaken for it.
            nFrom = nChapter + 1;
            nTo = nFrom;
            while (nTo < m_vLines.size() && !(m_vLines[nTo].startsWith("## ")))
                ++nTo;
        }
    }
    for (qsizetype i = nFrom; i < nTo; ++i)
    {
        if (m_vLines[i].startsWith("##") && Simplify(m_vLines[i]) == Simplify(strGroup))
            return i;
    }
    return -1;
}

// Edits the page in memory in both modes; the modes differ only in what counts as a failure and in
// whether the file is written. An unreadable page ends this function, but not the test that called
// it.
void CheckHelpPage(const char* pszPage, const QString& strChapter, const HelpGroups& vGroups)
{
    CHelpPage page(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../docs/" + pszPage + ".md");
    ASSERT_TRUE(page.IsRead()) << pszPage;
    // Only the presence of the variable counts, so even a value of 0 turns writing on.
    const bool bWrite = qEnvironmentVariableIsSet("QUERCORIA_WRITE_HELP");
    for (const auto& [strGroup, vLines] : vGroups)
    {
        if (page.SetLines(strChapter, strGroup, vLines))
            continue;
        // When only checking, a missing section is reported but still added in memory, so the
        // remaining groups are checked as well.
        EXPECT_TRUE(bWrite) << pszPage << " has no section for the group " << strGroup.toStdString();
        page.AddSection(strChapter, strGroup);
        page.SetLines(strChapter, strGroup, vLines);
    }
    if (bWrite)
        EXPECT_TRUE(!page.IsChanged() || page.Write()) << pszPage;
    else
        EXPECT_FALSE(page.IsChanged()) << pszPage << ": the property lines differ from the properties; "
                                       << "QUERCORIA_WRITE_HELP=1 writes them anew";
}
