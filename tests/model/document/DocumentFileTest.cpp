/*
 * Writes documents by hand or from the fixture's model, loads and saves them, and checks what
 * comes back, what is refused and what the user is told. Small functions assemble the XML, with a
 * generator's name doubling as its GUID so that links can name their ends. Many tests clear the
 * application's recorded output, load or save, compare the messages, and describe the tree before
 * and after to show that a refusal changed nothing. Generators grow their nodes in Idle or in a
 * compute, so that comes before nodes are edited or compared. The read budget is global to the
 * program, and the tests that lower it set it back when their scope ends.
 */
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/SearchSteps.h"
#include "framework/app/Memory.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/text/Text.h"
#include "model/document/DocumentFormat.h"
#include "model/document/DocumentPaths.h"
#include "model/document/PropertyXml.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/PropertyRecord.h"
#include "model/wind/Fan.h"
#include "support/assets/AssetFiles.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ForceFixture.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

#include <chrono>
#include <ranges>
#include <sstream>

namespace
{
// The name serves as GUID too and goes in unescaped, so it must be free of markup characters and,
// unless a test wants the clash, unique within its document.
std::string Generator(const std::string& strType, const std::string& strName, const std::string& strProperties = {})
{
    return "<Generator Type='" + strType + "'><Name>" + strName + "</Name><GUID>" + strName + "</GUID><Properties>" +
           strProperties + "</Properties></Generator>";
}

std::string Link(const std::string& strSource, const std::string& strTarget)
{
    return "<Link><SourceGUID>" + strSource + "</SourceGUID><TargetGUID>" + strTarget + "</TargetGUID></Link>";
}

// Anything passed in strMore lands between the name and the value, which is where the row count of
// a list property goes.
std::string Property(const std::string& strName, const std::string& strValue, const std::string& strMore = {})
{
    return "<Property><Name>" + strName + "</Name>" + strMore + "<Value>" + strValue + "</Value></Property>";
}

// The mode must be Absolute for the number to be the count, so a generator with Count(4) grows
// four nodes on each parent node.
std::string Count(int nCount)
{
    return Property("Generation:Mode", std::to_string(static_cast<int>(EGenerationMode::Absolute))) +
           Property("Generation:Absolute:Number", std::to_string(nCount));
}

// The empty Window element belongs to the least that a load accepts: a bare root element is
// refused as no valid file.
std::string Document(const std::string& strGenerators, const std::string& strLinks = {},
                     const std::string& strMore = {})
{
    return "<Quercoria><Window/><Generators>" + strGenerators + "</Generators><Links>" + strLinks + "</Links>" +
           strMore + "</Quercoria>";
}

// Links, forces and the objects of which a model has one get new identities with every load.
std::vector<std::string> ReadLines(const std::string& strPath)
{
    // A file that is missing or does not inflate makes value() throw, which fails the test here
    // rather than in a comparison of empty lists.
    std::istringstream text(ReadGzipFile(strPath).value());
    std::vector<std::string> vLines;
    for (std::string strLine; std::getline(text, strLine);)
    {
        if (!Contains(strLine, "<GUID>"))
            vLines.push_back(strLine);
    }
    return vLines;
}

using DocumentFile = CDocumentTest;
} // namespace

TEST_F(DocumentFile, SavingLoadingAndSavingAgainGivesTheSameFileAndTree)
{
    m_model.GetAssets().AddMaterial("Bark");
    CGenerator* pBranches = m_document.Add("Spine", m_document.Add("Spine", m_pTree, 1, "Stem"), 3, "Branches");
    m_document.Add("Leaf", pBranches, 4, "Foliage");
    // The branches' nodes must exist before the edit in the next line can reach one of them.
    m_document.Idle();
    m_document.Edit(pBranches->GetNodes()[1], "Spine:Length", 1.5);
    // The selection is made before the force on purpose: the reloaded document is expected to have
    // Breeze switched on for Limbs.
    m_document.SelectOnly({m_pLimbs, pBranches});
    CreateForce(&m_model)->SetName("Breeze");
    CreateCollisionObject(&m_model)->SetShape({1, 2, 3}, 0.5f, /*bCapsule=*/true, {1, 2, 7});
    m_model.m_sAoSettings.m_nSamples = 33;
    m_document.Edit(m_pLimbs, "Stick:Length", 4.25);
    m_document.Edit(m_pLimbs->GetNodes()[1], "Common:Position", -0.125);
    // An edit, a deletion and unusual settings each have to survive, so that the comparison covers
    // more than a freshly grown tree.
    m_pLeaves->GetNodes()[4]->MarkDeleted();
    m_document.Idle();
    ASSERT_TRUE(m_document.Save(m_folder.Path("first.qzh")));

    CTestDocument loaded;
    ASSERT_TRUE(loaded.Load(m_folder.Path("first.qzh")));
    loaded.Idle();
    ASSERT_TRUE(loaded.Save(m_folder.Path("second.qzh")));

    // Two checks that catch different faults: the text shows what a load dropped or a save
    // reordered, the description shows what a load built differently.
    EXPECT_TRUE(IsSameTree(ReadLines(m_folder.Path("first.qzh")), ReadLines(m_folder.Path("second.qzh"))));
    EXPECT_TRUE(IsSameTree(DescribeTree(loaded.m_cTreeModel), DescribeTree(m_model)));
    EXPECT_TRUE(IsConsistent(loaded.m_cTreeModel));
    EXPECT_TRUE(GetCurve(loaded.Find("Limbs"), "Forces:Breeze").GetEnabledValue());
    EXPECT_EQ(loaded.GetName(), "second.qzh");
    // Silence counts: a load that had to leave something out would have printed a warning.
    EXPECT_EQ(m_app.m_strOutput, "");
    // The root node names the model as its parent.
    EXPECT_EQ(loaded.m_cTreeModel.GetGuid(), m_model.GetGuid());
    EXPECT_EQ(loaded.m_cTreeModel.GetLight()->GetGuid(), m_model.GetLight()->GetGuid());
    EXPECT_EQ(loaded.m_cTreeModel.GetFan()->GetGuid(), m_model.GetFan()->GetGuid());
    EXPECT_EQ(loaded.m_cTreeModel.GetAssets().GetGuid(), m_model.GetAssets().GetGuid());
}

TEST_F(DocumentFile, AHandWrittenDocumentAlwaysGrowsTheSameTree)
{
    // Four A on the root and two B on each A give 1 + 4 + 8 = 13 nodes. The property that the
    // generator does not have is passed over without a message.
    const std::string strPath = m_folder.Write(
        "plain.qzh",
        Document(
            Generator("Tree", "Tree") + Generator("Stick", "A", Count(4)) +
                Generator("Stick", "B", Count(2) + Property("Stick:Length", "0.5") + Property("No such property", "1")),
            Link("Tree", "A") + Link("A", "B")));
    CTestDocument other;
    ASSERT_TRUE(m_document.Load(strPath));
    ASSERT_TRUE(other.Load(strPath));
    m_document.Idle();
    other.Idle();

    EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 1 + 4 + 8);
    EXPECT_EQ(m_document.Find("B")->GetNodes()[0]->GetLength(), 0.5f); // a plain value has no variance
    EXPECT_TRUE(IsSameTree(m_document.Describe(), other.Describe()));
    // Growing the nodes that the file does not hold is no change by the user.
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(DocumentFile, WhatCannotBePartOfATreeIsDropped)
{
    // The 21 equal letters, an A and the padding make the 24 characters of a base64 text of 16
    // bytes, so one letter stands for a whole identity; the A keeps the unused last bits zero.
    const auto Node = [](const std::string& strType, const std::string& strGenerator, char cId, char cParent) {
        return "<Node Type='" + strType + "'><GeneratorGUID>" + strGenerator + "</GeneratorGUID><ParentGUID>" +
               std::string(21, cParent) + "A==</ParentGUID><GUID>" + std::string(21, cId) + "A==</GUID></Node>";
    };
    // Kept are Tree, A, B and D, and the links from Tree to A and from A to B. Of the nodes only
    // 'r' and 'a' fit: 's' is a second root, the other 'a' a repeat, 'b' of the wrong type for B,
    // 'c' stands on the root although B grows on A, and 'd' names a parent that is not in the
    // file.
    ASSERT_TRUE(m_document.Load(m_folder.Write(
        "odd.qzh",
        Document(Generator("Tree", "Tree") + Generator("Stick", "A", Count(1)) + Generator("Stick", "B", Count(1)) +
                     Generator("Unknown", "C") + "<Generator Type='Stick'><Name>D</Name></Generator>",
                 Link("Tree", "A") + Link("A", "B") + Link("B", "A") + Link("B", "B") + Link("B", "Tree") +
                     Link("A", "C"),
                 "<Nodes>" + Node("Tree", "Tree", 'r', 'x') + Node("Tree", "Tree", 's', 'x') +
                     Node("Stick", "A", 'a', 'r') + Node("Stick", "A", 'a', 'r') + Node("StickLeaf", "B", 'b', 'a') +
                     Node("Stick", "B", 'c', 'r') + Node("Stick", "B", 'd', 'x') + "</Nodes>"))));

    EXPECT_EQ(m_model.m_vGenerators.size(), 4u);
    EXPECT_EQ(m_model.m_vLinks.size(), 2u);
    // What a batch run cannot see in the tree it is told of.
    EXPECT_TRUE(m_app.Printed("The generator 'C' is of no known type ('Unknown') and is ignored"));
    EXPECT_TRUE(m_app.Printed("The generator 'D' has no GUID"));
    EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 2);
    // Growing fills the gap: A's one node gets the one B that is due, which makes three.
    m_document.Idle();
    EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 3);
    EXPECT_TRUE(IsConsistent(m_model));

    // Without generators in the file, the model still ends up with a root node.
    ASSERT_TRUE(m_document.Load(m_folder.Write("empty.qzh", "<Quercoria><Window/></Quercoria>")));
    m_document.Idle();
    EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 1);
}

