/*
 * Checks RylXMLInterface from building a document in memory to saving, loading and reading it
 * back. Parse and SampleDocument supply the documents, and text from SaveToString is the usual
 * yardstick for equality. The interface works through a cursor: reads and writes apply to the
 * current element, so the order of moves and writes decides where a value lands. Later tests cover
 * failed or stopped loads, files written while their document is still being built, and the
 * warnings for content that is passed over or unreadable.
 */
#include "framework/xml/RylXMLInterface.h"

#include "framework/ScopedValue.h"
#include "framework/files/Files.h"
#include "framework/text/Text.h"
#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"

#include <algorithm>
#include <clocale>
#include <optional>

namespace
{
// Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. After a
// failed parse the caller still gets the interface, and its own checks go on.
RylXMLInterface Parse(std::string_view strText)
{
    RylXMLInterface xml;
    EXPECT_TRUE(xml.LoadFromString(strText));
    return xml;
}

// Holds one of each kind of content: attributes, a nested element, a real, a flag, an empty string
// and binary data. An empty pszComment writes no comment at all.
RylXMLInterface SampleDocument(const char* pszComment = "")
{
    RylXMLInterface xml;
    xml.NewDocument("Tree", pszComment);
    xml.WriteAttributeFloat("Scale", 0.5f);
    xml.WriteAttributeString("Name", "<\"é\">");
    {
        // The scope moves the cursor into Branch and back out at the closing brace. Without that
        // brace Data would be written inside Branch instead of beside it.
        const auto branch = CXmlScope::Add(xml, "Branch");
        xml.WriteFloat("Length", 1234.57f);
        xml.WriteBool("Hidden", true);
        xml.WriteString("Note", "");
    }
    xml.WriteBinary("Data", "oak!", 4);
    return xml;
}
} // namespace

TEST(Xml, WritesTheStoredForm)
{
    // Pins the text byte for byte, since other tests compare against the same form. In an
    // attribute < and the quote are escaped but > is not, an empty string becomes a closed tag
    // with a blank before the slash, and the four bytes of Data appear as Base64.
    EXPECT_EQ(SampleDocument("note").SaveToString(), "<?xml version=\"1.0\"?>\n"
                                                     "<!--note-->\n"
                                                     "<Tree Scale=\"0.5\" Name=\"&lt;&quot;é&quot;>\">\n"
                                                     "\t<Branch>\n"
                                                     "\t\t<Length>1234.57</Length>\n"
                                                     "\t\t<Hidden>true</Hidden>\n"
                                                     "\t\t<Note />\n"
                                                     "\t</Branch>\n"
                                                     "\t<Data>b2FrIQ==</Data>\n"
                                                     "</Tree>\n");
}

TEST(Xml, ARealKeepsSixDigitsWhereTheyGiveItBack)
{
    // Six digits are enough for 0.3, as they read back to the same float. 227.641296f would shrink
    // to 227.641, which is another float, so it is written with nine digits, and so is a third.
    const struct
    {
        float m_fValue;
        const char* m_pszText;
    } c_aCases[] = {{0.3f, "0.3"},
                    {-12.5f, "-12.5"},
                    {1.0e-7f, "1e-07"},
                    {227.641296f, "227.641296"},
                    {1.0f / 3.0f, "0.333333343"},
                    {-66.6339111f, "-66.6339111"}};
    for (const auto& [fValue, pszText] : c_aCases)
    {
        RylXMLInterface xml;
        xml.NewDocument("Tree");
        xml.WriteFloat("Value", fValue);
        // Read as a string to see the digits themselves; the next check reads them back through a
        // parse and demands the identical float.
        EXPECT_EQ(xml.ReadString("Value"), pszText);
        EXPECT_EQ(Parse(xml.SaveToString()).ReadFloat("Value", 0.0f), fValue) << pszText;
    }
}

