/*
 * Asks for the inputs of the tools through a CFormDialog filled with local variables. Each
 * function binds its variables, runs the form, and answers them after OK or an empty optional
 * after Cancel. Lists of choices give back a row, which is either the value itself or an index
 * into one of the tables below. The mesh dialog also has widgets that the form does not write
 * back, and reads them itself.
 */
#include "app/dialogs/ToolDialogs.h"

#include "app/dialogs/FormDialog.h"
#include "assets/Assets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace
{
template <typename T>
using Named = std::pair<const char*, T>;

// The rows stand in the order of the list, which is not that of the numbers: row 0 answers 6, and
// "XYZ" in row 4 answers 0.
constexpr Named<int> c_aOrientations[] = {{"Z-Up Right-handed", 6},
                                          {"Y-Up Right-handed", 7},
                                          {"Z-Up Left-handed", 8},
                                          {"Y-Up Left-handed", 9},
                                          {"XYZ", 0},
                                          {"XZY", 1},
                                          {"YXZ", 2},
                                          {"YZX", 3},
                                          {"ZXY", 4},
                                          {"ZYX", 5}};

// The length of one unit in metres. AskUnitConversion starts with rows 0 and 3, so a change of
// order changes its defaults.
constexpr Named<double> c_aMetersPerUnit[] = {{"Feet", 0.3048}, {"Inches", 0.0254},    {"Yards", 0.9144},
                                              {"Meters", 1.0},  {"Centimeters", 0.01}, {"Millimeters", 0.001}};

// Keeps the order of the rows, so that the index from a combo box also fits the table.
QStringList GetNames(const auto& aRows)
{
    QStringList vNames;
    for (const auto& row : aRows)
        vNames.append(row.first);
    return vNames;
}
} // namespace

// The settings come by value: the form writes to this copy, and the caller's own stay as they were
// until it uses the answer.
std::optional<SAmbientOcclusionSettings> AskAmbientOcclusion(QWidget* pwParent, SAmbientOcclusionSettings sSettings)
{
    CFormDialog form("Compute Ambient Occlusion", pwParent);
    form.AddNumber("Samples", sSettings.m_nSamples, 1, SAmbientOcclusionSettings::c_nMaxSamples)
        ->setToolTip("More directions of light give a smoother result, and take longer.");
    // The type of the variable chooses the number box: a float gets one with decimals, the int
    // above a whole one. A setting outside the limits is shown, and answered after OK, as the
    // nearest limit.
    form.AddNumber("Blur", sSettings.m_fBlurPercentage, 0.0f, 1.0f)
        ->setToolTip("How far the result is smoothed, as a share of the model's size.");
    form.AddNumber("Global offset", sSettings.m_fGlobalOffset, -1.0f, 1.0f)->setToolTip("Brightens the whole model.");
    form.AddNumber("Sky influence", sSettings.m_fSkyInfluence, 0.0f, 1.0f)
        ->setToolTip("How much the open sky brightens what faces it.");
    form.AddNumber("Ground effect", sSettings.m_fGroundEffect, 0.0f, 1.0f)
        ->setToolTip("How much the ground darkens what is near it.");
    form.AddNumber("Ground height", sSettings.m_fGroundHeight, 0.0f, 1.0f)
        ->setToolTip("How far up the ground effect reaches, as a share of the model's height.");
    // Run comes first, so the optional copies the settings after the form has written them.
    return form.Run() ? std::optional(sSettings) : std::nullopt;
}

std::optional<SMeshFromSelection> AskMeshFromSelection(QWidget* pwParent, const CAssets& assets)
{
    CFormDialog form("Create Mesh Asset From Selection", pwParent);
    auto* pwNew = new QRadioButton("New mesh");
    auto* pwName = new QLineEdit("Mesh");
    auto* pwReplace = new QRadioButton("Replace mesh");
    auto* pwMeshes = new QComboBox;
    // The radio buttons take the place of labels, each beside the field that belongs to it.
    form.AddRow(pwNew, pwName);
    form.AddRow(pwReplace, pwMeshes);

    for (const SAssetListEntry& mesh : assets.ListMeshes())
        pwMeshes->addItem(QString::fromStdString(mesh.m_strName));
    // The count is checked before the placeholder goes in, which would otherwise pass for a mesh
    // that can be replaced.
    pwReplace->setEnabled(pwMeshes->count() > 0);
    if (pwMeshes->count() == 0)
        pwMeshes->addItem("<No Meshes>");
    // These connections must come before setChecked. A new radio button is off, so checking it
    // sends the signal that disables the list of meshes. The two buttons share a parent and
    // exclude each other, so choosing "Replace mesh" turns this one off and swaps the fields.
    QObject::connect(pwNew, &QRadioButton::toggled, pwName, &QWidget::setEnabled);
    QObject::connect(pwNew, &QRadioButton::toggled, pwMeshes, &QWidget::setDisabled);
    pwNew->setChecked(true);

    SMeshFromSelection sChoices;
    int nOrientationRow = 0;
    // The position in the list is the value here, so "LOD 1" answers 1. The same holds for the
    // flip, where "XY" answers 4.
    form.AddChoice("Level of detail", sChoices.m_nLod, {"Main", "LOD 1", "LOD 2"});
    form.AddChoice("Orientation", nOrientationRow, GetNames(c_aOrientations));
    form.AddChoice("Flip", sChoices.m_nFlip, {"None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"});
    form.AddCheck("Create new mesh force from asset", sChoices.m_bCreateForce);
    if (!form.Run())
        return std::nullopt;

    const QString strName = pwName->text().trimmed();
    sChoices.m_bNewMesh = pwNew->isChecked();
    // A name that is empty or only spaces becomes "Mesh".
    sChoices.m_strName = strName.isEmpty() ? "Mesh" : strName.toStdString();
    // This index follows the order of ListMeshes. It means something only when m_bNewMesh is
    // false: with the placeholder it is 0 although there is no mesh.
    sChoices.m_nMeshIndex = pwMeshes->currentIndex();
    // Turns the row into the number of the table: row 1, "Y-Up Right-handed", gives 7.
    sChoices.m_nOrientation = c_aOrientations[nOrientationRow].second;
    return sChoices;
}

std::optional<float> AskSceneScale(QWidget* pwParent)
{
    CFormDialog form("Scale Scene", pwParent);
    float fFactor = 1.0f;
    // The lower limit keeps the factor above zero.
    form.AddNumber("Factor", fFactor, 0.001f, 1000.0f);
    return form.Run() ? std::optional(fFactor) : std::nullopt;
}

std::optional<float> AskUnitConversion(QWidget* pwParent)
{
    CFormDialog form("Convert Scene Units", pwParent);
    int nFrom = 0;
    int nTo = 3;
    form.AddChoice("From", nFrom, GetNames(c_aMetersPerUnit));
    form.AddChoice("To", nTo, GetNames(c_aMetersPerUnit));
    if (!form.Run())
        return std::nullopt;
    // A length grows by the ratio of the units: from inches to centimeters is 0.0254 / 0.01 =
    // 2.54, and the defaults, feet to meters, give 0.3048. Equal units give 1.
    return float(c_aMetersPerUnit[nFrom].second / c_aMetersPerUnit[nTo].second);
}
