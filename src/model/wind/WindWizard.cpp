/*
 * Sorts a generator name into one of the leaf kinds by searching the lower-cased name for known
 * words. The word lists are tried in the order fruit, flowers, stationary, and a name that holds
 * none of them counts as leaves.
 */
#include "model/wind/WindWizard.h"

#include "framework/text/Text.h"

#include <algorithm>
#include <span>

namespace
{
// "blueberr" and "cherr" match the plural too.
constexpr std::string_view c_aFruitWords[] = {
    "apple",   "pear",      "peach",     "lemon",   "cone",        "blueberr",  "cherr",  "coconut",
    "mango",   "olive",     "persimmon", "plum",    "pomegranate", "pecan",     "walnut", "orange",
    "lime",    "banana",    "plantain",  "fruit",   "apricot",     "carambola", "abiu",   "almond",
    "avocado", "cashew",    "durian",    "guava",   "grape",       "jujube",    "kiwi",   "lychee",
    "medlar",  "nectarine", "sapodilla", "soursop", "tamarillo",   "bud"};
constexpr std::string_view c_aFlowerWords[] = {"flower", "petal", "blossom"};
constexpr std::string_view c_aStationaryWords[] = {"clip", "thorn"};

// Matches inside longer words too and minds the case, so the caller has to pass lower-case text.
bool ContainsAny(std::string_view strText, std::span<const std::string_view> words)
{
    return std::ranges::any_of(words, [&](std::string_view strWord) { return strText.find(strWord) != strText.npos; });
}
} // namespace

ELeafKind GuessLeafKind(std::string_view strGeneratorName)
{
    const std::string strName = ToLower(strGeneratorName);
    // Fruit is tested first, so "Apple Blossom" becomes Fruit through "apple" although "blossom"
    // is a flower word.
    if (ContainsAny(strName, c_aFruitWords))
        return ELeafKind::Fruit;
    if (ContainsAny(strName, c_aFlowerWords))
        return ELeafKind::Flowers;
    return ContainsAny(strName, c_aStationaryWords) ? ELeafKind::Stationary : ELeafKind::Leaves;
}