TEST(Xml, SurvivesFilesAndMemoryBlocks)
{
    const CTempFolder folder;
    const std::string strExpected = SampleDocument().SaveToString();
    RylXMLInterface xml;
    for (const bool bCompressed : {false, true})
    {
        // The comment is there to show that loading drops it: the expected text comes from a
        // document without one.
        ASSERT_TRUE(SampleDocument("dropped").SaveFile(folder.Path("tree"), bCompressed));
        // The two bytes are the gzip signature, so they must be present exactly when compression
        // was asked for.
        EXPECT_EQ(folder.Read("tree").starts_with("\x1f\x8b"), bCompressed);
        // The same interface is loaded again and again, so a load has to replace what the one
        // before it left.
        ASSERT_TRUE(xml.LoadFile(folder.Path("tree")));
        EXPECT_EQ(xml.SaveToString(), strExpected);
    }
    ASSERT_TRUE(xml.LoadFromMemory(SampleDocument().SaveToMemory()));
    EXPECT_EQ(xml.SaveToString(), strExpected);
    EXPECT_FALSE(xml.SaveFile(folder.Path("missing/tree"), true));
}

TEST(Xml, NumbersIgnoreACommaDecimalLocale)
{
    // Declared before the locale is changed, so that it is put back even when an ASSERT below
    // leaves the test early; otherwise later tests would run with a decimal comma. The name is
    // copied into a string because a later setlocale call may overwrite the one it returned.
    const CScopeExit restore([strBefore = std::string(std::setlocale(LC_NUMERIC, nullptr))] {
        std::setlocale(LC_NUMERIC, strBefore.c_str());
    });
    // The test needs this locale installed on the machine and fails here without it.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    // The document is both written and parsed under the comma locale, so a slip in either
    // direction would show.
    RylXMLInterface xml = Parse(SampleDocument().SaveToString());
    EXPECT_EQ(xml.ReadAttributeString("Scale"), "0.5");
    EXPECT_EQ(xml.ReadAttributeFloat("Scale", 0), 0.5f);
    xml.GoToChild("Branch");
    EXPECT_EQ(xml.ReadFloat("Length", 0), 1234.57f);
    EXPECT_EQ(FormatString("%.1f", 2.5), "2.5");
}

TEST(Xml, DefaultsStandOnlyForWhatIsMissing)
{
    // Present but empty is not missing: a number then reads as 0 and a string as "", not as the
    // default. Of two elements named One the first is read. A flag is true for TRUE in capitals,
    // but the text 1 reads as false even with a default of true.
    const RylXMLInterface xml = Parse("<R Empty=''><Empty/><Yes>TRUE</Yes><One>1</One><One>2</One></R>");
    EXPECT_EQ(xml.ReadInt("Missing", 7), 7);
    EXPECT_EQ(xml.ReadInt("Empty", 7), 0);
    EXPECT_EQ(xml.ReadAttributeInt("Missing", 7), 7);
    EXPECT_EQ(xml.ReadAttributeInt("Empty", 7), 0);
    EXPECT_EQ(xml.ReadString("Empty", "default"), "");
    EXPECT_EQ(xml.ReadInt("One", 7), 1);
    EXPECT_TRUE(xml.ReadBool("Yes", false));
    EXPECT_FALSE(xml.ReadBool("One", true));
    char cByte;
    // An empty element is refused as binary data even when no bytes are asked for.
    EXPECT_FALSE(xml.ReadBinary("Empty", &cByte, 0));
}

