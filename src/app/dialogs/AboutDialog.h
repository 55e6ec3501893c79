// The About box, which also tells what a bug report needs to know of the machine that the program runs on.
#pragma once

#include <QString>

class QWidget;

struct SSystemInfo
{
    QString m_strVersion;   // of the program
    QString m_strQtVersion; // that it runs with
    QString m_strQtBuild;   // that it was built with
    QString m_strGlVendor;  // these four are empty without OpenGL
    QString m_strGlRenderer;
    QString m_strGlVersion;
    QString m_strGlslVersion;
    int m_nThreads = 0; // that a compute uses
    int m_nProcessors = 0;
    QString m_strSystem;
};

// The OpenGL values come from the context that is current, if there is one.
SSystemInfo GatherSystemInfo();

// One line for each value, "Label: value", as a bug report takes them.
QString DescribeSystem(const SSystemInfo& sInfo);

// With a button that copies the description to the clipboard.
void ShowAboutDialog(QWidget* pwParent, const SSystemInfo& sInfo);
