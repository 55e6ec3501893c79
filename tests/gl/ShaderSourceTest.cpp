/*
 * Expands #include lines in files written to a temporary folder and checks the resulting text and
 * the error messages. ReadShaderSource appends to the source it is given, so a prefix can be put
 * there first.
 */
#include "gl/ShaderSource.h"
#include "framework/text/Format.h"
#include "support/framework/TempFolder.h"

#include <filesystem>
#include <gmock/gmock.h>

TEST(ShaderSource, ExpandsIncludesFromTheTopFilesFolder)
{
    const CTempFolder folder;
    const std::string strLongLine = std::string(5000, 'x') + "\n";
    std::filesystem::create_directory(folder.Path("sub"));
    // Names b.fx without a folder although a.fx lies in sub: includes are looked up from the top
    // file's folder, at whatever depth they occur.
    folder.Write("sub/a.fx", "a\n  #include \"b.fx\" // why\n");
    // Has no final newline, yet the text after it must start on a new line, or the define would
    // swallow it. Files that end in a newline gain no blank line.
    folder.Write("b.fx", "#define B");

    std::string strSource = "prefix\n", strError;
    EXPECT_TRUE(
        ReadShaderSource(folder.Write("top.fx", "#include \"sub/a.fx\"\n" + strLongLine + "end"), strSource, strError));
    EXPECT_EQ(strSource, "prefix\na\n#define B\n" + strLongLine + "end");
}

TEST(ShaderSource, ExplainsFailures)
{
    const CTempFolder folder;
    const std::string strTop = folder.Path("top.fx");
    folder.Write("two.fx", "1\n2\n"); // three lines: the last is empty
    folder.Write("unfinished.fx", "1\n2");
    folder.Write("bad.fx", "b\n#include \"x\n");
    folder.Write("broken.fx", "#include \"missing.fx\"\n");

    // Lines are counted in the text as far as it has been expanded.
    const auto Malformed = [&](int nLine) {
        return FormatString("Malformed #include directive, line %d of [%s]\n", nLine, strTop);
    };
    const std::pair<std::string, std::string> aCases[] = {
        {"#include \"two.fx\"\n#include \"x\n", Malformed(3)},
        {"#include \"unfinished.fx\"\n#include \"x\n", Malformed(2)},
        {"#include \"two.fx\"\n#include \"bad.fx\"\n", Malformed(4)},
        {"#include \"broken.fx\"\n", "missing.fx] included from [" + strTop + "]"},
        {"#include \"top.fx\"\n#include \"top.fx\"\n", "nested too deeply"}};
    // Shared by the cases, so what a failed call leaves behind must not shift the line numbers of
    // the next.
    std::string strSource, strError;
    for (const auto& [strText, strReason] : aCases)
    {
        EXPECT_FALSE(ReadShaderSource(folder.Write("top.fx", strText), strSource, strError));
        EXPECT_THAT(strError, testing::HasSubstr(strReason));
    }

    EXPECT_FALSE(ReadShaderSource("missing.fx", strSource, strError));
    EXPECT_EQ(strError, "Failed to read file [missing.fx]\n");
}
