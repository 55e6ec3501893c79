/*
 * Carries an asset through Qt's drag and drop as the raw bytes of one SAssetDragData, under a MIME
 * name chosen by its kind. Reading reverses writing and rejects what does not fit, and the run
 * functions start the drag itself.
 */
#include "widgets/AssetDrag.h"

#include "widgets/Theme.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include <cstring>

namespace
{
// In the order of EAssetKind.
const QStringList c_vMimeNames = {"Vq_ColorSet", "Vq_Material", "Vq_Mesh", "Vq_Roughness", "Vq_Mask"};
} // namespace

void WriteAssetDrag(QMimeData& mime, const SAssetDragData& data)
{
    // The bytes are copied as they lie in memory, so the record must stay trivially copyable.
    mime.setData(c_vMimeNames[int(data.m_eKind) - int(EAssetKind::ColorSet)],
                 QByteArray(reinterpret_cast<const char*>(&data), sizeof(data)));
}

std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime)
{
    const QString strFormat = mime.formats().value(0);
    if (!c_vMimeNames.contains(strFormat))
        return std::nullopt;

    const QByteArray bytes = mime.data(strFormat);
    SAssetDragData data;
    // The size must match exactly before the copy, or memcpy could read past the end of the data.
    if (bytes.size() != sizeof(data))
        return std::nullopt;
    std::memcpy(&data, bytes.constData(), sizeof(data));
    if (data.m_eKind < EAssetKind::ColorSet || data.m_eKind > EAssetKind::Mask)
        return std::nullopt;
    return data;
}

void RunAssetDrag(QWidget* pSource, const SAssetDragData& data)
{
    auto* pMime = new QMimeData;
    WriteAssetDrag(*pMime, data);
    RunCopyDrag(pSource, pMime);
}

void RunCopyDrag(QWidget* pSource, QMimeData* pMime)
{
    auto* pDrag = new QDrag(pSource);
    pDrag->setDragCursor(QPixmap(AppDataFile("Cursors/dragdrop_true.png")), Qt::CopyAction);
    pDrag->setMimeData(pMime);
    // This blocks until the drop or cancellation.
    pDrag->exec(Qt::CopyAction);
}
