/*
 * Shows a colour set, texture, mesh, displacement or mask of a model, or a mesh held by the
 * caller. The setters go through Show, which stores the mode, the model and an ID; each paint
 * looks the asset up again, so one that is gone is simply not drawn. paintGL fills the ground and
 * hands over to the Draw method of the mode. m_bRebuild carries the need for a rebuild from
 * ResetView to a later paint. Mouse input changes m_matOrbit or m_sPicture and asks for a repaint.
 */
#include "gl/GlState.h" // before Qt's OpenGL headers

#include "editors/assets/preview/OpenGLPreview.h"

#include "assets/Assets.h"
#include "editors/assets/preview/MeshPainter.h"
#include "editors/assets/preview/PicturePainter.h"
#include "editors/assets/preview/PreviewDraw.h"
#include "framework/app/RylMouseState.h"
#include "gl/OffscreenTarget.h"
#include "gl/ViewFormat.h"
#include "model/TreeModel.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QMenu>
#include <QMouseEvent>

// Shared by all previews and read at every mesh paint. The guides are not in the display list, so
// a change needs a repaint but no rebuild.
bool g_bShowMeshAlignmentHelp = true;

namespace
{
constexpr float c_fDarkGround = 0.45f;
constexpr float c_fDarkChecker = 0.55f;

// Leaves the current context as it was. Gives no pixels when it cannot hold them.
std::vector<uint32_t> RenderMaterialSphere(CTreeModel& model, const SAssetColorSet& colorSet, const QSize& size,
                                           const RylMatrix3& matOrbit)
{
    COffscreenTarget target;
    if (!target.Create(size.width(), size.height()))
        return {};
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlOrthoGuard matrices(-1.0, 1.0, -1.0, 1.0);
    const COffscreenTarget::CScope offscreen(target);
    // OpenGL clears the depth buffer only while depth writes are on.
    glDepthMask(GL_TRUE);
    BeginPreview(size, c_fDarkGround, c_fDarkChecker);
    DrawMaterialSphere(model, colorSet, size, matOrbit);
    return target.ReadPixels(0, 0, size.width(), size.height());
}
} // namespace

void LoadWaitingTextures(CAssets& assets, const SAssetMaterial& material)
{
    const auto waits = [](const SMaterialLayer& layer) {
        return layer.TextureReload && !layer.Filename.empty() && !layer.Texture.IsLoaded();
    };
    // This runs at each paint of a texture, so an update is requested only if a layer names a file
    // and still waits for it.
    if (!std::ranges::any_of(material.Layers, waits))
        return;
    assets.RequestTextureUpdate();
    assets.UpdateTextures();
}

