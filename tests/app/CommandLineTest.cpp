/*
 * Tests the command line at three depths. The parser tests hand argument lists to ParseCommandLine
 * and look at the edits or at the reason for a refusal. The fixture's Run passes a parsed command
 * to RunCompute inside the test process, where the figures, messages and exit status can be read
 * directly. The other tests start the built program through QProcess, because they need a real
 * exit code, standard error, environment, resource limit or kill. Files go into a temporary folder
 * that the fixture owns, so a test can also check what a run left behind.
 */
#include "app/ComputeCommand.h"
#include "framework/files/Files.h"
#include "framework/text/Text.h"
#include "model/document/TreeDocument.h"
#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"
#include "support/model/ForceFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <sstream>

namespace
{
using Arguments = std::vector<std::string>;

// One trunk linked below the tree. The edits in the tests address the second generator by its
// name, Trunk.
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
    // The arguments must be ones that parse, since value() throws on a refusal; the parser's
    // refusals are tested without this fixture. Each call replaces m_strPrinted, so a check of it
    // concerns the latest run only.
    EExitStatus Run(const Arguments& vArguments)
    {
        std::string strError;
        std::ostringstream out;
        const EExitStatus eStatus = RunCompute(ParseCommandLine(vArguments, strError).value(), out);
        m_strPrinted = out.str();
        return eStatus;
    }

    // Must stay declared before m_strModel, whose initializer writes the model into this folder.
    CTempFolder m_folder;
    const std::string m_strModel = m_folder.Write("model.qzh", c_szModel);
    std::string m_strPrinted;
};
} // namespace

TEST(CommandLine, KeepsEditsInOrderAndTakesValuesThatLookLikeOptions)
{
    std::string strError;
    // Both -7 and -h stand where a value is expected, as the seed and as the property's new value,
    // so neither may be read as an option. The model's name may come between the edits.
    const SCommandLine command =
        ParseCommandLine(Arguments{"-randomize", "-7", "a.qzh", "-set", "Trunk", "X", "-h", "-compute"}, strError)
            .value();
    EXPECT_EQ(command.m_strModel, "a.qzh");
    ASSERT_EQ(command.m_vEdits.size(), 2u);
    EXPECT_EQ(std::get<SRandomizeEdit>(command.m_vEdits[0]).m_nSeed, -7);
    EXPECT_EQ(std::get<SSetPropertyEdit>(command.m_vEdits[1]).m_strValue, "-h");
    EXPECT_FALSE(command.m_bHelp);
}

// The seeds cover trailing text, an empty value and 2147483648, which is one more than a signed
// 32-bit integer holds and must be refused rather than wrapped. The -set case lacks its third
// value.
TEST(CommandLine, SaysWhatIsWrong)
{
    const std::pair<Arguments, const char*> aCases[] = {
        {{"a.qzh", "-fly"}, "unknown option -fly"},
        {{"a.qzh", "-set", "Trunk", "X"}, "expected -set"},
        {{"a.qzh", "-randomize", "7x", "-compute"}, "expected -randomize"},
        {{"a.qzh", "-randomize", "2147483648", "-compute"}, "expected -randomize"},
        {{"a.qzh", "-randomize", "", "-compute"}, "expected -randomize"},
        {{"a.qzh", "b.qzh"}, "more than one model"},
        {{"-compute"}, "no model"},
        {{"-store_process", "out"}, "no model"},
        {{"a.qzh", "-dbimages", "jobs.txt"}, "from its job list"},
        {{"a.qzh", "-store_process", "out", "-compute"}, "neither"},
        {{"a.qzh", "-output", "b.qzh"}, "needs -compute"},
        {{"a.qzh", "-compute", "-output", "b.qzh", "-output", "c.qzh"}, "-output is given more than once"},
        {{"-dbimages", "a.txt", "-dbimages", "b.txt"}, "-dbimages is given more than once"},
        {{"a.qzh", "-store_process", "a", "-store_process", "b"}, "-store_process is given more than once"},
        {{"a.qzh", "-export_raw", "a", "-export_raw", "b"}, "-export_raw is given more than once"},
    };
    for (const auto& [vArguments, pszReason] : aCases)
    {
        // A fresh string for each case keeps the reason of an earlier one from satisfying the
        // check.
        std::string strError;
        EXPECT_FALSE(ParseCommandLine(vArguments, strError));
        EXPECT_THAT(strError, testing::HasSubstr(pszReason));
    }
}

