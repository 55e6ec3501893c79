// A geometry buffer that is filled as OpenGL's immediate mode is: set the current attributes, then emit a vertex.
#pragma once

#include "gl/RylGeometryBuffer.h"

class RylImmediateModeBuffer : public RylGeometryBuffer
{
public:
    explicit RylImmediateModeBuffer(int nReserve = 0) : m_nReserveSize(nReserve) {}

    // The number of vertices for which room is made when the first one arrives.
    void SetReserveSize(int nVertices) { m_nReserveSize = nVertices; }

    void Vertex3(float x, float y, float z);
    void Vertex3v(const float* pCoords);

    // Vertices emitted before an attribute is first set get its default: opaque black, (0, 0, 1) or zeros.
    void Normal3(float x, float y, float z);
    void Normal3v(const float* pNormal);
    void Color4(float r, float g, float b, float a);
    void TexCoord2(int nLayer, float s, float t);
    void TexCoord3(int nLayer, float s, float t, float r);
    void TexCoord3v(int nLayer, const float* pTexCoords);
    void TexCoord4(int nLayer, float s, float t, float r, float q);
    void TexCoord4v(int nLayer, const float* pTexCoords);

    int GetVertexCount() const override { return m_nNumVertices; }
    void FinishVertices() override;

    // Back to an empty buffer that collects.
    void Reset();

private:
    // The current value of an attribute and, once it has been set, its value for every vertex.
    template <class T>
    struct SAttribute
    {
        T m_current;
        std::vector<T> m_vValues = {};
        bool m_bPresent = false;

        T& Use(size_t uiVertices);
        void Emit(size_t uiReserve);
        void Reset(const T& value);
    };

    using Float3 = std::array<float, 3>;
    using Float4 = std::array<float, 4>;
    using Rgba = std::array<uint8_t, 4>;

    static constexpr Rgba c_auiDefaultColor = {0, 0, 0, 255};
    static constexpr Float3 c_afDefaultNormal = {0.0f, 0.0f, 1.0f};

    void SetTexCoords(const char* pOperation, int nLayer, std::span<const float> afValues);
    SInterleavedLayout BuildLayout() const;
    void SendVertex(uint32_t uiIndex, bool bGenericAttributes) const override;

    std::vector<Float4> m_vPositions;
    SAttribute<Rgba> m_sColors{c_auiDefaultColor};
    SAttribute<Float3> m_sNormals{c_afDefaultNormal};
    std::array<SAttribute<Float4>, c_nTextureLayers> m_aTexCoords = {};
    std::array<int, c_nTextureLayers> m_anMaxTexCoordSize = {};
    int m_nNumVertices = 0;
    int m_nReserveSize;
};