TEST(Xml, TheCursorStaysBelowTheMark)
{
    // With the mark on A the cursor cannot climb to R, just as it cannot climb above the root.
    RylXMLInterface xml = Parse("<R><A><B/><C/><B/></A></R>");
    EXPECT_FALSE(xml.GoToParent());
    xml.GoToChild("A");
    xml.SetMark();
    EXPECT_FALSE(xml.GoToParent());

    std::string strNames;
    // The cursor stands on the visited child during the callback and is back on A afterwards, or
    // the move to C below would fail.
    xml.ForEachChild([&] { strNames += xml.GetCurrentName(); });
    EXPECT_EQ(strNames, "BCB");

    xml.GoToChild("C");
    xml.SetMark();
    EXPECT_FALSE(xml.GoToFirstChild());
    EXPECT_EQ(xml.GetTopName(), "A");
    // Leaves the element marked last: the cursor returns to A, and the way up to R, refused while
    // A was the mark, is open again.
    xml.RestoreMark();
    EXPECT_EQ(xml.GetCurrentName(), "A");
    EXPECT_TRUE(xml.GoToParent());
}

TEST(Xml, AnAppendedModelOrWhatFollowsANullIsCutOffButTheMarkerMayAppearInText)
{
    const CTempFolder folder;
    const std::string strDocument = "<R><Name>QLW 06.0.0</Name></R>";
    // The same marker text stands in Name, so the cut must not be made at its first appearance.
    // The length 4 is given because the appended string begins with a NUL, which would end a plain
    // literal at once.
    for (const std::string& strFile :
         {strDocument, strDocument + "\nQLW 06.0.0<\x01<", strDocument + std::string("\0<\x01<", 4)})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFile(folder.Write("tree", strFile)));
        EXPECT_EQ(xml.ReadString("Name"), "QLW 06.0.0");
    }
}

TEST(Xml, AFailedLoadLeavesAnInterfaceThatDoesNothing)
{
    const CTempFolder folder;
    for (const char* pszText : {"", "QLW 06.0.0", "<R><A>1</A>", "<R><A>1</A></R"})
    {
        // Starts from a filled document to show that a failed load does not leave the old content
        // in place.
        RylXMLInterface xml = SampleDocument();
        EXPECT_FALSE(xml.LoadFile(folder.Write("tree", pszText))) << pszText;
        // Joined by || so that a single success among these calls fails the check. With no
        // document the reads below give their defaults.
        EXPECT_FALSE(xml.IsValid() || xml.AddChild("A") || xml.WriteInt("A", 1) || xml.WriteAttributeInt("A", 1) ||
                     xml.ReturnToTop() || xml.SaveFile(folder.Path("tree"), false));
        EXPECT_EQ(xml.ReadInt("A", 7), 7);
    }
    std::vector<uint8_t> vBlock = SampleDocument().SaveToMemory();
    // Half a block must be recognised as incomplete and not load as a shorter document.
    vBlock.resize(vBlock.size() / 2);
    EXPECT_FALSE(RylXMLInterface().LoadFromMemory(vBlock));
}

// Where the parser stopped is counted in the text as it was read, whether it was parsed in place or not.
TEST(Xml, AFailedLoadSaysWhyAndWhere)
{
    const CTempFolder folder;
    // Lines and columns count from 1: in "  <A x=1/>" the unquoted 1 is column 8. In the case with
    // \r\n the entities are longer in the file than the characters they stand for, so a position
    // taken from the decoded text would be off. Strings that hold a NUL are given with their
    // length.
    const std::pair<std::string, std::string> aCases[] = {
        {"", ": it is empty"},
        {"model\ttree.png\t64\t8899aa\n", ": it holds no XML element"},
        {std::string("\xFF\xFE<\0R\0/\0>\0", 10), ": it is written in UTF-16, and documents are read only in UTF-8"},
        {std::string("<\0R\0/\0>\0", 8), ": it is written in UTF-16, and documents are read only in UTF-8"},
        {"<R>\n  <A x=1/>\n</R>", ": its XML has a broken attribute at line 2, column 8"},
        {"<R>\n<A>\n</B>\n</R>", ": its XML has an end tag that does not match its start tag at line 3, column 3"},
        {"<R>\n<A>\n</B>\n</R>\nQLW 06.0.0",
         ": its XML has an end tag that does not match its start tag at line 3, column 3"},
        {"<R>\r\n<A>&amp;&amp;\r\n&lt;</A>\r\n<B =x/>\r\n</R>", ": its XML has a broken start tag at line 4, column 4"},
        {"<R>\n<A>", ": its XML breaks off at line 2, column 3, before all its elements are closed"},
        {std::string("<R>\n<A>x\0y</A></R>", 17), ": it holds a NUL byte at line 2, column 5, which XML may not hold"},
    };
    for (const auto& [strText, strNote] : aCases)
    {
        // Compression must not change the note: positions refer to the unpacked text, and an empty
        // text is called empty in both forms.
        for (const bool bCompressed : {false, true})
        {
            const std::string strPath = folder.Path("tree");
            ASSERT_TRUE(bCompressed ? WriteGzipFileSafely(strPath, [&](const FileSink& sink) { return sink(strText); })
                                    : WriteFileSafely(strPath, strText));
            RylXMLInterface xml;
            EXPECT_FALSE(xml.LoadFile(strPath)) << strText;
            // Taken straight after the load that failed, so that the note belongs to this case.
            EXPECT_EQ(TakeReadFailureNote(), strNote) << strText << (bCompressed ? " compressed" : "");
        }
    }
}

