// Each help page of a generator kind, the tree and the wind lists the properties of each group (see HelpPage.h).
#include "model/forces/CollisionObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/Node.h"
#include "model/wind/Fan.h"
#include "support/framework/TempFolder.h"
#include "support/model/ForceFixture.h"
#include "support/model/HelpPage.h"
#include "support/model/ModelFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{
class HelpPages : public CModelTest
{
protected:
    static void Check(const char* pszPage, const QString& strChapter, const RylPropertyContainer& object,
                      const CNode* pKind)
    {
        CheckHelpPage(pszPage, strChapter, DescribeGroups(object, pKind));
    }

    void CheckKind(const char* pszKind, const char* pszPage, const QString& strChapter = {})
    {
        const CGenerator* pGenerator = m_model.Add(pszKind, m_pTree);
        Check(pszPage, strChapter, *pGenerator, pGenerator->GetTemplateNode());
    }
};
} // namespace

TEST_F(HelpPages, EachGroupOfEachKindListsItsProperties)
{
    CheckKind("Spine", "branches");
    CheckKind("Leaf", "leaves");
    CheckKind("Zone", "zones", "Zones");
    CheckKind("Proxy", "zones", "Proxies");
    CheckKind("SubDiv", "subdivision");
    Check("tree", {}, *m_pTree, m_pTree->GetTemplateNode());
}

TEST_F(HelpPages, EachGroupOfTheWindListsItsProperties)
{
    Check("wind", {}, *m_model.GetFan(), nullptr);
}

// The pages list the properties that the property bar can show. A new force is a direction force, and a mesh force
// shows every property that a force has.
TEST_F(HelpPages, EachGroupOfTheForcesAndTheLightListsItsProperties)
{
    const CForceObject* pForce = CreateForce(&m_model);
    const CForceObject* pMeshForce = AddForce(m_model, EForceType::Mesh);
    CheckHelpPage("forces", "Force objects", DescribeGroups(*pForce, nullptr, [&](const RylProperty& property) {
                      return pMeshForce->IsPropertyShown(pMeshForce->FindProperty(property.GetName()));
                  }));
    const CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    CheckHelpPage("forces", "Collision objects", DescribeGroups(*pCollision, nullptr, ShownBy(*pCollision)));
    const RylLight& light = *m_model.GetLight();
    CheckHelpPage("window", "Light", DescribeGroups(light, nullptr, ShownBy(light)));
}

// A line keeps the meaning written for it, and only its facts follow the property.
TEST(HelpPage, KeepsTheMeaningAndRewritesTheFacts)
{
    const CTempFolder folder;
    folder.Write("page.md", "# Page\n\n## Spine\n\nProse.\n\n- **Length**: How long it is. *Old facts.*\n"
                            "- **Gone**: Dropped. *Facts.*\n\n## Other\n");
    CHelpPage page(QString::fromStdString(folder.Path("page.md")));
    ASSERT_TRUE(page.SetLines({}, "Spine", {{"Length", "New facts."}, {"Width", "Facts."}, {"Gone", ""}}));
    EXPECT_FALSE(page.SetLines({}, "Missing", {}));
    ASSERT_TRUE(page.Write());
    QFile file(page.GetPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "# Page\n\n## Spine\n\nProse.\n\n- **Length**: How long it is. *New facts.*\n"
              "- **Width**: *Facts.*\n- **Gone**: Dropped.\n\n## Other\n");
}

// A group of which the property bar shows nothing says so on its page, and one that says so is not shown: the values
// come with the model. The zones' Ambient Occlusion is shown once the zone's mesh is part of the model.
TEST_F(HelpPages, AGroupThatTheBarNeverShowsSaysSo)
{
    const auto Check = [](const char* pszPage, const QString& strChapter, const CGenerator& generator) {
        const CHelpPage page(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../docs/" + pszPage + ".md");
        ASSERT_TRUE(page.IsRead()) << pszPage;
        const HelpGroups vShown = DescribeGroups(generator, generator.GetTemplateNode(), ShownBy(generator));
        for (const auto& [strGroup, vLines] : DescribeGroups(generator, generator.GetTemplateNode()))
        {
            if (std::string_view(pszPage) == "zones" && strGroup == "Ambient Occlusion")
                continue;
            const bool bHidden = std::ranges::find(vShown, strGroup, &HelpGroups::value_type::first) == vShown.end();
            EXPECT_EQ(page.GetProse(strChapter, strGroup).contains("The property bar does not show this group"),
                      bHidden)
                << pszPage << " " << strGroup.toStdString() << (bHidden ? " is not shown" : " is shown");
        }
    };
    const std::tuple<const char*, const char*, QString> aKinds[] = {
        {"Spine", "branches", {}},     {"Leaf", "leaves", {}},        {"Zone", "zones", "Zones"},
        {"Proxy", "zones", "Proxies"}, {"SubDiv", "subdivision", {}},
    };
    for (const auto& [pszKind, pszPage, strChapter] : aKinds)
        Check(pszPage, strChapter, *m_model.Add(pszKind, m_pTree));
    Check("tree", {}, *m_pTree);
}

// The help leads only to its own pages: no page of it names one that the help does not show, by its file or by the
// first word of its title ("the speed page" for "Speed and memory").
TEST(HelpPage, PointsOnlyAtPagesOfTheHelp)
{
    const QDir docs(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../docs");
    const auto Read = [&](const QString& strFile) {
        QFile file(docs.filePath(strFile));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << strFile.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString strIndex = Read("index.md");
    QStringList vHelp = {"index.md"};
    for (const QRegularExpressionMatch& match : QRegularExpression(R"(\]\(([\w-]+\.md)\))").globalMatch(strIndex))
        vHelp += match.captured(1);
    ASSERT_GT(vHelp.size(), 10);

    QStringList vOthers;
    for (const QString& strFile : docs.entryList({"*.md"}, QDir::Files))
    {
        if (!vHelp.contains(strFile))
            vOthers += strFile;
    }
    ASSERT_FALSE(vOthers.empty());
    for (const QString& strHelp : vHelp)
    {
        const QString strPage = Read(strHelp);
        for (const QRegularExpressionMatch& match : QRegularExpression(R"(\]\(([\w-]+\.md))").globalMatch(strPage))
            EXPECT_TRUE(vHelp.contains(match.captured(1)))
                << strHelp.toStdString() << " links to " << match.captured(1).toStdString();
        for (const QString& strOther : vOthers)
        {
            const QString strTitle = Read(strOther).section('\n', 0, 0).section(' ', 1, 1).toLower();
            EXPECT_FALSE(strPage.contains(strOther)) << strHelp.toStdString() << " names " << strOther.toStdString();
            EXPECT_FALSE(strPage.contains(QRegularExpression(QString(R"(\bthe %1 page\b)").arg(strTitle),
                                                             QRegularExpression::CaseInsensitiveOption)))
                << strHelp.toStdString() << " points at the " << strTitle.toStdString() << " page";
        }
    }
}
