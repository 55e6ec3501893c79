/*
 * The constructor builds two groups of controls and fills them from QSettings, and the caller's
 * answers change only when ReadAnswers copies the controls out. Positions in the plant, conditions
 * and leaf lists are cast straight to enums, so the order of their entries is part of the logic.
 * Choosing a plant also moves the leaf list to the description that its table row suggests. OK
 * stores the choices before the dialog closes, and Ask reads them afterwards. The kinds of the
 * leaf generators come from the caller and are not stored.
 */
#include "editors/wind/WindWizardDialog.h"

#include "widgets/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSlider>

#include <optional>

namespace
{
// A row's position is its index in the plant list as well as its EPlantKind, and the settings
// store that index. A row inserted in the middle would change what an already saved choice means.
struct SPlant
{
    const char* m_pszLabel;
    const char* m_pszPicture;
    std::optional<ELeafDescription> m_eLeaves; // what choosing the plant suggests
};

// In the order of EPlantKind.
const SPlant c_aPlants[] = {
    {"Stately shade tree", "Wind Wizard/shade_tree.png", ELeafDescription::SmallRustly},
    {"Tall pine tree", "Wind Wizard/tall_pine.png", ELeafDescription::Needles},
    {"Ornamental, cultivated tree", "Wind Wizard/ornamental.png", ELeafDescription::SmallRustly},
    {"Palm tree", "Wind Wizard/palm.png", ELeafDescription::WideFronds},
    {"Bush", "Wind Wizard/bush.png", ELeafDescription::WideFronds},
    {"Grass", "Wind Wizard/grass.png", ELeafDescription::SmallRustly},
    {"Fern", "Wind Wizard/fern.png", std::nullopt},
};

// A renamed key reads as absent, so the stored value is forgotten and the control starts from its
// default.
const char c_szIndividualLeavesKey[] = "WindWizard/m_pwIndividualLeaves";
const char c_szFavorKey[] = "WindWizard/m_pwFavorSlider";

QComboBox* AddList(QFormLayout* pForm, const QString& strLabel, const QStringList& vEntries)
{
    auto* pwLabel = new QLabel(strLabel);
    // Generator names are shown through this label too; left to detect the format, Qt could render
    // markup in a name instead of showing it.
    pwLabel->setTextFormat(Qt::PlainText);
    auto* pwList = new QComboBox;
    pwList->addItems(vEntries);
    pForm->addRow(pwLabel, pwList);
    return pwList;
}
} // namespace

CWindWizardDialog::CWindWizardDialog(const SWindWizardAnswers& sAnswers, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Wind Wizard"));

    auto* pwNote = new QLabel(tr("NOTE:  The Wind Wizard makes assumptions about the structure of your model and may "
                                 "not always produce the desired result.  Please see the Wind Wizard section of the "
                                 "documentation for information about fine tuning wind behavior."));
    pwNote->setWordWrap(true);
    auto* pwButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pwButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(CreateGeneralGroup());
    pLayout->addWidget(CreateLeavesGroup(sAnswers), 1);
    pLayout->addWidget(pwNote);
    pLayout->addWidget(pwButtonBox);
    resize(sizeHint().expandedTo({489, 470}));

    const QSettings settings;
    // Both groups must exist by now, because setting the plant runs SlotModelChanged, which moves
    // the leaf list. With the palm and the long, narrow leaves saved, the plant first selects the
    // wide fronds and the last pair then selects index 4.
    for (const auto& [pszKey, pwList] : GetRememberedLists())
    {
        // An absent key gives -1 and leaves the list as it is; so does an index past the end, such
        // as 7 in the plant list of seven.
        if (const int nIndex = settings.value(pszKey, -1).toInt(); nIndex >= 0 && nIndex < pwList->count())
            pwList->setCurrentIndex(nIndex);
    }
    // An absent key converts to 0, which is Qt::Unchecked, so the box starts clear.
    m_pwIndividualLeaves->setChecked(settings.value(c_szIndividualLeavesKey).toInt() != Qt::Unchecked);
    m_pwFavorSlider->setValue(settings.value(c_szFavorKey, SWindWizardAnswers::c_nFavorQuality).toInt());
}

QWidget* CWindWizardDialog::CreateGeneralGroup()
{
    auto* pwGroup = new QGroupBox(tr("General"));
    auto* pForm = new QFormLayout(pwGroup);

    m_pwModelCombo = AddList(pForm, tr("This model most closely resembles a"), {});
    m_pwModelCombo->setIconSize({64, 64});
    for (const SPlant& plant : c_aPlants)
        m_pwModelCombo->addItem(AppIcon(plant.m_pszPicture), plant.m_pszLabel);
    // Connected only once the list is filled: the first item added moves the index from -1 to 0,
    // and the slot would then use the leaf list before CreateLeavesGroup has made it.
    connect(m_pwModelCombo, &QComboBox::currentIndexChanged, this, &CWindWizardDialog::SlotModelChanged);

    m_pwWeightsAndLevels =
        AddList(pForm, tr("Generator wind weights and levels"), {"Set them for me", "Do nothing, mine are fine"});
    // The entries follow EWindConditions, since ReadAnswers casts the index to it.
    m_pwConditions = AddList(pForm, tr("Conditions"),
                             {"Breezy", "Calm, occasional gusts", "Calm, occasional breezes", "Calm", "Stormy",
                              "Do nothing (my conditions are fine)"});

    m_pwFavorSlider = new QSlider(Qt::Horizontal);
    m_pwFavorSlider->setRange(0, SWindWizardAnswers::c_nFavorQuality);
    m_pwFavorSlider->setPageStep(1);
    auto* pFavor = new QHBoxLayout;
    pFavor->addWidget(new QLabel(tr("speed")));
    pFavor->addWidget(m_pwFavorSlider);
    pFavor->addWidget(new QLabel(tr("quality")));
    pForm->addRow(tr("Favor"), pFavor);
    return pwGroup;
}