// Stopped at any stage, a load fails and leaves nothing behind, and the progress hears no more of it.
TEST(Xml, ALoadTellsItsStagesAndOneThatIsStoppedLeavesAnEmptyInterface)
{
    const CTempFolder folder;
    const std::string strPath = folder.Path("tree.qzh");
    ASSERT_TRUE(SampleDocument().SaveFile(strPath, /*bCompressed=*/true));
    std::vector<EReadStage> vStages;
    // Empty during the first load, so it equals no stage and the progress lets everything through.
    // The lambda holds it by reference, and setting it later makes the same callback stop a load.
    std::optional<EReadStage> stopAt;
    const ReadProgress progress = [&](EReadStage eStage, uint64_t, uint64_t) {
        vStages.push_back(eStage);
        return eStage != stopAt;
    };

    RylXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPath, progress));
    EXPECT_EQ(xml.ReadAttributeString("Name"), "<\"é\">");
    // A stage may be reported many times as it advances. Dropping neighbouring repeats leaves the
    // order of the stages, which a jump back to an earlier one would upset.
    const auto [itEnd, itLast] = std::ranges::unique(vStages);
    vStages.erase(itEnd, itLast);
    EXPECT_EQ(vStages, (std::vector{EReadStage::Reading, EReadStage::Unpacking, EReadStage::Parsing}));

    for (const EReadStage eStage : {EReadStage::Reading, EReadStage::Unpacking, EReadStage::Parsing})
    {
        // Filled beforehand, so that IsValid shows the old document gone as well after the stop.
        RylXMLInterface loaded = SampleDocument();
        vStages.clear();
        stopAt = eStage;
        EXPECT_FALSE(loaded.LoadFile(strPath, progress));
        EXPECT_FALSE(loaded.IsValid());
        EXPECT_EQ(vStages.back(), eStage);
        // One report of the stage that was refused: after the callback returns false it is not
        // called again.
        EXPECT_EQ(std::ranges::count(vStages, eStage), 1);
    }
}

