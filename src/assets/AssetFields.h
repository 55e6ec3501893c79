// The plain values of each asset record as a document stores them: element name, field, and the value that a missing
// element stands for. One list serves both directions, so the rows stand in the order in which they are written.
#pragma once

#include "assets/AssetPaths.h"
#include "assets/Assets.h"
#include "framework/text/Format.h"
#include "framework/xml/RylXMLInterface.h"

#include <type_traits>

// Handed to VisitFields as its field argument. The missing value is ignored here, so a row is
// written even when the field holds just that value, and a later change of a missing value does
// not alter what such a document reads back.
class CAssetFieldWriter
{
public:
    // With a list, the files are copied beside the document, and the list takes those left out.
    CAssetFieldWriter(RylXMLInterface& xml, AssetFilesLeftOut* pvLeftOut) : m_xml(xml), m_pvLeftOut(pvLeftOut) {}

    // The third parameter is kept out of deduction, so T comes from the field alone and the row's
    // literal is converted to it. Otherwise 0 beside a uint32_t, or "" beside a std::string, would
    // not compile.
    template <class T>
    void operator()(const char* pszName, const T& value, std::type_identity_t<T> /*missing*/) const
    {
        // What remains after bool, float and string are integers and enumerations, stored as int.
        // A colour of 0xffffffff goes out as -1, and the reader's cast back to uint32_t gives the
        // same bits.
        if constexpr (std::is_same_v<T, bool>)
            m_xml.WriteBool(pszName, value);
        else if constexpr (std::is_same_v<T, float>)
            m_xml.WriteFloat(pszName, value);
        else if constexpr (std::is_same_v<T, std::string>)
            m_xml.WriteString(pszName, value);
        else
            m_xml.WriteInt(pszName, static_cast<int>(value));
    }

    // The path is not const because PathForDocument points it at the copy when one is made: a save
    // with a list changes the record too.
    void Path(const char* pszName, std::string& strPath, const SAssetFile& file) const
    {
        m_xml.WriteString(pszName, PathForDocument(strPath, file, m_pvLeftOut));
    }

private:
    RylXMLInterface& m_xml;
    AssetFilesLeftOut* m_pvLeftOut;
};

// Takes the same calls as the writer and assigns the field whether or not the element is there, so
// a member's own initialiser does not survive reading. Where the two differ the row decides:
// without a Contrast element a colour set gets 0.25, not the 0.5 of a new one.
class CAssetFieldReader
{
public:
    explicit CAssetFieldReader(const RylXMLInterface& xml) : m_xml(xml) {}

    template <class T>
    void operator()(const char* pszName, T& value, std::type_identity_t<T> missing) const
    {
        if constexpr (std::is_same_v<T, bool>)
            value = m_xml.ReadBool(pszName, missing);
        else if constexpr (std::is_same_v<T, float>)
            value = m_xml.ReadFloat(pszName, missing);
        else if constexpr (std::is_same_v<T, std::string>)
            value = m_xml.ReadString(pszName, missing);
        else
            value = static_cast<T>(m_xml.ReadInt(pszName, static_cast<int>(missing)));
    }

    // The file argument is unused and lets one row fit both directions. The path can come back
    // empty, for an empty or refused name, or name a file found elsewhere than the document says.
    void Path(const char* pszName, std::string& strPath, const SAssetFile& /*file*/ = {}) const
    {
        strPath = PathFromDocument(m_xml.ReadString(pszName));
    }

private:
    const RylXMLInterface& m_xml;
};

// The ambient colour, and whether the transmission colour is on today's scale, are not simple copies of fields.
struct SColorSetExtras
{
    uint32_t m_uiAmbient = 0;
    // Starts true, while its row's missing value is false: that difference tells a document
    // without the element from one written with the current scale.
    bool m_bCurrentTransmission = true;
};

// Neither here nor in the overloads below are the record's own Name and ID among the rows, so the
// caller has to see to them.
void VisitFields(const auto& field, SAssetColorSet& colorSet, SColorSetExtras& extras)
{
    field("ActualAmbient", colorSet.ActualAmbient, 0);
    field("Ambient", extras.m_uiAmbient, 0);
    field("Diffuse", colorSet.Diffuse, 0xffffffff);
    field("Specular", colorSet.Specular, 0xff191919);
    field("Transmission", colorSet.Transmission, 0xff545454);
    field("Shininess", colorSet.Shininess, 13.7f);
    field("LinkedAmbient", colorSet.LinkedAmbient, true);
    field("TransmissionViewDependence", colorSet.TransmissionViewDependence, 0.75f);
    field("TransmissionShadowLightness", colorSet.TransmissionShadowLightness, 0.5f);
    field("Culling", colorSet.Culling, EFaceCulling::None);
    field("UseSpecular", colorSet.UseSpecular, true);
    field("UseTransmission", colorSet.UseTransmission, true);
    field("Transmission_v6.0", extras.m_bCurrentTransmission, false);
    field("LightScalar", colorSet.LightScalar, 1.0f);
    field("Contrast", colorSet.Contrast, 0.25f);
    field("DiffuseAlphaScalar", colorSet.DiffuseAlphaScalar, 1.5f);
}