// A document that holds one fault many times says so in a few lines.
TEST_F(DocumentFile, AFaultRepeatedThroughADocumentIsShownAFewTimesAndCounted)
{
    std::string strGenerators = Generator("Tree", "Tree");
    for (int i = 0; i < 50; ++i)
        strGenerators += Generator("Unknown", "G" + std::to_string(i));
    m_app.m_vMessages.clear();
    ASSERT_TRUE(m_document.Load(m_folder.Write("many.qzh", Document(strGenerators))));
    // Five are shown, G0 to G4, and one line counts the other 45 with G5 as its example: six
    // messages for 50 faults.
    EXPECT_EQ(m_app.m_vMessages.size(), size_t(CRepeatedMessageLimit::c_nShownByDefault) + 1) << m_app.m_strOutput;
    EXPECT_TRUE(m_app.Printed("The generator 'G4' is of no known type"));
    EXPECT_TRUE(m_app.Printed("Left out: 45 more like [The generator 'G5' is of no known type ('Unknown') and is "
                              "ignored.]"));
}

// The warning said how many links it dropped, but not what they named, so nobody could tell what to look for.
TEST_F(DocumentFile, LinksToGeneratorsThatTheFileDoesNotHaveAreNamed)
{
    const std::string strLong = std::string(200, 'x') + "end";
    const struct
    {
        std::string m_strLinks;
        std::string m_strSaid;
    } aCases[] = {
        {Link("Tree", "nobody"), "1 link names generators that the file does not have ('nobody'), and it was dropped."},
        // Each identity once, in the order read, both ends of a link that has neither.
        {Link("gone", "A") + Link("Tree", "nobody") + Link("gone", "nowhere"),
         "3 links name generators that the file does not have ('gone', 'nobody', 'nowhere'), and they were dropped."},
        // A reference that is missing or empty names nobody either.
        {Link("Tree", "nobody") + "<Link><SourceGUID>A</SourceGUID></Link>",
         "2 links name generators that the file does not have ('nobody', an empty GUID), and they were dropped."},
        // Shortened and with its control characters shown, past the first three counted.
        {Link("A", strLong) + Link("A", "tab\there") + Link("&lt;b&gt;", "A") + Link("A", "d") + Link("A", "e"),
         "5 links name generators that the file does not have ('" + ShowInMessage(strLong) +
             "', 'tab\\x09here', '<b>' and 2 more), and they were dropped."},
    };
    for (const auto& row : aCases)
    {
        m_app.m_strOutput.clear();
        ASSERT_TRUE(m_document.Load(m_folder.Write(
            "stray.qzh", Document(Generator("Tree", "Tree") + Generator("Stick", "A", Count(1)), row.m_strLinks))));
        // Comparing the whole output, not a part of it, proves that one warning covers all the
        // links and that nothing else is said.
        EXPECT_EQ(m_app.m_strOutput, "[WARNING]" + row.m_strSaid + "\n");
        EXPECT_TRUE(m_model.m_vLinks.empty());
    }
}

// A repeated link would grow its target's nodes once more on each copy, and a file of many would load and close in
// time that grows with the square of their number.
TEST_F(DocumentFile, RepeatedLinksAndNodesAreDroppedWithOneWarningEach)
{
    // Each copy repeats both a link and a root node of the same identity; the answer is what the
    // model holds afterwards, so that it can be compared with a load of one copy.
    const auto Load = [&](int nCopies) {
        std::string strLinks = Link("Tree", "A");
        std::string strNodes = "<Nodes>";
        for (int i = 0; i < nCopies; ++i)
        {
            strLinks += Link("A", "B");
            strNodes += "<Node Type='Tree'><GeneratorGUID>Tree</GeneratorGUID><GUID>" + std::string(21, 'r') +
                        "A==</GUID></Node>";
        }
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_document.Load(
            m_folder.Write("repeated.qzh", Document(Generator("Tree", "Tree") + Generator("Stick", "A", Count(3)) +
                                                        Generator("StickLeaf", "B", Count(2)),
                                                    strLinks, strNodes + "</Nodes>"))));
        m_document.Idle();
        return std::pair(m_model.m_vLinks.size(), m_model.m_pRootNode->CountNodes());
    };
    const auto once = Load(1);
    // One root, three A and two B on each A: ten nodes over two links.
    EXPECT_EQ(once, std::pair(size_t(2), 1 + 3 + 3 * 2));
    EXPECT_FALSE(m_app.Printed("repeat"));
    for (const int nCopies : {2, 50})
    {
        EXPECT_EQ(Load(nCopies), once) << nCopies;
        // Splitting the output at the text gives one piece more than there are matches, hence the
        // minus one. Within this scope the name hides the function that writes a count.
        const auto Count = [&](const std::string& strText) {
            return std::ranges::distance(m_app.m_strOutput | std::views::split(strText)) - 1;
        };
        EXPECT_EQ(Count("The link from 'A' to 'B' repeats one that is there already and was dropped"), 1)
            << m_app.m_strOutput;
        EXPECT_EQ(Count("A node of 'Tree' has the identity of one read before and was dropped"), 1);
    }
}

