// The least that a renderer of the tree view's batches does: all of them in one vertex and one index buffer, one lit
// and textured shader program with the alpha test and the shadow taps of the view, a shadow map drawn once and kept,
// and the multisampling and size of the view. It orbits the camera and times each frame from the request to the frame
// on the screen, as the window's benchmark does, so that the two can be set side by side.
//
// usage: quercoria_bare BATCHES [--frames N]   (BATCHES as quercoria_window_frames --export writes them)

#include "FrameTimes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
constexpr int c_nQuads = 7; // the batches' name for GL_QUADS

// A run of the shared index buffer that one draw call takes. The default primitive, 4, is the
// value of GL_TRIANGLES.
struct SBatch
{
    int m_ePrimitive = 4;
    // Counted in indices, not bytes; DrawBatches multiplies it by the index size.
    size_t m_uiFirstIndex = 0;
    int m_nIndexCount = 0;
};

struct SScene
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSamples = 0;
    int m_nShadowTaps = 1;
    int m_nShadowSize = 1024;
    float m_fAlphaReference = 0.333f;
    QMatrix4x4 m_matView;
    QMatrix4x4 m_matProjection;
    QVector3D m_vecLight;
    QVector3D m_vecMin;
    QVector3D m_vecMax;
    // Eight floats to a vertex. ReadScene's divisions by 8 and the stride and offsets in
    // DrawBatches all depend on this layout.
    std::vector<float> m_vVertices; // position, normal, uv
    // Once read, these count from the start of m_vVertices and no longer from the start of their
    // own batch.
    std::vector<uint32_t> m_vIndices;
    std::vector<SBatch> m_vBatches;
};