void VisitFields(const auto& field, SAssetMaterial& material, float& fRoughnessSmooth)
{
    field("ColorID", material.ColorID, c_nNoColorSetId);
    field("UserData", material.UserData, "");
    field("NormalMapScale", material.NormalMapScale, 1.0f);
    field("RoughnessSmooth", fRoughnessSmooth, 0.0f);
    field("ApexEmitterID", material.ApexEmitterID, 0);
    field("InvertGreenChannel", material.InvertGreenChannel, false);
    field("BlendBranchIntersections", material.BlendBranchIntersections, false);
    field("BlendWeight", material.BlendWeight, 2.0f);
    field("UnwrapScale", material.UnwrapScale, 1.0f);
    field("UseColorAdjustment", material.UseColorAdjustment, false);
    field("ColorAdjustment", material.ColorAdjustment, 0xff808080);
    field("ColorAdjustmentAmount", material.ColorAdjustmentAmount, 0.0f);
    field("ColorAdjustmentDetail", material.ColorAdjustmentDetail, 0xff808080);
    field("ColorAdjustmentAmountDetail", material.ColorAdjustmentAmountDetail, 0.0f);
}

// A level counts as read from its file when it holds what the file gave. A compiled model gives all levels at once.
inline SAssetFile MeshFile(const SAssetMesh& mesh, int nLod)
{
    const SAssetMeshLod& lod = mesh.Lods[nLod];
    // The compiled model stands for the levels that name the same file as level 0. If level 1
    // names another file and has no vertices, it counts as not read.
    const bool bCompiled = mesh.CompiledModel && lod.Filename == mesh.Lods[0].Filename;
    // A collection's vertices come from the model's skins and prove nothing about a file, so it
    // never counts as read, and a save that copies files leaves its file out.
    return {SAssetFile::EKind::Mesh, !mesh.Collection && (bCompiled || !lod.Vertices.empty())};
}

void VisitFields(const auto& field, SAssetMesh& mesh)
{
    field.Path("Filename", mesh.Lods[0].Filename, MeshFile(mesh, 0));
    field("FixWinding", mesh.FixWinding, true);
    field("FlipNormals", mesh.FlipNormals, false);
    field("Embedded", mesh.Embedded, false);
    field("CollisionScale", mesh.CollisionScale, 1.0f);
    field("Weight", mesh.Weight, 1.0f);
    field("WindX", mesh.WindDirection.x, 0.0f);
    field("WindY", mesh.WindDirection.y, 1.0f);
    field("WindZ", mesh.WindDirection.z, 0.0f);
    field("Flip", mesh.Flip, EMeshFlip::None);
    field("Orient", mesh.Orient, EMeshOrient::ZUpRightHanded);
    field("SpineStyle", mesh.SpineStyle, ECollectionSpineStyle::Branches);
    field("PivotStyle", mesh.PivotStyle, ECollectionPivotStyle::Origin);
    field("RippleDirectionIsNormal", mesh.RippleDirectionIsNormal, true);
    field("RippleDirX", mesh.RippleDirection.x, 0.0f);
    field("RippleDirY", mesh.RippleDirection.y, 0.0f);
    field("RippleDirZ", mesh.RippleDirection.z, 1.0f);
    field("Unitized", mesh.Unitized, false);
    field("Collection", mesh.Collection, false);
}

void VisitFields(const auto& field, SAssetDisplacement& displacement)
{
    field.Path("Filename", displacement.Filename, ImageFile());
    field("Channel", displacement.Channel, EImageChannel::Grey);
    field("Smooth", displacement.Smooth, 0.0f);
}

void VisitFields(const auto& field, SAssetApexEmitter& emitter)
{
    // WhyNotRead refuses this kind whatever the file holds, so a save with a list does not copy an
    // emitter's file: it stays where it is and is reported as left out.
    field.Path("Filename", emitter.Filename, {SAssetFile::EKind::Unread});
    field("SpawnRate", emitter.SpawnRate, 1.0f);
    field("SpawnProbability", emitter.SpawnProbability, 0.5f);
    field("MaxSpeed", emitter.MaxSpeed, 1.0f);
    field("MaterialID", emitter.MaterialID, c_nNoAssetId);
    field("MeshID", emitter.MeshID, c_nNoAssetId);
    field("ReplaceMesh", emitter.ReplaceMesh, false);
}

void VisitFields(const auto& field, SAssetMask& mask)
{
    field("Exclusive", mask.Exclusive, false);
    field("Fuzziness", mask.Fuzziness, 0.0f);
    field("Type", mask.Type, EMaskType::Terrain);
    field("MinElevation", mask.MinElevation, 0.0f);
    field("MaxElevation", mask.MaxElevation, 1.0f);
    field("MinSlope", mask.MinSlope, 0.0f);
    field("MaxSlope", mask.MaxSlope, 1.0f);
    field("MinU", mask.MinU, 0.0f);
    field("MaxU", mask.MaxU, 1.0f);
    field("MinV", mask.MinV, 0.0f);
    field("MaxV", mask.MaxV, 1.0f);
    field.Path("Filename", mask.Filename, ImageFile());
    field("Channel", mask.Channel, EImageChannel::Grey);
    field("AbsMinElevation", mask.AbsMinElevation, 0.0f);
    // A new mask starts with 50 here; a document without the element gets 1.
    field("AbsMaxElevation", mask.AbsMaxElevation, 1.0f);
    field("UseRelative", mask.UseRelative, true);
    field("Layer", mask.Layer, 0);
}

inline std::string LodElementName(int nLod)
{
    return FormatString("Lod_%d", nLod);
}
