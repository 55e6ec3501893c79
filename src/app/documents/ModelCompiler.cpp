/*
 * Hands a saved model document to an external program in two steps. The root node's compile
 * settings first go into an uncompressed XML file next to the document, and only when that is
 * written does the program start. It runs detached, so it outlives the modeler, and nothing here
 * waits for it or learns how it ended.
 */
#include "app/documents/ModelCompiler.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/document/TreeDocument.h"
#include "model/nodes/root/StartNode.h"

#include <QDir>
#include <QProcess>

namespace
{
constexpr int c_nBillboardCount = 8;

bool WriteSettings(const QString& strPath, const QFileInfo& model, const SCompileSettings& sSettings)
{
    RylXMLInterface xml;
    xml.NewDocument("QuercoriaCompilerSettings");
    xml.WriteString("Model", model.absoluteFilePath().toStdString());
    // A count of 0 stands for no billboards; the other two billboard settings are written either
    // way.
    xml.WriteInt("BillboardCount", sSettings.m_bBillboards ? c_nBillboardCount : 0);
    xml.WriteBool("HorizontalBillboard", sSettings.m_bHorizontalBillboard);
    xml.WriteInt("BillboardAtlasIndex", sSettings.m_nAtlasSizeIndex);
    return xml.SaveFile(strPath.toStdString(), /*bCompressed=*/false);
}
} // namespace

bool StartModelCompiler(const QString& strProgram, const CTreeDocument& document)
{
    const QFileInfo model(QString::fromStdString(document.GetFilename()));
    // Only the last suffix is dropped, so a model named oak.v2.xyz gets oak.v2.compile.xml.
    const QString strSettings = model.absoluteDir().filePath(model.completeBaseName() + ".compile.xml");
    if (!WriteSettings(strSettings, model, document.m_cTreeModel.m_pRootNode->GetCompileSettings()))
    {
        Printf("<alert>The compiler settings cannot be written to [%s]%s.\n", strSettings.toStdString(),
               TakeWriteFailureNote());
        return false;
    }
    if (!QProcess::startDetached(strProgram, {strSettings}, model.absolutePath()))
    {
        Printf("<alert>The model compiler [%s] cannot be started.\n", strProgram.toStdString());
        return false;
    }
    Printf("Started the model compiler for [%s].\n", document.GetFilename());
    return true;
}