TEST_F(ComputeCommand, FailsOnAFileOrAnEdit)
{
    EXPECT_EQ(Run({m_folder.Path("missing.qzh"), "-compute"}), EExitStatus::Failure);
    // These arguments parse, so the failure comes from applying the edit: no generator is called
    // Nobody. The run has to stop there, with no figures printed and no file saved.
    EXPECT_EQ(Run({m_strModel, "-set", "Nobody", "X", "1", "-compute", "-output", m_folder.Path("out.qzh")}),
              EExitStatus::Failure);
    EXPECT_EQ(m_strPrinted, "");
    EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
    // A value that is not one of the property's type grows nothing.
    for (const char* pszValue : {"abc", "inf", "12x"})
    {
        // The three values stand for text that is no number, a number that is not finite, and a
        // number with something after it.
        EXPECT_EQ(Run({m_strModel, "-set", "Trunk", "Spine:Length", pszValue, "-compute", "-output",
                       m_folder.Path("out.qzh")}),
                  EExitStatus::Failure);
        EXPECT_EQ(m_strPrinted, "");
        EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
    }
    EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("no/out.qzh")}), EExitStatus::Failure);
    EXPECT_EQ(Run({m_strModel, "-export_raw", m_folder.Path("no/out.raw")}), EExitStatus::Failure);
    // A tree that is cut short for want of memory is no success either.
    EXPECT_EQ(Run({m_strModel, "-set", "Trunk", "Generation:Mode", "3", "-set", "Trunk", "Generation:Absolute:Number",
                   "1000000000", "-compute", "-output", m_folder.Path("out.qzh")}),
              EExitStatus::Failure);
    // The same output path serves the runs above, and each of them must fail without creating it,
    // so a file found here would come from one of them.
    EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
    // So is one whose piece is left out for needing more vertices than any one piece may hold.
    EXPECT_EQ(Run({m_strModel, "-set", "Trunk", "Segments:Style", "3", "-set", "Trunk", "Segments:Length", "100000",
                   "-set", "Trunk", "Segments:Radial", "100000", "-compute", "-output", m_folder.Path("out.qzh")}),
              EExitStatus::Failure);
    EXPECT_FALSE(FileExists(m_folder.Path("out.qzh")));
}

TEST_F(ComputeCommand, PrintsTheFiguresOfTheEditedTreeAndSavesIt)
{
    const std::string strOutput = m_folder.Path("out.qzh");
    ASSERT_EQ(Run({m_strModel, "-set", "Trunk", "Generation:Mode", "3", "-set", "Trunk", "Generation:Absolute:Number",
                   "5", "-randomize", "9", "-compute", "-output", strOutput}),
              EExitStatus::Success);
    // The five trunks and the tree itself make 6 nodes. The time differs from run to run, so only
    // its form is checked.
    ASSERT_THAT(m_strPrinted, testing::MatchesRegex("6 nodes, [1-9][0-9]* triangles, [0-9]+ ms\n"));

    // Takes the number after the first comma: from "6 nodes, 480 triangles, 12 ms" it reads 480.
    const std::string strTriangles = std::to_string(ParseInt(m_strPrinted.substr(m_strPrinted.find(',') + 1)));
    EXPECT_THAT(ReadGzipFile(strOutput).value(), testing::HasSubstr("<TotalTriangles>" + strTriangles + "<"));
    // The saved file is computed again without any edits. The same figures come out only if the
    // edits were stored in it.
    ASSERT_EQ(Run({strOutput, "-compute"}), EExitStatus::Success);
    EXPECT_THAT(m_strPrinted, testing::StartsWith("6 nodes, " + strTriangles + " triangles"));
}

