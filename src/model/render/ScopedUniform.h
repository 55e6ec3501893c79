#pragma once

#include "gl/ShaderManager.h"

// Gives one component of the uniform array a value for the programs that are bound until the end of the scope.
class [[nodiscard]] CScopedUniform
{
public:
    CScopedUniform(CShaderManager& shaders, EShaderUniformSlot eSlot, int nComponent, float fValue)
        : m_shaders(shaders), m_eSlot(eSlot), m_nComponent(nComponent),
          m_fPrevious(shaders.GetVector4(eSlot)[size_t(nComponent)])
    {
        shaders.SetComponent(eSlot, nComponent, fValue);
    }
    ~CScopedUniform() { m_shaders.SetComponent(m_eSlot, m_nComponent, m_fPrevious); }
    CScopedUniform(const CScopedUniform&) = delete;
    CScopedUniform& operator=(const CScopedUniform&) = delete;

private:
    CShaderManager& m_shaders;
    EShaderUniformSlot m_eSlot;
    int m_nComponent;
    float m_fPrevious;
};
