// The questions of the wind wizard. Every value is the index of its entry in the dialog's list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class EPlantKind
{
    ShadeTree,
    TallPine,
    Ornamental,
    Palm,
    Bush,
    Grass,
    Fern
};

enum class EWindConditions
{
    Breezy,
    CalmWithGusts,
    CalmWithBreezes,
    Calm,
    Stormy,
    Unchanged
};

enum class ELeafDescription
{
    SmallRustly,
    LargeFloppy,
    Needles,
    WideFronds,
    LongNarrow
};

enum class ELeafKind
{
    Leaves,
    Fruit,
    Flowers,
    Stationary
};

// What a generator of that name probably stands for.
ELeafKind GuessLeafKind(std::string_view strGeneratorName);

struct SWindWizardAnswers
{
    static constexpr int c_nFavorQuality = 3;

    struct SLeafGenerator
    {
        std::string m_strName;
        ELeafKind m_eKind = ELeafKind::Leaves;
    };

    EPlantKind m_ePlant = EPlantKind::ShadeTree;
    bool m_bSetWindWeights = true;
    EWindConditions m_eConditions = EWindConditions::Breezy;
    int m_nFavor = c_nFavorQuality; // from 0, for speed
    ELeafDescription m_eLeafDescription = ELeafDescription::SmallRustly;
    bool m_bIndividualLeaves = false;
    std::vector<SLeafGenerator> m_vLeafGenerators; // those with leaf motion, in the model's order
};
