// What the wind object hands to the wind state: the tuning values, and the effects that the shaders are built with.
#pragma once

#include <array>

// Entry i is the value at wind strength i / 9.
using WindTable = std::array<float, 10>;

// Interpolates between the entries; a strength outside [0, 1] reads the nearer end.
float ReadWindTable(const WindTable& afTable, float fStrength);

inline constexpr int c_nWindBranchLevels = 2;
inline constexpr int c_nWindLeafGroups = 2;

enum EWindOscillation
{
    OSC_GLOBAL,
    OSC_BRANCH_1,
    OSC_BRANCH_2,
    OSC_LEAF_RIPPLE_1,
    OSC_LEAF_TUMBLE_1,
    OSC_LEAF_TWITCH_1,
    OSC_LEAF_RIPPLE_2,
    OSC_LEAF_TUMBLE_2,
    OSC_LEAF_TWITCH_2,
    OSC_FROND_RIPPLE,
    OSC_COUNT
};

// From an oscillation of leaf group 1 to the same one of group 2.
inline constexpr int c_nLeafOscillationStride = OSC_LEAF_RIPPLE_2 - OSC_LEAF_RIPPLE_1;

// The fields carry the names under which documents export them. Times are in seconds, angles in radians.
struct SWindParams
{
    struct SSettings
    {
        float StrengthResponse = 5.0f;  // a change takes between half of it and all of it
        float DirectionResponse = 2.5f; // likewise
        float AnchorOffset = 0.0f;      // added to the z of the direction in which the anchor is moved
        float AnchorDistanceScale = 1.0f;
    };

    struct SGlobal
    {
        float Height = 50.0f; // the top of the model
        float HeightExponent = 2.0f;
        WindTable Distance{};
        WindTable DirectionAdherence{};
    };

    struct SBranchLevel
    {
        WindTable Distance{};
        WindTable DirectionAdherence{};
        WindTable Whip{};
        float Turbulence = 0.3f;
        float Twitch = 0.75f;              // the sway bias
        float TwitchFrequencyScale = 0.3f; // the sway frequency
    };

    struct SLeafGroup
    {
        WindTable RippleDistance{};
        WindTable TumbleFlip{};
        WindTable TumbleTwist{};
        WindTable TumbleDirectionAdherence{};
        WindTable TwitchThrow{};
        float TwitchSharpness = 20.0f;
        float LeewardScalar = 1.0f; // the share of the motion that is left on the sheltered side
    };

    struct SFrond
    {
        WindTable RippleDistance{};
        float RippleTile = 10.0f;
        float RippleLightingScalar = 1.0f;
    };

    struct SRolling
    {
        float NoiseSize = 0.005f;
        float NoiseTwist = 9.0f;
        float NoiseTurbulence = 32.0f;
        float NoisePeriod = 0.4f;
        float NoiseSpeed = 0.05f;
        float BranchFieldMin = 0.5f;
        float BranchLightingAdjust = 0.5f;
        float BranchVerticalOffset = -0.5f;
        float BranchRipple = 0.2f;
        float LeafRippleMin = 0.5f;
        float LeafTumbleMin = 0.5f;
    };

    struct SGusting
    {
        float Frequency = 0.0f; // 0 for no gusts but those asked for
        float StrengthMin = 0.5f;
        float StrengthMax = 1.0f;
        float DurationMin = 1.0f;
        float DurationMax = 4.0f;
        float RiseScalar = 1.0f;
        float FallScalar = 1.0f;
    };

    SSettings Settings;
    std::array<WindTable, OSC_COUNT> Oscillation{}; // speeds
    SGlobal Global;
    std::array<SBranchLevel, c_nWindBranchLevels> Branch;
    std::array<SLeafGroup, c_nWindLeafGroups> Leaf;
    SFrond Frond;
    SRolling Rolling;
    SGusting Gusting;
};

// Each option that is on becomes a definition in the shaders; see CWindState::GetOptionName.
enum EWindOption
{
    WIND_GLOBAL_WIND,
    WIND_GLOBAL_PRESERVE_SHAPE,
    WIND_BRANCH_1_SIMPLE,
    WIND_BRANCH_1_DIRECTIONAL,
    WIND_BRANCH_1_DIRECTIONAL_FROND,
    WIND_BRANCH_1_TURBULENCE,
    WIND_BRANCH_1_WHIP,
    WIND_BRANCH_1_OSC_COMPLEX,
    WIND_BRANCH_2_SIMPLE,
    WIND_BRANCH_2_DIRECTIONAL,
    WIND_BRANCH_2_DIRECTIONAL_FROND,
    WIND_BRANCH_2_TURBULENCE,
    WIND_BRANCH_2_WHIP,
    WIND_BRANCH_2_OSC_COMPLEX,
    WIND_LEAF_RIPPLE_VERTEX_NORMAL_1,
    WIND_LEAF_RIPPLE_COMPUTED_1,
    WIND_LEAF_TUMBLE_1,
    WIND_LEAF_TWITCH_1,
    WIND_LEAF_OCCLUSION_1,
    WIND_LEAF_RIPPLE_VERTEX_NORMAL_2,
    WIND_LEAF_RIPPLE_COMPUTED_2,
    WIND_LEAF_TUMBLE_2,
    WIND_LEAF_TWITCH_2,
    WIND_LEAF_OCCLUSION_2,
    WIND_FROND_RIPPLE_ONE_SIDED,
    WIND_FROND_RIPPLE_TWO_SIDED,
    WIND_FROND_RIPPLE_ADJUST_LIGHTING,
    WIND_ROLLING,
    WIND_OPTION_COUNT
};

// From an option of the first level or group to the same one of the second.
inline constexpr int c_nBranchOptionStride = WIND_BRANCH_2_SIMPLE - WIND_BRANCH_1_SIMPLE;
inline constexpr int c_nLeafOptionStride = WIND_LEAF_TUMBLE_2 - WIND_LEAF_TUMBLE_1;

using WindOptions = std::array<bool, WIND_OPTION_COUNT>;

struct SWindOptionNames
{
    const char* m_pszShader;
    const char* m_pszXml;
};

const SWindOptionNames& GetWindOptionNames(int nOption);
