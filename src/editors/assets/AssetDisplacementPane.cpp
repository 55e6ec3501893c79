/*
 * Builds the pane for displacement maps on top of the shared image pane, handing it the texts,
 * record list and load function of this kind. The constructor adds one field of its own, the
 * smoothing, and lets the base build the page around it. An edit of the smoothing loads the image
 * anew before the model is told, so the preview and the branches work from the smoothed result.
 */
#include "editors/assets/AssetDisplacementPane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "framework/image/RylImage.h"
#include "model/TreeModel.h"

namespace
{
SAssetPaneKind DescribeKind()
{
    return {.m_eKind = EAssetKind::Displacement,
            .m_pszObjectName = "AssetDisplacementPane",
            .m_pszTitle = "Displacements",
            .m_pszItem = "Displacement",
            .m_pszDragTip = "Drag this displacement and drop it on the model or a generator to use it.",
            .m_pszNamesTip = "Select a displacement map to edit.\nDisplacement maps can be applied to branch geometry.",
            .m_pszAddRemoveTip = "Manage the displacement maps.",
            .m_pszAddSpecialTip = "Browse to image and add it as a displacement map.",
            .m_pszOpenCaption = "Open Displacement",
            .m_strFileFilter = GetImageFileFilter(),
            .m_pfnAdd = &CAssets::AddDisplacement,
            .m_pfnRemove = &CAssets::RemoveDisplacement,
            .m_pfnNotify = &CTreeModel::OnDisplacementsChanged};
}
} // namespace

CAssetDisplacementPane::CAssetDisplacementPane(QWidget* pParent)
    : CAssetImagePane(DescribeKind(), &CAssets::GetDisplacements, &CAssets::LoadDisplacementImage, "load displacement",
                      pParent)
{
    CDoubleSpinBox* pwSmoothing = CreateSpinBox(0.0, c_fMaxImageSmooth);
    // Smoothing takes effect while the image is loaded, so storing the number alone would leave
    // the old pixels in use.
    Bind(pwSmoothing, "smoothing change", &SAssetDisplacement::Smooth, [this] {
        CAssets::LoadDisplacementImage(Current());
        m_pwPreview->ResetView();
        TellModel();
    });
    GetBody()->addWidget(CreateImagePage(
        "Smoothing", "Amount of smoothing applied to the displacement map before it is applied to the geometry.",
        pwSmoothing));
    // Comes last because ShowDetails writes to the file row and the preview, which CreateImagePage
    // has just made.
    Refresh();
}

void CAssetDisplacementPane::ShowDetails(const SAssetDisplacement* pDisplacement)
{
    m_pwFile->SetPath(pDisplacement ? pDisplacement->Filename : "");
    m_pwPreview->SetDisplacement(GetModel(), GetCurrentId());
}