template <class T>
bool Read(std::ifstream& file, T& value)
{
    return bool(file.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

bool ReadMatrix(std::ifstream& file, QMatrix4x4& mat)
{
    float af[16];
    if (!file.read(reinterpret_cast<char*>(af), sizeof(af)))
        return false;
    // The constructor from an array takes its values row by row, so the columns of the file arrive
    // as rows and have to be turned back.
    mat = QMatrix4x4(af).transposed(); // stored column by column, as OpenGL takes it
    return true;
}

bool ReadVector(std::ifstream& file, QVector3D& vec)
{
    float af[3];
    if (!file.read(reinterpret_cast<char*>(af), sizeof(af)))
        return false;
    vec = QVector3D(af[0], af[1], af[2]);
    return true;
}

// Gives up at the first short read or value out of range, and may then leave the scene partly
// filled, so a caller must not use it after false.
bool ReadScene(const char* pszPath, SScene& scene)
{
    std::ifstream file(pszPath, std::ios::binary);
    char acMagic[8] = {};
    int32_t nBatches = 0;
    // The operands run from left to right and each reads on from where the last one stopped, so
    // their order is the layout of the file's header.
    if (!file.read(acMagic, 8) || std::string(acMagic) != "QBATCH1" || !Read(file, scene.m_nWidth) ||
        !Read(file, scene.m_nHeight) || !Read(file, scene.m_nSamples) || !Read(file, scene.m_nShadowTaps) ||
        !Read(file, scene.m_nShadowSize) || !Read(file, scene.m_fAlphaReference) ||
        !ReadMatrix(file, scene.m_matView) || !ReadMatrix(file, scene.m_matProjection) ||
        !ReadVector(file, scene.m_vecLight) || !ReadVector(file, scene.m_vecMin) || !ReadVector(file, scene.m_vecMax) ||
        !Read(file, nBatches) || nBatches < 0 || scene.m_nWidth <= 0 || scene.m_nHeight <= 0)
        return false;

    // Each batch is three integers, the primitive and the two counts, followed by its vertices and
    // then its indices.
    for (int32_t i = 0; i < nBatches; ++i)
    {
        int32_t ePrimitive = 0;
        int32_t nVertices = 0;
        int32_t nIndices = 0;
        if (!Read(file, ePrimitive) || !Read(file, nVertices) || !Read(file, nIndices) || nVertices < 0 || nIndices < 0)
            return false;
        // The vertices read so far, and so the shift for this batch's indices. After a first batch
        // of 100 vertices the vector holds 800 floats, the base is 100, and index 5 of the second
        // batch becomes 105.
        const size_t uiBase = scene.m_vVertices.size() / 8;
        scene.m_vVertices.resize(scene.m_vVertices.size() + size_t(nVertices) * 8);
        if (!file.read(reinterpret_cast<char*>(scene.m_vVertices.data() + uiBase * 8),
                       std::streamsize(size_t(nVertices) * 8 * sizeof(float))))
            return false;
        const size_t uiFirst = scene.m_vIndices.size();
        scene.m_vIndices.resize(uiFirst + size_t(nIndices));
        if (!file.read(reinterpret_cast<char*>(scene.m_vIndices.data() + uiFirst),
                       std::streamsize(size_t(nIndices) * sizeof(uint32_t))))
            return false;
        for (size_t j = uiFirst; j < scene.m_vIndices.size(); ++j)
        {
            // Compared before the shift, while the index still counts within its batch; afterwards
            // a bad index could pass for a vertex of another batch.
            if (scene.m_vIndices[j] >= uint32_t(nVertices))
                return false;
            scene.m_vIndices[j] += uint32_t(uiBase);
        }
        scene.m_vBatches.push_back({ePrimitive, uiFirst, nIndices});
    }
    return true;
}

// Positions and normals stay in the tree's own space, where the light is given too; the orbit is
// in u_matViewProjection alone. The light and the shadows therefore stay fixed to the tree as it
// turns.
const char* const c_pszVertexShader = R"(
#version 120
attribute vec3 a_vecPosition;
attribute vec3 a_vecNormal;
attribute vec2 a_vecUv;
uniform mat4 u_matViewProjection;
uniform mat4 u_matShadow;
varying vec3 v_vecNormal;
varying vec2 v_vecUv;
varying vec4 v_vecShadow;
void main()
{
    v_vecNormal = a_vecNormal;
    v_vecUv = a_vecUv;
    v_vecShadow = u_matShadow * vec4(a_vecPosition, 1.0);
    gl_Position = u_matViewProjection * vec4(a_vecPosition, 1.0);
}
)";

// NUM_SHADOW_SAMPLES taps in a cross and its diagonals, as many as the view takes.
const char* const c_pszFragmentShader = R"(
uniform sampler2D u_samDiffuse;
uniform sampler2DShadow u_samShadow;
uniform vec3 u_vecLight;
uniform float u_fAlphaReference;
uniform float u_fTexel;
varying vec3 v_vecNormal;
varying vec2 v_vecUv;
varying vec4 v_vecShadow;
void main()
{
    vec4 colour = texture2D(u_samDiffuse, v_vecUv);
    if (colour.a <= u_fAlphaReference)
        discard;
    float fLit = 0.0;
    for (int i = 0; i < NUM_SHADOW_SAMPLES; ++i)
    {
        float fRing = float((i + 3) / 4);
        float fAngle = float(i) * 1.5707963;
        vec2 vecOffset = i == 0 ? vec2(0.0) : fRing * u_fTexel * vec2(cos(fAngle), sin(fAngle));
        fLit += shadow2D(u_samShadow, v_vecShadow.xyz + vec3(vecOffset, 0.0)).r;
    }
    fLit /= float(NUM_SHADOW_SAMPLES);
    float fDiffuse = abs(dot(normalize(v_vecNormal), -u_vecLight));
    gl_FragColor = vec4(colour.rgb * (0.25 + 0.75 * fDiffuse * fLit), colour.a);
}
)";

// The shadow pass needs the texture coordinates as well as the positions, since the alpha test
// decides which fragments leave a depth.
const char* const c_pszDepthVertexShader = R"(
#version 120
attribute vec3 a_vecPosition;
attribute vec2 a_vecUv;
uniform mat4 u_matViewProjection;
varying vec2 v_vecUv;
void main()
{
    v_vecUv = a_vecUv;
    gl_Position = u_matViewProjection * vec4(a_vecPosition, 1.0);
}
)";

// Discards by the same test as the view's shader, so that what is cut out there casts no shadow.
// The colour goes nowhere, as the framebuffer has only a depth attachment.
const char* const c_pszDepthFragmentShader = R"(
#version 120
uniform sampler2D u_samDiffuse;
uniform float u_fAlphaReference;
varying vec2 v_vecUv;
void main()
{
    if (texture2D(u_samDiffuse, v_vecUv).a <= u_fAlphaReference)
        discard;
    gl_FragColor = vec4(1.0);
}
)";

