// The vertex as the program sends it, and the way out of every vertex shader of the model.
#include "uniforms.fx"
#include "varyings.fx"

attribute vec4 in_vPosition; // w: ambient occlusion
attribute vec3 in_vNormal;
attribute vec4 in_vTexCoords;      // zw: wind values of fronds and leaves
attribute vec3 in_vMultiTexCoord1; // tangent
attribute vec3 in_vMultiTexCoord2; // binormal
attribute vec4 in_vMultiTexCoord3; // detail coordinates, and the parent's at a weld
attribute vec3 in_vMultiTexCoord4; // the position at the next level of detail
attribute vec3 in_vMultiTexCoord5; // branches: the parent's base coordinates and the blend; leaves: random numbers
attribute vec4 in_vMultiTexCoord6; // weight and packed direction of each branch level
attribute vec4 in_vMultiTexCoord7; // anchor; w: a third wind value of fronds and leaves

#define in_vAnchor in_vMultiTexCoord7.xyz
#define in_vBranchWind in_vMultiTexCoord6

struct SVertex
{
    vec3 vPosition;
    vec3 vNormal;
    vec3 vTangent;
    vec3 vBinormal;
    vec3 vShadowOffset; // from the position to where its shadow is looked up
    float fThin;
    float fRandom;
    float fWindShading;
};

SVertex ReadVertex()
{
    return SVertex(in_vPosition.xyz, in_vNormal, in_vMultiTexCoord1, in_vMultiTexCoord2, vec3(0.0), 0.0, 0.0, 1.0);
}

// The vertex on its way to the next level of detail.
SVertex ReadMorphedVertex()
{
    SVertex vertex = ReadVertex();
    if (u_fLodFade < 1.0)
        vertex.vPosition = mix(in_vMultiTexCoord4, vertex.vPosition, u_fLodFade);
    return vertex;
}

vec4 Project(vec3 vPosition)
{
    vec4 vClip = vec4(vPosition, 1.0) * u_mModelViewProjection;
    if (!u_bShadowPass)
        vClip.xy += u_vProjectionOffset * vClip.w;
    return vClip;
}

vec3 ToShadowMap(vec3 vPosition)
{
    return (vec4(vPosition, 1.0) * u_mShadow).xyz * 0.5 + 0.5;
}

void WriteVaryings(SVertex vertex)
{
    v_vPosition = vec4(vertex.vPosition, in_vPosition.w);
    v_vNormal = vec4(vertex.vNormal, vertex.fThin);
    v_vTangent = vec4(vertex.vTangent, vertex.fRandom);
    v_vBinormal = vec4(vertex.vBinormal, in_vMultiTexCoord5.z);
    v_vTexCoords = vec4(in_vTexCoords.xy, in_vMultiTexCoord3.xy);
    v_vBlendTexCoords = vec4(in_vMultiTexCoord5.xy, in_vMultiTexCoord3.zw);
    v_vShadow = vec4(ToShadowMap(vertex.vPosition + vertex.vShadowOffset), vertex.fWindShading);
    // The model's own space, in which a picture that shows part of the model gives its clip planes.
    gl_ClipVertex = vec4(vertex.vPosition, 1.0);
}

#ifdef SHOT_BEND
// A picture of a branch that bends is taken of the branch straightened along its spine, in one shot: each vertex moves
// to where the picture's rows that show it lie (COpenGLShotMaker). Only the programs that take such pictures have it
// (CShader builds them with SHOT_BEND defined); the view's leave it out. The spine is taken in strips, each straight
// from its foot to its head. At each end of a strip the card's row of corners runs along a plane through the spine, and
// between the two the planes of the rows turn evenly: a point lies on the row whose plane passes through it, as far
// across as it lies along the row from where the branch's own spine crosses it, and as deep as it lies from the card.
// Slot 0: the number of strips in x, of knots in y; 1 to 3: the picture's origin, across and along. From slot 4, three
// for each end of a strip: its place on the spine and its height in the picture in w; the normal of its row's plane,
// ahead; the direction of its row. From SHOT_BEND_KNOT_SLOT, one for each knot, by height: how far the branch's own
// spine lies off the strips' axis on the row at the height in w; between two knots it moves evenly.
#define SHOT_BEND_MOST_STRIPS 16
#define SHOT_BEND_KNOT_SLOT (4 + 3 * (SHOT_BEND_MOST_STRIPS + 1))
#define SHOT_BEND_MOST_KNOTS 64
uniform vec4 AA_avShotBendGLSL[SHOT_BEND_KNOT_SLOT + SHOT_BEND_MOST_KNOTS];
#define BEND(n) AA_avShotBendGLSL[n]
#define BEND_JOIN(j, n) AA_avShotBendGLSL[4 + 3 * (j) + (n)]
#define BEND_KNOT(k) AA_avShotBendGLSL[SHOT_BEND_KNOT_SLOT + (k)]

