// Builds a model's shader programs and holds the CPU copy of the uniform array that they all share.
// Only CreateShader, SetTexture, UploadUniforms and dropping compiled objects need an OpenGL context.
#pragma once

#include "gl/Shader.h"
#include "gl/ShaderInterface.h"
#include "gl/ShaderSource.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RylMatrix4;

// The scene light, which whoever draws a frame stores and the model copies into the uniforms. Colours are RGBA.
struct SShaderLight
{
    std::array<float, 3> m_afDirection = {};
    std::array<float, 4> m_afAmbient = {};
    std::array<float, 4> m_afScaledDiffuse = {}; // Times the light's colour scalar, except for alpha.
    std::array<float, 4> m_afDiffuse = {};
    std::array<float, 4> m_afSpecular = {};
};

class CShaderManager
{
public:
    CShaderManager(); // the uniforms are zero but for the shadow offsets
    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;
    ~CShaderManager();

    // The text put in front of every source: the version line and the defines. Call ClearCache when it changes.
    void SetPrefixes(std::string strVertex, std::string strFragment);

    // Null on failure, which GetLastError explains. Each file is compiled once however many programs use it.
    // bPlain as CShader::Build takes it.
    std::unique_ptr<CShader> CreateShader(const std::string& strVertexPath, const std::string& strFragmentPath,
                                          bool bDensity = false, bool bPlain = false);
    const std::string& GetLastError() const { return m_strLastError; }

    // Drops the compiled files. Programs made from them go on working.
    void ClearCache();

    SShaderLight& GetLight() { return m_sLight; }
    const SShaderLight& GetLight() const { return m_sLight; }

    // The setters write the leading components of a slot and leave the others.
    void SetMatrix(EShaderUniformSlot eSlot, const float* pMatrix);
    void SetMatrix(EShaderUniformSlot eSlot, const RylMatrix4& matrix);
    void SetMatrixTransposed(EShaderUniformSlot eSlot, const RylMatrix4& matrix);
    void SetVector4(EShaderUniformSlot eSlot, float x, float y, float z, float w);
    void SetVector3(EShaderUniformSlot eSlot, float x, float y, float z);
    void SetVector2(EShaderUniformSlot eSlot, float x, float y);
    void SetFloat(EShaderUniformSlot eSlot, float x);
    void SetComponent(EShaderUniformSlot eSlot, int nComponent, float fValue);
    void SetVector4v(EShaderUniformSlot eSlot, const float* pValues);
    void SetVector3v(EShaderUniformSlot eSlot, const float* pValues);
    void SetVector2v(EShaderUniformSlot eSlot, const float* pValues);
    std::array<float, 4> GetVector4(EShaderUniformSlot eSlot) const;

    // Leaves unit 0 active.
    static void SetTexture(unsigned int uiTexture, ETextureUnit eUnit);

    void UploadUniforms(int nLocation) const;

    // Until EndShotBend, the programs draw by their twins that straighten what they draw along a picture's spine
    // (CShader), with these values (c_nShotBendSlots): that many vec4s from the first, the rest of the slots left as
    // none. Empty bends nothing. Every other draw goes by programs that leave the bend out.
    void SetShotBend(const std::vector<float>& vValues);
    void EndShotBend();
    bool BendsShots() const { return m_bBendsShots; }
    // True when a program that bends could not be built since the last SetShotBend: a draw went without it.
    bool ShotBendFailed() const { return m_bShotBendFailed; }
    void UploadShotBend(int nLocation) const;

    // True when the uniforms switch on none of what the plain programs leave out ("uniforms.fx"). A software renderer
    // runs every branch of a shader whatever its uniforms say, so such draws are cheaper with the plain program, which
    // draws the same picture for them.
    bool DrawsPlain() const;
    // True when the bound material's normal maps are both the flat default, which the lit programs take as no bump
    // at all; a plain draw then gets the plain program that leaves the tangent frame out.
    bool DrawsFlatNormals() const;
    // Whether programs built with bPlain may use their plain program; they may unless this said no.
    void AllowPlainPrograms(bool bAllow) { m_bPlainAllowed = bAllow; }

private:
    friend class CShader;

    // The compiled file, which the cache owns; 0 with the reason in strError.
    unsigned int GetShaderObject(const std::string& strPath, EShaderStage eStage, const std::string& strPrefix,
                                 std::string& strError);
    void Write(EShaderUniformSlot eSlot, int nFirstComponent, const float* pValues, int nCount);

    SShaderLight m_sLight;
    std::string m_strLastError;
    std::string m_strVertexPrefix;
    std::string m_strFragmentPrefix;
    std::array<float, c_nUniformSlots* 4> m_afUniforms = {};
    std::array<float, c_nShotBendSlots* 4> m_afShotBend = {};
    int m_nShotBendSlotsUsed = 1;
    bool m_bBendsShots = false;
    bool m_bShotBendFailed = false;
    std::map<std::string, unsigned int> m_mapShaderObjects; // by prefix and path
    bool m_bPlainAllowed = true;
};