QWidget* CWindWizardDialog::CreateLeavesGroup(const SWindWizardAnswers& sAnswers)
{
    auto* pwGroup = new QGroupBox(tr("Leaves/Needles"));
    auto* pForm = new QFormLayout(pwGroup);

    // The entries follow ELeafDescription, which is cast to an index in SlotModelChanged and back
    // in ReadAnswers.
    m_pwLeafDescriptionCombo =
        AddList(pForm, tr("The leaves/fronds of this model are most like"),
                {"Small, rustly leaves (e.g., oak leaves)", "Large, floppy leaves (e.g., magnolia leaves)",
                 "Pine needles", "Wide, flat fronds (e.g., banana tree)", "Long, narrow leaves (e.g., coconut palm)"});
    pForm->addRow(tr("Individually modeled leaves/needles"), m_pwIndividualLeaves = new QCheckBox);
    if (sAnswers.m_vLeafGenerators.empty())
        return pwGroup;

    pForm->addItem(new QSpacerItem(0, 8));
    pForm->addRow(new QLabel(tr("Please identify what each of the following leaf generators represent:")));
    for (const SWindWizardAnswers::SLeafGenerator& generator : sAnswers.m_vLeafGenerators)
    {
        // One list for each generator, in the caller's order: ReadAnswers pairs them by position.
        // The entries follow ELeafKind.
        m_vLeafKinds.push_back(AddList(pForm, QString::fromStdString(generator.m_strName),
                                       {"Leaves/Needles", "Fruit", "Flowers", "Stationary object"}));
        m_vLeafKinds.back()->setCurrentIndex(int(generator.m_eKind));
    }
    return pwGroup;
}

// The plant comes first, so that a remembered leaf description wins over the one that it suggests.
std::vector<std::pair<const char*, QComboBox*>> CWindWizardDialog::GetRememberedLists() const
{
    return {{"WindWizard/m_pModelCombo", m_pwModelCombo},
            {"WindWizard/m_pwWeightsAndLevels", m_pwWeightsAndLevels},
            {"WindWizard/m_pwConditions", m_pwConditions},
            {"WindWizard/m_pwLeafDescriptionCombo", m_pwLeafDescriptionCombo}};
}

// The index is -1 when nothing is selected. A plant without a suggestion, the fern, leaves the
// description as it stands; the palm, index 3, selects the wide fronds.
void CWindWizardDialog::SlotModelChanged(int nPlant)
{
    if (nPlant >= 0 && c_aPlants[nPlant].m_eLeaves)
        m_pwLeafDescriptionCombo->setCurrentIndex(int(*c_aPlants[nPlant].m_eLeaves));
}

// Cancel goes through reject, so only confirmed choices are stored.
void CWindWizardDialog::accept()
{
    QSettings settings;
    for (const auto& [pszKey, pwList] : GetRememberedLists())
        settings.setValue(pszKey, pwList->currentIndex());
    settings.setValue(c_szIndividualLeavesKey, int(m_pwIndividualLeaves->checkState()));
    settings.setValue(c_szFavorKey, m_pwFavorSlider->value());
    QDialog::accept();
}

void CWindWizardDialog::ReadAnswers(SWindWizardAnswers& sAnswers) const
{
    sAnswers.m_ePlant = EPlantKind(m_pwModelCombo->currentIndex());
    sAnswers.m_bSetWindWeights = m_pwWeightsAndLevels->currentIndex() == 0;
    sAnswers.m_eConditions = EWindConditions(m_pwConditions->currentIndex());
    sAnswers.m_nFavor = m_pwFavorSlider->value();
    sAnswers.m_eLeafDescription = ELeafDescription(m_pwLeafDescriptionCombo->currentIndex());
    sAnswers.m_bIndividualLeaves = m_pwIndividualLeaves->isChecked();
    // The answers must hold at least as many generators as those the dialog was built from; with
    // fewer, at() throws std::out_of_range.
    for (size_t i = 0; i < m_vLeafKinds.size(); ++i)
        sAnswers.m_vLeafGenerators.at(i).m_eKind = ELeafKind(m_vLeafKinds[i]->currentIndex());
}

bool CWindWizardDialog::Ask(SWindWizardAnswers& sAnswers, QWidget* pParent)
{
    CWindWizardDialog dialog(sAnswers, pParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ReadAnswers(sAnswers);
    return true;
}