// A device or a pipe named as the output takes the model; an existing file of any other kind is never replaced.
TEST_F(ComputeCommand, SavesIntoADeviceAndSaysWhyASaveFailed)
{
    // Creating a device node takes root's rights, so other users run only the part after this
    // block.
    if (geteuid() == 0)
    {
        // On Linux, major 1 with minor 3 is the null device, which swallows what is written, and
        // minor 7 is the full device, where every write fails for want of space.
        ASSERT_EQ(mknod(m_folder.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(mknod(m_folder.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("null")}), EExitStatus::Success);
        EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("full")}), EExitStatus::Failure);
        EXPECT_TRUE(m_app.Printed("error saving to the file [" + m_folder.Path("full") + "]: no space is left on the"));
        for (const char* pszDevice : {"null", "full"})
        {
            struct stat status
            {
            };
            // Both must still be character devices afterwards. A save that renamed a finished file
            // over the path would have left a regular file there.
            EXPECT_TRUE(stat(m_folder.Path(pszDevice).c_str(), &status) == 0 && S_ISCHR(status.st_mode));
        }
    }
    EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("no/out.qzh")}), EExitStatus::Failure);
    EXPECT_TRUE(m_app.Printed("[" + m_folder.Path("no/out.qzh") + "]: the folder '" + m_folder.Path("no") +
                              "' does not exist"));
    m_folder.Write("afile", "");
    EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("afile/out.qzh")}), EExitStatus::Failure);
    EXPECT_TRUE(m_app.Printed("[" + m_folder.Path("afile/out.qzh") + "]: '" + m_folder.Path("afile") +
                              "' is a file, not a folder"));
    // Nothing reads from this pipe. An ordinary open for writing would wait for a reader without
    // end, so the run has to notice this and fail.
    ASSERT_EQ(mkfifo(m_folder.Path("pipe").c_str(), 0666), 0);
    EXPECT_EQ(Run({m_strModel, "-compute", "-output", m_folder.Path("pipe")}), EExitStatus::Failure);
    EXPECT_TRUE(m_app.Printed("[" + m_folder.Path("pipe") + "]: no program reads from the pipe"));
}

// Each refusal names what is wrong with which file.
TEST_F(ComputeCommand, AFileThatCannotBeTakenSaysWhy)
{
    // Two of the three links name a GUID that no generator has, one as its target (nobody) and one
    // as its source (gone). The file still loads, and the message counts both.
    const std::string strStray = m_folder.Write("stray.qzh", R"(<Quercoria><Window/><Generators>
  <Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>
  <Generator Type="Spine"><Name>Trunk</Name><GUID>trunk</GUID></Generator>
</Generators><Links>
  <Link><SourceGUID>tree</SourceGUID><TargetGUID>trunk</TargetGUID></Link>
  <Link><SourceGUID>tree</SourceGUID><TargetGUID>nobody</TargetGUID></Link>
  <Link><SourceGUID>gone</SourceGUID><TargetGUID>trunk</TargetGUID></Link>
</Links></Quercoria>)");
    const struct
    {
        Arguments m_vArguments;
        EExitStatus m_eStatus;
        std::string m_strSaid;
    } aCases[] = {
        {{m_strModel, "-compute", "-output", "/proc/self/mem"},
         EExitStatus::Failure,
         "[/proc/self/mem]: its folder takes no new files"},
        {{strStray, "-compute"}, EExitStatus::Success, "2 links name generators that the file does not have"},
    };
    for (const auto& row : aCases)
    {
        // Clears what earlier rows printed, so that each message is found in the output of its own
        // run.
        m_app.m_strOutput.clear();
        EXPECT_EQ(Run(row.m_vArguments), row.m_eStatus) << row.m_strSaid;
        EXPECT_TRUE(m_app.Printed(row.m_strSaid)) << m_app.m_strOutput;
    }
}

// The program is handed paths that hold control characters, which no name is meant to hold.
TEST_F(ComputeCommand, APathOfTheCommandLineWithAControlCharacterIsRefusedBeforeAnythingIsRead)
{
    const std::string strProgram = SysApp().GetApplicationFolder() + "/quercoria";
    // The expected texts show the control characters in escaped form, such as \x0A for the line
    // feed. Printed raw, that one would split the message in two, which the count of line ends
    // below would catch.
    const std::pair<Arguments, std::string> aCases[] = {
        {{m_strModel, "-compute", "-output", m_folder.Path("out\n.qzh")}, "out\\x0A.qzh] cannot be used"},
        {{m_strModel, "-export_raw", m_folder.Path("raw\x01")}, "it holds the control character 0x01"},
        {{m_folder.Path("model\x1b.qzh"), "-compute"}, "model\\x1B.qzh"},
    };
    for (const auto& [vArguments, strSaid] : aCases)
    {
        QProcess program;
        QStringList arguments;
        for (const std::string& strArgument : vArguments)
            arguments.append(QString::fromStdString(strArgument));
        program.start(QString::fromStdString(strProgram), arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 1) << strSaid;
        const std::string strError = program.readAllStandardError().toStdString();
        EXPECT_THAT(strError, testing::HasSubstr(strSaid));
        EXPECT_EQ(std::ranges::count(strError, '\n'), 1) << strError;
    }
    // The one file is the model that the fixture wrote.
    EXPECT_EQ(QDir(m_folder.Path().c_str()).entryList(QDir::Files).size(), 1) << "nothing was written";
}

