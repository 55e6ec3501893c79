/*
 * Pins the random table to exact values by regenerating each entry from a Mersenne Twister, then
 * checks the stream that reads the table: where a seed starts it, how it wraps, and that skipping
 * equals drawing.
 */
#include "framework/math/RandomTable.h"

#include "framework/text/Text.h"

#include <gtest/gtest.h>
#include <random>

TEST(RandomTable, HoldsTheValuesThatStoredModelsDependOn)
{
    std::mt19937 twister(0);
    // FormatNumber rounds the quotient before stof reads it back, so its digits are part of the
    // expected value. Adding 0.5 keeps the quotient strictly between 0 and 1.
    for (const float fEntry : g_afRandomTable)
        ASSERT_EQ(fEntry, std::stof(FormatNumber((twister() + 0.5) / 4294967296.0)));

    EXPECT_EQ(g_afRandomTable[0], 0.548814f);
    EXPECT_EQ(std::ranges::min(g_afRandomTable), 5.53505e-05f);
    EXPECT_EQ(std::ranges::max(g_afRandomTable), 0.999964f);
}

TEST(RandomStream, AdvancesBeforeReadingAndWraps)
{
    // A seed is taken modulo 9999: 9999 starts at 0 like seed 0, and 4294967295 - 429539 * 9999 =
    // 6834. Seed 9998 stays, so its first draw reads the last entry and the second wraps to entry
    // 0.
    EXPECT_EQ(CRandomStream(0).Draw(), 0.592845f);
    EXPECT_EQ(CRandomStream(9999).Draw(), 0.592845f);
    EXPECT_EQ(CRandomStream(4294967295u).GetPosition(), 6834u);

    CRandomStream stream(9998);
    for (const float fExpected : {0.359298f, 0.548814f, 0.592845f})
        EXPECT_EQ(stream.Draw(), fExpected);
}

TEST(RandomStream, SkipsAsManyDrawsAsItIsGiven)
{
    for (const uint32_t uiSeed : {0u, 9990u, 9998u})
    {
        for (const uint32_t uiDraws : {0u, 1u, 2u, 9u, 255u})
        {
            CRandomStream drawn(uiSeed);
            for (uint32_t i = 0; i < uiDraws; ++i)
                drawn.Draw();
            CRandomStream skipped(uiSeed);
            skipped.Skip(uiDraws);
            EXPECT_EQ(skipped, drawn) << "seed " << uiSeed << ", " << uiDraws << " draws";
        }
    }
}