// A tab a level would make the text of deep nesting grow with the square of its depth; below a few levels each element
// goes on one line, and the document reads back the same.
TEST(Xml, DeepNestingWritesTextInProportionToItsDepth)
{
    constexpr int c_nDepth = 5000;
    RylXMLInterface xml;
    xml.NewDocument("Tree");
    // AddChild moves the cursor into the new element, so the loop nests 5000 levels deep instead
    // of adding 5000 siblings.
    for (int i = 0; i < c_nDepth; ++i)
        xml.AddChild("W");
    xml.WriteAttributeInt("Depth", c_nDepth);
    xml.WriteString("Leaf", "green & <deep>");

    const std::string strText = xml.SaveToString();
    // Start and end tag take 7 characters, and two line breaks make 9, well within 16 a level.
    // With a tab a level the indentation alone would come to about 25 million characters.
    EXPECT_LT(strText.size(), size_t(c_nDepth) * 16);
    RylXMLInterface read = Parse(strText);
    int nDepth = 0;
    while (read.GoToChild("W"))
        ++nDepth;
    EXPECT_EQ(nDepth, c_nDepth);
    EXPECT_EQ(read.ReadAttributeInt("Depth", 0), c_nDepth);
    EXPECT_EQ(read.ReadString("Leaf", ""), "green & <deep>");
    EXPECT_EQ(read.SaveToString(), strText);

    // What lies within the first levels keeps its indentation.
    EXPECT_TRUE(strText.starts_with("<?xml version=\"1.0\"?>\n<Tree>\n\t<W>\n\t\t<W>\n")) << strText.substr(0, 60);
}

// A file written while its document is built holds the text of the whole document, and the document lets go of each
// finished element as it goes, but for the last element of the root, which may still take children.
TEST(Xml, AFileWrittenAsItIsBuiltIsTheWholeDocument)
{
    // Builds the same document for both ways of saving and calls flush where the cursor is back on
    // the root. Only the callback differs, so a difference between the files comes from the
    // flushing.
    const auto Build = [](RylXMLInterface& xml, const std::function<void()>& flush) {
        xml.NewDocument("Tree", "note");
        xml.WriteAttributeString("Name", "<\"é\">");
        xml.WriteInt("Version", 7);
        flush();
        for (const char* pszSection : {"Generators", "Links", "Nodes"})
        {
            for (int i = 0; i < 3; ++i)
            {
                // Goes back into the section if it is there and adds it on the first round. This
                // works after a flush because the last element of the root is kept, though its
                // finished objects are gone.
                if (!xml.GoToChild(pszSection))
                    xml.AddChild(pszSection);
                {
                    const auto object = CXmlScope::Add(xml, "Object");
                    xml.WriteAttributeInt("ID", i);
                    xml.WriteString("Name", "x & y");
                }
                xml.GoToParent();
                flush();
            }
        }
        xml.WriteBool("Done", true);
    };

    RylXMLInterface whole;
    Build(whole, [] {});
    const CTempFolder folder;
    ASSERT_TRUE(whole.SaveFile(folder.Path("whole.qzh"), /*bCompressed=*/true));

    RylXMLInterface streamed;
    int nMostObjects = 0;
    // The document is built inside this call, which writes out what each FlushFinished lets go of
    // and then the remainder.
    ASSERT_TRUE(streamed.SaveFileAsWritten(folder.Path("streamed.qzh"), /*bCompressed=*/true, [&] {
        Build(streamed, [&] {
            streamed.FlushFinished();
            const std::string strHeld = streamed.SaveToString();
            int nObjects = 0;
            // Counts the objects still held after a flush. The most over all flushes must be 0, so
            // finished objects are released even inside a section that is itself kept.
            for (size_t i = strHeld.find("<Object"); i != std::string::npos; i = strHeld.find("<Object", i + 1))
                ++nObjects;
            nMostObjects = std::max(nMostObjects, nObjects);
        });
    }));
    EXPECT_EQ(nMostObjects, 0);
    // Equal compressed bytes mean that neither the pieces in which the text arrived nor the name
    // of the file leaves a trace in it.
    EXPECT_EQ(folder.Read("streamed.qzh"), folder.Read("whole.qzh"));
    EXPECT_EQ(ReadGzipFile(folder.Path("streamed.qzh")), whole.SaveToString());
}

