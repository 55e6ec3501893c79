// A document with a display system and no window, drawn into an offscreen target and driven with mouse states.
#pragma once

#include "support/gl/GlFixture.h"

#include "assets/scene/FbxScene.h"
#include "display/3dDisplaySystem.h"
#include "model/forces/ForceObject.h"
#include "support/framework/MathMatchers.h"
#include "support/model/DocumentFixture.h"

inline testing::AssertionResult IsNear(const RylVector2& actual, const RylVector2& expected, float fTolerance)
{
    return AreNear(actual.Data(), expected.Data(), 2, fTolerance);
}

class CViewDocument : public CTestDocument, public C3dDisplayOwner
{
public:
    C3dDisplaySystem m_display{*this, m_cTreeModel};

    EViewCursor m_eCursor = EViewCursor::Arrow;
    std::unique_ptr<CFbxScene> m_pFbxScene;
    int m_nFramesStepped = 0;

    bool HasView() const override { return true; }
    void AddSceneObject(RylDisplayObject* pObject) override { m_display.AddObject(pObject); }
    void RemoveObject(RylDisplayObject* pObject) override { m_display.RemoveObject(pObject); }
    bool AbortManipulation() override { return m_display.AbortManipulation(); }

    const RylBase* GetMessageSource() const override { return this; }
    void SetViewCursor(EViewCursor eCursor) override { m_eCursor = eCursor; }
    bool IsOverlayOn() const override { return true; }
    bool IsInFocusMode() const override { return false; }
    CFbxScene* GetFbxScene() const override { return m_pFbxScene.get(); }
    void StepTimeline(int nFrames) override { m_nFramesStepped += nFrames; }
    void OnColorSetDropped() override {}
};

class CDisplayTest : public CGlTest
{
protected:
    // Passes a change of the selection on, as the main window does.
    struct SShell : CTestApp
    {
        CTreeModel* m_pModel = nullptr;
        void SelectAll(bool bSelect) override;
    };

    static constexpr int c_nWidth = 400;
    static constexpr int c_nHeight = 300;

    // A test fails when it leaves a message on the console that it has not cleared.
    void SetUp() override;
    void TearDown() override;

    // Computes what is pending and draws, which answers the picks.
    void Frame();
    // A straight trunk from the origin, 20 high, framed in every viewport.
    CGenerator* AddTrunk();
    CForceObject* AddForceAt(const RylVector3& vecPosition);
    // Looks along +y at the trunk, with room around it.
    void ShowFrontView();

    void MoveTo(const RylVector2& vecPixel);
    void Press(EMouseButton eButton = EMouseButton::Left);
    void Release(EMouseButton eButton = EMouseButton::Left);
    // These two draw a frame after the press and after the release.
    void Click(const RylVector2& vecPixel);
    void Drag(const RylVector2& vecFrom, const RylVector2& vecTo, EMouseButton eButton = EMouseButton::Left);

    RylVector2 PixelOf(const RylVector3& vecPoint) const;

    SShell m_shell;
    std::optional<CViewDocument> m_document{std::in_place};
    CTreeModel& m_model = m_document->m_cTreeModel;
    C3dDisplaySystem& m_display = m_document->m_display;
    RylMouseState m_mouse;
};
