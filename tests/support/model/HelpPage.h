// The help pages give, in each group's section, one line for each property of that group of the property bar: its
// meaning, written by hand, then what the program itself says of it (kind, range, default, curves, what a change
// redoes). These hold the second half of every line, and the list of lines, to the properties; with
// QUERCORIA_WRITE_HELP=1 they write the pages anew, keeping what was written by hand.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CNode;
class RylProperty;
class RylPropertyContainer;

struct SHelpLine
{
    QString m_strName;
    QString m_strFacts;
};

// Group by group, in the order of the property bar.
using HelpGroups = std::vector<std::pair<QString, std::vector<SHelpLine>>>;

// The lines of the object's properties that pass the filter (all of them without one); the kind, when there is one,
// holds the records of a generator's properties.
HelpGroups DescribeGroups(const RylPropertyContainer& object, const CNode* pKind,
                          const std::function<bool(const RylProperty&)>& isListed = {});

// The properties that the property bar can show for the object.
std::function<bool(const RylProperty&)> ShownBy(const RylPropertyContainer& object);

class CHelpPage
{
public:
    explicit CHelpPage(QString strPath);

    bool IsRead() const { return !m_vLines.isEmpty(); }
    bool IsChanged() const { return Normalized().join('\n') != m_strBefore; }
    const QString& GetPath() const { return m_strPath; }

    bool Write() const;

    // One blank line before and after each heading, and never two in a row.
    QStringList Normalized() const;

    // The group's section under the chapter's heading, or anywhere on the page; false when the page has none.
    bool SetLines(const QString& strChapter, const QString& strGroup, const std::vector<SHelpLine>& vLines);

    // At the end of the chapter, or of the page.
    void AddSection(const QString& strChapter, const QString& strGroup);

    // The text of the group's section above its list, on one line; empty when the page has no such section.
    QString GetProse(const QString& strChapter, const QString& strGroup) const;

private:
    qsizetype FindHeading(const QString& strChapter, const QString& strGroup) const;

    QString m_strPath;
    QStringList m_vLines;
    QString m_strBefore;
};

// Holds docs/PAGE.md to the groups, each section under the chapter's heading (or anywhere on the page when there is
// no chapter), or writes it anew when QUERCORIA_WRITE_HELP is set.
void CheckHelpPage(const char* pszPage, const QString& strChapter, const HelpGroups& vGroups);