TEST_F(DocumentFile, ABadFileIsReportedAndChangesNothing)
{
    ASSERT_TRUE(m_document.Save(m_folder.Path("good.qzh")));
    const std::string strGood = m_folder.Read("good.qzh");
    // The two links point at each other, so following either never ends at a file.
    QFile::link(QString::fromStdString(m_folder.Path("loop2.qzh")), QString::fromStdString(m_folder.Path("loop1.qzh")));
    QFile::link(QString::fromStdString(m_folder.Path("loop1.qzh")), QString::fromStdString(m_folder.Path("loop2.qzh")));
    // Each row spoils one thing: the file cannot be reached, its bytes cannot be unpacked or read
    // as text, its XML does not hold together, its root or Window is wrong, or its generators
    // contradict each other. The UTF-16 text is given its length of 6 because it holds zero bytes.
    // /dev/zero is refused by its kind, since reading it would never end, and the last row holds a
    // good document that is refused for its name.
    const std::pair<std::string, std::string> aCases[] = {
        {m_folder.Path("loop1.qzh"),
         "loop1.qzh] cannot be read: it is a link that leads to nothing or round in a circle."},
        {m_folder.Path("missing.qzh"), "cannot be found"},
        {m_folder.Write("cut.qzh", strGood.substr(0, strGood.size() / 2)),
         "is invalid or corrupt: its compressed data breaks off before its end."},
        {m_folder.Write("jobs.txt", "good.qzh\tgood.png\t64\t8899aa\n"),
         "is invalid or corrupt: it holds no XML element."},
        {m_folder.Write("wide.qzh", std::string("\xFF\xFE<\0Q\0", 6)),
         "is invalid or corrupt: it is written in UTF-16, and documents are read only in UTF-8."},
        {m_folder.Write("broken.qzh", "<Quercoria>\n<Window>\n</Quercoria>"),
         "is invalid or corrupt: its XML has an end tag that does not match its start tag at line 3, column 3."},
        {m_folder.Write("foreign.qzh", "<html><Window/></html>"), "is not a valid Quercoria file"},
        {m_folder.Write("template.qzh", "<Quercoria/>"), "is not a valid Quercoria file"},
        {m_folder.Write("roots.qzh", Document(Generator("Tree", "A") + Generator("Tree", "B"))),
         "invalid or corrupt: it has 2 generators of the kind Tree, where a tree grows from one."},
        {m_folder.Write("twins.qzh", Document(Generator("Stick", "A") + Generator("Stick", "A"))),
         "invalid or corrupt: two generators have the GUID 'A', so the links cannot tell them apart."},
        {"/dev/zero", "File [/dev/zero] is not a file that can be read: it is a folder, a device or a pipe."},
        {m_folder.Path(), "] is not a file that can be read"},
        {m_folder.Write("compiled.qlw", strGood), "compiled Quercoria Model"},
    };

    const std::vector<std::string> vBefore = m_document.Describe();
    for (const auto& [strPath, strMessage] : aCases)
    {
        SCOPED_TRACE(strPath);
        m_app.m_strOutput.clear();
        EXPECT_FALSE(m_document.Load(strPath));
        EXPECT_TRUE(m_app.Printed(strMessage)) << m_app.m_strOutput;
        EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
        EXPECT_EQ(m_document.GetName(), "good.qzh");
        // The document can still be saved under its old name, so a failed load has not touched its
        // path either.
        EXPECT_TRUE(m_document.Save());
    }
}

// The limit depends on the machine and on the limits the program runs under, so the alert names it.
TEST_F(DocumentFile, ADocumentTooLargeToReadIsReportedWithTheLimit)
{
    ASSERT_TRUE(m_document.Save(m_folder.Path("packed.qzh")));
    const std::string strText = ReadGzipFile(m_folder.Path("packed.qzh")).value();
    // The same text stored plainly, because the limit is met while inflating in one case and while
    // reading in the other.
    m_folder.Write("plain.qzh", strText);
    // Runs at the end of the scope even when an ASSERT returns early, so the budget does not leak
    // into other tests.
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    // One byte less than the text, the tightest case that must fail.
    SetReadBudgetBytes(int64_t(strText.size()) - 1);
    const std::string strLimit =
        " the " + std::to_string(strText.size() - 1) + " bytes that the program reads of one file.";

    const std::vector<std::string> vBefore = m_document.Describe();
    for (const auto& [pszName, pszWhy] : {std::pair{"packed.qzh", ": its compressed text inflates to more than"},
                                          std::pair{"plain.qzh", ": it holds more than"}})
    {
        const std::string strPath = m_folder.Path(pszName);
        m_app.m_strOutput.clear();
        EXPECT_FALSE(m_document.Load(strPath));
        EXPECT_TRUE(m_app.Printed("[ALERT]File [" + strPath + "] is invalid or corrupt" + pszWhy + strLimit))
            << m_app.m_strOutput;
        // A template is held to the same limit and reported in the same words.
        EXPECT_FALSE(m_document.LoadTemplate(strPath, /*bInternal=*/false, /*bNoSelect=*/false));
        EXPECT_TRUE(m_app.Printed("[ALERT]File [" + strPath + "] is invalid or corrupt" + pszWhy + strLimit))
            << m_app.m_strOutput;
        EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    }
}

// A save writes nothing that the program would refuse to open: a model whose text would pass the read budget is not
// saved, by a save or by an auto-save, and the file that was there stays as it was and opens.
TEST_F(DocumentFile, AModelWhoseTextTheReadBudgetWouldNotHoldIsNotSaved)
{
    m_document.Add("Spine", m_pTree, 2, "Stem");
    m_document.Idle();
    const std::string strPath = m_folder.Path("model.qzh");
    ASSERT_TRUE(m_document.Save(strPath));
    // The raw bytes are kept for the comparison after the refused saves, and the length of the
    // inflated text for the budget, which counts text and not compressed size.
    const std::string strKept = ReadWholeFile(strPath).value();
    const int64_t nKeptText = std::ssize(ReadGzipFile(strPath).value());
    // 20 stems with 25 leaves each make 500 leaves where there were two bare stems, so the text
    // grows well past the budget chosen below.
    SetCount(m_document.Find("Stem"), 20);
    m_document.Add("Leaf", m_document.Find("Stem"), 25, "Leaves");
    m_document.Idle();
    const std::vector<std::string> vGrown = m_document.Describe();
    ASSERT_TRUE(m_document.Save(m_folder.Path("measured.qzh")));
    ASSERT_TRUE(m_document.AutoSave(m_folder.Path("auto.qzh")));
    // A save's text can differ by a few bytes from the last one's. The elements of a small model take more than
    // three times its text: the budget that holds the kept file is half as much again as its text.
    const int64_t nText = std::ssize(ReadGzipFile(m_folder.Path("measured.qzh")).value());
    const int64_t nAutoText = std::ssize(ReadGzipFile(m_folder.Path("auto.qzh")).value());
    const int64_t nBudget = nKeptText * 3 / 2;
    // The margin of 1000 bytes keeps the case clear of the small differences between saves.
    ASSERT_GT(nText, nBudget + 1000);

    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    SetReadBudgetBytes(nBudget);
    const std::string strWhy = ": its text would take more than the " + DescribeMemorySize(nBudget) +
                               " that the program reads of one file, so it could not be opened again";
    m_app.m_strOutput.clear();
    EXPECT_FALSE(m_document.Save(strPath));
    EXPECT_EQ(m_app.m_strOutput, "[ALERT]There was an error saving to the file [" + strPath + "]" + strWhy + "\n");
    // The last save that worked gave this name, and the refused one must not replace it.
    EXPECT_EQ(m_document.GetName(), "measured.qzh");
    // Compared with == inside EXPECT_TRUE, so that a failure does not print two whole compressed
    // files.
    EXPECT_TRUE(ReadWholeFile(strPath) == strKept);
    CTestDocument kept;
    EXPECT_TRUE(kept.Load(strPath)) << m_app.m_strOutput;

    // An auto-save leaves the nodes' geometry out: its text is shorter.
    SetReadBudgetBytes(nAutoText - 1000);
    // An auto-save hands back its reason as a note, which the next line takes, where a save by the
    // user puts it into an alert.
    EXPECT_FALSE(m_document.AutoSave(strPath));
    EXPECT_EQ(TakeWriteFailureNote(), ": its text would take more than the " + DescribeMemorySize(nAutoText - 1000) +
                                          " that the program reads of one file, so it could not be opened again");
    EXPECT_TRUE(ReadWholeFile(strPath) == strKept);
    // With no file there before, the refusal must not leave an empty or partial one.
    EXPECT_FALSE(m_document.AutoSave(m_folder.Path("backup.qzh")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_folder.Path("backup.qzh"))));

    // The spare 100 bytes cover a text that comes out slightly longer than the measured one, and
    // the same budget must then serve for the load.
    SetReadBudgetBytes(nText + 100);
    m_app.m_strOutput.clear();
    ASSERT_TRUE(m_document.Save(strPath)) << m_app.m_strOutput;
    EXPECT_EQ(m_document.GetName(), "model.qzh");
    CTestDocument again;
    ASSERT_TRUE(again.Load(strPath)) << m_app.m_strOutput;
    again.Idle();
    EXPECT_TRUE(IsSameTree(again.Describe(), vGrown));
}

