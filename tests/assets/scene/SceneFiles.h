// Scene files written out by hand, so that what they mean does not depend on the library that reads them.
#pragma once

#include "framework/text/Format.h"

#include <cstring>
#include <initializer_list>

// The shape of all mesh files here, with Z up: a rectangle that rises from (1, 0, 0) to (3, 4, 6).
inline constexpr float c_afRamp[] = {1, 0, 0, 3, 0, 0, 3, 4, 6, 1, 4, 6};
// The corners of c_afRamp again as text; ColladaText spells them out too, so the copies have to
// change together.
inline constexpr const char* c_pszRampZUp = "1,0,0,3,0,0,3,4,6,1,4,6";
// Turning to Y up maps (x, y, z) to (x, z, -y), so (3, 4, 6) becomes 3,6,-4.
inline constexpr const char* c_pszRampYUp = "1,0,0,3,0,0,3,6,-4,1,6,-4";

// The mesh hangs on node 2, "Ramp".
inline std::string FbxText(bool bZUp, const std::string& strProperties = "", const std::string& strObjects = "",
                           const std::string& strConnections = "")
{
    // The arguments fill the placeholders in order: three axis numbers, the vertices, then the
    // optional texts. Z up gives up axis 2 and front axis 1 with sign -1; Y up gives 1, and 2 with
    // sign 1. The last corner of a polygon is stored as its bitwise complement, so -4 means corner
    // 3 and closes the quad. Connections name the child first, and 0 is the scene root.
    return FormatString(R"(; FBX 7.4.0 project file
FBXHeaderExtension: {
 FBXVersion: 7400
}
GlobalSettings: {
 Properties70: {
  P: "UpAxis", "int", "Integer", "",%d
  P: "UpAxisSign", "int", "Integer", "",1
  P: "FrontAxis", "int", "Integer", "",%d
  P: "FrontAxisSign", "int", "Integer", "",%d
  P: "CoordAxis", "int", "Integer", "",0
  P: "CoordAxisSign", "int", "Integer", "",1
  P: "UnitScaleFactor", "double", "Number", "",2.54
  P: "TimeMode", "enum", "", "",11
 }
}
Objects: {
 Geometry: 1, "Geometry::Ramp", "Mesh" {
  Vertices: *12 {
   a: %s
  }
  PolygonVertexIndex: *4 {
   a: 0,1,2,-4
  }
 }
 Model: 2, "Model::Ramp", "Mesh" {
  Version: 232
  Properties70: {
   %s
  }
 }
 %s
}
Connections: {
 C: "OO",2,0
 C: "OO",1,2
 %s
}
)",
                        bZUp ? 2 : 1, bZUp ? 1 : 2, bZUp ? -1 : 1, bZUp ? c_pszRampZUp : c_pszRampYUp, strProperties,
                        strObjects, strConnections);
}

// A file in centimetres with the geometry "ramp".
inline std::string ColladaText(const std::string& strNodes, const std::string& strLibraries = "")
{
    // The libraries go in ahead of the nodes, the reverse of the parameter order. Each corner
    // takes four indices: position, normal and one for each texture set. The second set is shifted
    // by two corners, so corner 0 has (0, 0) in set 0 but (1, 1) in set 1, and a reader that swaps
    // the sets is caught.
    return FormatString(R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><unit meter="0.01"/><up_axis>Z_UP</up_axis></asset>
<library_geometries><geometry id="ramp"><mesh>
 <source id="p"><float_array id="pa" count="12">1 0 0 3 0 0 3 4 6 1 4 6</float_array><technique_common>
  <accessor source="#pa" count="4" stride="3"><param name="X" type="float"/><param name="Y" type="float"/>
  <param name="Z" type="float"/></accessor></technique_common></source>
 <source id="n"><float_array id="na" count="3">0 -1 0</float_array><technique_common>
  <accessor source="#na" count="1" stride="3"><param name="X" type="float"/><param name="Y" type="float"/>
  <param name="Z" type="float"/></accessor></technique_common></source>
 <source id="t"><float_array id="ta" count="8">0 0 1 0 1 1 0 1</float_array><technique_common>
  <accessor source="#ta" count="4" stride="2"><param name="S" type="float"/><param name="T" type="float"/></accessor>
  </technique_common></source>
 <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
 <polylist count="1"><input semantic="VERTEX" source="#v" offset="0"/><input semantic="NORMAL" source="#n" offset="1"/>
  <input semantic="TEXCOORD" source="#t" offset="2" set="0"/><input semantic="TEXCOORD" source="#t" offset="3" set="1"/>
  <vcount>4</vcount><p>0 0 0 2 1 0 1 3 2 0 2 0 3 0 3 1</p></polylist>
</mesh></geometry></library_geometries>
%s
<library_visual_scenes><visual_scene id="scene">%s</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>)",
                        strLibraries, strNodes);
}

// Copies the values as they lie in memory, so T fixes the width of the field, and the host must be
// little-endian to give the byte order of 3DS and binary FBX.
template <class T>
std::string BytesOf(std::initializer_list<T> values)
{
    return std::string(reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T));
}

inline std::string Chunk3ds(uint16_t uiId, const std::string& strContents)
{
    // The size includes the six bytes of id and size themselves, and any chunks nested in the
    // contents: ten bytes of contents give 16.
    return BytesOf({uiId}) + BytesOf({uint32_t(6 + strContents.size())}) + strContents;
}

