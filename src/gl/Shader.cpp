/*
 * Links a GLSL program and its variants from shader objects that the manager compiles and caches,
 * and picks one of them at each Bind. Build links the main program and, if asked, the density one
 * at once; plain and bending programs wait for the first Bind that needs them and are tried once
 * until the next Build. Bind chooses by the manager's current uniforms, makes the program current
 * and then uploads to it. A plain program that cannot be linked gives way to the main one, but a
 * bending one does not give way to an unbent one.
 */
#include "gl/Shader.h"

#include "framework/files/Paths.h"
#include "gl/GlState.h"
#include "gl/ShaderManager.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Each define ends its line, since several may follow one another in a prefix.
constexpr const char* c_pszPlainDefine = "#define PLAIN_DRAW\n";
constexpr const char* c_pszFlatNormalsDefine = "#define FLAT_NORMALS\n";
constexpr const char* c_pszShotBendDefine = "#define SHOT_BEND\n";

// The position in each list is the attribute's location or the sampler's texture unit.
constexpr const char* c_apAttributeNames[] = {
    "in_vPosition",       "in_vSlot1",          "in_vNormal",         "in_vColor",
    "in_vSecondaryColor", "in_vFogCoord",       "in_vSlot6",          "in_vSlot7",
    "in_vTexCoords",      "in_vMultiTexCoord1", "in_vMultiTexCoord2", "in_vMultiTexCoord3",
    "in_vMultiTexCoord4", "in_vMultiTexCoord5", "in_vMultiTexCoord6", "in_vMultiTexCoord7"};
constexpr const char* c_apSamplerNames[] = {
    "g_samDiffuse", "g_samNormal",     "g_samDetailDiffuse", "g_samDetailNormal", "g_samSpecularTransmissionMask",
    "g_samShadow",  "g_samNoiseKernel"};

void SetSamplerUnits(GLuint uiProgram)
{
    // glUniform1i writes to the current program. The units stay with the program, so setting them
    // once after linking is enough; a sampler that the linker dropped has location -1 and is
    // passed over.
    const CGlProgramGuard program(uiProgram);
    for (GLint nUnit = 0; nUnit < GLint(std::size(c_apSamplerNames)); ++nUnit)
        if (const GLint nLocation = glGetUniformLocation(uiProgram, c_apSamplerNames[nUnit]); nLocation != -1)
            glUniform1i(nLocation, nUnit);
}

std::string DescribeLinkFailure(GLuint uiProgram)
{
    GLint nLength = 0;
    glGetProgramiv(uiProgram, GL_INFO_LOG_LENGTH, &nLength);
    // The reported length counts the closing null and the written one does not: a log of 20
    // characters gives 21, then 20. With no log, the buffer still has one byte, and the text
    // shrinks to empty.
    std::string strLog(size_t(std::max(nLength, 1)), '\0');
    glGetProgramInfoLog(uiProgram, GLsizei(strLog.size()), &nLength, strLog.data());
    strLog.resize(size_t(nLength));
    return strLog.empty() ? "Error linking program (failed to retrieve error string)" : strLog;
}

} // namespace

bool ShadersSupported()
{
    return GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader && GLEW_VERSION_2_0;
}

void BindShaderAttributes(unsigned int uiProgram)
{
    for (GLuint uiLocation = 0; uiLocation < std::size(c_apAttributeNames); ++uiLocation)
        glBindAttribLocation(uiProgram, uiLocation, c_apAttributeNames[uiLocation]);
}

CShader::~CShader()
{
    // Asked before DeletePrograms sets the names to 0. A shader that holds no program makes no
    // OpenGL call here.
    const bool bHeldPrograms =
        std::ranges::any_of(ListPrograms(), [](const SProgram* pProgram) { return pProgram->m_uiName != 0; });
    DeletePrograms();
    // An error that deleting them raised would otherwise be blamed on whatever checks for errors next.
    if (bHeldPrograms)
        DrainGlErrors();
}

