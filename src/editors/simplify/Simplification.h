// Replaces branches, with everything that grows on them, by simple fronds that wear a picture of one of them. A frond
// generator comes from a template of the application data folder, grows where the replaced generator grew, and gets
// a material and a card mesh of its own, made from the pictures.
#pragma once

#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/PictureFiles.h"

#include <cstdint>
#include <string>
#include <vector>

class CTreeModel;

struct SSimplifyChoice
{
    std::string m_strTemplate; // the frond generator's template file
    std::string m_strFolder;   // where the pictures are written
    std::string m_strName;     // of the pictures and the assets
    int m_nMapSize = 512;      // the longer side of each picture, in pixels
    int m_nPasses = 16;        // averaged for each picture
    // The files of the run that are there and that its pictures may take the places of, as the user agreed when asked
    // (as ListPictureFiles names them). A run that finds any other file at a place of its pictures changes nothing.
    std::vector<std::string> m_vReplaceable;
};

// One generator to replace, with the node whose picture its fronds wear.
struct SSimplifyPart
{
    CGenerator* m_pGenerator = nullptr;
    CNode* m_pNode = nullptr;
    SShotFrame m_sFrame;
};

// Printable ASCII, with no character that a path gives a meaning to.
std::string MakeFileName(const std::string& strName);

// The frond templates: the ".qnp" files of the application data folder's "Simplify" folder, by name.
std::string GetFrondTemplateFolder();
std::vector<std::string> ListFrondTemplates();

// The planes of the card that a frond template's fronds wear: 1 for a single card, 2 or 3 for crossed ones.
int CountCardPlanes(const std::string& strTemplate);
// The name of the template that suits the branches: crossed cards unless every branch spreads in a plane.
std::string ProposeFrondTemplate(const std::vector<SSimplifyPart>& vParts);
// The pictures of the part's card for a frond of that template, of the branch at full detail whichever level the
// model shows.
std::vector<SShotFrame> MeasureCards(const CTreeModel& model, const SSimplifyPart& part,
                                     const std::string& strTemplate);

// The triangles that the fronds of the parts will draw at the model's current level of detail, with pictures of that
// size, and those of the branches that they replace with all that grows on them.
struct SFrondCost
{
    int64_t m_nFronds = 0;
    int64_t m_nReplaced = 0;
};
SFrondCost CountFrondCost(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts,
                          const std::string& strTemplate, int nMapSize);

// Of the selected branch generators, each one that grows somewhere other than below the others, in the model's order:
// what grows only below them goes with them. Empty, with an alert that says why, when there is none, or when a
// generator is selected that cannot give way to a frond.
std::vector<CGenerator*> ChooseGeneratorsToSimplify(const CTreeModel& model);

// The model must be computed. Empty, with an alert that names the cause, when a generator is hidden, has no node that
// shows geometry, is given twice, or would have no parent left to grow on. The fronds of a part grow on every parent
// of its generator that stays; a generator below the parts that grows on one that stays too stays with it.
std::vector<SSimplifyPart> PlanSimplification(const CTreeModel& model, const std::vector<CGenerator*>& vGenerators);

// Where the colour picture of each part is written; the others lie beside it (Name_Normal, Name_Spec).
std::vector<std::string> GetPicturePaths(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts);

// Every file that the pictures are written to.
std::vector<std::string> ListPictureFiles(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts);

// The folder as the system takes it when the pictures are written: each ".." goes up from where the links before it
// lead, or from a folder still to be made; the other links stay. A folder that is not absolute stays as it is.
std::string ResolveFolder(const std::string& strFolder);

// Why the pictures cannot have the names that the choice gives them: it gives no name, or no whole folder, its folder
// holds characters that a material does not take, or a file's or a folder's name is longer than the system allows.
// Nothing when they can. The folder is taken as it stands: resolve it first.
std::string FindNamingFault(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts);

// Why a picture's file name, or a path that the run writes, would be longer than the system allows. Nothing when none
// is; FindNamingFault says it too.
std::string FindNameLengthFault(const SSimplifyChoice& choice, const std::vector<SSimplifyPart>& vParts);

// The nodes, of the generators replaced and of those below them, whose edits by hand the replacement loses: edited,
// or hidden or deleted where no frond and no node that grows again stays so.
int CountLostNodeEdits(const CTreeModel& model, const std::vector<SSimplifyPart>& vParts);

// Renders and writes the pictures into the resolved folder, and replaces the generators, as one undo step, showing
// progress. The user is asked before the first picture whether the node edits that the replacement loses may go.
// False, with nothing changed in the model or in the folder, when the user cancels or declines, or something fails,
// which is reported, or when a file is at a place of a picture that the choice does not say it may replace. A failure
// once the replacement has begun is taken back by undo, which brings back the generators as new objects, selected as
// before: the parts are then to be planned again, on the generators of the same identities.
bool Simplify(CTreeWindow& window, const std::vector<SSimplifyPart>& vParts, const SSimplifyChoice& choice);
