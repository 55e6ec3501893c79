#include "editors/simplify/SimplifyDialog.h"

#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"
#include "model/graph/Generator.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Shell.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace
{
constexpr int c_aMapSizes[] = {256, 512, 1024, 2048};
constexpr int c_nDefaultSizeRow = 1;
constexpr int c_nPreviewSide = 256;
constexpr int c_nPreviewPasses = 4;
// The dialog offers the frond and the size that were last used.
constexpr char c_szFrondKey[] = "SimplifyDialog/Frond";
constexpr char c_szSizeKey[] = "SimplifyDialog/PictureSize";

// The frond last used for branches like these: flat ones, or volumes.
QString GetFrondKey(const std::vector<SSimplifyPart>& vParts)
{
    return QString(c_szFrondKey) + "/" + QString::fromStdString(ProposeFrondTemplate(vParts));
}

// A name that nothing uses yet: no file of the folder, no file that an asset of an open model names, now or after an
// undo, no asset. Without a whole folder, as for a model that was never saved, only the models are asked. The name is
// one that the dialog accepts: a long generator's name is cut short until the files' names and paths fit.
std::string ProposeName(const std::vector<SSimplifyPart>& vParts, const std::string& strFolder,
                        const CTreeDocument& document)
{
    const std::string strGenerator = vParts.front().m_pGenerator->GetName();
    for (int n = 0;; ++n)
    {
        const std::string strEnd = " frond" + (n == 0 ? std::string() : " " + std::to_string(n));
        SSimplifyChoice choice{.m_strFolder = strFolder, .m_strName = MakeFileName(strGenerator + strEnd)};
        for (size_t uiKept = strGenerator.size(); uiKept > 0 && !FindNameLengthFault(choice, vParts).empty();)
        {
            choice.m_strName = MakeFileName(strGenerator.substr(0, --uiKept) + strEnd);
            // Where no cut name fits, the name stays whole, and the dialog says why.
            if (uiKept == 0 && !FindNameLengthFault(choice, vParts).empty())
                choice.m_strName = MakeFileName(strGenerator + strEnd);
        }
        if (AreNamesFree(document, GetPicturePaths(choice, vParts)))
            return choice.m_strName;
    }
}

// The pictures would take the place of files that the user may still want, the textures of another material among
// them: the files that the user agrees to replace, those that were asked about, or none when the user declines. A file
// that comes while the user is asked is not among them.
std::optional<std::vector<std::string>> ConfirmReplacing(QWidget* pwParent, const std::vector<std::string>& vFiles)
{
    const std::vector<std::string> vThere = ListFilesThere(vFiles);
    if (vThere.empty())
        return vThere;
    QStringList vNames;
    for (const std::string& strFile : vThere)
        vNames.append(QString::fromStdString(StripPath(strFile)));
    const QString strQuestion =
        vNames.size() == 1
            ? CSimplifyDialog::tr("%1 already exists. Replace it?").arg(vNames.front())
            : CSimplifyDialog::tr("These files already exist:\n%1\nReplace them?").arg(vNames.join("\n"));
    if (QMessageBox::question(pwParent, CSimplifyDialog::tr("Simplify"), strQuestion,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return std::nullopt;
    return vThere;
}

// Why the pictures cannot take the places of their files: a place that is no file's to take, or a file that an asset of
// an open model names, now or after an undo.
std::string FindTakenPlaces(const CTreeDocument& document, const SSimplifyChoice& choice,
                            const std::vector<SSimplifyPart>& vParts)
{
    const std::vector<std::string> vFiles = ListPictureFiles(choice, vParts);
    const std::string strFault = FindPlaceFault(vFiles);
    return strFault.empty() ? FindWornPictures(document, vFiles) : strFault;
}

// Whether pictures in the folder would lie among the program's files, wherever its ".." and links lead.
bool IsProgramFolder(const std::string& strFolder)
{
    return LiesAmongProgramFiles(JoinPath(ResolveFolder(strFolder), "picture.png"));
}

// The model's folder. A model of the program's own, such as a sample, is the user's to save elsewhere, and its pictures
// go to the folder where that save would start; a model that was never saved has no folder.
std::string ChooseBaseFolder(const CTreeWindow& window)
{
    const std::string& strFolder = window.GetLastFolder();
    if (strFolder.empty() || !IsProgramFolder(strFolder))
        return strFolder;
    return GetFolderForSavingModels().toStdString();
}

// The picture over a checkerboard, which shows where it is transparent.
QPixmap MakePreview(const RylImage& image)
{
    const QImage picture =
        ToQImage(image).scaled(c_nPreviewSide, c_nPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap(picture.size());
    QPainter painter(&pixmap);
    constexpr int c_nSquare = 8;
    for (int y = 0; y < pixmap.height(); y += c_nSquare)
    {
        for (int x = 0; x < pixmap.width(); x += c_nSquare)
            painter.fillRect(x, y, c_nSquare, c_nSquare,
                             ((x + y) / c_nSquare) % 2 ? QColor(70, 70, 70) : QColor(90, 90, 90));
    }
    painter.drawImage(0, 0, picture);
    return pixmap;
}
} // namespace

CSimplifyDialog::CSimplifyDialog(CTreeWindow& window, std::vector<SSimplifyPart> vParts, QWidget* pParent)
    : QDialog(pParent), m_window(window), m_vParts(std::move(vParts)), m_strBaseFolder(ChooseBaseFolder(window)),
      m_vTemplates(ListFrondTemplates())
{
    for (const SSimplifyPart& part : m_vParts)
        m_vGenerators.push_back(part.m_pGenerator->GetGuid());
    setWindowTitle(tr("Simplify"));
    auto* pwLayout = new QVBoxLayout(this);

    const QString strWhat =
        m_vParts.size() == 1
            ? tr("Replaces [%1], and what grows on it alone, by fronds that wear this picture.")
                  .arg(QString::fromStdString(m_vParts.front().m_pGenerator->GetName()))
            : tr("Replaces %1 generators, and what grows on them alone, by fronds, each wearing a picture of its own; "
                 "this is the first.")
                  .arg(m_vParts.size());
    auto* pwWhat = new QLabel(strWhat, this);
    pwWhat->setWordWrap(true);
    pwLayout->addWidget(pwWhat);

    m_pwPreview = new QLabel(this);
    m_pwPreview->setObjectName("preview");
    m_pwPreview->setAlignment(Qt::AlignCenter);
    m_pwPreview->setMinimumSize(c_nPreviewSide, c_nPreviewSide);
    pwLayout->addWidget(m_pwPreview);
    m_pwCost = new QLabel(this);
    m_pwCost->setObjectName("cost");
    m_pwCost->setAlignment(Qt::AlignCenter);
    m_pwCost->setWordWrap(true);
    pwLayout->addWidget(m_pwCost);

    auto* pwForm = new QFormLayout;
    pwLayout->addLayout(pwForm);
    m_pwTemplate = new QComboBox(this);
    for (const std::string& strTemplate : m_vTemplates)
        m_pwTemplate->addItem(QString::fromStdString(strTemplate));
    pwForm->addRow(tr("Frond"), m_pwTemplate);

    m_pwSize = new QComboBox(this);
    for (const int nSize : c_aMapSizes)
        m_pwSize->addItem(tr("%1 pixels").arg(nSize), nSize);
    m_pwSize->setCurrentIndex(c_nDefaultSizeRow);
    const QSettings settings;
    m_pwTemplate->setCurrentIndex(
        std::max(m_pwTemplate->findText(QString::fromStdString(ProposeFrondTemplate(m_vParts))), 0));
    if (const int nRow = m_pwTemplate->findText(settings.value(GetFrondKey(m_vParts)).toString()); nRow >= 0)
        m_pwTemplate->setCurrentIndex(nRow);
    if (const int nRow = m_pwSize->findData(settings.value(c_szSizeKey).toInt()); nRow >= 0)
        m_pwSize->setCurrentIndex(nRow);
    m_pwSize->setToolTip(tr("The longer side of each picture. The planes of crossed fronds share it side by side: for "
                            "cards as sharp as a single frond's, choose the next size up."));
    pwForm->addRow(tr("Picture size"), m_pwSize);

    // A model that was never saved has no folder yet, and the user chooses one.
    m_pwFolder = new QLineEdit(QString::fromStdString(m_strBaseFolder), this);
    QAction* pChoose =
        m_pwFolder->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    pChoose->setToolTip(tr("Choose where the pictures go"));
    connect(pChoose, &QAction::triggered, this, &CSimplifyDialog::SlotChooseFolder);
    m_strProposedName = QString::fromStdString(ProposeName(m_vParts, m_strBaseFolder, window));
    m_pwName = new QLineEdit(m_strProposedName, this);
    pwForm->addRow(tr("Name"), m_pwName);
    pwForm->addRow(tr("Folder"), m_pwFolder);
    // Tab goes down the fields as they stand.
    setTabOrder(m_pwSize, m_pwName);
    setTabOrder(m_pwName, m_pwFolder);
    m_pwNote = new QLabel(this);
    m_pwNote->setObjectName("note");
    m_pwNote->setWordWrap(true);
    m_pwNote->setTextFormat(Qt::PlainText);
    m_pwNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest note, so that the dialog keeps its layout as the notes come and go.
    m_pwNote->setMinimumHeight(7 * m_pwNote->fontMetrics().lineSpacing());
    pwForm->addRow(QString(), m_pwNote);

    m_pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pwLayout->addWidget(m_pwButtons);
    connect(m_pwButtons, &QDialogButtonBox::accepted, this, &CSimplifyDialog::SlotOK);
    connect(m_pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pwName, &QLineEdit::textChanged, this, &CSimplifyDialog::UpdateOkButton);
    connect(m_pwFolder, &QLineEdit::textChanged, this, &CSimplifyDialog::ProposeNameAgain);
    connect(m_pwFolder, &QLineEdit::textChanged, this, &CSimplifyDialog::UpdateOkButton);
    connect(m_pwTemplate, &QComboBox::currentIndexChanged, this, &CSimplifyDialog::ShowPreview);
    connect(m_pwSize, &QComboBox::currentIndexChanged, this, &CSimplifyDialog::ShowCost);
    UpdateOkButton();
    ShowPreview();
}

SSimplifyChoice CSimplifyDialog::GetChoice() const
{
    const size_t uiTemplate = size_t(std::max(m_pwTemplate->currentIndex(), 0));
    // A folder given relatively lies in the one proposed: the model's, or for a sample the user's. A model that was
    // never saved has no folder, and stays without one here rather than take the program's working folder. The folder
    // is the one that the system finds, which every check and the run itself take.
    std::string strFolder = m_pwFolder->text().trimmed().toStdString();
    if (!strFolder.empty() && !IsSystemAbsolutePath(strFolder) && !m_strBaseFolder.empty())
        strFolder = JoinPath(m_strBaseFolder, strFolder);
    strFolder = ResolveFolder(strFolder);
    return {.m_strTemplate =
                uiTemplate < m_vTemplates.size() ? GetFrondTemplateFolder() + m_vTemplates[uiTemplate] + ".qnp" : "",
            .m_strFolder = strFolder,
            .m_strName = MakeFileName(m_pwName->text().trimmed().toStdString()),
            .m_nMapSize = m_pwSize->currentData().toInt()};
}

void CSimplifyDialog::SlotOK()
{
    // A failure has been reported; the user may change the choice and try again. A name that no picture can take is
    // refused before the user is asked about the files that the pictures would replace.
    SSimplifyChoice choice = GetChoice();
    const std::vector<std::string> vFiles = ListPictureFiles(choice, m_vParts);
    if (!CanTakeThePlaces(vFiles))
        return;
    std::optional<std::vector<std::string>> replaceable = ConfirmReplacing(this, vFiles);
    if (!replaceable)
        return;
    choice.m_vReplaceable = std::move(*replaceable);
    if (!Simplify(m_window, m_vParts, choice))
    {
        if (PlanAgain())
        {
            UpdateOkButton();
            ShowPreview();
        }
        return;
    }
    QSettings settings;
    settings.setValue(GetFrondKey(m_vParts), m_pwTemplate->currentText());
    settings.setValue(c_szSizeKey, m_pwSize->currentData());
    accept();
}

// The colour picture's file, which names the others.
void CSimplifyDialog::SlotChooseFolder()
{
    const SSimplifyChoice choice = GetChoice();
    const std::string strProposed =
        choice.m_strFolder.empty() ? choice.m_strName + ".png" : GetPicturePaths(choice, m_vParts).front();
    const std::string strPath =
        Shell()
            .GetSaveFileName(this, tr("Pictures of the fronds"), "PNG (*.png)", QString::fromStdString(strProposed))
            .toStdString();
    if (strPath.empty())
        return;
    m_pwFolder->setText(QString::fromStdString(GetPath(strPath)));
    if (m_vParts.size() == 1)
        m_pwName->setText(QString::fromStdString(StripExtension(StripPath(strPath))));
}

// The name proposed is free in the folder where the pictures go, which the user may give only now. A name that the
// user has typed stays.
void CSimplifyDialog::ProposeNameAgain()
{
    if (m_pwName->text() != m_strProposedName)
        return;
    m_strProposedName = QString::fromStdString(ProposeName(m_vParts, GetChoice().m_strFolder, m_window));
    m_pwName->setText(m_strProposedName);
}

void CSimplifyDialog::UpdateOkButton()
{
    const SSimplifyChoice choice = GetChoice();
    QString strWhy;
    if (choice.m_strTemplate.empty())
        strWhy = tr("No frond template was found among the program's data.");
    // A relative folder is left only by a model that was never saved; the run refuses it too.
    else if (!choice.m_strFolder.empty() && !IsSystemAbsolutePath(choice.m_strFolder))
        strWhy = tr("This model was never saved, so it has no folder for a relative one to lie in: give the whole "
                    "path, or save the model first.");
    else if (const std::string strFault = FindNamingFault(choice, m_vParts); !strFault.empty())
        strWhy = QString::fromStdString(strFault);
    else if (const std::string strTaken = FindTakenPlaces(m_window, choice, m_vParts); !strTaken.empty())
        strWhy = QString::fromStdString(strTaken);
    m_pwButtons->button(QDialogButtonBox::Ok)->setEnabled(strWhy.isEmpty());
    // What OK would cost is said before it is pressed, and asked again on OK before the first picture.
    if (const int nLost = strWhy.isEmpty() ? CountLostNodeEdits(m_window.m_cTreeModel, m_vParts) : 0; nLost > 0)
        strWhy = nLost == 1 ? tr("A node of these branches was edited, hidden or deleted by hand: OK replaces it by "
                                 "a frond, and what was done to it is lost.")
                            : tr("%1 nodes of these branches were edited, hidden or deleted by hand: OK replaces them "
                                 "by fronds, and what was done to them is lost.")
                                  .arg(nLost);
    m_pwNote->setText(strWhy);
}

bool CSimplifyDialog::PlanAgain()
{
    CTreeModel& model = m_window.m_cTreeModel;
    std::vector<CGenerator*> vGenerators;
    for (const SObjectGuid& guid : m_vGenerators)
    {
        const auto it = std::ranges::find(model.m_vGenerators, guid, &CGenerator::GetGuid);
        if (it != model.m_vGenerators.end())
            vGenerators.push_back(*it);
    }
    // The dialog closes when a generator is no longer in the model, or can no longer give way to fronds, which
    // planning reports.
    m_vParts.clear();
    if (vGenerators.size() == m_vGenerators.size() && model.ComputeAndCull())
        m_vParts = PlanSimplification(model, vGenerators);
    if (m_vParts.size() == m_vGenerators.size())
        return true;
    m_vParts.clear();
    reject();
    return false;
}

void CSimplifyDialog::ShowPreview()
{
    const SSimplifyPart& part = m_vParts.front();
    const RylImage image = COpenGLShotMaker(m_window).RenderColor(
        *part.m_pNode, MeasureCards(m_window.m_cTreeModel, part, GetChoice().m_strTemplate), c_nPreviewSide,
        c_nPreviewPasses);
    if (image.IsEmpty())
        m_pwPreview->setText(tr("The picture could not be made."));
    else
        m_pwPreview->setPixmap(MakePreview(image));
    ShowCost();
}

void CSimplifyDialog::ShowCost()
{
    const SSimplifyChoice choice = GetChoice();
    const SFrondCost cost = CountFrondCost(m_window.m_cTreeModel, m_vParts, choice.m_strTemplate, choice.m_nMapSize);
    const QLocale locale(QLocale::English);
    m_pwCost->setText(
        tr("The fronds will have %1 triangles in place of %2.")
            .arg(locale.toString(qlonglong(cost.m_nFronds)), locale.toString(qlonglong(cost.m_nReplaced))));
}
