#include "app/ComputeCommand.h"
#include "framework/text/Text.h"
#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"

#include <gmock/gmock.h>

#include <sstream>

namespace
{
using Arguments = std::vector<std::string>;

constexpr char c_szModel[] = R"(<Quercoria><Window/>
<Generators>
  <Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>
  <Generator Type="Spine"><Name>Trunk</Name><GUID>trunk</GUID></Generator>
</Generators>
<Links><Link><SourceGUID>tree</SourceGUID><TargetGUID>trunk</TargetGUID></Link></Links>
</Quercoria>)";

class ComputeCommand : public CAppTest
{
protected:
    EExitStatus Run(const Arguments& vArguments)
    {
        std::string strError;
        std::ostringstream out;
        const EExitStatus eStatus = RunCompute(ParseCommandLine(vArguments, strError).value(), out);
        m_strPrinted = out.str();
        return eStatus;
    }

    CTempFolder m_folder;
    const std::string m_strModel = m_folder.Write("model.qzh", c_szModel);
    std::string m_strPrinted;
};
} // namespace

TEST(CommandLine, KeepsEditsInOrderAndTakesValuesThatLookLikeOptions)
{
    std::string strError;
    const SCommandLine command =
        ParseCommandLine(Arguments{"-randomize", "-7", "a.qzh", "-set", "Trunk", "X", "-h", "-compute"}, strError)
            .value();
    EXPECT_EQ(command.m_strModel, "a.qzh");
    ASSERT_EQ(command.m_vEdits.size(), 2u);
    EXPECT_EQ(std::get<SRandomizeEdit>(command.m_vEdits[0]).m_nSeed, -7);
    EXPECT_EQ(std::get<SSetPropertyEdit>(command.m_vEdits[1]).m_strValue, "-h");
    EXPECT_FALSE(command.m_bHelp);
}

TEST(CommandLine, SaysWhatIsWrong)
{
    const std::pair<Arguments, const char*> aCases[] = {
        {{"a.qzh", "-fly"}, "unknown option -fly"},
        {{"a.qzh", "-set", "Trunk", "X"}, "expected -set"},
        {{"a.qzh", "-randomize", "7x", "-compute"}, "expected -randomize"},
        {{"a.qzh", "b.qzh"}, "more than one model"},
        {{"-compute"}, "no model"},
        {{"-store_process", "out"}, "no model"},
        {{"a.qzh", "-dbimages", "jobs.txt"}, "from its job list"},
        {{"a.qzh", "-store_process", "out", "-compute"}, "neither"},
        {{"a.qzh", "-output", "b.qzh"}, "needs -compute"},
    };
    for (const auto& [vArguments, pszReason] : aCases)
    {
        std::string strError;
        EXPECT_FALSE(ParseCommandLine(vArguments, strError));
        EXPECT_THAT(strError, testing::HasSubstr(pszReason));
    }
}

TEST_F(ComputeCommand, FailsOnAFileOrAnEdit)
{
    EXPECT_EQ(Run({m_folder.Path("missing.qzh"), "-compute"}), EExitStatus::Failure);
    EXPECT_EQ(Run({m_strModel, "-set", "Nobody", "X", "1", "-compute", "-output", m_folder.Path("out.qzh")}),
              EExitStatus::Failure);
    EXPECT_EQ(m_strPrinted, "");
    EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
    EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("no/out.qzh")}), EExitStatus::Failure);
    EXPECT_EQ(Run({m_strModel, "-export_raw", m_folder.Path("no/out.raw")}), EExitStatus::Failure);
    // A tree that is cut short for want of memory is no success either.
    EXPECT_EQ(Run({m_strModel, "-set", "Trunk", "Generation:Mode", "3", "-set", "Trunk", "Generation:Absolute:Number",
                   "1000000000", "-compute", "-output", m_folder.Path("out.qzh")}),
              EExitStatus::Failure);
    EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
}

TEST_F(ComputeCommand, PrintsTheFiguresOfTheEditedTreeAndSavesIt)
{
    const std::string strOutput = m_folder.Path("out.qzh");
    ASSERT_EQ(Run({m_strModel, "-set", "Trunk", "Generation:Mode", "3", "-set", "Trunk", "Generation:Absolute:Number",
                   "5", "-randomize", "9", "-compute", "-output", strOutput}),
              EExitStatus::Success);
    ASSERT_THAT(m_strPrinted, testing::MatchesRegex("6 nodes, [1-9][0-9]* triangles, [0-9]+ ms\n"));

    const std::string strTriangles = std::to_string(ParseInt(m_strPrinted.substr(m_strPrinted.find(',') + 1)));
    EXPECT_THAT(ReadGzipFile(strOutput).value(), testing::HasSubstr("<TotalTriangles>" + strTriangles + "<"));
    ASSERT_EQ(Run({strOutput, "-compute"}), EExitStatus::Success);
    EXPECT_THAT(m_strPrinted, testing::StartsWith("6 nodes, " + strTriangles + " triangles"));
}