// The ramp, and a camera "Eye" at (0, -10, 2) that looks at (10, 0, 2).
inline std::string Bytes3ds(const std::string& strKeyframes = "")
{
    using namespace std::string_literals;
    const std::string strPoints = BytesOf<uint16_t>({4}) + std::string(reinterpret_cast<const char*>(c_afRamp), 48);
    // 3DS faces are triangles, each with a flags word after its three corners, so the rectangle
    // becomes 0,1,2 and 0,2,3.
    const std::string strMesh =
        Chunk3ds(0x4110, strPoints) + Chunk3ds(0x4120, BytesOf<uint16_t>({2, 0, 1, 2, 0, 0, 2, 3, 0}));
    // The s suffix keeps the terminating zero that ends a name in the file; a plain literal would
    // lose it on conversion to a string.
    const std::string strObjects =
        Chunk3ds(0x4000, "Ramp\0"s + Chunk3ds(0x4100, strMesh)) +
        Chunk3ds(0x4000, "Eye\0"s + Chunk3ds(0x4700, BytesOf<float>({0, -10, 2, 10, 0, 2, 0, 50})));
    // The keyframes are a sibling of the object data inside the main chunk, so they must be a
    // complete chunk or empty.
    return Chunk3ds(0x4d4d, Chunk3ds(0x3d3d, strObjects) + strKeyframes);
}

// Moves "Eye" from where it stands to (10, -10, 2) in 30 frames.
inline std::string Keyframes3ds()
{
    using namespace std::string_literals;
    const auto Key = [](uint32_t uiFrame, float fX) {
        return BytesOf({uiFrame}) + BytesOf<uint16_t>({0}) + BytesOf<float>({fX, -10, 2});
    };
    // 0xffff in the last word means that the node has no parent.
    const auto Header = [](const std::string& strName) {
        return Chunk3ds(0xb010, strName + BytesOf<uint16_t>({0, 0, 0xffff}));
    };
    // The key count has to match the keys that follow. The key at frame 0 repeats the camera
    // position in Bytes3ds, so the two must stay the same.
    const std::string strTrack = std::string(10, '\0') + BytesOf<uint32_t>({2}) + Key(0, 0) + Key(30, 10);
    return Chunk3ds(0xb000, Chunk3ds(0xb002, Header("Ramp\0"s)) +
                                Chunk3ds(0xb003, Header("Eye\0"s) + Chunk3ds(0xb020, strTrack)));
}

// One record of a binary FBX file: its name, its values already encoded, how many there are, and its records.
struct SFbxBinaryRecord
{
    std::string m_strName;
    std::string m_strValues;
    // Counted by Add, as the number of values cannot be told from the length of m_strValues.
    uint32_t m_uiValueCount = 0;
    std::vector<SFbxBinaryRecord> m_vChildren;

    SFbxBinaryRecord& Integer(int64_t n) { return Add('L', BytesOf<int64_t>({n})); }
    SFbxBinaryRecord& Text(const std::string& str) { return Add('S', BytesOf<uint32_t>({uint32_t(str.size())}) + str); }
    template <class T>
    SFbxBinaryRecord& List(char cType, std::initializer_list<T> values)
    {
        // An array starts with its element count, an encoding, where 0 means uncompressed, and its
        // size in bytes. cType must be the code that fits T; nothing checks this.
        return Add(cType, BytesOf<uint32_t>({uint32_t(values.size()), 0, uint32_t(values.size() * sizeof(T))}) +
                              BytesOf<T>(values));
    }
    SFbxBinaryRecord& Add(char cType, const std::string& strBytes)
    {
        m_strValues += cType + strBytes;
        ++m_uiValueCount;
        return *this;
    }

    // Version 7.4 gives every offset four bytes.
    void AppendTo(std::string& strFile) const
    {
        const size_t uiStart = strFile.size();
        // The first field is the end offset, still unknown here and so written as 0. The name's
        // length gets a single byte, which limits names to 255 characters.
        strFile += BytesOf<uint32_t>({0, m_uiValueCount, uint32_t(m_strValues.size())}) + char(m_strName.size()) +
                   m_strName + m_strValues;
        for (const SFbxBinaryRecord& child : m_vChildren)
            child.AppendTo(strFile);
        // An empty record of 13 zero bytes, three 4-byte fields and a name length, closes a list
        // of children.
        if (!m_vChildren.empty())
            strFile += std::string(13, '\0');
        // The end is counted from the start of the file and lies after the children and their
        // closing record. A record "A" with one Integer takes 13 + 1 + 9 bytes, so one that starts
        // at 27 ends at 50.
        const uint32_t uiEnd = uint32_t(strFile.size());
        std::memcpy(&strFile[uiStart], &uiEnd, sizeof uiEnd);
    }
};

inline std::string FbxBinary(const std::vector<SFbxBinaryRecord>& vRecords)
{
    // The length is given because the signature contains zeros, which would cut it short. The
    // header must be in the string before any record is appended, since offsets count from it: 23
    // + 4 puts the first record at 27.
    std::string strFile = std::string("Kaydara FBX Binary  \0\x1a\0", 23) + BytesOf<uint32_t>({7400});
    for (const SFbxBinaryRecord& record : vRecords)
        record.AppendTo(strFile);
    return strFile + std::string(13, '\0') + std::string(160, '\0');
}
