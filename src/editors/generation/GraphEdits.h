// The generation editor's changes to the shape of the graph. Each records its undo step and asks for the refreshes.
#pragma once

#include <string>

class CGenerator;
class CTreeDocument;
class CTreeModel;

// Why the child cannot be linked below the parent, in words for the user. Empty when it can.
std::string GetLinkRefusal(const CGenerator& parent, const CGenerator& child);
// Replaces the child's links and gives it and its descendants their new levels. False, with nothing changed, when the
// link is refused or the user would rather keep the node edits that it costs.
bool LinkGenerators(CGenerator& parent, CGenerator& child);

// These add below the deepest selected generator on which nothing visible grows (the deepest selected at all when each
// has such children), below its parent when it takes no children, and below the "Tree" generator when nothing is
// selected. What they add is then the selection.
CGenerator* AddDefaultGenerator(CTreeModel& model, int nNodeTemplate);
bool AddTemplate(CTreeDocument& document, const std::string& strPath);

// Generators are selected only outside node editing. The generators of the selected nodes become the selection.
void LeaveNodeEditing(CTreeModel& model);
void SelectOnly(CGenerator& generator);