TEST_F(ComputeCommand, ARawExportWritesTheMeshForcesAndFailsWithoutAny)
{
    // The fixture's model has no forces, so there is nothing to export, and no empty file may be
    // left behind.
    EXPECT_EQ(Run({m_strModel, "-export_raw", m_folder.Path("out.raw")}), EExitStatus::Failure);
    EXPECT_TRUE(m_app.Printed("Nothing to export to [" + m_folder.Path("out.raw") + "]"));
    EXPECT_FALSE(QFileInfo::exists(m_folder.Path("out.raw").c_str()));

    // Builds a model with a mesh force and saves it, because the command takes its model from a
    // file.
    CTreeDocument document;
    ASSERT_TRUE(document.Load(m_strModel));
    CTreeModel& model = document.m_cTreeModel;
    const int nMesh = AddFloorMesh(model);
    model.GetAssets().GetMesh(nMesh)->Embedded = true;
    CForceObject* pForce = AddForce(model, EForceType::Mesh, nMesh);
    pForce->DropMaterial(model.GetAssets().GetMaterials()[model.GetAssets().AddMaterial("Stone")].ID);
    ASSERT_TRUE(document.Save(m_folder.Path("floor.qzh")));
    EXPECT_EQ(Run({m_folder.Path("floor.qzh"), "-export_raw", m_folder.Path("out.raw")}), EExitStatus::Success);
    EXPECT_THAT(ReadWholeFile(m_folder.Path("out.raw")).value_or(""), testing::HasSubstr("Mesh"));
}

