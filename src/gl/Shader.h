// One linked GLSL program and, when asked for, its density variant: the same vertex stage with "fs_density.fx".
// CShaderManager::CreateShader makes these, and its manager must outlive each.
#pragma once

#include <string>

class CShaderManager;

class CShader
{
public:
    explicit CShader(CShaderManager& manager) : m_cManager(manager) {}
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;
    ~CShader();

    bool Build(const std::string& strVertexPath, const std::string& strVertexPrefix, const std::string& strFragmentPath,
               const std::string& strFragmentPrefix, bool bDensity);

    // Makes the program current and uploads the manager's uniforms; values set later wait for the next Bind.
    // Without a density variant, bDensity binds the main program.
    bool Bind(bool bDensity = false) const;
    static bool Unbind();

    const std::string& GetError() const { return m_strError; }

private:
    struct SProgram
    {
        unsigned int m_uiName = 0;
        int m_nUniformLocation = -1;
    };

    bool Link(SProgram& program, unsigned int uiVertexObject, unsigned int uiFragmentObject);
    void DeletePrograms();

    CShaderManager& m_cManager;
    std::string m_strError;
    SProgram m_sMain;
    SProgram m_sDensity;
};

bool ShadersSupported();

// Gives the attribute names their locations; takes effect when the program is linked.
void BindShaderAttributes(unsigned int uiProgram);