// A text within the read budget may hold elements that take many times its size, and the part of it that a load keeps
// without reading it is copied once more: they may take three times the read budget.
TEST_F(DocumentFile, ADocumentWhoseElementsWouldTakeMoreThanThriceTheReadBudgetIsRefused)
{
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    // 1048576 bytes of text, which allows 3145728 bytes for the elements.
    SetReadBudgetBytes(int64_t(1) << 20);
    const auto Repeat = [](std::string_view strElement, int nCount) {
        std::string strText;
        for (int i = 0; i < nCount; ++i)
            strText += strElement;
        return strText;
    };
    const auto Unread = [](const std::string& strWindow) {
        return "<Quercoria><Window><Extra>" + strWindow + "</Extra></Window></Quercoria>";
    };
    // The texts take 400000, 560000 and 144000 bytes, all below the budget, so only the size of
    // their elements can stop them. In the last row the bound leaves 3145728 / 36000 = 87 bytes
    // for each element and its copy together.
    const std::pair<std::string, std::string> aCases[] = {
        {"elements", Unread(Repeat("<x/>", 100000))},
        {"attributes", Unread(Repeat("<x a='1' b='2' c='3' d='4'/>", 20000))},
        {"copy", Unread(Repeat("<x/>", 36000))},
    };
    for (const auto& [strCase, strText] : aCases)
    {
        SCOPED_TRACE(strCase);
        ASSERT_LT(strText.size(), size_t(1) << 20);
        const std::string strPath = m_folder.Write(strCase + ".qzh", strText);
        m_app.m_strOutput.clear();
        EXPECT_FALSE(m_document.Load(strPath));
        EXPECT_EQ(m_app.m_strOutput, "[ALERT]There was not enough memory to open the file [" + strPath +
                                         "]: its elements would take more than the 3.0 MB that the program builds of "
                                         "one file.\n");
    }

    // Under the bound, the document loads as it did.
    SetReadBudgetBytes(int64_t(4) << 20);
    // At 4 MB the bound is 12 MB, or about 349 bytes for each of the 36000 elements, which is
    // enough.
    EXPECT_TRUE(m_document.Load(m_folder.Path("copy.qzh")));
}

// Each generator holds a property for every record of its kind, so a few bytes of text make one of a hundred
// kilobytes: with the read budget at 2 MB, the generators may take 1 MB.
TEST_F(DocumentFile, ADocumentOfMoreGeneratorsThanTheBudgetHoldsIsRefusedAtOnce)
{
    ASSERT_TRUE(m_document.Save(m_folder.Path("good.qzh")));
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    SetReadBudgetBytes(int64_t(2) << 20);
    // The spines carry no properties and no links of their own: what they cost is the property
    // records that each gets by being created, not their text.
    const auto Bare = [&](int nCount) {
        std::string strGenerators = Generator("Tree", "Tree");
        for (int i = 0; i < nCount; ++i)
            strGenerators += Generator("Spine", "S" + std::to_string(i));
        return m_folder.Write("bare" + std::to_string(nCount) + ".qzh", Document(strGenerators));
    };
    const std::string strMany = Bare(100);
    const std::vector<std::string> vBefore = m_document.Describe();
    m_app.m_strOutput.clear();
    EXPECT_FALSE(m_document.Load(strMany));
    EXPECT_EQ(m_app.m_strOutput, "[ALERT]There was not enough memory to open the file [" + strMany +
                                     "]: its 101 generators would take more than the 1.0 MB of memory that the "
                                     "program gives to the generators of one document.\n");
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));

    // Three spines and the tree fit into the same budget, so the refusal above was due to the
    // number.
    EXPECT_TRUE(m_document.Load(Bare(3)));
    EXPECT_EQ(m_model.m_vGenerators.size(), 4u);
}

// Nor does a save write more generators than a load takes: the same bound stops both.
TEST_F(DocumentFile, AModelOfMoreGeneratorsThanTheBudgetHoldsIsNotSaved)
{
    for (int i = 0; i < 3; ++i)
        m_document.Add("Spine", m_pTrunk, 1, "S" + std::to_string(i));
    m_document.Idle();
    // The cost is reckoned in property records, summed over the generators' template nodes, since
    // the number of records belongs to the kind of generator.
    int64_t nRecords = 0;
    for (const CGenerator* pGenerator : m_model.m_vGenerators)
        nRecords += std::ssize(pGenerator->GetTemplateNode()->GetPropertyRecords());
    // At 640 bytes a record, the generators need 640 * nRecords, and they get half of the read
    // budget, which gives the factor 2.
    const int64_t nLeast = 2 * 640 * nRecords; // the budget that holds them
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });

    // Two bytes less lower the half by exactly one, so the limit is missed by a single byte; the
    // whole of nLeast, further down, must do for the save and for the load.
    SetReadBudgetBytes(nLeast - 2);
    const std::string strPath = m_folder.Path("many.qzh");
    m_app.m_strOutput.clear();
    EXPECT_FALSE(m_document.Save(strPath));
    EXPECT_EQ(m_app.m_strOutput, "[ALERT]There was an error saving to the file [" + strPath + "]: its " +
                                     std::to_string(m_model.m_vGenerators.size()) +
                                     " generators would take more than the " + DescribeMemorySize((nLeast - 2) / 2) +
                                     " of memory that the program gives to the generators of one document, so it "
                                     "could not be opened again\n");
    EXPECT_FALSE(m_document.AutoSave(strPath));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(strPath)));

    SetReadBudgetBytes(nLeast);
    ASSERT_TRUE(m_document.Save(strPath)) << m_app.m_strOutput;
    CTestDocument again;
    EXPECT_TRUE(again.Load(strPath)) << m_app.m_strOutput;
}

// A save that writes nothing gives no reason that an earlier write left.
TEST_F(DocumentFile, ASaveThatWritesNothingGivesNoReasonOfAnEarlierWrite)
{
    // Leaves a note behind as a failed write does. The save to an empty path ends before it
    // writes, so the note must not appear in its alert.
    RefuseWrite("an earlier write's reason");
    m_app.m_strOutput.clear();
    EXPECT_FALSE(m_document.Save(""));
    EXPECT_EQ(m_app.m_strOutput, "[ALERT]There was an error saving to the file []\n");
}

TEST_F(DocumentFile, OnlyASuccessfulSaveByTheUserChangesPathAndModifiedMark)
{
    m_document.Edit(m_pTrunk, "Stick:Radius", 2);
    m_document.Idle();
    // An auto-save that works leaves the name and the mark alone, and one that fails, here for
    // want of the folder, prints nothing.
    EXPECT_TRUE(m_document.AutoSave(m_folder.Path("backup.qzh")));
    EXPECT_FALSE(m_document.AutoSave(m_folder.Path("no/backup.qzh")));
    EXPECT_EQ(m_app.m_strOutput, "");
    // Without a path yet, neither a plain save nor an incremental one has a name to go by; with
    // the missing folder, that makes the three errors.
    EXPECT_FALSE(m_document.Save());
    EXPECT_FALSE(m_document.Save(m_folder.Path("no/oak.qzh")));
    EXPECT_FALSE(m_document.SaveIncremental());
    EXPECT_EQ(m_app.GetErrorCount(), 3);
    EXPECT_EQ(m_document.GetName(), "New Quercoria*");

    EXPECT_TRUE(m_document.Save(m_folder.Path("oak.qzh")));
    // The document moves on to the new file, so the next increment aims at oak_002.qzh.
    EXPECT_TRUE(m_document.SaveIncremental());
    EXPECT_EQ(m_document.GetName(), "oak_001.qzh");
    // An increment does not overwrite: the file in the way keeps its content.
    m_folder.Write("oak_002.qzh", "precious");
    EXPECT_FALSE(m_document.SaveIncremental());
    EXPECT_EQ(m_folder.Read("oak_002.qzh"), "precious");
}

TEST_F(DocumentFile, ASaveOnAFullDiskSaysSoAndLeavesTheFileThatWasThere)
{
    const std::string strPath = m_folder.Path("oak.qzh");
    ASSERT_TRUE(m_document.Save(strPath));
    const std::optional<std::string> strSaved = ReadWholeFile(strPath);
    m_document.Edit(m_pTrunk, "Stick:Radius", 2);
    m_document.Idle();
    {
        // The block ends the limit before the checks, which read and load the file again. 1000
        // bytes is less than the document needs, so the write cannot finish.
        const auto fullDisk = LimitFileSize(1000);
        EXPECT_FALSE(m_document.Save());
        EXPECT_FALSE(m_document.AutoSave(strPath));
    }
    // The one error is that of Save; AutoSave fails too, but in silence.
    EXPECT_EQ(m_app.GetErrorCount(), 1);
    EXPECT_TRUE(m_app.Printed("[" + strPath + "]: the file would grow too large"));
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_EQ(ReadWholeFile(strPath), strSaved);
    CTestDocument loaded;
    EXPECT_TRUE(loaded.Load(strPath));
}

