/*
 * Holds the uniform values as an array of floats, four to a slot, and the compiled shader objects
 * that the programs are linked from. The setters change the array alone; the values reach OpenGL
 * when CShader::Bind calls UploadUniforms. The same array decides which program Bind takes,
 * through DrawsPlain and DrawsFlatNormals, so a setter can change the program as well as its
 * input. The bend has an array of its own, uploaded to programs that have a place for it.
 */
#include "gl/ShaderManager.h"

#include "framework/app/Messages.h"
#include "framework/math/RylMatrix4.h"
#include "gl/GlState.h"

#include <algorithm>

namespace
{
// One of what the plain programs leave out, switched on when its uniform component is past the edge: the test that
// the shaders make of it in "uniforms.fx", so that a NaN goes the same way.
struct SPlainSwitch
{
    EShaderUniformSlot m_eSlot;
    int m_nComponent;
    float m_fEdge;
    bool m_bOnBelow; // on below the edge, where the others are on above it

    // A value on the edge is off, as is a NaN, for which both comparisons are false: a
    // LevelOfDetail x of 0.4 is on, 1.0 is off.
    bool IsOn(float fValue) const { return m_bOnBelow ? fValue < m_fEdge : fValue > m_fEdge; }
};

// The wind, a blend towards the next level of detail, a weld, a transmission mask, an unlit view and the normal map.
constexpr SPlainSwitch c_aPlainSwitches[] = {
    {EShaderUniformSlot::WindTime, 3, 0.5f, false},      {EShaderUniformSlot::LevelOfDetail, 0, 1.0f, true},
    {EShaderUniformSlot::MaterialBlend, 2, 0.0f, false}, {EShaderUniformSlot::PassFlags, 2, 0.5f, false},
    {EShaderUniformSlot::PassFlags, 3, 0.5f, false},     {EShaderUniformSlot::NormalMapView, 0, 0.5f, false}};
} // namespace

CShaderManager::CShaderManager()
{
    for (int i = 0; i < c_nShadowOffsetCount; ++i)
    {
        const auto [nX, nY] = c_aShadowSampleOffsets[i];
        SetVector2(EShaderUniformSlot(c_nShadowOffsetFirstSlot + i), float(nX), float(nY));
    }
}

CShaderManager::~CShaderManager()
{
    ClearCache();
}

void CShaderManager::SetPrefixes(std::string strVertex, std::string strFragment)
{
    // Read by later CreateShader calls; a shader already built keeps its own copy for the programs
    // it links later.
    m_strVertexPrefix = std::move(strVertex);
    m_strFragmentPrefix = std::move(strFragment);
}

std::unique_ptr<CShader> CShaderManager::CreateShader(const std::string& strVertexPath,
                                                      const std::string& strFragmentPath, bool bDensity, bool bPlain)
{
    auto pShader = std::make_unique<CShader>(*this);
    if (pShader->Build(strVertexPath, m_strVertexPrefix, strFragmentPath, m_strFragmentPrefix, bDensity, bPlain))
        return pShader;

    // Copied out before the failed shader is destroyed. A later success does not clear it.
    m_strLastError = pShader->GetError();
    return nullptr;
}

unsigned int CShaderManager::GetShaderObject(const std::string& strPath, EShaderStage eStage,
                                             const std::string& strPrefix, std::string& strError)
{
    // One file may be compiled with the prefix of the plain programs as well.
    std::string strKey = strPrefix + strPath;
    if (const auto it = m_mapShaderObjects.find(strKey); it != m_mapShaderObjects.end())
        return it->second;

    const GLuint uiObject = CreateShaderObject(strPath, eStage, strPrefix, strError);
    // A failure is not cached, so the next request compiles again and can report its own reason.
    if (uiObject != 0)
        m_mapShaderObjects.emplace(std::move(strKey), uiObject);
    return uiObject;
}

bool CShaderManager::DrawsPlain() const
{
    // The six switches must all be off. Slot and component give the float's index: w of WindTime
    // is 4 * 38 + 3 = 155.
    return m_bPlainAllowed && std::ranges::none_of(c_aPlainSwitches, [this](const SPlainSwitch& on) {
               return on.IsOn(m_afUniforms[size_t(4 * int(on.m_eSlot) + on.m_nComponent)]);
           });
}

bool CShaderManager::DrawsFlatNormals() const
{
    return m_afUniforms[size_t(4 * int(EShaderUniformSlot::NormalMapView) + 3)] > 0.5f;
}

