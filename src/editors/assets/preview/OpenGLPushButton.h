// A button whose face shows one texture layer of a material, or its text while the layer is empty.
#pragma once

#include "editors/assets/preview/OpenGLPreview.h"

#include <QPushButton>

class COpenGLPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit COpenGLPushButton(const QString& strText, QWidget* pParent = nullptr);

    // A layer that is switched off is greyed.
    void SetMaterialLayer(CTreeModel* pModel, int nId, ETextureLayer eLayer, EChannelView eChannels);

    QSize sizeHint() const override { return {60, 60}; }
    QSize minimumSizeHint() const override { return {44, 60}; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    COpenGLPreview* m_pwPreview;
};
