// Times the tree view of the main window as a user meets it, from the input event to the frame on the screen: each
// paint while the camera orbits, and the paints that a click on a generator card, a pick in the view, a property edit
// and the start of an orbit ask for. With --export it also writes the view's batches and settings, which the bare
// renderer (benchmarks/bare) draws for comparison.
//
// usage: quercoria_window_frames TREE.qzh [--frames N] [--export FILE] [--grab FILE.png] [--multisampling INDEX]
//                                [--shadow-samples INDEX]
// --grab writes the view's last frame as a picture, to compare builds pixel by pixel. The two indices are those of the
// preferences dialog's lists, stored as the user's choice before the window opens. A tree whose generators have no
// "Leaves:Size" skips the property edit.

#include "FrameTimes.h"
#include "app/EditorDocks.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "app/WindowedRun.h"
#include "app/commands/FileCommands.h"
#include "app/services/GlContexts.h"
#include "display/3dDisplaySystem.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GenerationEditorDock.h"
#include "model/forces/RylLight.h"
#include "model/render/RenderResources.h"
#include "support/model/ModelFixture.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/WindowProperties.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <ranges>

namespace
{
struct SOptions
{
    QString m_strTree;
    QString m_strExport;
    QString m_strGrab;
    int m_nFrames = 9;
    int m_nMultisampling = -1; // the machine's default
    int m_nShadowSamples = -1;
};

// The frames of the view on the screen, and when the last came. The window puts a frame on the screen whenever any of
// its widgets painted; a frame counts when the view painted into it.
class CFrameWatch : public QObject
{
public:
    explicit CFrameWatch(QOpenGLWidget& view)
    {
        m_timer.start();
        view.installEventFilter(this);
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, [this] {
            if (!std::exchange(m_bPainted, false))
                return;
            ++m_nFrames;
            m_nLastFrame = m_timer.nsecsElapsed();
        });
    }

    int m_nFrames = 0;
    qint64 m_nLastFrame = 0;
    QElapsedTimer m_timer;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            m_bPainted = true;
        return false;
    }

private:
    bool m_bPainted = false;
};

