/*
 * Collects the versions of the program, Qt and OpenGL, the thread counts and the system's name in
 * one struct, turns that struct into labelled lines, and shows the lines in a modal box. Only the
 * gathering touches OpenGL, and it reads whatever context is current at that moment. The text and
 * the box depend on the struct alone, so a caller can gather while a context is current and show
 * the box later.
 */
#include "app/dialogs/AboutDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <omp.h>

namespace
{
// OpenGL answers null when a query fails. That becomes an empty string, the same value that a
// field has without a context.
QString GetGlString(QOpenGLFunctions& gl, GLenum eName)
{
    const auto* pszText = reinterpret_cast<const char*>(gl.glGetString(eName));
    return pszText ? QString::fromUtf8(pszText) : QString();
}
} // namespace

SSystemInfo GatherSystemInfo()
{
    // The OpenGL fields are left out here and so start empty. The thread count is OpenMP's limit
    // for a parallel region, which can differ from the number of processors.
    SSystemInfo sInfo{.m_strVersion = QApplication::applicationVersion(),
                      .m_strQtVersion = qVersion(),
                      .m_strQtBuild = QT_VERSION_STR,
                      .m_nThreads = omp_get_max_threads(),
                      .m_nProcessors = omp_get_num_procs(),
                      .m_strSystem = QString("%1 (%2 %3, %4)")
                                         .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                                              QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())};
    if (QOpenGLContext* pContext = QOpenGLContext::currentContext())
    {
        QOpenGLFunctions& gl = *pContext->functions();
        sInfo.m_strGlVendor = GetGlString(gl, GL_VENDOR);
        sInfo.m_strGlRenderer = GetGlString(gl, GL_RENDERER);
        sInfo.m_strGlVersion = GetGlString(gl, GL_VERSION);
        sInfo.m_strGlslVersion = GetGlString(gl, GL_SHADING_LANGUAGE_VERSION);
    }
    return sInfo;
}

QString DescribeSystem(const SSystemInfo& sInfo)
{
    const auto OrNone = [](const QString& strValue) { return strValue.isEmpty() ? QString("none") : strValue; };
    // The rows appear in this order. With 8 threads on a machine of 16 processors, one line reads
    // "Threads: 8 of 16 processors".
    const std::pair<const char*, QString> aRows[] = {
        {"Quercoria", sInfo.m_strVersion},
        {"Qt", QString("%1 (built with %2)").arg(sInfo.m_strQtVersion, sInfo.m_strQtBuild)},
        {"OpenGL renderer", OrNone(sInfo.m_strGlRenderer)},
        {"OpenGL vendor", OrNone(sInfo.m_strGlVendor)},
        {"OpenGL version", OrNone(sInfo.m_strGlVersion)},
        {"Shading language", OrNone(sInfo.m_strGlslVersion)},
        {"Threads", QString("%1 of %2 processors").arg(sInfo.m_nThreads).arg(sInfo.m_nProcessors)},
        {"System", sInfo.m_strSystem}};
    QString strText;
    // Passing both values to one call of arg fills the places in a single pass, so a "%2" inside a
    // value stays as it is.
    for (const auto& [pszLabel, strValue] : aRows)
        strText += QString("%1: %2\n").arg(pszLabel, strValue);
    return strText;
}

void ShowAboutDialog(QWidget* pwParent, const SSystemInfo& sInfo)
{
    QDialog dialog(pwParent);
    dialog.setWindowTitle("About Quercoria");
    auto* pLayout = new QVBoxLayout(&dialog);
    pLayout->addWidget(new QLabel(QString("<h3>Quercoria %1</h3>Procedural modelling of trees and other plants.<br>"
                                          "Please give the system information below in a bug report.")
                                      .arg(sInfo.m_strVersion)));

    const QString strDescription = DescribeSystem(sInfo);
    auto* pwText = new QPlainTextEdit(strDescription);
    pwText->setObjectName("SystemInformation");
    pwText->setReadOnly(true);
    pwText->setMinimumSize(520, 150);
    pLayout->addWidget(pwText);

    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* pwCopy = pwButtons->addButton("Copy", QDialogButtonBox::ActionRole);
    // The action role neither accepts nor rejects, so the box stays open after copying. The lambda
    // keeps its own copy of the whole text, whatever is selected in the view.
    QObject::connect(pwCopy, &QPushButton::clicked, &dialog,
                     [strDescription] { QApplication::clipboard()->setText(strDescription); });
    // The Close button has the reject role, so this signal is the one that ends the dialog.
    QObject::connect(pwButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    pLayout->addWidget(pwButtons);
    dialog.exec();
}
