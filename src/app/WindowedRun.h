// The runs that need the main window. The application object must exist, but for SleepIdleWorkers.
#pragma once

#include "app/CommandLine.h"

class MainWindow;

// Between the waves of a compute, OpenMP's workers spin for a while before they sleep. In the window they would spin
// against the threads that draw, which on a machine that draws in software are the same cores, so this starts the
// program again with them sleeping at once, unless the user chose otherwise. Before anything else starts.
void SleepIdleWorkers(char* argv[]);

// Offers the backups of an earlier run, shows the window, and then opens the model that the command line names, with
// its edits. A large model takes a while to read: the window is on the screen by then, and the load shows its progress.
void ShowAndOpenFirstDocuments(MainWindow& mainWindow, const SCommandLine& command);

// Runs the batch that the command line asks for, or else lets the user work until they quit.
EExitStatus RunWindowed(const SCommandLine& command);