TEST_F(DocumentFile, KeepsTheWindowThatNoViewHasReadAndReadsOlderSettings)
{
    // A blur stored as 5 is a percentage and reads as 0.05, and two billion samples are held to
    // 1000. The timeline's end is taken out of Extra, while Camera, which nothing here reads, has
    // to be carried along to the next save.
    ASSERT_TRUE(m_document.Load(m_folder.Write(
        "in.qzh", "<Quercoria Version='6.5'><AmbientOcclusionDialog><Blur>5</Blur><Samples>2000000000</Samples>"
                  "</AmbientOcclusionDialog>"
                  "<Window><Extra><m_sTimelineData.m_uiEndFrame>77</m_sTimelineData.m_uiEndFrame>"
                  "<Camera>mine</Camera></Extra></Window></Quercoria>")));
    EXPECT_EQ(m_model.m_sTimelineData.m_uiEndFrame, 77u);
    EXPECT_FLOAT_EQ(m_model.m_sAoSettings.m_fBlurPercentage, 0.05f);
    EXPECT_EQ(m_model.m_sAoSettings.m_nSamples, 1000); // as many as the user may ask for

    ASSERT_TRUE(m_document.Save(m_folder.Path("out.qzh")));
    const std::string strText = ReadGzipFile(m_folder.Path("out.qzh")).value();
    EXPECT_TRUE(Contains(strText, "<Camera>mine</Camera>"));
    EXPECT_TRUE(Contains(strText, "Version=\"6.5\""));
    EXPECT_FALSE(Contains(strText, "<Links"));
}

TEST_F(DocumentFile, AMovedModelFindsItsTexturesBesideItOrAmongTheProgramsOwn)
{
    QDir(QString::fromStdString(m_folder.Path())).mkpath("work/textures");
    QDir(QString::fromStdString(m_folder.Path())).mkpath("mail/deep");
    const std::string strProgramTexture =
        AbsolutePathFrom(SysApp().GetApplicationFolder(), "../templates/textures/bark_furrowed_Normal.jpg");
    ASSERT_TRUE(FileExists(strProgramTexture));

    CAssets& assets = m_model.GetAssets();
    SAssetMaterial& bark = assets.GetMaterials()[assets.AddMaterial("Bark")];
    // The ID finds the material again after the load; the reference above belongs to the first
    // model alone.
    const int nBark = bark.ID;
    // Five layers for five outcomes: a file that travels along, one of the program's own, one that
    // does not exist, one whose name a folder will take, and one of the samples'.
    bark.SetLayerFilename(LAYER_DIFFUSE, m_folder.Write("work/textures/bark.tga", SolidTarga(0xff00ff00, 8, 2)));
    bark.SetLayerFilename(LAYER_NORMAL, strProgramTexture);
    bark.SetLayerFilename(LAYER_SPECULAR, m_folder.Path("work/textures/gone.tga"));
    bark.SetLayerFilename(LAYER_DETAIL_NORMAL, m_folder.Path("work/textures/folder.tga"));
    // A sample saved under a new name names the samples' own files, some of which no template has.
    const std::string strSampleTexture =
        AbsolutePathFrom(SysApp().GetApplicationFolder(), "../samples/textures/soil.jpg");
    // Both conditions matter: only if the templates lack the file does finding it prove that the
    // samples are searched as well.
    ASSERT_TRUE(FileExists(strSampleTexture));
    ASSERT_FALSE(FileExists(AbsolutePathFrom(SysApp().GetApplicationFolder(), "../templates/textures/soil.jpg")));
    bark.SetLayerFilename(LAYER_DETAIL, strSampleTexture);
    ASSERT_TRUE(m_document.Save(m_folder.Path("work/oak.qzh")));
    const std::string strStored = ReadGzipFile(m_folder.Path("work/oak.qzh")).value();
    // Stored relative to the document, so a load looks below the folder in which the document then
    // lies.
    EXPECT_TRUE(Contains(strStored, "<Diffuse Enabled=\"true\" SubstanceOutput=\"-1\">textures/bark.tga<"));

    // Mailed on its own with the one texture, and opened in another folder, one level deeper.
    const std::string strMoved = m_folder.Path("mail/deep/oak.qzh");
    // After the move, textures/bark.tga is sought in mail/deep/textures, where it is missing, and
    // found as bark.tga directly beside the model.
    ASSERT_TRUE(QFile::rename(QString::fromStdString(m_folder.Path("work/oak.qzh")), QString::fromStdString(strMoved)));
    m_folder.Write("mail/deep/bark.tga", SolidTarga(0xff00ff00, 8, 2));
    // Something of the name that is not a file is named as what it is, not as missing.
    QDir(QString::fromStdString(m_folder.Path())).mkpath("mail/deep/textures/folder.tga");
    // A usable file of the same name lies beside the model, yet the folder at the stored path is
    // reported and not passed over in its favour.
    m_folder.Write("mail/deep/folder.tga", SolidTarga(0xff00ff00, 8, 2));
    m_app.m_strOutput.clear();
    CTestDocument moved;
    ASSERT_TRUE(moved.Load(strMoved));

    CAssets& movedAssets = moved.m_cTreeModel.GetAssets();
    const SAssetMaterial& movedBark = *movedAssets.FindMaterial(nBark);
    EXPECT_EQ(movedBark.Layers[LAYER_DIFFUSE].Filename, m_folder.Path("mail/deep/bark.tga"));
    EXPECT_EQ(movedBark.Layers[LAYER_NORMAL].Filename, strProgramTexture);
    // A file found nowhere keeps its stored path, resolved against the new folder.
    EXPECT_EQ(movedBark.Layers[LAYER_SPECULAR].Filename, m_folder.Path("mail/deep/textures/gone.tga"));
    EXPECT_EQ(movedBark.Layers[LAYER_DETAIL].Filename, strSampleTexture);
    EXPECT_TRUE(m_app.Printed("[" + m_folder.Path("mail/deep/textures/bark.tga") + "] is missing: using [" +
                              m_folder.Path("mail/deep/bark.tga") + "], found beside the model."))
        << m_app.m_strOutput;
    EXPECT_TRUE(m_app.Printed("using [" + strProgramTexture + "], found among the program's textures."))
        << m_app.m_strOutput;
    EXPECT_EQ(movedBark.Layers[LAYER_DETAIL_NORMAL].Filename, m_folder.Path("mail/deep/textures/folder.tga"));
    EXPECT_TRUE(m_app.Printed("[" + m_folder.Path("mail/deep/textures/folder.tga") +
                              "] is not a file that can be read: it is a folder, a device or a pipe."))
        << m_app.m_strOutput;
    // A file found nowhere is named with where it was looked for, and how to keep it with the model.
    EXPECT_TRUE(m_app.Printed("[textures/gone.tga] is missing: it was looked for at [" +
                              m_folder.Path("mail/deep/textures/gone.tga") +
                              "], beside the model, among the program's textures and among the samples' textures and "
                              "meshes. File › Save as with assets keeps the pictures and meshes of a model beside it."))
        << m_app.m_strOutput;
    movedAssets.UpdateTextures();
    // The size of the picture written above, 8 by 2, shows that the found file was really read.
    EXPECT_EQ(movedAssets.GetMaterialTextureSize(nBark), (std::array<float, 2>{8, 2}));

    // A save from the new place names the files where they were found, as it names any other.
    ASSERT_TRUE(moved.Save());
    EXPECT_TRUE(Contains(ReadGzipFile(strMoved).value(), ">bark.tga<"));
}