void CShaderManager::ClearCache()
{
    // OpenGL keeps a deleted shader object for as long as a program has it attached, so linked
    // programs go on working.
    for (const auto& [strPath, uiObject] : m_mapShaderObjects)
        glDeleteShader(uiObject);
    m_mapShaderObjects.clear();
}

void CShaderManager::Write(EShaderUniformSlot eSlot, int nFirstComponent, const float* pValues, int nCount)
{
    const int nFirst = 4 * int(eSlot) + nFirstComponent;
    // A run that would pass the end is dropped whole: a matrix at slot 90 would end at float 376,
    // beyond the 372 of 93 slots.
    if (RYL_CHECK(nFirst >= 0 && nFirst + nCount <= int(m_afUniforms.size())))
        std::copy_n(pValues, nCount, m_afUniforms.begin() + nFirst);
}

void CShaderManager::SetMatrix(EShaderUniformSlot eSlot, const float* pMatrix)
{
    Write(eSlot, 0, pMatrix, 16);
}

void CShaderManager::SetMatrix(EShaderUniformSlot eSlot, const RylMatrix4& matrix)
{
    SetMatrix(eSlot, matrix.m);
}

void CShaderManager::SetMatrixTransposed(EShaderUniformSlot eSlot, const RylMatrix4& matrix)
{
    SetMatrix(eSlot, matrix.Transposed());
}

void CShaderManager::SetVector4(EShaderUniformSlot eSlot, float x, float y, float z, float w)
{
    // The temporary array lives until the call returns, by when Write has copied it.
    SetVector4v(eSlot, std::array{x, y, z, w}.data());
}

void CShaderManager::SetVector3(EShaderUniformSlot eSlot, float x, float y, float z)
{
    SetVector3v(eSlot, std::array{x, y, z}.data());
}

void CShaderManager::SetVector2(EShaderUniformSlot eSlot, float x, float y)
{
    // The slot's z and w keep what they held.
    SetVector2v(eSlot, std::array{x, y}.data());
}

void CShaderManager::SetFloat(EShaderUniformSlot eSlot, float x)
{
    SetComponent(eSlot, 0, x);
}

void CShaderManager::SetComponent(EShaderUniformSlot eSlot, int nComponent, float fValue)
{
    Write(eSlot, nComponent, &fValue, 1);
}

void CShaderManager::SetVector4v(EShaderUniformSlot eSlot, const float* pValues)
{
    Write(eSlot, 0, pValues, 4);
}

void CShaderManager::SetVector3v(EShaderUniformSlot eSlot, const float* pValues)
{
    Write(eSlot, 0, pValues, 3);
}

void CShaderManager::SetVector2v(EShaderUniformSlot eSlot, const float* pValues)
{
    Write(eSlot, 0, pValues, 2);
}

std::array<float, 4> CShaderManager::GetVector4(EShaderUniformSlot eSlot) const
{
    const float* pValues = &m_afUniforms.at(4 * size_t(eSlot));
    return {pValues[0], pValues[1], pValues[2], pValues[3]};
}

void CShaderManager::SetTexture(unsigned int uiTexture, ETextureUnit eUnit)
{
    glActiveTexture(GL_TEXTURE0 + GLenum(eUnit));
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    // Leaves unit 0 active, whichever unit was active before.
    glActiveTexture(GL_TEXTURE0);
}

void CShaderManager::UploadUniforms(int nLocation) const
{
    glUniform4fv(nLocation, c_nUniformSlots, m_afUniforms.data());
}

void CShaderManager::SetShotBend(const std::vector<float>& vValues)
{
    m_afShotBend.fill(0.0f);
    // Takes whole vec4s, up to the array's size: 10 values give 8, in 2 slots.
    const size_t uiCount = std::min(vValues.size() / 4 * 4, m_afShotBend.size());
    std::copy_n(vValues.begin(), uiCount, m_afShotBend.begin());
    // At least the first slot is uploaded, so that an empty bend still sends a strip count of 0.
    m_nShotBendSlotsUsed = std::max(int(uiCount / 4), 1);
    m_bBendsShots = true;
    m_bShotBendFailed = false;
}

void CShaderManager::EndShotBend()
{
    m_afShotBend.fill(0.0f);
    m_nShotBendSlotsUsed = 1;
    // m_bShotBendFailed stays as it is, so a failure can still be read after the bend ends.
    m_bBendsShots = false;
}

void CShaderManager::UploadShotBend(int nLocation) const
{
    glUniform4fv(nLocation, m_nShotBendSlotsUsed, m_afShotBend.data());
}
