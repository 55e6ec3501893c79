// Starting the model compiler, a separate program that turns a model document into a real-time model.
#pragma once

class CTreeDocument;
class QString;

// Writes the settings file beside the saved document, and starts the program with that file as its one argument.
// A failure is reported.
bool StartModelCompiler(const QString& strProgram, const CTreeDocument& document);