// A text written as it is built may have a bound: one that would pass it is not written, the old file stays and the
// note says why, and one of just the bound is written whole; also when nothing is flushed on the way.
TEST(Xml, AFileWrittenAsItIsBuiltStopsAtItsBound)
{
    // Read by Build through a reference, so the loop below can switch flushing off without a
    // second builder.
    bool bFlush = true;
    const auto Build = [&](RylXMLInterface& xml) {
        xml.NewDocument("Tree");
        for (int i = 0; i < 50; ++i)
        {
            {
                const auto object = CXmlScope::Add(xml, "Object");
                xml.WriteAttributeInt("ID", i);
            }
            if (bFlush)
                xml.FlushFinished();
        }
    };
    RylXMLInterface whole;
    // Flushing is on here although nothing is being saved. It must then let go of nothing, since
    // this document supplies both the length and the text that the files are compared with.
    Build(whole);
    // The bound counts bytes of text before compression, so the compressed file has to be refused
    // at one byte less as well.
    const int64_t nText = std::ssize(whole.SaveToString());
    const CTempFolder folder;
    for (const auto& [bCompressed, bFlushes] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}})
    {
        SCOPED_TRACE(testing::Message() << "compressed " << bCompressed << ", flushed " << bFlushes);
        bFlush = bFlushes;
        // Written anew in each round, so that the refused save has an old file to leave alone.
        const std::string strPath = folder.Write("tree.qzh", "old");
        RylXMLInterface streamed;
        EXPECT_FALSE(streamed.SaveFileAsWritten(
            strPath, bCompressed, [&] { Build(streamed); }, nText - 1));
        EXPECT_EQ(TakeWriteFailureNote(), ": its text would take more than the " + std::to_string(nText - 1) +
                                              " bytes that the program reads of one file, so it could not be opened "
                                              "again");
        EXPECT_EQ(folder.Read("tree.qzh"), "old");
        EXPECT_TRUE(streamed.SaveFileAsWritten(
            strPath, bCompressed, [&] { Build(streamed); }, nText));
        // ReadGzipFile also reads the file that was written without compression.
        EXPECT_EQ(ReadGzipFile(strPath), whole.SaveToString());
    }
}

// Letting go of what has been written must not recurse once a level: a kept element nested a million deep would
// overflow the stack.
TEST(Xml, AFileWrittenAsItIsBuiltLetsGoOfDeepNesting)
{
    constexpr int c_nDepth = 1000000;
    std::string strText = "<Tree><Kept>";
    for (int i = 0; i < c_nDepth; ++i)
        strText += "<W>";
    for (int i = 0; i < c_nDepth; ++i)
        strText += "</W>";
    strText += "</Kept><Last/></Tree>";
    RylXMLInterface source = Parse(strText);
    // AppendCopy takes the element under the cursor of its source, so the cursor has to be on Kept
    // first.
    ASSERT_TRUE(source.GoToChild("Kept"));

    const CTempFolder folder;
    RylXMLInterface streamed;
    ASSERT_TRUE(streamed.SaveFileAsWritten(folder.Path("deep.qzh"), /*bCompressed=*/false, [&] {
        streamed.NewDocument("Tree");
        ASSERT_TRUE(streamed.AppendCopy(source));
        // Kept is still the last element of the root here and so stays. Only once Last has been
        // added can the second flush let go of it, which is the step under test.
        streamed.FlushFinished();
        ASSERT_TRUE(streamed.AddChild("Last"));
        streamed.FlushFinished();
    }));
    const std::optional<std::string> written = ReadGzipFile(folder.Path("deep.qzh"));
    ASSERT_TRUE(written);
    // The source text has no line breaks, so both sides are parsed and saved again to bring them
    // to the same form.
    EXPECT_EQ(Parse(*written).SaveToString(), Parse(strText).SaveToString());
}

using XmlWarnings = CAppTest;

