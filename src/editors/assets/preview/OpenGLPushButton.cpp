/*
 * Lays a preview over a push button as its child and makes it transparent for the mouse, so the
 * button keeps its clicks. SetMaterialLayer hides the preview when the layer names no file, which
 * uncovers the button's text.
 */
#include "editors/assets/preview/OpenGLPushButton.h"

#include "assets/Assets.h"
#include "model/TreeModel.h"

COpenGLPushButton::COpenGLPushButton(const QString& strText, QWidget* pParent)
    : QPushButton(strText, pParent), m_pwPreview(new COpenGLPreview(this))
{
    setObjectName("OpenGLPushButton");
    m_pwPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pwPreview->FitToView();
    m_pwPreview->hide();
}

void COpenGLPushButton::SetMaterialLayer(CTreeModel* pModel, int nId, ETextureLayer eLayer, EChannelView eChannels)
{
    const SAssetMaterial* pMaterial = pModel ? pModel->GetAssets().FindMaterial(nId) : nullptr;
    m_pwPreview->SetMaterialLayer(pModel, nId, eLayer, eChannels);
    m_pwPreview->SetDisabledLook(pMaterial && !pMaterial->Layers[eLayer].Enabled);
    m_pwPreview->setVisible(pMaterial && CAssets::HasTextureFilename(*pMaterial, eLayer));
}

void COpenGLPushButton::resizeEvent(QResizeEvent* pEvent)
{
    QPushButton::resizeEvent(pEvent);
    // The margin keeps the button's frame visible: a 60 by 60 button gets a 52 by 52 preview.
    m_pwPreview->setGeometry(rect().adjusted(4, 4, -4, -4));
}
