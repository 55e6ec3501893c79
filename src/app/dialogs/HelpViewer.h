// A window that shows the Markdown pages of the documentation folder. A topic is a page's name without ".md".
#pragma once

#include <QRect>
#include <QWidget>

class QTextBrowser;
class RylPropertyContainer;

// The page that describes an object's properties.
QString GetHelpTopic(const RylPropertyContainer* pObject);

// Where the help's window and frame stand: at most its usual size, centred on the main window and whole on the screen.
QRect PlaceHelpWindow(const QRect& available, const QRect& mainFrame, const QSize& frameExtra);

class CHelpViewer : public QWidget
{
public:
    static constexpr char c_szContents[] = "index";
    static constexpr int c_nWidth = 820;
    static constexpr int c_nHeight = 760;

    CHelpViewer(QString strFolder, QWidget* pwParent);

    // Scrolls to the heading when the page has it. A topic without a page leads to the contents.
    void ShowTopic(const QString& strTopic, const QString& strHeading = {});

private:
    void PlaceOnScreen();
    void OnPageShown(const QUrl& url);
    void ScrollToHeading(const QString& strHeading);

    QString m_strFolder;
    QTextBrowser* m_pwBrowser;
    bool m_bPlaced = false;
};