// A batch run must be able to tell a file that was read whole from one of which a part was passed over.
TEST_F(XmlWarnings, AFileSaysWhatOfItWasPassedOver)
{
    const CTempFolder folder;
    ASSERT_TRUE(Parse("<R><A>1</A></R>").SaveFile(folder.Path("first"), /*bCompressed=*/true));
    ASSERT_TRUE(Parse("<S/>").SaveFile(folder.Path("second"), /*bCompressed=*/true));
    const std::string strFirst = folder.Read("first");
    const struct
    {
        std::string m_strBytes;
        std::vector<std::string> m_vWarnings;
    } aCases[] = {
        {strFirst + folder.Read("second"),
         {"holds 2 compressed streams", "Only the first root element of [" + folder.Path("tree") +
                                            "], <R>, is read; the one after it, <S>, is ignored"}},
        {strFirst + "junk", {"The 4 bytes after the compressed text of"}},
        {"<R><A>1</A></R>\n<R><A>2</A></R><!-- --><T/>", {"the 2 after it, from <R> on, are ignored"}},
        {strFirst, {}},
    };
    for (const auto& row : aCases)
    {
        // Cleared for each case, or warnings from the one before would satisfy the checks below.
        m_app.m_vMessages.clear();
        m_app.m_strOutput.clear();
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFile(folder.Write("tree", row.m_strBytes)));
        // In the third case a later root holds an A of 2, so the 1 shows that the first root was
        // read.
        EXPECT_EQ(xml.ReadInt("A", 0), 1);
        ASSERT_EQ(m_app.m_vMessages.size(), row.m_vWarnings.size());
        for (size_t i = 0; i < row.m_vWarnings.size(); ++i)
        {
            EXPECT_THAT(m_app.m_vMessages[i], testing::StartsWith("<warning>"));
            EXPECT_TRUE(m_app.Printed(row.m_vWarnings[i])) << m_app.m_strOutput;
            EXPECT_THAT(m_app.m_vMessages[i], testing::HasSubstr(folder.Path("tree")));
        }
    }
}

TEST_F(XmlWarnings, AValueThatIsNotANumberReadsAsAMissingOneAndIsNamed)
{
    // The warning gives the path and, in brackets, the Name of the elements on the way, here Trunk
    // and Spine:Length, so that one property among many can be found.
    RylXMLInterface xml = Parse("<Doc><Generator><Name>Trunk</Name><Property><Name>Spine:Length</Name>"
                                "<Value>nan</Value></Property></Generator><R X='-nan' Y='inf'/></Doc>");
    xml.GoToChild("Generator");
    xml.GoToChild("Property");
    EXPECT_EQ(xml.ReadFloat("Value", 3.0f), 3.0f);
    EXPECT_TRUE(
        m_app.Printed("The value [nan] of /Doc/Generator/Property/Value (Trunk, Spine:Length) is not a number, so it"));
    xml.ReturnToTop();
    xml.GoToChild("R");
    EXPECT_EQ(xml.ReadAttributeFloat("X", 2.0f), 2.0f);
    EXPECT_TRUE(m_app.Printed("[-nan] of /Doc/R[@X]"));
    EXPECT_EQ(xml.ReadAttributeFloat("Y", 2.0f), 2.0f);
    EXPECT_TRUE(m_app.Printed("[inf] of /Doc/R[@Y] is not a finite number"));
    // One message for each of the three reads that fell back to a default.
    EXPECT_EQ(m_app.m_vMessages.size(), 3u);
}