TEST_F(DocumentFile, ALoadShowsItsProgressAndOneThatIsCancelledLeavesNoHalfModel)
{
    m_document.Add("StickLeaf", m_pLimbs, 100, "Foliage");
    m_document.Idle();
    const std::string strLarge = m_folder.Path("large.qzh");
    ASSERT_TRUE(m_document.Save(strLarge));
    CTestDocument small;
    // Two generators, the tree's and Stem, and one node on the root: the numbers that a cancelled
    // load is checked against.
    small.Add("Stick", small.m_cTreeModel.GetTreeGenerator(), 1, "Stem");
    small.Idle();
    const std::string strSmall = m_folder.Path("small.qzh");
    ASSERT_TRUE(small.Save(strSmall));

    m_app.m_mapCalls.clear();
    m_app.m_vProgress.clear();
    ASSERT_TRUE(small.Load(strLarge));
    EXPECT_EQ(m_app.m_mapCalls["BeginProgress"], 1);
    EXPECT_FALSE(m_app.m_bProgressOpen);
    std::vector<std::string> vStages;
    // A stage can report more than once; runs of the same text are folded into one entry, which
    // leaves the order of the stages.
    for (const auto& [nPercent, strText] : m_app.m_vProgress)
    {
        if (vStages.empty() || vStages.back() != strText)
            vStages.push_back(strText);
    }
    EXPECT_THAT(vStages, testing::ElementsAre("Reading large.qzh", "Unpacking large.qzh", "Parsing large.qzh",
                                              "Loading large.qzh"));
    EXPECT_TRUE(std::ranges::is_sorted(m_app.m_vProgress | std::views::keys)) << "the bar never goes back";

    // Until the file has been parsed, the document is as it was; after that, it is empty rather than half read.
    const struct
    {
        const char* m_pszStage;
        // Two are those of the small document, still there; one is the tree generator of an
        // emptied model.
        size_t m_uiGeneratorsLeft;
    } aCases[] = {{"Reading", 2}, {"Unpacking", 2}, {"Parsing", 2}, {"Loading", 1}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszStage);
        // Loaded afresh for each stage, because a cancel during Loading leaves the document empty.
        ASSERT_TRUE(small.Load(strSmall));
        m_app.m_strCancelOnText = c.m_pszStage;
        m_app.m_strOutput.clear();
        EXPECT_FALSE(small.Load(strLarge));
        EXPECT_TRUE(small.WasLoadCancelled());
        EXPECT_EQ(m_app.m_strOutput, "Opening [" + strLarge + "] was cancelled.\n");
        EXPECT_FALSE(m_app.m_bProgressOpen);
        // The name stays that of the small file in each case, also where the model was emptied.
        EXPECT_EQ(small.GetFilename(), strSmall);
        EXPECT_FALSE(small.IsModified());
        ASSERT_EQ(small.m_cTreeModel.m_vGenerators.size(), c.m_uiGeneratorsLeft);
        ASSERT_TRUE(small.m_cTreeModel.m_pRootNode);
        // The root keeps Stem's one node if the cancel comes before loading starts, and has none
        // afterwards.
        EXPECT_EQ(small.m_cTreeModel.m_pRootNode->GetChildNodes().size(), c.m_uiGeneratorsLeft - 1);
        m_app.m_strCancelOnText.clear();
    }

    ASSERT_TRUE(small.Load(strLarge));
    // The next load that runs to its end takes the cancelled mark back.
    EXPECT_FALSE(small.WasLoadCancelled());
}

TEST_F(DocumentFile, PropertiesAreReadByTypeWhateverTheirOrder)
{
    RylMultiProperty* pList = m_pTrunk->AddListProperty("Test:Item", RylPropertyType::Integer);
    RylMultiProperty* pHuge = m_pTrunk->AddListProperty("Test:Huge", RylPropertyType::Integer);
    RylMultiProperty* pNegative = m_pTrunk->AddListProperty("Test:Negative", RylPropertyType::Integer);
    // Starts with one row, so that a count of -1 has something to bring down to 0.
    pNegative->AddInstance();
    const RylProperty* pColor = m_pTrunk->AddProperty("Test:Color", RylPropertyType::Color);
    const RylProperty* pKnown = m_pTrunk->AddProperty("Known:Material", RylPropertyType::Integer);
    const RylProperty* pUnknown = m_pTrunk->AddProperty("Unknown:Material", RylPropertyType::Integer);
    const RylProperty* pFile = m_pTrunk->AddProperty("Test:File", RylPropertyType::Filename);
    // A row's property has its name only once the row is made; one is added and taken away again
    // just to learn it.
    const std::string strFirstItem = pList->AddInstance()->GetName();
    pList->RemoveInstance();

    const auto Rows = [](const std::string& strName, const std::string& strCount) {
        return Property(strName, "0", "<MultiPropertyChildren>" + strCount + "</MultiPropertyChildren>");
    };
    RylXMLInterface xml;
    // The row's value stands before the count that creates the row, so reading strictly in file
    // order would find no property to put the 9 in.
    ASSERT_TRUE(xml.LoadFromString("<Object><Properties>" + Property(strFirstItem, "9") + Rows("Test:Item", "1") +
                                   Rows("Test:Huge", "2000000000") + Rows("Test:Negative", "-1") +
                                   Property("Test:Color", "#fF00ff00") + Property("Known:Material", "3") +
                                   Property("Unknown:Material", "4") + Property("Test:File", "../bark.png") +
                                   "</Properties></Object>"));
    m_app.GetDocumentActivity().m_strFolder = "/trees/oak/";
    // The callback maps stored material IDs: 3 is known and kept, 4 becomes 0.
    ReadProperties(*m_pTrunk, xml, {.m_readMaterial = [](int nId) { return nId == 3 ? nId : 0; }});

    EXPECT_EQ(pList->GetElement(0, 0)->GetInt(), 9);
    // The file asks for two billion rows, but the list stops at eight.
    EXPECT_EQ(pHuge->GetInstanceCount(), 8);
    EXPECT_EQ(pNegative->GetInstanceCount(), 0);
    EXPECT_EQ(pColor->GetColor(), 0xff00ff00u);
    EXPECT_EQ(pKnown->GetInt(), 3);
    EXPECT_EQ(pUnknown->GetInt(), 0);
    // Taken relative to the document's folder, so the two dots lead from /trees/oak/ up to
    // /trees/.
    EXPECT_EQ(pFile->GetString(), "/trees/bark.png");
}

// A stored whole number is held to what its property can take, as an edit is, and the warning names the object, the
// property and the value; open lists, such as those of the assets, keep what they read.
TEST_F(DocumentFile, AWholeNumberOutsideItsChoicesOrRangeIsHeldToThemWithAWarning)
{
    RylProperty* pGaps = m_pTrunk->AddProperty("Test:Gaps", RylPropertyType::Integer);
    // A closed list takes nothing but its choices. The one below is open, so the 7 in the table
    // stays although it is not listed.
    pGaps->SetEnumeration({"A", "B", "C"}, {0, 2, 5}, /*bClosed=*/true);
    RylProperty* pOpen = m_pTrunk->AddProperty("Test:Open", RylPropertyType::Integer);
    pOpen->SetEnumeration({"None"}, {0});
    RylProperty* pBounded = m_pTrunk->AddProperty("Test:Bounded", RylPropertyType::Integer);
    pBounded->SetClamp(1, 10);
    CForceObject* pForce = AddForce(m_model, EForceType::Planar);

    struct SCase
    {
        RylPropertyContainer* m_pObject;
        const char* m_pszName;
        const char* m_pszStored;
        int m_nRead;
        const char* m_pszWarning; // nothing when none is due
    };
    // The nearest choice wins: between 2 and 5, a 3 reads as 2 and a 4 as 5, while a number past
    // an end reads as that end, such as 99 as mode 4.
    const SCase aCases[] = {
        {m_pTrunk, "Generation:Mode", "99", 4, "The value [99] of [Generation:Mode] in [Trunk] is none of its choices"},
        {m_pTrunk, "Generation:Mode", "-1", 0,
         "[-1] of [Generation:Mode] in [Trunk] is none of its choices, so it "
         "reads as 0"},
        {m_pTrunk, "Generation:Mode", "3", 3, nullptr},
        {m_pTrunk, "Test:Gaps", "3", 2, "[3] of [Test:Gaps] in [Trunk] is none of its choices, so it reads as 2"},
        {m_pTrunk, "Test:Gaps", "4", 5, "so it reads as 5"},
        {m_pTrunk, "Test:Gaps", "2147483647", 5, "[2147483647] of [Test:Gaps]"},
        {m_pTrunk, "Test:Open", "7", 7, nullptr},
        {m_pTrunk, "Test:Bounded", "0", 1, "[0] of [Test:Bounded] in [Trunk] is outside its range, so it reads as 1"},
        {m_pTrunk, "Test:Bounded", "99", 10, "so it reads as 10"},
        {pForce, "Force:Type", "99", 8, "The value [99] of [Force:Type] in [Force] is none of its choices"},
        {pForce, "Force:Type", "7", 7, nullptr},
    };
    for (const SCase& row : aCases)
    {
        m_app.m_vMessages.clear();
        m_app.m_strOutput.clear();
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Object><Properties>" + Property(row.m_pszName, row.m_pszStored) +
                                       "</Properties></Object>"));
        ReadProperties(*row.m_pObject, xml, {.m_readMaterial = [](int nId) { return nId; }});
        RylProperty* pProperty = row.m_pObject->FindProperty(row.m_pszName);
        // Both readings must agree, the property's own and the one that a save takes, or the
        // number out of range would return with the next save.
        EXPECT_EQ(pProperty->GetInt(), row.m_nRead) << row.m_pszName << " " << row.m_pszStored;
        EXPECT_EQ(pProperty->GetValue().ToInt(), row.m_nRead) << "as it is saved";
        EXPECT_EQ(m_app.m_vMessages.size(), row.m_pszWarning ? 1u : 0u) << m_app.m_strOutput;
        if (row.m_pszWarning)
        {
            EXPECT_TRUE(m_app.Printed(row.m_pszWarning)) << m_app.m_strOutput;
        }
    }

    // A number that is none, or not finite, keeps the value that was there, curves and plain numbers alike.
    SetProperty(m_pTrunk, "Stick:Radius", 0.25f);
    GetCurve(m_pTrunk, "Stick:Length").SetCurveValue(2.5f);
    // -1e39 is finite as a double but lies beyond a float, whose largest value is about 3.4e38, so
    // it counts as not finite.
    for (const char* pszValue : {"inf", "-1e39", "nan"})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Object><Properties>" + Property("Stick:Radius", pszValue) +
                                       Property("Stick:Length", pszValue) + "</Properties></Object>"));
        ReadProperties(*m_pTrunk, xml, {.m_readMaterial = [](int nId) { return nId; }});
        EXPECT_EQ(m_pTrunk->FindProperty("Stick:Radius")->GetFloat(), 0.25f) << pszValue;
        EXPECT_EQ(GetCurve(m_pTrunk, "Stick:Length").GetCurveValue(), 2.5f) << pszValue;
    }
}

