// Growing a model from the command line, without a display.
#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

class CTreeModel;

// Stops at the first edit that fails, which is reported.
bool ApplyEdits(CTreeModel& model, const std::vector<ModelEdit>& vEdits);

// Loads, edits and computes the model, writes one line of figures to the stream, and exports and saves when asked to.
EExitStatus RunCompute(const SCommandLine& command, std::ostream& out);
