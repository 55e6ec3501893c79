// What travels when an asset is dragged from its pane onto the tree, a generator or another pane.
#pragma once

#include "assets/AssetDragData.h"

#include <optional>

class QMimeData;
class QWidget;

void WriteAssetDrag(QMimeData& mime, const SAssetDragData& data);
// Nothing unless the first format is an asset's and holds one whole record of a known kind. The ID may be stale.
std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime);

// Each runs a drag that offers to copy, and returns when it has ended. RunCopyDrag takes over the data.
void RunAssetDrag(QWidget* pSource, const SAssetDragData& data);
void RunCopyDrag(QWidget* pSource, QMimeData* pMime);
