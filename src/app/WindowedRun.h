// The runs that need the main window. The application object must exist.
#pragma once

#include "app/CommandLine.h"

// Runs the batch that the command line asks for, or else lets the user work until they quit.
EExitStatus RunWindowed(const SCommandLine& command);