// Handles events meanwhile.
void Sleep(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

double Milliseconds(qint64 nNanoseconds)
{
    return double(nNanoseconds) / 1e6;
}

class CWindowBench
{
public:
    CWindowBench(MainWindow& main, CTreeWindow& window)
        : m_main(main), m_window(window), m_view(*qobject_cast<QOpenGLWidget*>(window.GetHostWidget())), m_watch(m_view)
    {
    }

    // Until the idle passes are done and no frame has come for so long. The waits sleep, so as to take no time from
    // the threads that draw.
    void WaitQuiet(int nQuietMs = 1500) const
    {
        QElapsedTimer timer;
        timer.start();
        qint64 nSeen = -1;
        int nFramesSeen = -1;
        while (timer.elapsed() < 120000)
        {
            Sleep(20);
            if (m_watch.m_nFrames != nFramesSeen || m_main.GetIdlePump().IsPassDue())
            {
                nFramesSeen = m_watch.m_nFrames;
                nSeen = timer.elapsed();
            }
            else if (timer.elapsed() - nSeen > nQuietMs)
            {
                return;
            }
        }
    }

    // Until the next frame is on the screen; its time from now.
    double WaitForFrame() const
    {
        const int nBefore = m_watch.m_nFrames;
        const qint64 nStart = m_watch.m_timer.nsecsElapsed();
        while (m_watch.m_nFrames == nBefore && m_watch.m_timer.nsecsElapsed() - nStart < qint64(20e9))
            Sleep(2);
        return Milliseconds(m_watch.m_nLastFrame - nStart);
    }

    // Presses and releases go through Qt's test events, which also set the buttons that the application sees held.
    void Send(QWidget& widget, QEvent::Type eType, const QPoint& pt, Qt::MouseButton eButton,
              Qt::MouseButtons buttons) const
    {
        if (eType == QEvent::MouseButtonPress)
            return QTest::mousePress(&widget, eButton, {}, pt);
        if (eType == QEvent::MouseButtonRelease)
            return QTest::mouseRelease(&widget, eButton, {}, pt);
        QMouseEvent event(eType, pt, widget.mapToGlobal(pt), eButton, buttons, {});
        QApplication::sendEvent(&widget, &event);
    }

    // The frames that the action brought, the time from it to the last of them, and the processor time that all the
    // threads of the process took from the action until the window was quiet again.
    void Report(const char* pszAction, const std::function<void()>& fnAct) const
    {
        WaitQuiet();
        const int nBefore = m_watch.m_nFrames;
        const qint64 nStart = m_watch.m_timer.nsecsElapsed();
        const std::clock_t cpuStart = std::clock();
        fnAct();
        WaitQuiet();
        const double fCpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const int nFrames = m_watch.m_nFrames - nBefore;
        std::printf("%-28s %d paint(s), %.0f ms to the last, %.0f ms of processor time\n", pszAction, nFrames,
                    nFrames ? Milliseconds(m_watch.m_nLastFrame - nStart) : 0.0, fCpuMs);
    }

    std::vector<double> Orbit(int nFrames) const
    {
        const QPoint ptCentre = m_view.rect().center();
        Send(m_view, QEvent::MouseMove, ptCentre, Qt::NoButton, Qt::NoButton);
        WaitQuiet();
        Send(m_view, QEvent::MouseButtonPress, ptCentre, Qt::LeftButton, Qt::LeftButton);
        WaitQuiet(500);
        std::vector<double> vTimes;
        for (int i = 1; i <= nFrames; ++i)
        {
            Send(m_view, QEvent::MouseMove, ptCentre + QPoint(6 * i, 0), Qt::NoButton, Qt::LeftButton);
            vTimes.push_back(WaitForFrame());
        }
        Send(m_view, QEvent::MouseButtonRelease, ptCentre + QPoint(6 * nFrames, 0), Qt::LeftButton, Qt::NoButton);
        WaitQuiet();
        return vTimes;
    }

    void Export(const QString& strPath) const;

    MainWindow& m_main;
    CTreeWindow& m_window;
    QOpenGLWidget& m_view;
    CFrameWatch m_watch;
};

template <class T>
void Write(std::ofstream& file, const T& value)
{
    file.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Leaves, zones and proxies stand about their anchor; the bare renderer gets them where they stand.
bool IsDrawnAboutAnchor(EGeometryKind eKind)
{
    return (eKind >= GEOMETRY_LEAF_CARDS_1 && eKind <= GEOMETRY_LEAF_MESHES_2) || eKind == GEOMETRY_ZONES ||
           eKind == GEOMETRY_PROXIES || eKind == GEOMETRY_OTHER_LEAF_MESHES;
}

// The format that benchmarks/bare/BareRenderer.cpp reads.
void CWindowBench::Export(const QString& strPath) const
{
    CTreeModel& model = m_window.m_cTreeModel;
    std::ofstream file(strPath.toStdString(), std::ios::binary);
    file.write("QBATCH1", 8);
    const SCameraView& view = m_window.GetDisplaySystem().GetActiveView();
    const QSize size = m_view.size() * m_view.devicePixelRatio();
    const SPreferences prefs = m_main.GetPreferences();
    Write(file, int32_t(size.width()));
    Write(file, int32_t(size.height()));
    Write(file, int32_t(prefs.GetMultisampleCount()));
    Write(file, int32_t(prefs.GetShadowSampleCount()));
    Write(file, int32_t(m_window.Property(EWindow::ShadowResolution).GetInt()));
    Write(file, float(m_window.Property(EWindow::AlphaTestValue).GetFloat()));
    file.write(reinterpret_cast<const char*>(view.m_matModelView.Data()), 16 * sizeof(float));
    file.write(reinterpret_cast<const char*>(view.m_matProjection.Data()), 16 * sizeof(float));
    const RylVector3 vecLight = (-model.GetLight()->GetMatrix().Row(2)).Normalized();
    file.write(reinterpret_cast<const char*>(vecLight.Data()), 3 * sizeof(float));
    const RylBoundingBox& box = model.GetExtents();
    file.write(reinterpret_cast<const char*>(box.m_vecMin.Data()), 3 * sizeof(float));
    file.write(reinterpret_cast<const char*>(box.m_vecMax.Data()), 3 * sizeof(float));

    // Cards face the camera as the view's vertex program turns them: the bare renderer draws what the view does.
    model.UpdateBillboardMatrix(view);
    const RylMatrix3 matCardTurn = model.m_matView.Transposed().GetBasis();

    std::vector<const std::pair<const SRenderBatchKey, SRenderBatch>*> vShown;
    for (const auto& entry : model.GetRenderResources().m_vRenderBatches.at(size_t(model.m_sLod.m_nCurrentIndex)))
    {
        if ((model.m_uiDrawFlags & c_auiKindDrawFlags[entry.first.m_eKind]) && entry.second.m_cPlain.GetIndexCount() &&
            entry.first.m_eKind != GEOMETRY_OUTLINES)
            vShown.push_back(&entry);
    }
    // In the order that the view draws them.
    if (model.DrawsLeavesFirst())
        std::ranges::stable_partition(vShown, [](const auto* pEntry) { return IsLeafCardKind(pEntry->first.m_eKind); });
    Write(file, int32_t(vShown.size()));
    int64_t nTriangles = 0;
    for (const auto* pEntry : vShown)
    {
        const CRenderBuffer& buffer = pEntry->second.m_cPlain;
        Write(file, int32_t(buffer.GetPrimitive()));
        Write(file, int32_t(buffer.GetVertices().size()));
        Write(file, int32_t(buffer.GetIndexCount()));
        const EGeometryKind eKind = pEntry->first.m_eKind;
        const bool bAnchored = IsDrawnAboutAnchor(eKind);
        const bool bCards = IsLeafCardKind(eKind);
        for (const SDrawnVertex& vertex : buffer.GetVertices())
        {
            const RylVector3 vecCorner = bCards ? vertex.m_vecPosition * matCardTurn : vertex.m_vecPosition;
            const RylVector3 vecPosition = bAnchored ? vecCorner + vertex.m_vecAnchor : vecCorner;
            const std::array<float, 8> afVertex = {vecPosition.x,        vecPosition.y,        vecPosition.z,
                                                   vertex.m_vecNormal.x, vertex.m_vecNormal.y, vertex.m_vecNormal.z,
                                                   vertex.m_vecBaseUv.x, vertex.m_vecBaseUv.y};
            Write(file, afVertex);
        }
        // The leaf cards as the orbit's last frame drew them, nearest that camera first.
        file.write(reinterpret_cast<const char*>(buffer.GetDrawnIndices().data()),
                   std::streamsize(buffer.GetDrawnIndices().size_bytes()));
        nTriangles += buffer.GetPrimitiveCount() * (buffer.GetPrimitive() == CRenderBuffer::c_nQuads ? 2 : 1);
    }
    std::printf("exported %zu batches, %lld triangles, view %dx%d, %d samples, %d shadow taps\n", vShown.size(),
                static_cast<long long>(nTriangles), size.width(), size.height(), prefs.GetMultisampleCount(),
                prefs.GetShadowSampleCount());
}

std::optional<SOptions> ReadOptions(const QStringList& vArguments)
{
    SOptions options;
    for (qsizetype i = 1; i < vArguments.size(); ++i)
    {
        const QString& strArgument = vArguments[i];
        const bool bHasValue = i + 1 < vArguments.size();
        if (strArgument == "--frames" && bHasValue)
            options.m_nFrames = vArguments[++i].toInt();
        else if (strArgument == "--export" && bHasValue)
            options.m_strExport = vArguments[++i];
        else if (strArgument == "--grab" && bHasValue)
            options.m_strGrab = vArguments[++i];
        else if (strArgument == "--multisampling" && bHasValue)
            options.m_nMultisampling = vArguments[++i].toInt();
        else if (strArgument == "--shadow-samples" && bHasValue)
            options.m_nShadowSamples = vArguments[++i].toInt();
        else if (options.m_strTree.isEmpty() && !strArgument.startsWith("--"))
            options.m_strTree = strArgument;
        else
            return std::nullopt;
    }
    if (options.m_strTree.isEmpty() || options.m_nFrames < 1)
        return std::nullopt;
    return options;
}
} // namespace

int main(int argc, char* argv[])
{
    SleepIdleWorkers(argv); // as the program does
    ConfigureOpenGl();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Quercoria benchmarks");
    const std::optional<SOptions> options = ReadOptions(QCoreApplication::arguments());
    if (!options)
    {
        std::cerr << "usage: quercoria_window_frames TREE.qzh [--frames N] [--export FILE] [--grab FILE.png] "
                     "[--multisampling INDEX] [--shadow-samples INDEX]\n";
        return 2;
    }

    // The document is opened from a copy, beside which auto-save may write.
    const QTemporaryDir folder;
    const QString strTree = folder.filePath(QFileInfo(options->m_strTree).fileName());
    if (!QFile::copy(options->m_strTree, strTree))
    {
        std::cerr << "cannot read " << options->m_strTree.toStdString() << "\n";
        return 1;
    }

    const std::string strRenderer = FitViewsToRenderer([&](SPreferences& prefs) {
        if (options->m_nMultisampling >= 0)
            prefs.m_nMultisampling = options->m_nMultisampling;
        if (options->m_nShadowSamples >= 0)
            prefs.m_nShadowSamples = options->m_nShadowSamples;
    });
    std::printf("renderer %s\n", strRenderer.c_str());

    MainWindow main;
    main.show();
    CTreeWindow* pWindow = main.GetFiles().OpenFile(strTree);
    if (!pWindow)
        return 1;
    CWindowBench bench(main, *pWindow);
    bench.WaitQuiet(3000);

    const std::vector<double> vFrames = bench.Orbit(options->m_nFrames);
    PrintFrameTimes("paint while orbiting", vFrames);
    // The batches as the orbit drew them: the actions below change the tree (the edit makes its leaves smaller).
    if (!options->m_strExport.isEmpty())
        bench.Export(options->m_strExport);

    QWidget& editor = *main.GetDocks().GetGenerationDock().GetEditor().GetHostWidget();
    CTreeModel& model = pWindow->m_cTreeModel;
    CGenerator* pCard = model.m_vGenerators.size() > 2 ? model.m_vGenerators[2] : model.GetTreeGenerator();
    bench.Report("click on a generator card", [&] {
        const QPoint pt = main.GetDocks().GetGenerationDock().GetEditor().MapToHost(*pCard);
        bench.Send(editor, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        bench.Send(editor, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
    });
    bench.Report("pick in the view", [&] {
        const QPoint pt = bench.m_view.rect().center();
        bench.Send(bench.m_view, QEvent::MouseMove, pt, Qt::NoButton, Qt::NoButton);
        bench.Send(bench.m_view, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        bench.Send(bench.m_view, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton);
    });
    // The last generator that has leaves: a tree without any skips the edit.
    const auto itLeaves = std::ranges::find_if(model.m_vGenerators | std::views::reverse, [](CGenerator* pGenerator) {
        return pGenerator->FindProperty("Leaves:Size") != nullptr;
    });
    if (itLeaves.base() == model.m_vGenerators.begin())
        std::printf("property edit and its compute skipped: no generator has Leaves:Size\n");
    else
        bench.Report("property edit and its compute", [&, pLeaves = *itLeaves] {
            SysApp().RecordUndo(pLeaves, "property change");
            SetProperty(pLeaves, "Leaves:Size", 0.9);
            SysApp().RequestRedraw();
        });
    bench.Report("start of an orbit", [&] {
        const QPoint pt = bench.m_view.rect().center();
        bench.Send(bench.m_view, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton);
        bench.Send(bench.m_view, QEvent::MouseMove, pt + QPoint(6, 0), Qt::NoButton, Qt::LeftButton);
    });
    bench.Send(bench.m_view, QEvent::MouseButtonRelease, bench.m_view.rect().center() + QPoint(6, 0), Qt::LeftButton,
               Qt::NoButton);
    bench.WaitQuiet();

    if (!options->m_strGrab.isEmpty() && !bench.m_view.grabFramebuffer().save(options->m_strGrab))
    {
        std::cerr << "cannot write " << options->m_strGrab.toStdString() << "\n";
        return 1;
    }
    return 0;
}
