/*
 * Turns a shader file into a compiled OpenGL object: its text is flattened, with each #include
 * line giving way to the named file's text, and then compiled behind the caller's prefix. Expand
 * and Include call each other and append to one shared string, so the output follows reading
 * order. A failure at any depth travels back as false, and its message ends up in the caller's
 * strError. Only the compiling needs a current OpenGL context.
 */
#include "gl/ShaderSource.h"

#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "gl/GlState.h"

namespace
{

// The top file is at depth 0, so a chain of 16 includes passes and the 17th fails, which ends the
// recursion of a file that includes itself.
constexpr int c_nDeepestInclude = 16;

class CIncludeExpander
{
public:
    explicit CIncludeExpander(const std::string& strTopPath) : m_strTopPath(strTopPath) {}

    // A text has one line more than it has line feeds: the last runs to its end, and is empty after a final line
    // feed. Each line counts towards the line numbers of the messages, the empty one too.
    bool Expand(std::string_view strText, int nDepth)
    {
        for (;;)
        {
            const size_t uiFeed = strText.find('\n');
            // The line feed stays with its line, so "a\nb" yields "a\n" and then "b", and the
            // lines can be joined without a separator.
            const std::string_view strLine = strText.substr(0, uiFeed == std::string_view::npos ? uiFeed : uiFeed + 1);
            if (!Contains(strLine, "#include"))
                AppendLine(strLine);
            else if (!Include(strLine, nDepth + 1))
                return false;

            if (uiFeed == std::string_view::npos)
                return true;
            strText.remove_prefix(uiFeed + 1);
        }
    }

    const std::string& GetSource() const { return m_strSource; }
    const std::string& GetError() const { return m_strError; }

private:
    void AppendLine(std::string_view strLine)
    {
        m_strSource += strLine;
        ++m_nLines;
    }

    bool Include(std::string_view strLine, int nDepth)
    {
        const size_t uiOpen = strLine.find('"');
        // A missing opening quote carries npos over to uiClose, so the one test below catches
        // either quote missing.
        const size_t uiClose = uiOpen == std::string_view::npos ? uiOpen : strLine.find('"', uiOpen + 1);
        if (uiClose == std::string_view::npos)
            return Fail(FormatString("Malformed #include directive, line %d of [%s]\n", m_nLines, m_strTopPath));

        const std::string strPath = GetPath(m_strTopPath).append(strLine.substr(uiOpen + 1, uiClose - uiOpen - 1));
        if (nDepth > c_nDeepestInclude)
            return Fail(FormatString("Includes nested too deeply at [%s] included from [%s]\n", strPath, m_strTopPath));

        const std::optional<std::string> strText = ReadWholeFile(strPath);
        if (!strText)
            return Fail(FormatString("Failed to read include file [%s] included from [%s]\n", strPath, m_strTopPath));
        if (!Expand(*strText, nDepth))
            return false;

        // The includer's next line must not join an unfinished last line.
        if (!m_strSource.empty() && m_strSource.back() != '\n')
            m_strSource += '\n';
        return true;
    }

    bool Fail(std::string strError)
    {
        m_strError = std::move(strError);
        return false;
    }

    // Held by reference, so the path must outlive the expander.
    const std::string& m_strTopPath;
    std::string m_strSource;
    std::string m_strError;
    int m_nLines = 0;
};

std::string DescribeCompileFailure(GLuint uiShader, const std::string& strPath)
{
    GLint nLength = 0;
    glGetShaderiv(uiShader, GL_INFO_LOG_LENGTH, &nLength);
    // The reported length counts the terminating null: a log of "bad" gives 4 here and 3 from the
    // next call, which the resize uses. Without a log the buffer still holds one character.
    std::string strLog(size_t(std::max(nLength, 1)), '\0');
    glGetShaderInfoLog(uiShader, GLsizei(strLog.size()), &nLength, strLog.data());
    strLog.resize(size_t(nLength));

    if (strLog.empty())
        return "Error compiling shader (failed to retrieve error string)";
    return "[" + StripPath(strPath) + "] " + strLog;
}

} // namespace

bool ReadShaderSource(const std::string& strPath, std::string& strSource, std::string& strError)
{
    const std::optional<std::string> strText = ReadWholeFile(strPath);
    if (!strText)
    {
        strError = FormatString("Failed to read file [%s]\n", strPath);
        return false;
    }

    CIncludeExpander expander(strPath);
    if (!expander.Expand(*strText, 0))
    {
        strError = expander.GetError();
        return false;
    }
    // Appended only after full success, so a failed expansion leaves the caller's text as it was.
    strSource += expander.GetSource();
    return true;
}

unsigned int CreateShaderObject(const std::string& strPath, EShaderStage eStage, const std::string& strPrefix,
                                std::string& strError)
{
    std::string strSource = strPrefix;
    if (!ReadShaderSource(strPath, strSource, strError))
        return 0;

    const GLenum eType = eStage == EShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    // Below OpenGL 2.0 glCreateShader may not be loaded, so the version is tested before the call.
    const GLuint uiShader = GLEW_VERSION_2_0 ? glCreateShader(eType) : 0;
    if (uiShader == 0)
    {
        strError = "Failed to create shader object";
        return 0;
    }

    const char* pSource = strSource.c_str();
    glShaderSource(uiShader, 1, &pSource, nullptr);
    glCompileShader(uiShader);

    GLint nCompiled = GL_FALSE;
    glGetShaderiv(uiShader, GL_COMPILE_STATUS, &nCompiled);
    if (nCompiled)
        return uiShader;

    // The log belongs to the shader object, so it is read before the deletion.
    strError = DescribeCompileFailure(uiShader, strPath);
    glDeleteShader(uiShader);
    return 0;
}
