/*
 * Finds the help page that suits an object and shows pages in a text browser with a history.
 * ShowTopic picks a file that exists, places the window the first time, and loads the page. Each
 * change of page, by a link or the history too, comes back through the browser's signal to
 * OnPageShown, which spaces the headings and then scrolls to the link's fragment.
 */
#include "app/dialogs/HelpViewer.h"

#include "framework/app/Messages.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>

namespace
{
// By a word in the name of the object's class.
constexpr std::pair<const char*, const char*> c_aClassTopics[] = {
    {"Window", "window"},    {"Light", "window"}, {"Tree", "tree"},        {"Spine", "branches"},   {"Leaf", "leaves"},
    {"Zone", "zones"},       {"Proxy", "zones"},  {"SubD", "subdivision"}, {"Cage", "subdivision"}, {"Force", "forces"},
    {"Collision", "forces"}, {"Fan", "wind"},     {"Control", "drawing"},  {"Asset", "assets"}};

// Headings, group labels and the fragments of links compare by their letters and digits.
QString Simplify(QString strText)
{
    // "Level of Detail:" and "level-of-detail" both become "levelofdetail".
    return strText.removeIf([](QChar c) { return !c.isLetterOrNumber(); }).toLower();
}
} // namespace

QString GetHelpTopic(const RylPropertyContainer* pObject)
{
    // A generator is described by the page of its template node, so the node takes its place for
    // the lookup.
    if (const auto* pGenerator = dynamic_cast<const CGenerator*>(pObject))
        pObject = pGenerator->GetTemplateNode();
    const QString strClass = pObject ? QString::fromStdString(pObject->GetClassName()) : QString();
    // The first row that matches wins, so the order of the table matters: a class name with both
    // "Leaf" and "Collision" leads to "leaves". A null object gives an empty name, which matches
    // no row and leads to the contents.
    const auto* pRow = std::ranges::find_if(
        c_aClassTopics, [&](const auto& row) { return strClass.contains(row.first, Qt::CaseInsensitive); });
    return pRow != std::end(c_aClassTopics) ? pRow->second : CHelpViewer::c_szContents;
}

CHelpViewer::CHelpViewer(QString strFolder, QWidget* pwParent)
    : QWidget(pwParent, Qt::Window), m_strFolder(std::move(strFolder)), m_pwBrowser(new QTextBrowser)
{
    setWindowTitle(tr("Quercoria Help"));
    m_pwBrowser->setOpenExternalLinks(true);
    m_pwBrowser->document()->setDocumentMargin(16);
    connect(m_pwBrowser, &QTextBrowser::sourceChanged, this, &CHelpViewer::OnPageShown);

    auto* pwBar = new QToolBar;
    pwBar->setIconSize({16, 16});
    pwBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* pBack = pwBar->addAction(AppIcon("AppStyle/left.png"), tr("Back"), m_pwBrowser, &QTextBrowser::backward);
    QAction* pForward =
        pwBar->addAction(AppIcon("AppStyle/right.png"), tr("Forward"), m_pwBrowser, &QTextBrowser::forward);
    pwBar->addAction(AppIcon("Icons/help.png"), tr("Contents"), this, [this] { ShowTopic(c_szContents); });
    // There is no history yet, and the signals connected below tell only of what happens from now
    // on.
    pBack->setEnabled(false);
    pForward->setEnabled(false);
    connect(m_pwBrowser, &QTextBrowser::backwardAvailable, pBack, &QAction::setEnabled);
    connect(m_pwBrowser, &QTextBrowser::forwardAvailable, pForward, &QAction::setEnabled);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(pwBar);
    pLayout->addWidget(m_pwBrowser);
}

void CHelpViewer::ShowTopic(const QString& strTopic, const QString& strHeading)
{
    const QDir folder(m_strFolder);
    // The topic "wind" opens "wind.md" if the folder has it, and "index.md" otherwise. The check
    // below therefore fails only when the contents page is missing too.
    const QString strPage = (folder.exists(strTopic + ".md") ? strTopic : c_szContents) + ".md";
    if (!folder.exists(strPage))
    {
        Printf("<alert>The help pages cannot be found in [%s].\n", folder.absolutePath().toStdString());
        return;
    }

    // The exchange answers the old value and sets the flag, so the window is placed once, before
    // it is first shown. Later calls keep the place and size that the user gave it.
    if (!std::exchange(m_bPlaced, true))
        PlaceOnScreen();
    show();
    raise();
    activateWindow();
    m_pwBrowser->setSource(QUrl::fromLocalFile(folder.absoluteFilePath(strPage)), QTextDocument::MarkdownResource);
    // This has to follow the loading, since the headings are searched in the page that the browser
    // holds. An empty heading leaves the view where it is.
    ScrollToHeading(strHeading);
}

QRect PlaceHelpWindow(const QRect& available, const QRect& mainFrame, const QSize& frameExtra)
{
    // With the extra of 16 by 48, the usual frame is 836 by 808. On an area of 1280 by 720 it
    // shrinks to 836 by 720.
    QRect frame(QPoint(), QSize(std::min(CHelpViewer::c_nWidth + frameExtra.width(), available.width()),
                                std::min(CHelpViewer::c_nHeight + frameExtra.height(), available.height())));
    frame.moveCenter(mainFrame.isValid() ? mainFrame.center() : available.center());
    // QRect's right edge is left + width - 1, hence the + 1. On an area 1920 wide from 0, the left
    // edge goes up to 1919 + 1 - 836 = 1084. The size was limited first because clamp needs an
    // upper bound that is not below the lower one.
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

void CHelpViewer::PlaceOnScreen()
{
    const QWidget* pwMain = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* pScreen = pwMain ? pwMain->screen() : screen();
    if (!pScreen)
        return resize(c_nWidth, c_nHeight);

    // The window manager's frame is not known before the first show: leave room for a title bar and borders.
    const QSize frameExtra(16, 48);
    const QRect frame =
        PlaceHelpWindow(pScreen->availableGeometry(), pwMain ? pwMain->frameGeometry() : QRect(), frameExtra);
    // For a window, resize sets the size without the frame, while move sets the corner of the
    // frame. So the extra is taken off here only.
    resize(frame.size() - frameExtra);
    move(frame.topLeft());
}

// Qt's Markdown reader sets paragraphs tight, and makes no anchors of headings.
void CHelpViewer::OnPageShown(const QUrl& url)
{
    for (QTextBlock block = m_pwBrowser->document()->begin(); block.isValid(); block = block.next())
    {
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() == 0)
            continue;
        // The first block needs no space above it, as the document's margin is there already.
        format.setTopMargin(block.position() == 0 ? 0 : 18);
        format.setBottomMargin(6);
        // blockFormat gives a copy, so the change must be written back through a cursor.
        QTextCursor(block).setBlockFormat(format);
    }
    // Comes last, because the new margins move the headings down the page.
    ScrollToHeading(url.fragment());
}

void CHelpViewer::ScrollToHeading(const QString& strHeading)
{
    const QTextDocument& page = *m_pwBrowser->document();
    for (QTextBlock block = page.begin(); block.isValid() && !strHeading.isEmpty(); block = block.next())
    {
        // Of several headings with the same text the first wins, and without a match the view
        // stays. The scroll bar counts in the document's units, so the top of the block serves as
        // its value. It stops at its maximum, so a heading near the end may not reach the top of
        // the view.
        if (block.blockFormat().headingLevel() > 0 && Simplify(block.text()) == Simplify(strHeading))
            return m_pwBrowser->verticalScrollBar()->setValue(
                int(page.documentLayout()->blockBoundingRect(block).top()));
    }
}
