// One linked GLSL program and, when asked for, its density variant: the same vertex stage with "fs_density.fx".
// While the manager bends what is drawn for a picture (CShaderManager::SetShotBend), each of them draws by a twin built
// from the same sources with SHOT_BEND defined for the vertex stage, at its first draw; the others leave the bend out.
// CShaderManager::CreateShader makes these, and its manager must outlive each.
#pragma once

#include <array>
#include <optional>
#include <string>

class CShaderManager;

class CShader
{
public:
    explicit CShader(CShaderManager& manager) : m_cManager(manager) {}
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;
    ~CShader();

    // With bPlain, draws whose uniforms switch on none of what PLAIN_DRAW leaves out ("uniforms.fx") get the same
    // sources built again with it defined, at the first such draw (see CShaderManager::DrawsPlain), and with
    // FLAT_NORMALS defined too where the normal maps are flat (CShaderManager::DrawsFlatNormals).
    bool Build(const std::string& strVertexPath, const std::string& strVertexPrefix, const std::string& strFragmentPath,
               const std::string& strFragmentPrefix, bool bDensity, bool bPlain = false);

    // Makes the program current and uploads the manager's uniforms; values set later wait for the next Bind.
    // Without a density variant, bDensity binds the main program. False, binding nothing, when the program that bends
    // cannot be built (the manager then says so: CShaderManager::ShotBendFailed).
    bool Bind(bool bDensity = false) const;
    static bool Unbind();

    const std::string& GetError() const { return m_strError; }

private:
    struct SProgram
    {
        unsigned int m_uiName = 0;
        int m_nUniformLocation = -1;
        int m_nBendLocation = -1; // -1 where the program does not bend its vertices
    };

    // The files that a program is linked from, each compiled with its prefix.
    struct SSources
    {
        std::string m_strVertexPath;
        std::string m_strVertexPrefix;
        std::string m_strFragmentPath;
        std::string m_strFragmentPrefix;
    };

    // The programs that may draw, in the order of m_aBent.
    enum EProgram
    {
        Main,
        Density,
        Plain,
        FlatPlain,
        ProgramCount
    };

    // False with the reason in strError; the program may then hold a name that did not link, for the caller to delete.
    bool LinkSources(SProgram& program, const SSources& sources, std::string& strError) const;
    static bool Link(SProgram& program, unsigned int uiVertexObject, unsigned int uiFragmentObject,
                     std::string& strError);
    void DeletePrograms();
    // Every program that may be held: the main, density and plain ones, then the twins that bend.
    std::array<SProgram*, 4 + ProgramCount> ListPrograms();
    static void DeleteProgram(SProgram& program);
    // None when that plain program cannot be had; the main program then draws.
    const SProgram* BuildPlain(bool bFlatNormals) const;
    EProgram ChooseProgram(bool bDensity) const;
    const SProgram& GetProgram(EProgram eProgram) const;
    SSources GetSources(EProgram eProgram) const;
    // None when the bending twin of that program cannot be had.
    const SProgram* BuildBent(EProgram eProgram) const;

    CShaderManager& m_cManager;
    std::string m_strError;
    SProgram m_sMain;
    SProgram m_sDensity;
    SSources m_sSources; // the main program's

    // What the plain programs are built from: the second with FLAT_NORMALS defined for its fragment stage. Each is
    // built at the first draw that takes it, from a const Bind.
    std::optional<SSources> m_oPlainSources; // empty when there are to be no plain programs
    mutable std::array<SProgram, 2> m_aPlain;
    mutable std::array<bool, 2> m_abPlainTried = {};

    // The twins that bend, each built at the first draw that takes it while the manager bends.
    mutable std::array<SProgram, ProgramCount> m_aBent;
    mutable std::array<bool, ProgramCount> m_abBentTried = {};
};

bool ShadersSupported();

// Gives the attribute names their locations; takes effect when the program is linked.
void BindShaderAttributes(unsigned int uiProgram);
