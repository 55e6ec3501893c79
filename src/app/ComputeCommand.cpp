#include "app/ComputeCommand.h"

#include "framework/ScopedValue.h"
#include "gl/RylTexture.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "model/document/TreeDocument.h"
#include "model/forces/ForceObject.h"
#include "model/nodes/root/StartNode.h"

#include <cmath>
#include <sstream>

namespace
{
bool Apply(CTreeModel& model, const SSetPropertyEdit& edit)
{
    return model.SetPropertyByName(edit.m_strGenerator, edit.m_strProperty, edit.m_strValue);
}

bool Apply(CTreeModel& model, const SRandomizeEdit& edit)
{
    model.Randomize(edit.m_nSeed);
    return true;
}

// Dormant nodes, which a document may bring along, are no part of the tree.
int CountGrownNodes(const CNode& node)
{
    int nCount = 1;
    if (!node.GetCollisionMark() && !node.HasChildGenerationFailed())
    {
        for (const CNode* pChild : node.GetChildNodes())
            nCount += CountGrownNodes(*pChild);
    }
    return nCount;
}

// Of all kinds of geometry, only mesh forces have a raw form.
bool ExportRaw(CTreeModel& model, const std::string& strPath)
{
    std::ostringstream records;
    for (CForceObject* pForce : model.m_vForceObjects)
        pForce->WriteGeometryFile(records);
    if (records.view().empty())
    {
        Printf("<error>Nothing to export to [%s]: the model has no mesh force with geometry.\n", strPath);
        return false;
    }
    if (WriteFileSafely(strPath, records.view()))
        return true;
    Printf("<error>File [%s] cannot be written%s.\n", strPath, TakeWriteFailureNote());
    return false;
}
} // namespace

bool ApplyEdits(CTreeModel& model, const std::vector<ModelEdit>& vEdits)
{
    return std::ranges::all_of(vEdits, [&](const ModelEdit& edit) {
        return std::visit([&](const auto& each) { return Apply(model, each); }, edit);
    });
}

EExitStatus RunCompute(const SCommandLine& command, std::ostream& out)
{
    // Nothing is drawn, so no picture need be decoded: its size is all that a compute asks of it.
    RylTexture::ReadOnlySizes(true);
    const CScopeExit decodeAgain([] { RylTexture::ReadOnlySizes(false); });
    CTreeDocument document;
    CTreeModel& model = document.m_cTreeModel;
    model.m_bBatchesDrawn = false;
    if (!document.Load(command.m_strModel) || !ApplyEdits(model, command.m_vEdits))
        return EExitStatus::Failure;

    RylTimer timer;
    timer.Start();
    const bool bComputed = model.ComputeAndCull();
    timer.Stop();
    if (!bComputed || model.m_cComputeBudget.LeftSomethingOut())
        return EExitStatus::Failure;

    // No view has chosen a level of detail, so these are the figures of the first.
    model.UpdateRenderBatches();
    out << FormatString("%d nodes, %d triangles, %d ms", CountGrownNodes(*model.m_pRootNode),
                        model.m_sStatistics.GetTreeTriangleCount(), std::lround(timer.GetElapsedMilliseconds()))
        << std::endl;

    if (!command.m_strRawFile.empty() && !ExportRaw(model, command.m_strRawFile))
        return EExitStatus::Failure;
    const bool bSaved = command.m_strOutput.empty() || document.Save(command.m_strOutput);
    return bSaved ? EExitStatus::Success : EExitStatus::Failure;
}