// Infinite numbers, and those that a float cannot hold, read as missing ones with a warning, elements and attributes
// alike; the largest float as the program writes it is still one.
TEST_F(XmlWarnings, AValueThatIsNotFiniteReadsAsAMissingOne)
{
    struct SCase
    {
        const char* m_pszText;
        bool m_bWarns;
    };
    // A float ends near 3.4028235e38, so 1e39 is too large, while the 3.40282347e+38 of the table
    // reads as the largest float. 1e-50 is too small to be told from 0 but draws no warning.
    const SCase aCases[] = {{"inf", true},
                            {"-inf", true},
                            {"INF", true},
                            {"1e39", true},
                            {"-1e39", true},
                            {"1e400", true},
                            {"3.40282347e+38", false},
                            {"-3.4e38", false},
                            {"1e-50", false},
                            {"30", false}};
    for (const SCase& row : aCases)
    {
        m_app.m_vMessages.clear();
        RylXMLInterface xml = Parse(FormatString("<Doc V='%s'><Value>%s</Value></Doc>", row.m_pszText, row.m_pszText));
        // The default of 7 equals none of the numbers in the table, so a result of 7 means that
        // the default was used.
        const float fElement = xml.ReadFloat("Value", 7.0f);
        const float fAttribute = xml.ReadAttributeFloat("V", 7.0f);
        EXPECT_EQ(m_app.m_vMessages.size(), row.m_bWarns ? 2u : 0u) << row.m_pszText;
        EXPECT_EQ(fElement == 7.0f, row.m_bWarns) << row.m_pszText;
        EXPECT_EQ(fAttribute == 7.0f, row.m_bWarns) << row.m_pszText;
        EXPECT_TRUE(std::isfinite(fElement) && std::isfinite(fAttribute)) << row.m_pszText;
    }
    // A double holds what a float cannot.
    RylXMLInterface xml = Parse("<Doc><Value>1e39</Value><Big>1e400</Big></Doc>");
    m_app.m_vMessages.clear();
    EXPECT_EQ(xml.ReadDouble("Value", 7.0), 1e39);
    EXPECT_EQ(xml.ReadDouble("Big", 7.0), 7.0);
    // The one message is for Big: 1e400 is beyond a double too, whose range ends near 1.8e308.
    EXPECT_EQ(m_app.m_vMessages.size(), 1u);
}

// A reference to the character 0 would cut its value at the NUL, and the rest would read as something that the text
// does not say (a path to another file): such a value reads as a missing one, with a warning that names it, in
// elements and attributes, in files and in memory. The values around it read whole.
TEST_F(XmlWarnings, AValueThatHoldsANulReadsAsAMissingOne)
{
    const CTempFolder folder;
    // The same character in decimal, in hexadecimal with either case of x, and with leading zeros;
    // a search for one spelling would miss the others.
    for (const char* pszNul : {"&#0;", "&#x0;", "&#X00;", "&#0000;"})
    {
        const std::string strText =
            FormatString("<Doc Name='Bark' A='x%sy' B='whole'><Path>textures/bark%s_"
                         "furrowed.jpg</Path><Count>1%s2</Count><Other>a&amp;#0;b</Other></Doc>",
                         pszNul, pszNul, pszNul);
        for (const bool bFile : {false, true})
        {
            m_app.m_vMessages.clear();
            m_app.m_strOutput.clear();
            RylXMLInterface xml;
            ASSERT_TRUE(bFile ? xml.LoadFile(folder.Write("nul.xml", strText)) : xml.LoadFromString(strText));
            EXPECT_EQ(xml.ReadString("Path", "none"), "none") << pszNul;
            // ReadText takes no default, so the missing value shows as an empty text.
            EXPECT_EQ(xml.ReadText("Path"), "");
            EXPECT_EQ(xml.ReadInt("Count", -5), -5);
            EXPECT_EQ(xml.ReadAttributeString("A", "none"), "none");
            // The attribute still counts as present; it is its value that reads as missing.
            EXPECT_TRUE(xml.HasAttribute("A"));
            EXPECT_EQ(xml.ReadAttributeString("B"), "whole");
            // Here &amp; gives the ampersand and #0; is ordinary text after it. Decoding happens
            // once, so this is no reference and must not warn.
            EXPECT_EQ(xml.ReadString("Other"), "a&#0;b");
            // Four reads touch a value with the character 0: Path twice, Count and A.
            EXPECT_EQ(m_app.m_vMessages.size(), 4u) << m_app.m_strOutput;
            EXPECT_TRUE(m_app.Printed("The value of /Doc/Path (Bark) holds the character 0 (NUL)"))
                << m_app.m_strOutput;
            EXPECT_TRUE(m_app.Printed("The value of /Doc[@A] (Bark) holds the character 0"));
        }
    }
}