// Below the first knot and above the last, the nearest holds.
vec3 GetSpineOffset(float y)
{
    int nKnots = int(BEND(0).y + 0.5);
    if (nKnots < 1)
        return vec3(0.0);
    vec4 vBefore = BEND_KNOT(0);
    if (y <= vBefore.w)
        return vBefore.xyz;
    for (int k = 1; k < SHOT_BEND_MOST_KNOTS; ++k)
    {
        if (k >= nKnots)
            break;
        vec4 vAfter = BEND_KNOT(k);
        if (y <= vAfter.w)
            return mix(vBefore.xyz, vAfter.xyz, (y - vBefore.w) / max(vAfter.w - vBefore.w, 1e-20));
        vBefore = vAfter;
    }
    return vBefore.xyz;
}

void ApplyShotBend(inout SVertex vertex)
{
    int nStrips = int(BEND(0).x + 0.5);
    if (nStrips < 1)
        return;
    vec3 vPoint = vertex.vPosition;
    int j = 0;
    for (int k = 1; k < SHOT_BEND_MOST_STRIPS; ++k)
    {
        if (k >= nStrips || dot(vPoint - BEND_JOIN(k, 0).xyz, BEND_JOIN(k, 1).xyz) < 0.0)
            break;
        j = k;
    }
    vec3 vOffset = vPoint - BEND_JOIN(j, 0).xyz;
    vec3 vHead = BEND_JOIN(j + 1, 0).xyz - BEND_JOIN(j, 0).xyz;
    vec3 vFootNormal = BEND_JOIN(j, 1).xyz;
    vec3 vTurn = BEND_JOIN(j + 1, 1).xyz - vFootNormal;
    // The point lies on the plane at s: dot(offset - s * head, foot normal + s * turn) = 0.
    float a = -dot(vHead, vTurn);
    float b = dot(vOffset, vTurn) - dot(vHead, vFootNormal);
    float c = dot(vOffset, vFootNormal);
    // Of the two planes through the point, the one nearest to where it lies along the strip's axis.
    float fRoot = sqrt(max(b * b - 4.0 * a * c, 0.0));
    float fDenominator = b + (b < 0.0 ? -fRoot : fRoot);
    float fAlong = dot(vOffset, vHead) / max(dot(vHead, vHead), 1e-20);
    float s = abs(fDenominator) > 1e-20 ? -2.0 * c / fDenominator : fAlong;
    float fOther = abs(a) > 1e-20 ? c / (a * s) : s;
    if (abs(s) > 1e-20 && abs(fOther - fAlong) < abs(s - fAlong))
        s = fOther;
    // The planes turn only between the strip's ends, and far inside a sharp turn they meet: what lies beyond them lies on
    // the plane at the end, and below the first strip's foot or above the last strip's head the rows go on square to
    // the spine.
    s = clamp(s, 0.0, 1.0);
    vec3 vAlong = normalize(vFootNormal + s * vTurn);
    vec3 vRow = mix(BEND_JOIN(j, 2).xyz, BEND_JOIN(j + 1, 2).xyz, s);
    vec3 vAcross = normalize(vRow - vAlong * dot(vRow, vAlong));
    vec3 vFacing = cross(vAcross, vAlong);
    vec3 vOnRow = vOffset - s * vHead;
    float fBeyond = dot(vOnRow, vAlong);
    if ((j == 0 && s == 0.0 && fBeyond < 0.0) || (j + 1 == nStrips && s == 1.0 && fBeyond > 0.0))
        vOnRow -= vAlong * fBeyond;
    else
        fBeyond = 0.0;
    float fRow = mix(BEND_JOIN(j, 0).w, BEND_JOIN(j + 1, 0).w, s);
    vOnRow -= GetSpineOffset(fRow);

    vec3 vPictureAcross = BEND(2).xyz;
    vec3 vPictureAlong = BEND(3).xyz;
    vec3 vPictureFacing = cross(vPictureAcross, vPictureAlong);
    float x = dot(vOnRow, vAcross);
    float y = fRow + fBeyond;
    vertex.vPosition = BEND(1).xyz + vPictureAcross * x + vPictureAlong * y + vPictureFacing * dot(vOnRow, vFacing);
    mat3 mFromStrip = mat3(vPictureAcross, vPictureAlong, vPictureFacing) *
                      mat3(vAcross.x, vAlong.x, vFacing.x, vAcross.y, vAlong.y, vFacing.y, vAcross.z, vAlong.z,
                           vFacing.z);
    vertex.vNormal = mFromStrip * vertex.vNormal;
    vertex.vTangent = mFromStrip * vertex.vTangent;
    vertex.vBinormal = mFromStrip * vertex.vBinormal;
}
#endif

void WriteVertex(SVertex vertex)
{
#ifdef SHOT_BEND
    ApplyShotBend(vertex);
#endif
    WriteVaryings(vertex);
    gl_Position = Project(vertex.vPosition);
}