COpenGLPreview::COpenGLPreview(QWidget* pParent) : QOpenGLWidget(pParent)
{
    setFormat(GetViewFormat());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // With this policy Qt sends right clicks to mousePressEvent, which opens the menus itself.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

COpenGLPreview::~COpenGLPreview()
{
    // The painters own GL objects, which can be freed only with their context current.
    makeCurrent();
    m_pMeshPainter.reset();
    m_pPicturePainter.reset();
    doneCurrent();
}

// ---- What is shown ----

void COpenGLPreview::Show(EMode eMode, CTreeModel* pModel, int nId)
{
    m_eMode = eMode;
    m_pModel = pModel;
    m_nId = nId;
    m_pOwnMesh = nullptr;
    m_sPicture = {};
    // Depends on m_eMode, which therefore has to be set first.
    ResetOrbit();
    ResetView();
    // heightForWidth depends on the picture, so the layout has to ask again.
    updateGeometry();
}

void COpenGLPreview::SetColorSet(CTreeModel* pModel, int nId)
{
    Show(EMode::ColorSet, pModel, nId);
}

void COpenGLPreview::SetMaterialLayer(CTreeModel* pModel, int nId, ETextureLayer eLayer, EChannelView eChannels)
{
    m_eLayer = eLayer;
    m_eChannels = eChannels;
    Show(EMode::Texture, pModel, nId);
}

void COpenGLPreview::SetMesh(CTreeModel* pModel, int nId)
{
    Show(EMode::Mesh, pModel, nId);
}

void COpenGLPreview::SetMesh(const SAssetMesh* pMesh)
{
    // Show clears m_pOwnMesh, so the pointer is set after it. The mesh stays the caller's: it has
    // to outlive its display here, and the caller reports changes through ResetView.
    Show(EMode::Mesh, nullptr, c_nNoAssetId);
    m_pOwnMesh = pMesh;
}

void COpenGLPreview::SetDisplacement(CTreeModel* pModel, int nId)
{
    Show(EMode::Displacement, pModel, nId);
}

void COpenGLPreview::SetMask(CTreeModel* pModel, int nId)
{
    Show(EMode::Mask, pModel, nId);
}

void COpenGLPreview::SetLodIndex(int nLod)
{
    // DrawMesh uses the level as an index without a check of its own, so it is kept in range here.
    m_nLod = std::clamp(nLod, 0, c_nMeshLodCount - 1);
    ResetView();
}

void COpenGLPreview::ResetView()
{
    // The flag stays until a mesh or image paint uses it, so several calls before that cost one
    // rebuild.
    m_bRebuild = true;
    update();
}

const SAssetMaterial* COpenGLPreview::FindMaterial() const
{
    return m_pModel && m_eMode == EMode::Texture ? m_pModel->GetAssets().FindMaterial(m_nId) : nullptr;
}

const SAssetMesh* COpenGLPreview::FindMesh() const
{
    return m_pModel ? m_pModel->GetAssets().GetMesh(m_nId) : m_pOwnMesh;
}

// Both pointers are null unless there is a displacement or an image mask to show. DrawImage takes
// an empty grid with a file name for a missing file.
std::pair<const SImageGrid*, const std::string*> COpenGLPreview::FindImage() const
{
    if (m_pModel && m_eMode == EMode::Displacement)
    {
        if (const SAssetDisplacement* pDisplacement = m_pModel->GetAssets().FindDisplacement(m_nId))
            return {&pDisplacement->Image, &pDisplacement->Filename};
    }
    if (m_pModel && m_eMode == EMode::Mask)
    {
        if (const SAssetMask* pMask = m_pModel->GetAssets().FindMask(m_nId); pMask && pMask->Type == EMaskType::Image)
            return {&pMask->Image, &pMask->Filename};
    }
    return {};
}

QSize COpenGLPreview::GetPictureSize() const
{
    if (const SAssetMaterial* pMaterial = FindMaterial())
        return {CAssets::GetTextureWidth(*pMaterial, m_eLayer), CAssets::GetTextureHeight(*pMaterial, m_eLayer)};
    const SImageGrid* pGrid = FindImage().first;
    return pGrid && !pGrid->IsEmpty() ? QSize(pGrid->Width, pGrid->Height) : QSize();
}

int COpenGLPreview::heightForWidth(int nWidth) const
{
    // A picture of 512 by 1024 asks for a height of 400 at a width of 200. Wide pictures, and
    // modes without a picture, get a square.
    const QSize picture = GetPictureSize();
    if (picture.isEmpty() || picture.height() < picture.width())
        return nWidth;
    return qRound(double(nWidth) * picture.height() / picture.width());
}

// ---- Painting ----

void COpenGLPreview::initializeGL()
{
    // Without GLEW the painters stay null, and paintGL then draws nothing.
    if (!InitializeGlew())
        return;
    m_pMeshPainter = std::make_unique<CMeshPainter>();
    m_pPicturePainter = std::make_unique<CPicturePainter>();
    m_bRebuild = true;
}

// A dock that is tabbed behind another lies outside the window. A preview there makes its context and draws only once
// it comes into sight, which is when it is first painted: a context and a frame cost a tenth of a second each when
// OpenGL draws in software.
bool COpenGLPreview::IsOutOfSight() const
{
    return !QRect(mapTo(window(), QPoint()), size()).intersects(window()->rect());
}

bool COpenGLPreview::event(QEvent* pEvent)
{
    if (isValid())
        return QOpenGLWidget::event(pEvent);
    if (pEvent->type() == QEvent::Show && IsOutOfSight())
        return QWidget::event(pEvent);
    // Qt would make the context to paint, but no framebuffer: only a show or a resize makes that. It paints
    // previews outside the window too.
    if (pEvent->type() == QEvent::Paint)
    {
        SetUpInSight();
        // Nothing is drawn this time; once SetUpInSight has made the context, its update() brings
        // another paint.
        return true;
    }
    return QOpenGLWidget::event(pEvent);
}

void COpenGLPreview::resizeEvent(QResizeEvent* pEvent)
{
    if (!isValid() && IsOutOfSight())
        QWidget::resizeEvent(pEvent);
    else
        QOpenGLWidget::resizeEvent(pEvent);
}

// Makes the context and the framebuffer. A frame drawn while the window paints shows only with its next paint.
void COpenGLPreview::SetUpInSight()
{
    if (size().isEmpty() || IsOutOfSight())
        return;
    // A resize to the same size is enough to make QOpenGLWidget set itself up.
    QResizeEvent event(size(), size());
    QOpenGLWidget::resizeEvent(&event);
    update();
}

void COpenGLPreview::paintGL()
{
    // OpenGL counts device pixels: at a ratio of 1.5, a widget of 200 by 200 has a viewport of 300
    // by 300.
    const QSize viewport = size() * devicePixelRatioF();
    if (!m_pMeshPainter || viewport.isEmpty())
        return;

    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const bool bLight = FindMaterial() || (m_eMode == EMode::Displacement && FindImage().first);
    BeginPreview(viewport, bLight ? 0.92f : c_fDarkGround, bLight ? 0.82f : c_fDarkChecker);
    // While the model computes, only the ground is shown; m_bRebuild stays set for a paint after
    // it.
    if (m_pModel && m_pModel->IsComputing())
        return;

    if (m_eMode == EMode::ColorSet)
        DrawColorSet(viewport);
    else if (m_eMode == EMode::Texture)
        DrawTexture(viewport);
    else if (m_eMode == EMode::Mesh)
        DrawMesh(viewport);
    else
        DrawImage(viewport);
}

// The sphere needs the model's programs, and is drawn in the context that they were built in: Mesa crashes once a
// program that two contexts have drawn with is deleted, as happens at every shader build and when a document closes.
void COpenGLPreview::DrawColorSet(const QSize& viewport)
{
    const SAssetColorSet* pColorSet = m_pModel ? m_pModel->GetAssets().FindColorSet(m_nId) : nullptr;
    const CTreeWindow* pWindow = Shell().GetActiveTreeWindow();
    if (!pColorSet || (pWindow && pWindow->IsBusy()))
        return;

    if (pWindow)
        pWindow->MakeContextCurrent();
    const std::vector<uint32_t> vPixels = RenderMaterialSphere(*m_pModel, *pColorSet, viewport, m_matOrbit);
    // Comes before the check on pixels, so that the preview's own context is current again on both
    // ways out.
    makeCurrent();
    if (vPixels.empty())
        return;
    glWindowPos2i(0, 0);
    glDrawPixels(viewport.width(), viewport.height(), GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
}

void COpenGLPreview::DrawTexture(const QSize& viewport)
{
    const SAssetMaterial* pMaterial = FindMaterial();
    if (!pMaterial)
        return;
    LoadWaitingTextures(m_pModel->GetAssets(), *pMaterial);

    const SMaterialLayer& layer = pMaterial->Layers[m_eLayer];
    if (GetPictureSize().isEmpty())
    {
        if (!layer.Filename.empty())
            DrawMissingFileGlyph(viewport);
        return;
    }

    // With automatic fit each paint sets the view anew, which overrides zooming and panning by
    // mouse.
    if (m_bAutoFit)
        m_sPicture = {GetFillZoom(viewport, GetPictureSize()), {}};
    const bool bNormals = m_eLayer == LAYER_NORMAL || m_eLayer == LAYER_DETAIL_NORMAL;
    CPicturePainter::DrawTexture(layer.Texture, viewport, m_sPicture, m_eChannels,
                                 bNormals && pMaterial->InvertGreenChannel);
    if (m_bDisabledLook)
        CPicturePainter::DrawDisabledOverlay(viewport);
}

void COpenGLPreview::DrawMesh(const QSize& viewport)
{
    const SAssetMesh* pMesh = FindMesh();
    if (!pMesh)
        return;
    const SAssetMeshLod& lod = pMesh->Lods[m_nLod];
    // Taken and cleared in one step, and only when there is a mesh, so a request is not lost while
    // none is found.
    if (std::exchange(m_bRebuild, false))
    {
        m_pMeshPainter->Rebuild(*pMesh, lod, m_pModel && m_pModel->UseQuadsForFrondsAndLeaves(),
                                m_sMeshOptions.m_bScribed);
    }
    m_pMeshPainter->Draw(*pMesh, lod, viewport, m_matOrbit, m_sMeshOptions, g_bShowMeshAlignmentHelp);
}

void COpenGLPreview::DrawImage(const QSize& viewport)
{
    const auto [pGrid, pFilename] = FindImage();
    if (pGrid && !pGrid->IsEmpty())
        m_pPicturePainter->DrawImage(*pGrid, std::exchange(m_bRebuild, false), viewport, m_sPicture);
    else if (pGrid && !pFilename->empty())
        DrawMissingFileGlyph(viewport);
}

// ---- Navigation ----

void COpenGLPreview::ResetOrbit()
{
    m_matOrbit = {};
    if (m_eMode == EMode::ColorSet)
    {
        m_matOrbit.RotateX(-45.0f);
        m_matOrbit.RotateZ(-45.0f);
    }
    else
    {
        m_matOrbit.RotateZ(180.0f);
        m_matOrbit.RotateX(-30.0f);
    }
}

void COpenGLPreview::Zoom(float fStep)
{
    // From a zoom of 1.05, a step of -0.1 ends at 1, the lower limit.
    m_sPicture.m_fZoom = std::max(m_sPicture.m_fZoom + (GetReverseNavigation().m_bZooming ? -fStep : fStep), 1.0f);
}

void COpenGLPreview::mousePressEvent(QMouseEvent* pEvent)
{
    m_ptLast = pEvent->pos();
    if (pEvent->button() != Qt::RightButton)
        return;
    if (m_eMode == EMode::Texture)
        ShowChannelMenu(pEvent->globalPosition().toPoint());
    else if (m_eMode == EMode::Mesh)
        ShowMeshMenu(pEvent->globalPosition().toPoint());
}

void COpenGLPreview::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint ptMove = pEvent->pos() - std::exchange(m_ptLast, pEvent->pos());
    const float dx = float(ptMove.x());
    const float dy = float(ptMove.y());
    const Qt::MouseButtons buttons = pEvent->buttons() & (Qt::LeftButton | Qt::MiddleButton);
    if (Orbits())
    {
        setCursor(GetRotateCursor());
        m_matOrbit.RotateX(-0.5f * dy);
        m_matOrbit.RotateZ(-0.5f * dx);
        // Takes out the rounding errors that many small rotations build up in the matrix.
        m_matOrbit.Orthonormalize();
    }
    else if (buttons == (Qt::LeftButton | Qt::MiddleButton))
    {
        setCursor(Qt::SizeVerCursor);
        Zoom(0.01f * dy);
    }
    else if (buttons)
    {
        setCursor(GetSizeAllCursor());
        // Panning slows as the zoom grows: a drag over a quarter of the width at zoom 4 moves the
        // picture by 0.25 * 2 / 4 = 0.125. The y move is negated because widget coordinates run
        // downwards.
        const float fGain = (GetReverseNavigation().m_bPanning ? -2.0f : 2.0f) / m_sPicture.m_fZoom;
        m_sPicture.m_vecPan += RylVector2(dx / float(width()), -dy / float(height())) * fGain;
    }
    update();
}

void COpenGLPreview::mouseReleaseEvent(QMouseEvent*)
{
    unsetCursor();
}

void COpenGLPreview::mouseDoubleClickEvent(QMouseEvent*)
{
    // Double clicks on a picture alternate: a changed view goes back to the default, and the
    // default view zooms to fill.
    if (Orbits())
        ResetOrbit();
    else if (m_sPicture != SPictureView())
        m_sPicture = {};
    else if (!GetPictureSize().isEmpty())
        m_sPicture.m_fZoom = GetFillZoom(size(), GetPictureSize());
    update();
}

void COpenGLPreview::wheelEvent(QWheelEvent* pEvent)
{
    // An ignored wheel event goes on to the parent widget, which can scroll instead.
    if (Orbits())
        return pEvent->ignore();
    // A wheel notch of 120 gives a step of -0.12.
    Zoom(-0.001f * float(pEvent->angleDelta().y()));
    update();
}

void COpenGLPreview::ShowChannelMenu(const QPoint& ptGlobal)
{
    const std::pair<QString, EChannelView> aEntries[] = {{tr("Show RGBA"), EChannelView::Rgba},
                                                         {tr("Show RGB"), EChannelView::Rgb},
                                                         {tr("Show Alpha"), EChannelView::Alpha}};
    QMenu menu(this);
    for (const auto& entry : aEntries)
    {
        QAction* pAction = menu.addAction(entry.first, this, [&] { m_eChannels = entry.second; });
        pAction->setCheckable(true);
        pAction->setChecked(entry.second == m_eChannels);
    }
    // exec returns only when the menu has closed, so the entries that the actions hold by
    // reference still exist when one is chosen.
    menu.exec(ptGlobal);
    update();
}

void COpenGLPreview::ShowMeshMenu(const QPoint& ptGlobal)
{
    const std::pair<QString, bool*> aEntries[] = {{tr("Lit"), &m_sMeshOptions.m_bLit},
                                                  {tr("Cull backfaces"), &m_sMeshOptions.m_bCullBackfaces},
                                                  {tr("Scribed"), &m_sMeshOptions.m_bScribed},
                                                  {tr("Show unique uvs"), &m_sMeshOptions.m_bShowUniqueUvs}};
    QMenu menu(this);
    for (const auto& entry : aEntries)
    {
        QAction* pAction = menu.addAction(entry.first, this, [&](bool bOn) { *entry.second = bOn; });
        pAction->setCheckable(true);
        pAction->setChecked(*entry.second);
    }

    // The wire lines are part of the display list.
    const bool bWasScribed = m_sMeshOptions.m_bScribed;
    menu.exec(ptGlobal);
    // Keeps a rebuild that is already pending. The other options are read at each draw, so they
    // need just a repaint.
    m_bRebuild |= m_sMeshOptions.m_bScribed != bWasScribed;
    update();
}
