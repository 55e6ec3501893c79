/*
 * Exercises the idle pump, the input state, the help viewer and the shared GL context through real
 * Qt events, windows and contexts, so it needs a running application and a display. Work that
 * arrives through the event loop is awaited with qWaitFor or qWaitForWindowExposed, while events
 * sent with sendEvent take effect at once. Help pages and pictures are written to a temporary
 * folder first and then loaded from there. The texture test also sets the uploader of RylTexture,
 * which is shared by the whole class, and has to clear it again.
 */
#include "gl/GlState.h" // before Qt's OpenGL headers

#include "app/dialogs/HelpViewer.h"
#include "app/services/GlContexts.h"
#include "app/services/IdlePump.h"
#include "app/services/InputState.h"
#include "framework/image/RylImage.h"
#include "gl/RylTexture.h"
#include "support/framework/TempFolder.h"

#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(IdlePump, ServesManyRequestsInOnePassAndThenRests)
{
    int nPasses = 0;
    CIdlePump pump([&] { ++nPasses; });
    pump.Wake(/*nMilliseconds=*/60000);
    // Both requests are made before the event loop runs again, so a single pass has to cover them.
    pump.Request(EIdleWork::View);
    pump.Request(EIdleWork::ToolBar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nPasses > 0; }));

    EXPECT_EQ(nPasses, 1);
    EXPECT_FALSE(pump.IsPassDue());
    EXPECT_TRUE(pump.Take(EIdleWork::View));
    // Taking a kind of work clears it, so the second call gets false, while the tool bar's request
    // stays pending until it is taken itself.
    EXPECT_FALSE(pump.Take(EIdleWork::View));
    EXPECT_TRUE(pump.Take(EIdleWork::ToolBar));
}

TEST(InputState, AltTurnsTheLeftButtonToNavigationInTheDefaultSchemeOnly)
{
    using enum EControlScheme;
    // Modifiers, scheme, then whether the left button selects and whether it navigates. Alt with
    // Shift does both in the default scheme, so the two actions do not exclude each other.
    const std::tuple<Qt::KeyboardModifiers, EControlScheme, bool, bool> aCases[] = {
        {Qt::NoModifier, Default, true, false},
        {Qt::AltModifier, Default, false, true},
        {Qt::AltModifier | Qt::ShiftModifier, Default, true, true},
        {Qt::AltModifier, Maya, true, false}};
    for (const auto& [modifiers, eScheme, bSelects, bNavigates] : aCases)
    {
        EXPECT_EQ(IsMouseActionHeld(EMouseAction::Select, Qt::LeftButton, modifiers, eScheme), bSelects);
        EXPECT_EQ(IsMouseActionHeld(EMouseAction::Navigate, Qt::LeftButton, modifiers, eScheme), bNavigates);
    }
}

TEST(InputState, AKeyIsHeldThroughAutoRepeatButNotPastTheLossOfFocus)
{
    const CInputState input;
    QWidget widget;
    // sendEvent delivers synchronously and does not take ownership, so a temporary event is
    // enough. The widget is never handed to the input state, which must notice events sent to
    // other objects.
    const auto Send = [&](QEvent&& event) { QCoreApplication::sendEvent(&widget, &event); };
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier));
    // A held key can produce releases marked as auto-repeat; these must not count as letting go.
    Send(QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, {}, /*autorep=*/true));
    EXPECT_TRUE(input.IsKeyDown('V'));
    Send(QEvent(QEvent::WindowDeactivate));
    EXPECT_FALSE(input.IsKeyDown('V'));
}

TEST(HelpViewer, ScrollsToAHeadingAndFallsBackToTheContents)
{
    const CTempFolder folder;
    // 200 paragraphs before the heading push it out of the first view, and as many after it leave
    // room to scroll it up to the top.
    const std::string strFiller = QString("text\n\n").repeated(200).toStdString();
    folder.Write("index.md", "# Contents");
    folder.Write("wind.md", "# Wind\n\n" + strFiller + "## Leaf motion\n\n" + strFiller);
    CHelpViewer viewer(QString::fromStdString(folder.Path("")), nullptr);
    const QTextBrowser& browser = *viewer.findChild<QTextBrowser*>();

    // The topic differs from the heading "Leaf motion" in case and by its colon, and must still
    // find it.
    viewer.ShowTopic("wind", "Leaf Motion:");
    EXPECT_EQ(browser.cursorForPosition({30, 8}).block().text(), "Leaf motion");
    viewer.ShowTopic("nowhere");
    EXPECT_EQ(browser.toPlainText(), "Contents");
}

