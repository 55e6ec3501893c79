// A tree window whose model is simplified one generator at a time.
#pragma once

#include "editors/simplify/Simplification.h"
#include "editors/simplify/SimplifyDialog.h"
#include "model/graph/Generator.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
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

    // The names of the model's generators in its order, or of the selected ones only.
    std::vector<std::string> GeneratorNames(bool bSelectedOnly = false) const
    {
        std::vector<std::string> vNames;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            if (!bSelectedOnly || pGenerator->IsSelected())
                vNames.push_back(pGenerator->GetName());
        }
        return vNames;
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

    // Opens the dialog on the generator alone as the user would, with the folder and the name typed in where they are
    // given, and lets the answer act on it.
    void RunDialog(const std::string& strGenerator, const std::string& strFolder, const std::string& strName,
                   const std::function<void(QDialog&)>& answer)
    {
        std::vector<SSimplifyPart> vParts = PlanOnly(strGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        AnswerNextDialog([&](QDialog& dialog) {
            if (!strFolder.empty())
                FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(strFolder));
            if (!strName.empty())
                FindField<QLineEdit>(dialog, "Name").setText(QString::fromStdString(strName));
            answer(dialog);
        });
        CSimplifyDialog dialog(m_window, std::move(vParts));
        dialog.exec();
    }
};
