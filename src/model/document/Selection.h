// A model's selection kept by the identities of its objects, which outlast an undo or a deletion, and made again.
#pragma once

#include "model/document/SelectionHistory.h"

class CTreeModel;

// What is selected.
SSelectionSet IdentifySelection(CTreeModel& model);

// Selects exactly the objects of those identities that the model holds.
void SelectExactly(CTreeModel& model, const SSelectionSet& selection);