// Opened from a window that fills the screen, the help stands whole on the screen, title bar included.
TEST(HelpViewer, OpensWithinTheScreen)
{
    const CTempFolder folder;
    folder.Write("index.md", "# Contents");
    QWidget main;
    const QRect available = main.screen()->availableGeometry();
    main.setGeometry(available.adjusted(40, 40, -40, -40));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    CHelpViewer viewer(QString::fromStdString(folder.Path("")), &main);
    viewer.ShowTopic("index");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::qWait(200); // the window manager may move it once more
    EXPECT_TRUE(available.contains(viewer.frameGeometry()))
        << viewer.frameGeometry().y() << " + " << viewer.frameGeometry().height();
    // The 48 pixels leave room for the frame on a screen too low for 600.
    EXPECT_GE(viewer.height(), std::min(600, available.height() - 48));
}

TEST(HelpViewer, FitsSmallScreensAndStaysOnThem)
{
    const QSize frameExtra(16, 48);
    struct SCase
    {
        QRect m_available;
        QRect m_main;
    };
    // The last two cases are a small window near the lower right corner, and an empty rectangle
    // for the main window on a screen that starts at x = 1920.
    for (const auto& [available, main] :
         {SCase{{0, 0, 1280, 1000}, {0, 0, 1280, 1000}}, SCase{{0, 0, 1024, 740}, {0, 0, 1024, 740}},
          SCase{{0, 28, 1366, 740}, {900, 500, 400, 260}}, SCase{{1920, 0, 1280, 720}, {}}})
    {
        const QRect frame = PlaceHelpWindow(available, main, frameExtra);
        EXPECT_TRUE(available.contains(frame)) << frame.y() << " + " << frame.height();
        EXPECT_LE(frame.height(), CHelpViewer::c_nHeight + frameExtra.height());
        // With the two checks above, this fixes the frame's height at exactly the smaller of the
        // screen's height and the full help height plus its frame.
        EXPECT_GE(frame.height(), std::min(available.height(), CHelpViewer::c_nHeight + frameExtra.height()));
    }
}

// A view that uploads a texture while it paints gets it back with its own context, framebuffer and viewport as they
// were, and can draw with what the other context made.
TEST(SharedGlContext, MakesTexturesInItsOwnContextForEveryView)
{
    const CTempFolder folder;
    RylImage image(2, 1, 3);
    image.GetPixel(1, 0)[0] = 255; // blue, in the file's order
    ASSERT_TRUE(image.Save(folder.Path("a.tga")));

    QOpenGLWidget view;
    view.resize(40, 30);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.makeCurrent();
    ASSERT_TRUE(InitializeGlew());
    glViewport(1, 2, 20, 10);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f); // the state of this context only

    CSharedGlContext shared;
    std::vector<float> vClearRedsSeen;
    // The lambda holds references to locals, so it must be removed before they go out of scope.
    RylTexture::SetUploader([&](const std::function<void()>& fnUpload) {
        shared.RunInOwn([&] {
            std::array<float, 4> afClear{};
            glGetFloatv(GL_COLOR_CLEAR_VALUE, afClear.data());
            vClearRedsSeen.push_back(afClear[0]);
            fnUpload();
        });
    });
    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Path("a.tga")));
    const GLuint uiName = texture.GetGlName();
    RylTexture::SetUploader({});

    // One entry means one upload; 0 is GL's initial clear colour, so it ran in a context other
    // than the view's, where red is 0.5.
    EXPECT_EQ(vClearRedsSeen, std::vector{0.0f});
    GLint nFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nFramebuffer);
    // A QOpenGLWidget draws into a framebuffer object of its own, so the binding to expect is not
    // simply 0.
    EXPECT_EQ(GLuint(nFramebuffer), view.defaultFramebufferObject());
    std::array<GLint, 4> anViewport{};
    glGetIntegerv(GL_VIEWPORT, anViewport.data());
    EXPECT_EQ(anViewport, (std::array<GLint, 4>{1, 2, 20, 10}));
    std::array<float, 4> afClear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, afClear.data());
    EXPECT_EQ(afClear[0], 0.5f);

    ASSERT_NE(uiName, 0u);
    glBindTexture(GL_TEXTURE_2D, uiName);
    std::array<uint32_t, 2> auiTexels{};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, auiTexels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Read as little-endian words, RGBA bytes have red lowest and alpha highest: 0xff000000 is the
    // untouched black pixel and 0xffff0000 the blue one, both opaque though the image has no
    // alpha.
    EXPECT_EQ(auiTexels, (std::array<uint32_t, 2>{0xff000000u, 0xffff0000u}));
    // The texture and the cache are let go while the view's context is still current, as deleting
    // GL objects needs one.
    texture.Release();
    RylTexture::PurgeCache(/*bPurgeAll=*/true);
    view.doneCurrent();
}
