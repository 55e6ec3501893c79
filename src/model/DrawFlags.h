// What the model draws and how: geometry kinds, draw flags and render modes. Documents store these values.
#pragma once

#include <array>
#include <cstdint>

// Bits of CTreeModel::m_uiDrawFlags.
enum EDrawFlags : uint32_t
{
    DRAW_LEAF_CARDS = 0x1,
    DRAW_LEAF_MESHES = 0x2,
    DRAW_BRANCHES = 0x4,
    DRAW_FRONDS = 0x8,
    DRAW_MESH_FORCES = 0x10,
    DRAW_BONES = 0x20,
    DRAW_FRAME = 0x40,
    DRAW_HINTS = 0x80,
    DRAW_NORMALS = 0x100,
    DRAW_ZONES = 0x200,
    DRAW_PROXIES = 0x400,
    DRAW_LIT_SHADERS = 0x800,
    DRAW_WIREFRAME = 0x1000,
    DRAW_TEXTURES = 0x2000,
    DRAW_AMBIENT_OCCLUSION = 0x4000,
    DRAW_LIGHTING = 0x8000,
    DRAW_OVERDRAW = 0x20000,
    DRAW_NORMAL_MAP = 0x40000,
    DRAW_CAGES = 0x100000,

    DRAW_RENDER_MODE_BITS = 0x7F000, // derived from the render mode every frame
    DRAW_DEFAULT = 0xFFFFFE1F        // everything but bones, frame, hints and normals
};

// The first key of a render batch; also tells a collection mesh what it is being given.
enum EGeometryKind : int32_t
{
    GEOMETRY_BRANCHES = 0,
    GEOMETRY_SUBD_BRANCHES = 1,
    GEOMETRY_CAPS = 2,
    GEOMETRY_SUBD_CAPS = 3,
    GEOMETRY_FRONDS = 4,
    GEOMETRY_LEAF_CARDS_1 = 5, // the digit is the wind group
    GEOMETRY_LEAF_MESHES_1 = 6,
    GEOMETRY_LEAF_CARDS_2 = 7,
    GEOMETRY_LEAF_MESHES_2 = 8,
    GEOMETRY_MESH_FORCES = 9,
    GEOMETRY_HINTS = 10,
    GEOMETRY_NORMALS = 11,
    GEOMETRY_BONES = 12,
    GEOMETRY_ZONES = 13,
    GEOMETRY_OUTLINES = 14, // drawn as lines
    GEOMETRY_PROXIES = 15,
    GEOMETRY_OTHER_LEAF_MESHES = 16,
    GEOMETRY_KIND_COUNT
};

// A geometry kind's bit in a set of kinds, as the model marks them for rebuilding.
constexpr uint32_t KindBit(EGeometryKind eKind)
{
    return 1u << uint32_t(eKind);
}

// Leaves drawn as cards that turn toward the camera, of either wind group.
constexpr bool IsLeafCardKind(EGeometryKind eKind)
{
    return eKind == GEOMETRY_LEAF_CARDS_1 || eKind == GEOMETRY_LEAF_CARDS_2;
}

// The bit that the draw flags must hold for a geometry kind to be drawn and counted.
inline constexpr std::array<uint32_t, GEOMETRY_KIND_COUNT> c_auiKindDrawFlags = {
    DRAW_BRANCHES,    DRAW_BRANCHES,   DRAW_BRANCHES,    DRAW_BRANCHES,    DRAW_FRONDS,     DRAW_LEAF_CARDS,
    DRAW_LEAF_MESHES, DRAW_LEAF_CARDS, DRAW_LEAF_MESHES, DRAW_MESH_FORCES, DRAW_HINTS,      DRAW_NORMALS,
    DRAW_BONES,       DRAW_ZONES,      DRAW_ZONES,       DRAW_PROXIES,     DRAW_LEAF_MESHES};

enum class ERenderMode : int32_t
{
    Wireframe = 0,
    GeometryNormalMap = 1,
    Flat = 2,
    AmbientOcclusion = 3,
    Untextured = 4,
    UntexturedShadowed = 5,
    Overdraw = 6,
    NormalMap = 7,
    Unlit = 8,
    UnlitOccluded = 9,
    RealisticNoShadows = 10,
    Realistic = 11,
    LightmapDensity = 12
};

// The bits of DRAW_RENDER_MODE_BITS that a render mode switches on.
constexpr uint32_t GetRenderModeDrawFlags(ERenderMode eMode)
{
    switch (eMode)
    {
    case ERenderMode::Wireframe:
        return DRAW_WIREFRAME;
    case ERenderMode::GeometryNormalMap:
        return DRAW_NORMAL_MAP | DRAW_LIGHTING;
    case ERenderMode::AmbientOcclusion:
        return DRAW_AMBIENT_OCCLUSION;
    case ERenderMode::Untextured:
    case ERenderMode::UntexturedShadowed:
        return DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING;
    case ERenderMode::Overdraw:
        return DRAW_OVERDRAW;
    case ERenderMode::NormalMap:
        return DRAW_NORMAL_MAP | DRAW_LIGHTING | DRAW_TEXTURES;
    case ERenderMode::Unlit:
    case ERenderMode::LightmapDensity:
        return DRAW_TEXTURES;
    case ERenderMode::UnlitOccluded:
        return DRAW_TEXTURES | DRAW_AMBIENT_OCCLUSION;
    case ERenderMode::RealisticNoShadows:
    case ERenderMode::Realistic:
        return DRAW_TEXTURES | DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING;
    default:
        return 0;
    }
}

// How selected geometry is highlighted.
enum class ESelectionStyle : int32_t
{
    Outline = 1,
    Wireframe = 2,
    Box = 4
};

// The style that the "~" key turns to: Outline, Wireframe, Box, and round again.
constexpr ESelectionStyle NextSelectionStyle(ESelectionStyle eStyle)
{
    switch (eStyle)
    {
    case ESelectionStyle::Outline:
        return ESelectionStyle::Wireframe;
    case ESelectionStyle::Wireframe:
        return ESelectionStyle::Box;
    default:
        return ESelectionStyle::Outline;
    }
}

enum class ETransparencyStyle : int32_t
{
    AlphaToCoverage = 0,
    AlphaTest = 1,
    Blend = 2,
    BlendAndAlphaTest = 3,
    Opaque = 4
};
