// The commands that the generation editor's toolbar, menus and keys share. They act on the active tree window.
#pragma once

#include <QObject>
#include <QString>

#include <map>

class CGenerationEditor;
class QAction;

enum class EGenerationCommand
{
    AddTemplateFromFile,
    SaveTemplate,
    Cut,
    Copy,
    Paste,
    PasteInto,
    Duplicate,
    Delete,
    Rename,
    Hide,
    Isolate,
    ShowAll,
    Randomize,
    ClearNodeEdits,
    ConvertToHandDrawn,
    Lock,
    Target,
    Collapse,
    SelectAllNodes,
    SelectEditedNodes,
    RevealHiddenNodes,
    ShowForces,
    ShowMeshForces,
    ShowCollisionObjects,
    ZoomToFit
};

class CGenerationCommands : public QObject
{
public:
    explicit CGenerationCommands(CGenerationEditor& editor);

    QAction* GetAction(EGenerationCommand eCommand) const { return m_mapActions.at(eCommand); }
    // Enables and checks the actions as the selection asks.
    void Update();
    // Does nothing when the command does not apply.
    void Run(EGenerationCommand eCommand);

private:
    CGenerationEditor& m_editor;
    std::map<EGenerationCommand, QAction*> m_mapActions;
};

// Of the templates that come with the program.
QString GetTemplateFolder();
