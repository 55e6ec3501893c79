/*
 * Asks what a mesh is for and returns the answer as an EMeshUse. The constructor turns each row of
 * a table into a radio button with an explanation beneath it, and the button group carries the
 * enum value as the button's id, so GetUse() needs no lookup. The dialog does not act on the
 * choice.
 */
#include "editors/assets/MeshWizardDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
struct SChoice
{
    EMeshUse m_eUse;
    const char* m_pszText;
    const char* m_pszExplanation;
};

// Rows appear in this order, but their meaning comes from the enum value, so they can be
// rearranged freely. A use without a row cannot be chosen.
constexpr SChoice c_aChoices[] = {
    {EMeshUse::JustAddIt, "As either a leaf or a frond mesh (or I'll decide later):",
     "Only adds the mesh to the list. Drag it onto the model or a generator to use it."},
    {EMeshUse::ForceMesh, "As an object for branch geometry to grow around and cling to:",
     "Adds a mesh force that attracts and obstructs the branches whose generators enable it."},
    {EMeshUse::Zone, "As a surface to grow geometry or proxies from:",
     "Adds a zone generator with this mesh as its ground. Link generators to it to grow from the surface."},
    {EMeshUse::ModelMesh, "As an object that is part of the model",
     "Adds a mesh force that is saved with the tree's geometry and takes part in ambient occlusion."},
};
} // namespace

CMeshWizardDialog::CMeshWizardDialog(QWidget* pParent) : QDialog(pParent), m_pChoices(new QButtonGroup(this))
{
    setWindowTitle(tr("Mesh Wizard"));
    auto* pColumn = new QVBoxLayout(this);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    pColumn->setSizeConstraint(QLayout::SetFixedSize);
    pColumn->addWidget(new QLabel("<b>" + tr("How do you intend to use this mesh?") + "</b>"));

    for (const SChoice& choice : c_aChoices)
    {
        auto* pwChoice = new QRadioButton(choice.m_pszText);
        // One button must start checked: the group is exclusive, so from then on exactly one is,
        // and checkedId() never gives its -1 for none.
        pwChoice->setChecked(choice.m_eUse == EMeshUse::JustAddIt);
        // The id is the enum's number, so Zone gets 2 and GetUse() casts 2 back to Zone.
        m_pChoices->addButton(pwChoice, int(choice.m_eUse));
        auto* pwExplanation = new QLabel(choice.m_pszExplanation);
        pwExplanation->setWordWrap(true);
        pwExplanation->setIndent(20);
        pwExplanation->setForegroundRole(QPalette::PlaceholderText);
        pColumn->addSpacing(4);
        pColumn->addWidget(pwChoice);
        pColumn->addWidget(pwExplanation);
    }

    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pColumn->addSpacing(4);
    pColumn->addWidget(pwButtons);
}

// Gives the checked choice even after Cancel, so the caller must look at the dialog's result
// first.
EMeshUse CMeshWizardDialog::GetUse() const
{
    return EMeshUse(m_pChoices->checkedId());
}