void CShader::DeletePrograms()
{
    for (SProgram* pProgram : ListPrograms())
        DeleteProgram(*pProgram);
    // Lets the plain and bending programs be tried afresh after the next Build.
    m_abPlainTried = {};
    m_abBentTried = {};
}

std::array<CShader::SProgram*, 4 + CShader::ProgramCount> CShader::ListPrograms()
{
    // A program missing from this list would not be deleted with the others.
    return {&m_sMain,       &m_sDensity,       &m_aPlain[0],    &m_aPlain[1],
            &m_aBent[Main], &m_aBent[Density], &m_aBent[Plain], &m_aBent[FlatPlain]};
}

void CShader::DeleteProgram(SProgram& program)
{
    if (program.m_uiName != 0)
        glDeleteProgram(program.m_uiName);
    // Name 0 marks a program that is not held, which is what the choice at each draw tests.
    program = {};
}

bool CShader::Build(const std::string& strVertexPath, const std::string& strVertexPrefix,
                    const std::string& strFragmentPath, const std::string& strFragmentPrefix, bool bDensity,
                    bool bPlain)
{
    DeletePrograms();
    m_strError.clear();
    m_oPlainSources.reset();

    // Comes before the links, as GetSources reads it for the density program.
    m_sSources = {strVertexPath, strVertexPrefix, strFragmentPath, strFragmentPrefix};
    const bool bBuilt = LinkSources(m_sMain, m_sSources, m_strError) && m_sMain.m_nUniformLocation != -1 &&
                        (!bDensity || LinkSources(m_sDensity, GetSources(Density), m_strError));
    // A density program that fails takes the main one with it, so a failed Build leaves nothing to
    // bind.
    if (!bBuilt)
        DeletePrograms();
    else if (bPlain)
        m_oPlainSources = SSources{strVertexPath, strVertexPrefix + c_pszPlainDefine, strFragmentPath,
                                   strFragmentPrefix + c_pszPlainDefine};
    return bBuilt;
}

const CShader::SProgram* CShader::BuildPlain(bool bFlatNormals) const
{
    if (!m_oPlainSources)
        return nullptr;
    SProgram& program = m_aPlain[bFlatNormals];
    // Marked before the attempt, so a failure is not tried again at every draw.
    if (!std::exchange(m_abPlainTried[bFlatNormals], true))
    {
        // The main program draws the same picture, only more slowly: a failure here is no reason to stop.
        std::string strError;
        if (!LinkSources(program, GetSources(bFlatNormals ? FlatPlain : Plain), strError) ||
            program.m_nUniformLocation == -1)
            DeleteProgram(program);
    }
    return program.m_uiName != 0 ? &program : nullptr;
}

CShader::EProgram CShader::ChooseProgram(bool bDensity) const
{
    if (bDensity)
        return m_sDensity.m_uiName != 0 ? Density : Main;
    if (!m_cManager.DrawsPlain())
        return Main;
    // BuildPlain links the program as it answers, so GetProgram can then hand it out. Where the
    // flat-normal one fails, the plain one is tried, then the main one is taken.
    if (m_cManager.DrawsFlatNormals() && BuildPlain(/*bFlatNormals=*/true))
        return FlatPlain;
    return BuildPlain(/*bFlatNormals=*/false) ? Plain : Main;
}

const CShader::SProgram& CShader::GetProgram(EProgram eProgram) const
{
    switch (eProgram)
    {
    case Density:
        return m_sDensity;
    case Plain:
        return m_aPlain[0];
    case FlatPlain:
        return m_aPlain[1];
    default:
        return m_sMain;
    }
}

CShader::SSources CShader::GetSources(EProgram eProgram) const
{
    SSources sources = (eProgram == Plain || eProgram == FlatPlain) && m_oPlainSources ? *m_oPlainSources : m_sSources;
    if (eProgram == Density)
        sources.m_strFragmentPath = GetPath(m_sSources.m_strFragmentPath) + "fs_density.fx";
    // Only the fragment stage reads the define; the linker then drops what the vertex stage wrote for the tangent
    // frame.
    if (eProgram == FlatPlain)
        sources.m_strFragmentPrefix += c_pszFlatNormalsDefine;
    return sources;
}

