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

void WriteVertex(SVertex vertex)
{
    WriteVaryings(vertex);
    gl_Position = Project(vertex.vPosition);
}
