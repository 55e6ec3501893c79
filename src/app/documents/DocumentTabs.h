// The open documents, one tree window on each tab.
#pragma once

#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

class CTreeWindow;

// The file's name, or that of a new model, without the mark of a modified one.
QString GetDisplayName(const CTreeWindow& window);

class CDocumentTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit CDocumentTabs(QWidget* pwParent = nullptr);

    // Makes a window for that model document, or for a new model when the path is empty, and activates it. A file that
    // cannot be read is reported and gives null, as does a load that the user cancels. Once the model has been read
    // and grown, beforeShown hears of the window, which goes on the screen next and then draws its first frame.
    CTreeWindow* CreateTreeWindow(const std::string& strPath = {},
                                  const std::function<void(CTreeWindow&)>& beforeShown = {});
    bool WasLastLoadCancelled() const { return m_bLastLoadCancelled; }
    // Asks nothing.
    void Destroy(CTreeWindow& window);

    CTreeWindow* GetActive() const { return m_pActive; }
    void Activate(CTreeWindow& window);
    CTreeWindow* GetWindow(int nTab) const;
    std::vector<CTreeWindow*> GetWindows() const;
    CTreeWindow* FindFile(const QString& strPath) const;

    void UpdateTitles();

signals:
    // When a window is destroyed, this comes while it is still whole.
    void ActiveChanged();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    int FindTab(const CTreeWindow& window) const;
    void SetActive(CTreeWindow* pWindow);

    CTreeWindow* m_pActive = nullptr;
    bool m_bLastLoadCancelled = false;
};