const CShader::SProgram* CShader::BuildBent(EProgram eProgram) const
{
    SProgram& program = m_aBent[eProgram];
    if (!std::exchange(m_abBentTried[eProgram], true))
    {
        // The fragment path and prefix stay as they are, so the manager's cache can give the same
        // fragment object as for the unbent program.
        SSources sources = GetSources(eProgram);
        sources.m_strVertexPrefix += c_pszShotBendDefine;
        std::string strError;
        if (!LinkSources(program, sources, strError) || program.m_nUniformLocation == -1)
            DeleteProgram(program);
    }
    // The recursion below is one step deep, since Main has no fallback of its own. Density has
    // none either: its failure makes Bind return false.
    if (program.m_uiName != 0)
        return &program;
    // As without the bend, the main program draws what a plain one would.
    return eProgram == Plain || eProgram == FlatPlain ? BuildBent(Main) : nullptr;
}

bool CShader::LinkSources(SProgram& program, const SSources& sources, std::string& strError) const
{
    // The objects belong to the manager's cache, so nothing here deletes them. A vertex failure
    // skips the fragment stage and keeps its reason in strError.
    const GLuint uiVertex =
        m_cManager.GetShaderObject(sources.m_strVertexPath, EShaderStage::Vertex, sources.m_strVertexPrefix, strError);
    const GLuint uiFragment = uiVertex != 0
                                  ? m_cManager.GetShaderObject(sources.m_strFragmentPath, EShaderStage::Fragment,
                                                               sources.m_strFragmentPrefix, strError)
                                  : 0;
    return uiFragment != 0 && Link(program, uiVertex, uiFragment, strError);
}

bool CShader::Link(SProgram& program, unsigned int uiVertexObject, unsigned int uiFragmentObject, std::string& strError)
{
    program.m_uiName = glCreateProgram();
    glAttachShader(program.m_uiName, uiVertexObject);
    glAttachShader(program.m_uiName, uiFragmentObject);
    BindShaderAttributes(program.m_uiName);
    glLinkProgram(program.m_uiName);

    GLint nLinked = GL_FALSE;
    glGetProgramiv(program.m_uiName, GL_LINK_STATUS, &nLinked);
    if (!nLinked)
    {
        strError = DescribeLinkFailure(program.m_uiName);
        return false;
    }

    // Uniform locations can be asked for only once the program is linked.
    SetSamplerUnits(program.m_uiName);
    program.m_nUniformLocation = glGetUniformLocation(program.m_uiName, "AA_avUniformsGLSL");
    program.m_nBendLocation = glGetUniformLocation(program.m_uiName, "AA_avShotBendGLSL");
    return true;
}

bool CShader::Bind(bool bDensity) const
{
    const EProgram eProgram = ChooseProgram(bDensity);
    // While the manager bends, an unbent program is no substitute: BuildBent gives a twin or null.
    const bool bBends = m_cManager.BendsShots();
    const SProgram* pProgram = bBends ? BuildBent(eProgram) : &GetProgram(eProgram);
    if (!pProgram || pProgram->m_uiName == 0)
    {
        // What would be drawn now would not be bent along the picture's spine.
        if (bBends)
            m_cManager.m_bShotBendFailed = true;
        return false;
    }

    const SProgram& program = *pProgram;
    glUseProgram(program.m_uiName);
    // The glUniform calls act on the current program, so they must follow glUseProgram.
    m_cManager.UploadUniforms(program.m_nUniformLocation);
    if (program.m_nBendLocation != -1)
        m_cManager.UploadShotBend(program.m_nBendLocation);
    return true;
}

bool CShader::Unbind()
{
    // Without OpenGL 2.0 the glUseProgram entry point may not be loaded, so it is not called.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
    return true;
}
