// A small view of one asset: a colour set on a lit sphere, a texture layer, a mesh, or a displacement or mask image.
// It names a model's asset by its ID and looks it up when it paints, because records move as the library changes.
#pragma once

#include "assets/AssetMaterial.h"
#include "editors/assets/preview/PreviewViews.h"
#include "framework/math/RylMatrix3.h"

#include <QOpenGLWidget>

#include <memory>

class CAssets;
class CMeshPainter;
class CPicturePainter;
class CTreeModel;
struct SAssetMesh;

// Whether mesh previews draw the figure that shows how a leaf or frond mesh should lie.
extern bool g_bShowMeshAlignmentHelp;

// Reads the files of a material's layers now, if any of them waits for that.
void LoadWaitingTextures(CAssets& assets, const SAssetMaterial& material);

class COpenGLPreview : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit COpenGLPreview(QWidget* pParent = nullptr);
    ~COpenGLPreview() override;

    // Each puts the view back to its default. A null model or an unknown ID leaves only the background.
    void SetColorSet(CTreeModel* pModel, int nId);
    void SetMaterialLayer(CTreeModel* pModel, int nId, ETextureLayer eLayer, EChannelView eChannels);
    void SetMesh(CTreeModel* pModel, int nId);
    void SetDisplacement(CTreeModel* pModel, int nId);
    void SetMask(CTreeModel* pModel, int nId);
    // A mesh outside any library, which must outlive the preview's last paint.
    void SetMesh(const SAssetMesh* pMesh);

    void SetLodIndex(int nLod);
    int GetLodIndex() const { return m_nLod; }
    // Call after the mesh or the image has changed.
    void ResetView();
    // From now on a texture is cropped to fill the view.
    void FitToView() { m_bAutoFit = true; }
    void SetDisabledLook(bool bDisabled) { m_bDisabledLook = bDisabled; }
    void ShowChannelMenu(const QPoint& ptGlobal);

    QSize sizeHint() const override { return {100, 100}; }
    int heightForWidth(int nWidth) const override;

protected:
    void initializeGL() override;
    void paintGL() override;
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    enum class EMode
    {
        ColorSet,
        Texture,
        Mesh,
        Displacement,
        Mask
    };

    bool IsOutOfSight() const;
    void SetUpInSight();
    void Show(EMode eMode, CTreeModel* pModel, int nId);
    bool Orbits() const { return m_eMode == EMode::ColorSet || m_eMode == EMode::Mesh; }
    void ResetOrbit();
    void Zoom(float fStep);
    void ShowMeshMenu(const QPoint& ptGlobal);

    const SAssetMaterial* FindMaterial() const;
    const SAssetMesh* FindMesh() const;
    // The image of a displacement or a mask with its file name, or two nulls.
    std::pair<const SImageGrid*, const std::string*> FindImage() const;
    QSize GetPictureSize() const; // empty while there are no pixels

    void DrawColorSet(const QSize& viewport);
    void DrawTexture(const QSize& viewport);
    void DrawMesh(const QSize& viewport);
    void DrawImage(const QSize& viewport);

    EMode m_eMode = EMode::Texture;
    CTreeModel* m_pModel = nullptr;
    int m_nId = -1;
    const SAssetMesh* m_pOwnMesh = nullptr;
    bool m_bRebuild = true;

    ETextureLayer m_eLayer = LAYER_DIFFUSE;
    EChannelView m_eChannels = EChannelView::Rgba;
    SPictureView m_sPicture;
    bool m_bAutoFit = false;
    bool m_bDisabledLook = false;

    int m_nLod = 0;
    RylMatrix3 m_matOrbit;
    SMeshViewOptions m_sMeshOptions;
    QPoint m_ptLast;

    // They hold OpenGL objects, and are made anew when floating a pane replaces the context.
    std::unique_ptr<CMeshPainter> m_pMeshPainter;
    std::unique_ptr<CPicturePainter> m_pPicturePainter;
};
