// The view in which the user builds the generator graph of the active model.
//
// The editor is never told what has changed. Whenever it paints or takes input it lays the graph out afresh, and
// slides the cards to their new places if that differs from what it shows; so it holds no generator that is gone.
#pragma once

#include "editors/generation/GraphPainter.h"
#include "gl/QtGuiLayer.h"
#include "gl/RylGrid.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class CGenerationCommands;
class QMenu;
struct SAssetDragData;

class CGenerationEditor : public QObject, public CQtGuiLayer
{
    Q_OBJECT

public:
    // ---- Layout, view and painting (GenerationEditor.cpp) ----

    CGenerationEditor();
    ~CGenerationEditor() override;

    std::string GetClassName() const override { return "Generation Editor"; }
    CGenerationCommands& GetCommands() const { return *m_pCommands; }

    // Forgets the model that was shown. Call it when another becomes the active one.
    void Reset();
    // Repaints if anything that the editor shows has changed. It is cheap enough for every idle pass.
    void UpdateView();
    void LayoutGenerators();
    void ToggleCollapsed(const std::vector<CGenerator*>& vGenerators);
    // Frames the whole graph, and keeps doing so until the user pans or zooms.
    void ZoomToFit();
    bool IsAnimating() const { return m_fFraction < 1.0f; }
    // The middle of a generator's card, in the host widget.
    QPoint MapToHost(const CGenerator& generator) const;

    void InitGraphics() override;
    void SetViewportSize(int nWidth, int nHeight) override;
    RylColor GetBackgroundColor() const override { return c_graphBackground; }
    void Render() override;
    bool IsBusy() const override;

    // ---- Mouse, keys and drops (GenerationEditorInput.cpp) ----

    void OnMousePress(const RylMouseState& mouse) override;
    void OnMouseDoubleClick(const RylMouseState& mouse) override;
    void OnMouseRelease(const RylMouseState& mouse) override;
    void OnMouseWheel(const RylMouseState& mouse, int nDelta) override;
    bool OnMouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bReanchor) override;
    bool AbortManipulation() override;
    void KeyPressEvent(QKeyEvent* pEvent) override;
    void DragMoveEvent(QDragMoveEvent* pEvent) override;
    void DropEvent(QDropEvent* pEvent) override;
    // For the host widget's tool tips, and to learn that the pointer has left it.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // ---- Menus (GenerationEditorMenus.cpp) ----

    // One submenu for each folder and one entry for each template. The folder is relative to that of all templates.
    void BuildTemplateMenu(QMenu& menu, const QString& strFolder = {});
    void FillAddMenu(QMenu& menu);
    void FillVisibilityMenu(QMenu& menu);
    void FillContextMenu(QMenu& menu);

public slots:
    // These take the index of a node template, and the path of a file, from the action that sends the signal.
    void SlotAddDefault();
    void SlotAddTemplate();

private:
    enum class EGesture
    {
        None,
        Click, // the left button is down, and the pointer has hardly moved
        ContextClick,
        DragGenerator,
        SelectBox,
        Navigate
    };

    struct SHit
    {
        CGenerator* m_pGenerator = nullptr;
        ECardPart m_ePart = ECardPart::None;

        bool operator==(const SHit&) const = default;
    };

    // ---- Layout, view and painting ----

    void StartAnimation(GraphLayout vLayout, bool bJump);
    void AdvanceAnimation();
    void UploadTextures();
    RylRect GetFittingView() const;
    float GetPixelSize() const;
    RylVector2 ToGraph(const RylVector2& vecPixel) const;
    void ZoomAbout(const RylVector2& vecPixel, float fFactor);
    SGraphPicture TakePicture();

    std::unique_ptr<CGenerationCommands> m_pCommands;
    CTreeModel* m_pModel = nullptr; // the active one, as of the last layout
    GraphLayout m_vLayout;
    SGraphPicture m_sPainted;
    CGraphPainter m_cPainter;
    RylGrid m_cGrid;
    bool m_bFollowsGraph = true;
    RylRect m_startView; // of the animation
    float m_fFraction = 1.0f;
    QElapsedTimer m_cAnimationClock;
    QTimer m_cFrameTimer;

    // ---- Input ----

    SHit HitTest(const RylVector2& vecPixel);
    void BeginDrag();
    void Navigate(const RylVector2& vecDelta);
    void FinishClick();
    void FinishContextClick();
    void FinishBox();
    void FinishDrag();
    RylRect GetSelectionBox() const;
    void AddPointerFeedback(SGraphPicture& picture) const;
    void AskForDropPart(CGenerator& generator, const SAssetDragData& sDrag, const std::vector<std::string>& vParts);
    QString GetToolTip(const SHit& hit) const;
    QMenu& CreatePopup() const;
    QPoint GetGlobalPointer() const;

    EGesture m_eGesture = EGesture::None;
    SHit m_sPressed;
    SHit m_sHovered;
    RylVector2 m_vecPressPixel;
    RylVector2 m_vecPointerPixel;
    EDropState m_eAssetDrop = EDropState::None; // on the hovered generator
};