// Drives itself from frame to frame: initializeGL uploads everything once, paintGL draws, and the
// swap's signal leads to OnFrame, which notes the time and asks for the next frame until enough
// are timed.
class CBareWindow : public QOpenGLWindow, protected QOpenGLFunctions_2_1
{
public:
    CBareWindow(SScene& scene, int nFrames) : m_scene(scene), m_nFrames(nFrames)
    {
        // The signal comes after the buffers are swapped, so a time ends with the swap and not
        // with the last draw call.
        connect(this, &QOpenGLWindow::frameSwapped, this, &CBareWindow::OnFrame);
    }

protected:
    void initializeGL() override
    {
        // Resolves the OpenGL functions that this class inherits, so it has to come before the
        // first gl call.
        initializeOpenGLFunctions();
        std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        // The #version line must come before the rest of the source, so the fragment shader's text
        // leaves it out and gets it here together with the number of taps, which bounds its loop
        // and divides its sum.
        const QByteArray strTaps =
            "#version 120\n#define NUM_SHADOW_SAMPLES " + QByteArray::number(m_scene.m_nShadowTaps) + "\n";
        m_uiProgram = Link(c_pszVertexShader, strTaps + c_pszFragmentShader);
        m_uiDepthProgram = Link(c_pszDepthVertexShader, c_pszDepthFragmentShader);

        glGenBuffers(1, &m_uiVertices);
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_scene.m_vVertices.size() * sizeof(float)),
                     m_scene.m_vVertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m_uiIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_scene.m_vIndices.size() * sizeof(uint32_t)),
                     m_scene.m_vIndices.data(), GL_STATIC_DRAW);

        // The view's material when a tree has none: white and opaque.
        const std::vector<uint8_t> vWhite(4 * 4 * 4, 255);
        glGenTextures(1, &m_uiTexture);
        glBindTexture(GL_TEXTURE_2D, m_uiTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, vWhite.data());
        // Comes after the buffers and the texture, since the shadow pass draws from the one and
        // samples the other.
        RenderShadowMap();
        // Started before the first frame is swapped, as OnFrame reads it from then on.
        m_timer.start();
    }

    void paintGL() override
    {
        // Two degrees for each time recorded. The first frame is not recorded, so the first two
        // are both drawn at 0 degrees, the third at 2 and the fourth at 4.
        const float fAngle = 2.0f * float(m_vTimes.size());
        const QVector3D vecCentre = (m_scene.m_vecMin + m_scene.m_vecMax) / 2.0f;
        // The last call acts on a vertex first: the centre of the box moves to the origin, the
        // tree turns about the z axis, and the centre moves back. Turning the tree under a still
        // camera gives the same picture as an orbit.
        QMatrix4x4 matTurn;
        matTurn.translate(vecCentre);
        matTurn.rotate(fAngle, 0.0f, 0.0f, 1.0f);
        matTurn.translate(-vecCentre);

        glViewport(0, 0, m_scene.m_nWidth, m_scene.m_nHeight);
        glClearColor(0.45f, 0.55f, 0.65f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(m_uiProgram);
        // Only the view takes the turn. The shadow map was drawn from the unturned tree, so
        // m_matShadow must be applied to unturned positions.
        SetMatrix(m_uiProgram, "u_matViewProjection", m_scene.m_matProjection * m_scene.m_matView * matTurn);
        SetMatrix(m_uiProgram, "u_matShadow", m_matShadow);
        glUniform3f(glGetUniformLocation(m_uiProgram, "u_vecLight"), m_scene.m_vecLight.x(), m_scene.m_vecLight.y(),
                    m_scene.m_vecLight.z());
        glUniform1f(glGetUniformLocation(m_uiProgram, "u_fAlphaReference"), m_scene.m_fAlphaReference);
        // The width of one texel in texture coordinates, 1/1024 for a map of 1024. Tap 0 is at the
        // centre, taps 1 to 4 lie one texel away, as (1 + 3) / 4 = 1, and taps 5 to 8 two.
        glUniform1f(glGetUniformLocation(m_uiProgram, "u_fTexel"), 1.0f / float(m_scene.m_nShadowSize));
        // Samplers take the number of a texture unit, not the name of a texture; these two match
        // the units bound below.
        glUniform1i(glGetUniformLocation(m_uiProgram, "u_samDiffuse"), 0);
        glUniform1i(glGetUniformLocation(m_uiProgram, "u_samShadow"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_uiShadowTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_uiTexture);
        DrawBatches(true);
    }

private:
    GLuint Link(const char* pszVertex, const QByteArray& strFragment)
    {
        const auto Compile = [this](GLenum eKind, const char* pszSource) {
            const GLuint uiShader = glCreateShader(eKind);
            glShaderSource(uiShader, 1, &pszSource, nullptr);
            glCompileShader(uiShader);
            GLint nOk = 0;
            glGetShaderiv(uiShader, GL_COMPILE_STATUS, &nOk);
            // A failed compile prints its log to stderr and the program goes on.
            if (!nOk)
            {
                char acLog[2048] = {};
                glGetShaderInfoLog(uiShader, sizeof(acLog), nullptr, acLog);
                std::fprintf(stderr, "shader: %s\n", acLog);
            }
            return uiShader;
        };
        const GLuint uiProgram = glCreateProgram();
        glAttachShader(uiProgram, Compile(GL_VERTEX_SHADER, pszVertex));
        glAttachShader(uiProgram, Compile(GL_FRAGMENT_SHADER, strFragment.constData()));
        // Locations take effect at the next link, so they are bound before it. Both programs get
        // the same ones, which lets DrawBatches serve either; the depth shader has no normal, and
        // binding a name that a shader lacks is allowed.
        glBindAttribLocation(uiProgram, 0, "a_vecPosition");
        glBindAttribLocation(uiProgram, 1, "a_vecNormal");
        glBindAttribLocation(uiProgram, 2, "a_vecUv");
        glLinkProgram(uiProgram);
        return uiProgram;
    }

    void SetMatrix(GLuint uiProgram, const char* pszName, const QMatrix4x4& mat)
    {
        // constData is stored column by column, as OpenGL expects, hence no transposing.
        glUniformMatrix4fv(glGetUniformLocation(uiProgram, pszName), 1, GL_FALSE, mat.constData());
    }

    // Draws with whichever program is in use, so the caller sets that and its uniforms first.
    void DrawBatches(bool bWithNormals)
    {
        // 32 bytes to a vertex, with the normal at byte 12 and the texture coordinates at byte 24.
        constexpr GLsizei c_nStride = 8 * sizeof(float);
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, c_nStride, nullptr);
        if (bWithNormals)
        {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, c_nStride, reinterpret_cast<void*>(3 * sizeof(float)));
        }
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, c_nStride, reinterpret_cast<void*>(6 * sizeof(float)));
        // With an index buffer bound, the last argument is an offset in bytes: a batch that starts
        // at index 300 starts at byte 1200. Whatever is not marked as quads is drawn as triangles.
        for (const SBatch& batch : m_scene.m_vBatches)
            glDrawElements(batch.m_ePrimitive == c_nQuads ? GL_QUADS : GL_TRIANGLES, batch.m_nIndexCount,
                           GL_UNSIGNED_INT, reinterpret_cast<void*>(batch.m_uiFirstIndex * sizeof(uint32_t)));
    }

    // From the light, over the tree's box, once: the scene does not change while the camera orbits.
    void RenderShadowMap()
    {
        const int nSize = m_scene.m_nShadowSize;
        glGenTextures(1, &m_uiShadowTexture);
        glBindTexture(GL_TEXTURE_2D, m_uiShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, nSize, nSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A fetch now returns the result of comparing depths and not the depth itself, as
        // sampler2DShadow requires. A fragment is lit where its depth is no greater than the
        // stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        QOpenGLFunctions& framebuffers = *context()->functions(); // a part of OpenGL 3, and of 2 by extension
        GLuint uiFramebuffer = 0;
        framebuffers.glGenFramebuffers(1, &uiFramebuffer);
        framebuffers.glBindFramebuffer(GL_FRAMEBUFFER, uiFramebuffer);
        framebuffers.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_uiShadowTexture, 0);
        // There is no colour attachment, and OpenGL 2 may call the framebuffer incomplete while a
        // colour buffer is still selected. The setting belongs to this framebuffer, so the
        // window's is untouched.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);

        const QVector3D vecCentre = (m_scene.m_vecMin + m_scene.m_vecMax) / 2.0f;
        // Half the side of the square that the map covers. A box of 8 by 8 by 20 gives 0.75 * 20 =
        // 15, so the map spans 30 units each way.
        const float fReach =
            0.75f * std::max({m_scene.m_vecMax.x() - m_scene.m_vecMin.x(), m_scene.m_vecMax.y() - m_scene.m_vecMin.y(),
                              m_scene.m_vecMax.z() - m_scene.m_vecMin.z()});
        QMatrix4x4 matLight;
        matLight.ortho(-fReach, fReach, -fReach, fReach, 1.0f, 10.0f * fReach);
        // The up vector must not run along the line of sight, or lookAt has no sideways direction
        // to derive. A light with z of 0.95 is close to vertical and takes the y axis.
        const QVector3D vecUp = std::abs(m_scene.m_vecLight.z()) > 0.9f ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
        // m_vecLight points the way the light travels, so the eye is set back against it. With a
        // reach of 15 and a light of unit length the eye is 16 from the centre, which puts the
        // near plane 15 in front of the centre.
        matLight.lookAt(vecCentre - m_scene.m_vecLight * (fReach + 1.0f), vecCentre, vecUp);

        glViewport(0, 0, nSize, nSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(m_uiDepthProgram);
        SetMatrix(m_uiDepthProgram, "u_matViewProjection", matLight);
        glUniform1f(glGetUniformLocation(m_uiDepthProgram, "u_fAlphaReference"), m_scene.m_fAlphaReference);
        glUniform1i(glGetUniformLocation(m_uiDepthProgram, "u_samDiffuse"), 0);
        glBindTexture(GL_TEXTURE_2D, m_uiTexture);
        DrawBatches(false);
        glDisableVertexAttribArray(1);
        // Waits until the map is drawn, so that its cost does not fall into the frames that are
        // timed.
        glFinish();
        // The window's framebuffer need not be number 0, so Qt is asked for it.
        framebuffers.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());

        // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 * 0.5
        // + 0.5 = 0 and 1 * 0.5 + 0.5 = 1. The projection is orthographic, so w stays 1 and the
        // shader can use xyz without dividing.
        QMatrix4x4 matBias;
        matBias.translate(0.5f, 0.5f, 0.5f);
        matBias.scale(0.5f);
        m_matShadow = matBias * matLight;
    }

    void OnFrame()
    {
        if (!m_bFirstShown)
        {
            m_bFirstShown = true; // the first frame also has the window appear
        }
        else
        {
            // From the request in the last call to this swap, in milliseconds.
            m_vTimes.push_back(double(m_timer.nsecsElapsed() - m_nRequested) / 1e6);
        }
        // A run of nine times shows ten frames, the first being left out. Returning without
        // update() ends the chain of frames.
        if (int(m_vTimes.size()) >= m_nFrames)
        {
            PrintFrameTimes("paint while orbiting", m_vTimes);
            QGuiApplication::quit();
            return;
        }
        // Taken before update(), which only schedules the paint, so that the wait in the event
        // loop counts as well.
        m_nRequested = m_timer.nsecsElapsed();
        update();
    }

    // Owned by main, and has to outlive the window, as each paint reads it.
    SScene& m_scene;
    const int m_nFrames;
    GLuint m_uiProgram = 0;
    GLuint m_uiDepthProgram = 0;
    GLuint m_uiVertices = 0;
    GLuint m_uiIndices = 0;
    GLuint m_uiTexture = 0;
    GLuint m_uiShadowTexture = 0;
    // From the tree's space to the shadow map's texture coordinates and depth; set once by
    // RenderShadowMap.
    QMatrix4x4 m_matShadow;
    QElapsedTimer m_timer;
    // In nanoseconds on m_timer.
    qint64 m_nRequested = 0;
    bool m_bFirstShown = false;
    // In milliseconds. Its size also sets the angle of the orbit and tells when to stop.
    std::vector<double> m_vTimes;
};
} // namespace