// The program is killed at moments spread over a run that grows a large tree and saves it over an older file.
TEST_F(ComputeCommand, AProgramKilledWhileItSavesLeavesTheOldFileOrTheNewOneAndNothingElse)
{
    const std::string strProgram = SysApp().GetApplicationFolder() + "/quercoria";
    const std::string strSample = SysApp().GetApplicationFolder() + "/../samples/broadleaf.qzh";
    const std::string strOutput = m_folder.Path("out.qzh");
    const std::string strOld = ReadWholeFile(m_strModel).value();
    // Answers true when the program ended by itself and false when it was killed. The second wait
    // matters after a kill: it lets the process end before the caller looks at the files.
    const auto RunAndKillAfter = [&](std::chrono::milliseconds delay) {
        QProcess program;
        program.start(QString::fromStdString(strProgram),
                      {QString::fromStdString(strSample), "-compute", "-output", QString::fromStdString(strOutput)});
        EXPECT_TRUE(program.waitForStarted());
        if (!program.waitForFinished(int(delay.count())))
            program.kill();
        program.waitForFinished();
        return program.exitStatus() == QProcess::NormalExit;
    };

    const auto start = std::chrono::steady_clock::now();
    // The first run is left to finish within a minute. It shows that the save works and gives the
    // time over which the kills are spread.
    ASSERT_TRUE(RunAndKillAfter(std::chrono::minutes(1)));
    const auto fullRun =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(ReadGzipFile(strOutput));

    // A new file differs from run to run in the identities that a load gives forces, so it is known by being whole.
    constexpr int c_nMoments = 16;
    int nKeptOld = 0;
    for (int nMoment = 1; nMoment <= c_nMoments; ++nMoment)
    {
        m_folder.Write("out.qzh", strOld);
        // If the full run took 1600 ms, the kills come at 100, 200 and so on up to 1600 ms. A run
        // that is quicker this time may finish before its kill, which is allowed.
        RunAndKillAfter(fullRun * nMoment / c_nMoments);
        const std::optional<std::string> strFound = ReadGzipFile(strOutput);
        ASSERT_TRUE(strFound) << "killed after " << nMoment << '/' << c_nMoments;
        nKeptOld += strFound == strOld;
        CTreeDocument document;
        EXPECT_TRUE(document.Load(strOutput));
        // The two files are model.qzh and out.qzh. Hidden ones are listed too, so that a temporary
        // file left by the killed program is noticed; a kill gives it no chance to tidy up.
        EXPECT_EQ(QDir(m_folder.Path().c_str()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    // Without a run that was stopped before its save took effect, the loop would have shown only
    // finished saves.
    EXPECT_GT(nKeptOld, 0) << "every kill came too late";
}

// More threads than the system gives a process would kill the program in its first parallel region.
TEST_F(ComputeCommand, AThreadCountFarPastTheProcessorsIsLowered)
{
    QProcess program;
    // The process gets exactly the environment it is given, so the variable is added to a copy of
    // the present one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_NUM_THREADS", "100000");
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(SysApp().GetApplicationFolder() + "/quercoria"),
                  {QString::fromStdString(m_strModel), "-compute"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string strErrors = program.readAllStandardError().toStdString();
    EXPECT_THAT(strErrors, testing::StartsWith("quercoria: OMP_NUM_THREADS asks for 100000 threads; the program "
                                               "computes with "));
    EXPECT_EQ(std::ranges::count(strErrors, '\n'), 1) << strErrors;
}

// A limit on the address space, which a user sets with ulimit -v, leaves the window's run room to draw: the heaps of
// its threads and of the graphics driver do not reserve it all before anything is stored.
TEST_F(ComputeCommand, AnImageJobRunsUnderALimitOnTheAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    const std::string strProgram = SysApp().GetApplicationFolder() + "/quercoria";
    const std::string strSample = SysApp().GetApplicationFolder() + "/../samples/palm.qzh";
    const std::string strImage = m_folder.Path("palm.png");
    // Tabs separate the fields of a job: the model, the image, its side in pixels and a colour
    // value.
    const std::string strJobs = m_folder.Write("jobs.txt", strSample + "\t" + strImage + "\t128\tFFFFFF\n");
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        // Removes the image of the run before, so that the check below sees only what this one
        // wrote.
        std::filesystem::remove(strImage);
        QProcess program;
        // With -c, bash takes the arguments after the script as $0 and $1, so the paths need no
        // quoting of their own. The limit counts in units of 1024 bytes, and exec puts the program
        // in the shell's place, so the exit status is the program's.
        program.start("bash", {"-c", "ulimit -v 4000000 && exec \"$0\" -dbimages \"$1\"",
                               QString::fromStdString(strProgram), QString::fromStdString(strJobs)});
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(std::filesystem::exists(strImage));
    }
}

// Under a limit of 4 GB on the address space the memory budget is 2 GB, of which an image may take half a gigabyte.
TEST_F(ComputeCommand, AnImageTooLargeForTheMemoryBudgetIsRefusedBeforeTheModelIsRead)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
    const std::string strProgram = SysApp().GetApplicationFolder() + "/quercoria";
    const std::string strSample = SysApp().GetApplicationFolder() + "/../samples/palm.qzh";
    // The limit of 4000000 units of 1024 bytes is 4096000000 bytes. An eighth of it is 512000000
    // bytes, the 488.3 MB in the message. The 4618 there fits 24 bytes a pixel, at which 6000 x
    // 6000 pixels would take 864000000 bytes.
    const std::string strJobs = m_folder.Write("jobs.txt", strSample + "\tpalm.png\t6000\tFFFFFF\n");
    QProcess program;
    program.start("bash", {"-c", "ulimit -v 4000000 && exec \"$0\" -dbimages \"$1\"",
                           QString::fromStdString(strProgram), QString::fromStdString(strJobs)});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // Joins both streams, so that the checks hold whichever one the program writes to.
    const std::string strPrinted =
        program.readAllStandardOutput().toStdString() + program.readAllStandardError().toStdString();
    EXPECT_THAT(strPrinted, testing::HasSubstr("An image of 6000 x 6000 pixels would take more than the 488.3 MB of "
                                               "memory that the program gives to one image; a square one may have at "
                                               "most 4618 pixels a side."));
    // Reading the model would be expected to mention its name, so the name's absence shows that
    // the size was refused first.
    EXPECT_THAT(strPrinted, testing::Not(testing::HasSubstr("palm.qzh"))) << "the model was read";
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("palm.png")));
}
