// The programs with which a model is drawn, built from the sources in "standard_shaders".
#pragma once

#include "gl/Shader.h"
#include "model/DrawFlags.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One for each vertex shader.
enum class EShaderFamily
{
    GroundPlane,
    WindPlane,
    Branch,
    Frond,
    LeafMesh1,
    LeafMesh2,
    LeafCard1,
    LeafCard2,
    Zone,
    Mesh,
    Count
};

enum class EShaderVariant
{
    Lit,
    Pick, // also draws the shadow map
    Flat,
    // Only the cards of fronds and leaves have these two: flat where their diffuse texture is not clear, and flat just
    // outside that, for the selection's outline.
    Cutout,
    CutoutRing,
    Count
};

// What is compiled into the programs.
struct SShaderOptions
{
    int m_nShadowSamples = 1;
    std::vector<std::string> m_vWindOptions; // the names of those that are on
    bool m_bScreenshotAssist = false;
    bool m_bSeasonBlending = false;

    std::string GetVertexPrefix() const;
    std::string GetFragmentPrefix() const;
};

class CShaderSet
{
public:
    // False, with the reason in the manager, when a program fails; the set is then empty.
    bool Build(CShaderManager& manager, const std::string& strFolder, SShaderOptions options);
    void Release() { m_aapShaders = {}; }

    // The last build left rolling wind out, because vertex shaders cannot read textures.
    bool LacksVertexTextures() const { return m_bLacksVertexTextures; }

    // Both are null where there is no such program.
    const CShader* Get(EShaderFamily eFamily, EShaderVariant eVariant) const
    {
        return m_aapShaders[size_t(eFamily)][size_t(eVariant)].get();
    }
    const CShader* GetForKind(EGeometryKind eKind, EShaderVariant eVariant) const;

private:
    using Variants = std::array<std::unique_ptr<CShader>, size_t(EShaderVariant::Count)>;

    std::array<Variants, size_t(EShaderFamily::Count)> m_aapShaders;
    bool m_bLacksVertexTextures = false;
};

// What the user is told when the set cannot be built. The limits are -1 where the driver does not report them.
std::string DescribeShaderFailure(const std::string& strRenderer, int nVaryingVectors, int nVertexUniformComponents);
