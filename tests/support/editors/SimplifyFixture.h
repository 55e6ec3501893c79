// A tree window whose model is simplified one generator at a time.
#pragma once

#include "editors/simplify/Simplification.h"
#include "model/graph/Generator.h"
#include "support/tree_window/WindowFixture.h"

#include <algorithm>
#include <string>
#include <vector>

class CSimplifyTest : public CTreeWindowTest
{
protected:
    // Generators that undo brings back are new objects: they are found by their names. Null when there is none.
    CGenerator* Find(const std::string& strName) const
    {
        const auto it = std::ranges::find(m_model.m_vGenerators, strName, &CGenerator::GetName);
        return it == m_model.m_vGenerators.end() ? nullptr : *it;
    }

    // Selects the generator of that name alone, computes the model and plans its simplification; nothing when the
    // model has no such generator.
    std::vector<SSimplifyPart> PlanOnly(const std::string& strGenerator)
    {
        CGenerator* pGenerator = Find(strGenerator);
        if (!pGenerator)
        {
            ADD_FAILURE() << "The model has no generator " << strGenerator;
            return {};
        }
        m_model.SetAllSelected(false, false);
        pGenerator->SetSelected(true);
        EXPECT_TRUE(m_model.ComputeAndCull());
        return PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
    }
};
