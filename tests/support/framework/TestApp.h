// Stands in for the application while it lives: keeps messages and requests, and gives the answers a test sets.
#pragma once

#include "framework/app/ConsoleApp.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

class CTestApp : public CConsoleApp
{
public:
    struct SUndoRecord
    {
        RylPropertyContainer* m_pObject;
        std::string m_strLabel;
        bool m_bCreated;
    };

    CTestApp() : CConsoleApp(/*bRegister=*/false), m_pReplaced(ExchangeRegistered(this)) {}
    ~CTestApp() override { ExchangeRegistered(m_pReplaced); }

    // What happened.
    std::vector<std::string> m_vMessages; // as printed, tags included
    std::string m_strOutput;              // as the user reads it: "[ERROR]..."
    std::vector<SUndoRecord> m_vUndoRecords;
    std::map<std::string, int> m_mapCalls; // requests and questions, by the operation's name
    bool m_bProgressOpen = false;
    int m_nProgressMaximum = 0;                           // of the display shown last; below 1 a busy bar
    bool m_bProgressCancelButton = false;                 // of the display shown last
    std::vector<std::pair<int, std::string>> m_vProgress; // every update's value and text

    // The answers.
    EConflictChoice m_eConflictChoice = EConflictChoice::Cancel;
    bool m_bConfirmNodeEditLoss = true;
    int m_nNodeEditsAskedAbout = 0;  // by the last question about losing them
    int m_nUpdatesBeforeCancel = -1; // negative: never cancel
    std::string m_strCancelOnText;   // when not empty: cancel from the first update whose text starts with it
    int m_nPollsBeforeCancel = -1;   // of a display that stays as it is; negative: never cancel
    std::function<void(const std::string&)> m_fnOnUpdate; // when set: called with every update's text, first
    std::function<void()> m_fnWhileAskedAboutNodeEdits;   // when set: called while the question about them is open
    bool m_bInteractiveEditing = false;
    bool m_bVertexBuffers = false;
    bool m_bShaderVertexAttributes = true;
    bool m_bHighlightSelectedGeneratorsNodes = true;
    int m_nShadowSamples = 1;
    EControlScheme m_eControlScheme = EControlScheme::Default;
    std::set<EMouseAction> m_setButtons;
    std::set<char> m_setKeys;
    bool m_bControl = false;
    bool m_bShift = false;
    bool m_bAlt = false;

    bool Printed(std::string_view strPart) const { return m_strOutput.find(strPart) != std::string::npos; }

    void Print(const std::string& strTagged) override
    {
        const std::lock_guard lock(m_printMutex);
        m_vMessages.push_back(strTagged);
        CConsoleApp::Print(strTagged);
    }

    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated) override
    {
        m_vUndoRecords.push_back({pObject, strLabel, bCreated});
    }
    bool BeginProgress(const std::string&, int nMaximum, bool bCancelButton) override
    {
        Count(__func__);
        m_bCancelledOnText = false;
        if (m_bProgressOpen)
            return false;
        m_bProgressOpen = true;
        m_nProgressMaximum = nMaximum;
        m_bProgressCancelButton = bCancelButton;
        return true;
    }
    bool UpdateProgress(int nValue, const std::string& strText) override
    {
        m_vProgress.emplace_back(nValue, strText);
        if (m_fnOnUpdate)
            m_fnOnUpdate(strText);
        m_bCancelledOnText =
            m_bCancelledOnText || (!m_strCancelOnText.empty() && strText.starts_with(m_strCancelOnText));
        return (Count(__func__) <= m_nUpdatesBeforeCancel || m_nUpdatesBeforeCancel < 0) && !m_bCancelledOnText;
    }
    bool PollProgress() override
    {
        return (Count(__func__) <= m_nPollsBeforeCancel || m_nPollsBeforeCancel < 0) && !m_bCancelledOnText;
    }
    void EndProgress() override { m_bProgressOpen = false; }
    EConflictChoice ResolveNodeGeneratorConflict(const std::string&, const std::string&) override
    {
        Count(__func__);
        return m_eConflictChoice;
    }
    bool ConfirmNodeEditLoss(int nCount) override
    {
        Count(__func__);
        m_nNodeEditsAskedAbout = nCount;
        if (m_fnWhileAskedAboutNodeEdits)
            m_fnWhileAskedAboutNodeEdits();
        return m_bConfirmNodeEditLoss;
    }
    void OnHighSpeedRenderingFailed(const std::string&) override
    {
        Count(__func__);
        m_bVertexBuffers = false;
    }

    void ResetAndRecompute() override { Count(__func__); }
    void OnSelectionChanged() override { Count(__func__); }
    void SelectAll(bool) override { Count(__func__); }
    void UpdatePropertyBar(bool, bool) override { Count(__func__); }
    void RequestRedraw() override { Count(__func__); }
    void RequestRedrawAll() override { Count(__func__); }
    void RequestGenerationEditorUpdate(bool) override { Count(__func__); }
    void RequestMaterialPaneUpdate() override { Count(__func__); }
    void RequestMeshPaneUpdate(bool) override { Count(__func__); }
    void StartDegradationRecoveryTimer() override { Count(__func__); }

    bool IsInteractiveEditing() const override { return m_bInteractiveEditing; }
    bool CanUseVertexBuffers() const override { return m_bVertexBuffers; }
    bool UseShaderVertexAttributes() const override { return m_bShaderVertexAttributes; }
    bool GetHighlightSelectedGeneratorsNodes() const override { return m_bHighlightSelectedGeneratorsNodes; }
    int GetShadowSampleCount() const override { return m_nShadowSamples; }
    EControlScheme GetControlScheme() const override { return m_eControlScheme; }
    bool IsMouseButtonDown(EMouseAction eAction) const override { return m_setButtons.contains(eAction); }
    bool IsKeyDown(char cKey) const override { return m_setKeys.contains(cKey); }
    bool IsControlDown() const override { return m_bControl; }
    bool IsShiftDown() const override { return m_bShift; }
    bool IsAltDown() const override { return m_bAlt; }

private:
    void Write(const std::string& strText) override { m_strOutput += strText; }
    int Count(const char* pszOperation) { return ++m_mapCalls[pszOperation]; }

    RylSysApp* m_pReplaced;
    bool m_bCancelledOnText = false; // by the operation that shows its progress
    std::mutex m_printMutex;
};

class CAppTest : public testing::Test
{
protected:
    CTestApp m_app;
};
