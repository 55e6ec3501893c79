// A window that shows the Markdown pages of the documentation folder. A topic is a page's name without ".md".
#pragma once

#include <QWidget>

class QTextBrowser;
class RylPropertyContainer;

// The page that describes an object's properties.
QString GetHelpTopic(const RylPropertyContainer* pObject);

class CHelpViewer : public QWidget
{
public:
    static constexpr char c_szContents[] = "index";

    CHelpViewer(QString strFolder, QWidget* pwParent);

    // Scrolls to the heading when the page has it. A topic without a page leads to the contents.
    void ShowTopic(const QString& strTopic, const QString& strHeading = {});

private:
    void OnPageShown(const QUrl& url);
    void ScrollToHeading(const QString& strHeading);

    QString m_strFolder;
    QTextBrowser* m_pwBrowser;
};