TEST(DocumentPaths, IncrementalNamesCountOn)
{
    // Only digits between the last underscore and the extension count as a number, written with at
    // least three places: 999 grows to 1000, v2 gets a new number after it, and a bare underscore
    // is used up. In the last row the underscore and the dot belong to the folder, and a name
    // without an extension gets a closing dot.
    const std::pair<const char*, const char*> aCases[] = {
        {"C:/trees/oak.qzh", "C:/trees/oak_001.qzh"},
        {"oak_001.qzh", "oak_002.qzh"},
        {"oak_999.qzh", "oak_1000.qzh"},
        {"oak_v2.qzh", "oak_v2_001.qzh"},
        {"oak_.qzh", "oak_001.qzh"},
        {"v_1.2/oak", "v_1.2/oak_001."},
    };
    for (const auto& [pszPath, pszNext] : aCases)
        EXPECT_EQ(MakeIncrementalName(pszPath), pszNext);
}

// Its generator no longer places the nodes that it keeps, so they must come back where they stood.
TEST_F(DocumentFile, NodesKeptByAGeneratorTurnedHandDrawnLoadWhereTheyStood)
{
    CGenerator* pStumps = m_document.Add("Spine", m_pTree, 3, "Stumps");
    m_document.Idle();
    // A scalar of zero is a value like others and must not be taken for one that is absent.
    m_document.Edit(pStumps, "Generation:Size scalar", 0.0);
    m_document.Idle();
    // From here on only the file can say where the nodes stand, since the generator does not place
    // them anew.
    pStumps->SetHandDrawn(true);
    m_document.Idle();
    ASSERT_EQ(pStumps->GetNodes()[2]->GetLocalSizeScalar(), 0.0f);
    ASSERT_TRUE(m_document.Save(m_folder.Path("first.qzh")));

    CTestDocument loaded;
    ASSERT_TRUE(loaded.Load(m_folder.Path("first.qzh")));
    loaded.Idle();
    ASSERT_TRUE(loaded.Save(m_folder.Path("second.qzh")));

    const std::vector<CNode*>& vLoaded = loaded.Find("Stumps")->GetNodes();
    // Stops the test before the loop indexes both lists in step.
    ASSERT_EQ(vLoaded.size(), 3u);
    for (size_t i = 0; i < vLoaded.size(); ++i)
    {
        const CNode& saved = *pStumps->GetNodes()[i];
        EXPECT_EQ(vLoaded[i]->GetLocalSizeScalar(), 0.0f);
        EXPECT_EQ(vLoaded[i]->IsValidPosition(), saved.IsValidPosition());
        EXPECT_EQ(vLoaded[i]->GetSeedId(), saved.GetSeedId());
        EXPECT_NEAR(vLoaded[i]->GetAngleStartPercent(), saved.GetAngleStartPercent(), 1e-5f);
    }
    EXPECT_TRUE(IsSameTree(ReadLines(m_folder.Path("first.qzh")), ReadLines(m_folder.Path("second.qzh"))));
    EXPECT_TRUE(IsSameTree(DescribeTree(loaded.m_cTreeModel), DescribeTree(m_model)));
}

// Looking up generators and assets by their links and IDs, numbering assets of one name and telling forces of the
// assets once went through all of them for each: four times the document then took sixteen times the work to load and
// grow, or more.
TEST_F(DocumentFile, FourTimesTheGeneratorsMaterialsOrForcesTakeAboutFourTimesTheWork)
{
    // Each stick grows one node on the one before, so the chain is as deep as it is long, and each
    // link has two GUIDs to look up.
    const auto Chain = [](int nCount) {
        std::string strGenerators = Generator("Tree", "Root");
        std::string strLinks;
        for (int i = 0; i < nCount; ++i)
        {
            strGenerators += Generator("Stick", "G" + std::to_string(i), Count(1));
            strLinks += Link(i == 0 ? "Root" : "G" + std::to_string(i - 1), "G" + std::to_string(i));
        }
        return Document(strGenerators, strLinks);
    };
    // IDs count from 1; a second argument gives all materials one name, which forces them to be
    // numbered.
    const auto Materials = [](int nCount, const std::string& strSameName = {}) {
        std::string strAssets = "<Assets>";
        for (int i = 0; i < nCount; ++i)
            strAssets += "<Material ID='" + std::to_string(i + 1) + "' Name='" +
                         (strSameName.empty() ? "M" + std::to_string(i) : strSameName) +
                         "'><ColorID>1</ColorID></Material>";
        return Document(Generator("Tree", "Root"), {}, strAssets + "</Assets>");
    };
    // Four times the records against once: the names tried and the records and objects gone through or told are
    // counted over loading and growing each document, on this thread alone so that its count is the whole of it.
    const auto Ratio = [&](const std::string& strLarger, const std::string& strSmaller) {
        const CScopedThreadCount oneThread(1);
        const std::string strLargerPath = m_folder.Write("larger.qzh", strLarger);
        const std::string strSmallerPath = m_folder.Write("smaller.qzh", strSmaller);
        const auto Steps = [&](const std::string& strPath) {
            const uint64_t uiStart = GetSearchSteps();
            EXPECT_TRUE(m_document.Load(strPath));
            EXPECT_TRUE(m_model.ComputeAndCull());
            return double(GetSearchSteps() - uiStart);
        };
        // The larger runs first and on a line of its own, since the operands of a division have no
        // set order. The model is thus left holding the smaller document, which is what the checks
        // after each ratio look at.
        const double dLarger = Steps(strLargerPath);
        return dLarger / Steps(strSmallerPath);
    };

    const double dChain = Ratio(Chain(1200), Chain(300));
    // Work in step with the count gives about 4 and quadratic work about 16, so 6 leaves room for
    // a logarithm or a constant part.
    EXPECT_LT(dChain, 6.0);
    EXPECT_EQ(m_model.m_vLinks.size(), 300u);
    const double dMaterials = Ratio(Materials(20000), Materials(5000));
    EXPECT_LT(dMaterials, 6.0);
    EXPECT_EQ(m_model.GetAssets().GetMaterials().back().Name, "M4999");
    // Under one name, each is numbered one above the last.
    const double dSameName = Ratio(Materials(20000, "Bark"), Materials(5000, "Bark"));
    EXPECT_LT(dSameName, 6.0);
    // The first keeps the plain name and the second is Bark 1, so the last of 5000 is Bark 4999.
    EXPECT_EQ(m_model.GetAssets().GetMaterials().back().Name, "Bark 4999");

    // Each force read is given the asset lists, not every force read before it again.
    const auto Forces = [&](int nCount) {
        std::string strForces = "<Assets><Material ID='7' Name='Bark'/></Assets><Forces>";
        for (int i = 0; i < nCount; ++i)
            strForces += "<Force><Name>F" + std::to_string(i) + "</Name></Force>";
        return Document(Generator("Tree", "Root"), {}, strForces + "</Forces>");
    };
    const double dForces = Ratio(Forces(1600), Forces(400));
    EXPECT_LT(dForces, 6.0);
    ASSERT_EQ(m_model.m_vForceObjects.size(), 400u);
    EXPECT_EQ(m_model.m_vForceObjects.back()->GetName(), "F399");
    // First and last are looked at, because handing out the asset lists once must still reach a
    // force, whenever it was read.
    for (const CForceObject* pForce : {m_model.m_vForceObjects.front(), m_model.m_vForceObjects.back()})
    {
        std::vector<std::string> vNames;
        std::vector<int> vIds;
        ASSERT_TRUE(pForce->Property(EForce::Material).GetEnumeration(vNames, vIds));
        EXPECT_TRUE(std::ranges::find(vIds, 7) != vIds.end());
    }
}