int main(int argc, char* argv[])
{
    int nFrames = 9;
    const char* pszPath = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        // atoi gives 0 for text that is no number, and the least is 1, so "--frames x" times one
        // frame and PrintFrameTimes has a time to print.
        if (std::string(argv[i]) == "--frames" && i + 1 < argc)
            nFrames = std::max(1, std::atoi(argv[++i]));
        else
            pszPath = argv[i];
    }
    SScene scene;
    if (!pszPath || !ReadScene(pszPath, scene))
    {
        std::fprintf(stderr, "usage: quercoria_bare BATCHES [--frames N], BATCHES as quercoria_window_frames "
                             "--export writes them\n");
        return 2;
    }

    QSurfaceFormat format;
    // GL_QUADS and the attribute and varying variables of GLSL 1.20 are not in the core profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // Asks that swaps wait for the display, so the times include that wait: at 60 Hz a quick frame
    // still takes about 17 ms.
    format.setSwapInterval(1);
    format.setSamples(scene.m_nSamples);
    // Must come before the window is made, which takes its format from this default.
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication application(argc, argv);

    CBareWindow window(scene, nFrames);
    window.resize(scene.m_nWidth, scene.m_nHeight);
    window.show();
    // The second figure counts indices, so a triangle adds three to it and a quad four.
    std::printf("%zu batches, %zu triangles' indices, %dx%d, %d samples, %d shadow taps\n", scene.m_vBatches.size(),
                scene.m_vIndices.size(), scene.m_nWidth, scene.m_nHeight, scene.m_nSamples, scene.m_nShadowTaps);
    // Runs until OnFrame calls quit.
    return application.exec();
}