// Each link read was checked for a cycle by a walk of all that lay below its target, and for a repeat by a walk of all
// that left its source: a chain listed from its tip, a wide fan or layers linked to each other took work in the square
// of the links, and a ring as long.
TEST_F(DocumentFile, FourTimesTheLinksTakeAboutFourTimesTheWorkWhateverTheirShapeAndOrder)
{
    const auto Named = [](const std::string& strPrefix, int i) { return strPrefix + std::to_string(i); };
    // Count(0) grows no nodes below the root, so the links make up the work. Listed from the tip,
    // each link of the chain puts a new source above all that hangs below its target. In the ring,
    // the link listed last runs from G0 to G1 and is the one that closes it.
    const auto Chain = [&](int nCount, bool bRing) {
        std::string strGenerators = Generator("Tree", "Root");
        std::string strLinks = bRing ? Link("Root", "G0") : std::string();
        for (int i = 0; i < nCount; ++i)
            strGenerators += Generator("Stick", Named("G", i), Count(0));
        for (int i = nCount - 1; i >= 0; --i)
        {
            if (bRing)
                strLinks += Link(Named("G", i), Named("G", (i + 1) % nCount));
            else
                strLinks += Link(i == 0 ? "Root" : Named("G", i - 1), Named("G", i));
        }
        return Document(strGenerators, strLinks);
    };
    // All links leave one source, which makes a search for repeats among its links as long as the
    // fan is wide.
    const auto Fan = [&](int nCount) {
        std::string strGenerators = Generator("Tree", "Root");
        std::string strLinks;
        for (int i = 0; i < nCount; ++i)
        {
            strGenerators += Generator("Stick", Named("C", i), Count(0));
            strLinks += Link("Root", Named("C", i));
        }
        return Document(strGenerators, strLinks);
    };
    // Four layers, each generator linked to every one of the next layer, listed from the bottom up.
    const auto Layers = [&](int nWidth) {
        std::string strGenerators = Generator("Tree", "Root");
        std::string strLinks;
        for (int nLayer = 0; nLayer < 4; ++nLayer)
        {
            for (int i = 0; i < nWidth; ++i)
                strGenerators += Generator("Stick", Named("L" + std::to_string(nLayer) + "_", i), Count(0));
        }
        for (int nLayer = 2; nLayer >= 0; --nLayer)
        {
            // Quotient and remainder run through all pairs of the two layers: for a width of 24,
            // that is 576 links.
            for (int i = 0; i < nWidth * nWidth; ++i)
                strLinks += Link(Named("L" + std::to_string(nLayer) + "_", i / nWidth),
                                 Named("L" + std::to_string(nLayer + 1) + "_", i % nWidth));
        }
        for (int i = 0; i < nWidth; ++i)
            strLinks += Link("Root", Named("L0_", i));
        return Document(strGenerators, strLinks);
    };
    const struct
    {
        const char* m_pszShape;
        std::string m_strSmaller, m_strLarger;
        // For layers 24 wide there are three gaps of 576 and 24 from the root, 1752 in all,
        // against 444 for 12, so these too grow about fourfold. The ring lists 1201 and loses one.
        size_t m_uiLinks; // of the larger
        std::string m_strSaid;
    } aCases[] = {
        {"chain from its tip", Chain(300, false), Chain(1200, false), 1200, ""},
        // The link listed last closes the ring, as it would if each were checked as it came.
        {"ring listed backwards", Chain(300, true), Chain(1200, true), 1200,
         "[WARNING]The link from 'G0' to 'G1' would make a generator grow on itself and was dropped.\n"},
        {"fan", Fan(300), Fan(1200), 1200, ""},
        {"layers", Layers(12), Layers(24), 3 * 24 * 24 + 24, ""},
    };
    for (const auto& row : aCases)
    {
        const CScopedThreadCount oneThread(1);
        const auto Steps = [&](const std::string& strText) {
            const std::string strPath = m_folder.Write("links.qzh", strText);
            m_app.m_strOutput.clear();
            const uint64_t uiStart = GetSearchSteps();
            EXPECT_TRUE(m_document.Load(strPath));
            EXPECT_TRUE(m_model.ComputeAndCull());
            return double(GetSearchSteps() - uiStart);
        };
        // The smaller goes first here, so the link count and the output checked below are those of
        // the larger.
        const double dSmaller = Steps(row.m_strSmaller);
        EXPECT_LT(Steps(row.m_strLarger) / dSmaller, 6.0) << row.m_pszShape;
        EXPECT_EQ(m_model.m_vLinks.size(), row.m_uiLinks) << row.m_pszShape;
        EXPECT_EQ(m_app.m_strOutput, row.m_strSaid) << row.m_pszShape;
        EXPECT_TRUE(IsConsistent(m_model)) << row.m_pszShape;
    }
}

namespace
{
// A node that runs out of memory while it is written.
class CHungryWriterNode : public CStickLeafNode
{
public:
    // The generator is added by this class name, and CreateInstance must return the same class, or
    // the nodes that grow would write without starving.
    std::string GetClassName() const override { return "HungryWriter"; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CHungryWriterNode>(); }
    void WriteXml(RylXMLInterface& xml) override
    {
        if (m_bStarving)
            throw std::bad_alloc();
        CStickLeafNode::WriteXml(xml);
    }

    // Shared by all nodes of the class, because the model makes them itself and the test has no
    // hand on each.
    static inline bool m_bStarving = false;
};
} // namespace

TEST_F(DocumentFile, ASaveThatRunsOutOfMemoryStopsAndLeavesTheOldFile)
{
    // The kind must be known to the model before a generator of it can be added by name.
    m_model.AddNodeTemplate(std::make_unique<CHungryWriterNode>());
    m_document.Add("HungryWriter", m_pLimbs, 1, "Buds");
    ASSERT_TRUE(m_document.Save(m_folder.Path("tree.qzh")));
    const std::string strBefore = m_folder.Read("tree.qzh");

    CHungryWriterNode::m_bStarving = true;
    // Clears the switch even if the test is left early.
    const auto fed = CScopeExit([] { CHungryWriterNode::m_bStarving = false; });
    // A real change, so that the old file and a new one differ and the last check can tell them
    // apart.
    m_document.Edit(m_pTrunk, "Stick:Length", 4);
    m_app.m_strOutput.clear();
    // The bad_alloc thrown while a node is written has to be caught inside the save and become a
    // message and a false result.
    EXPECT_FALSE(m_document.Save());
    EXPECT_TRUE(m_app.Printed("not enough memory to save")) << m_app.m_strOutput;
    EXPECT_EQ(m_folder.Read("tree.qzh"), strBefore);

    // The model itself has lost nothing: with memory back, the same save goes through.
    CHungryWriterNode::m_bStarving = false;
    EXPECT_TRUE(m_document.Save());
    EXPECT_NE(m_folder.Read("tree.qzh"), strBefore);
}
