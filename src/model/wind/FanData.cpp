// Carries wind settings from one model to another, through a file or the wind clipboard. Both hold the fan's element,
// as documents do, under a root of their own.

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/properties/RylProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/document/ObjectReader.h"
#include "model/document/ObjectWriter.h"
#include "model/wind/Fan.h"

namespace
{
constexpr char c_szRootElement[] = "QuercoriaWind_v6";
constexpr char c_szFileFilter[] = "Quercoria Wind Data (*.qkv);;All files (*.*)";

RylXMLInterface& GetWindClipboard()
{
    static RylXMLInterface s_cClipboard;
    return s_cClipboard;
}

bool GoToFanElement(RylXMLInterface& cXml)
{
    cXml.ReturnToTop();
    cXml.GoToChild(c_szRootElement); // it may be wrapped in another root
    return cXml.GoToChild("Fan") && cXml.HasChild("Properties");
}
} // namespace

bool CFan::ExportWindData(const std::string& strPath)
{
    RylXMLInterface cXml;
    WriteWindXml(cXml);
    if (cXml.SaveFile(strPath, /*bCompressed=*/false))
        return true;

    Printf("<alert>The wind data could not be written to [%s]%s.\n", strPath, TakeWriteFailureNote());
    return false;
}

bool CFan::ImportWindData(const std::string& strPath)
{
    const SWindSettingProps& s = m_sProperties.m_sSettings;
    RylXMLInterface cXml;
    if (cXml.LoadFile(strPath) && ReadWindXml(cXml, "wind parameter import", {s.m_pEnabled, s.m_pStrength}))
        return true;

    Printf("<alert>No wind data could be read from [%s]%s.\n", strPath, TakeReadFailureNote());
    return false;
}

void CFan::AskAndExportWindData()
{
    const std::string strPath = m_pTreeModel->GetOwner().AskSaveFileName("Export Wind Data", c_szFileFilter);
    if (!strPath.empty())
        ExportWindData(strPath);
}

void CFan::AskAndImportWindData()
{
    const std::string strPath = m_pTreeModel->GetOwner().AskOpenFileName("Import Wind Data", c_szFileFilter);
    if (!strPath.empty())
        ImportWindData(strPath);
}

void CFan::CopyWindSettings()
{
    WriteWindXml(GetWindClipboard());
    m_sProperties.m_sCommands.m_pPaste->SetEnabled(true);
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CFan::PasteWindSettings()
{
    if (ReadWindXml(GetWindClipboard(), "wind parameter paste", {}))
        SysApp().OnSelectionChanged();
}

bool CFan::HasCopiedWindSettings()
{
    return GetWindClipboard().IsValid();
}

void CFan::WriteWindXml(RylXMLInterface& cXml)
{
    // A style that was only just chosen has yet to set its switches.
    RefreshIfDirty();
    cXml.NewDocument(c_szRootElement);
    SerializeObject(*this, cXml);
}

// The rotation and the given properties keep their values.
bool CFan::ReadWindXml(RylXMLInterface& cXml, const char* pszUndoLabel, std::vector<RylProperty*> vKept)
{
    if (!GoToFanElement(cXml))
        return false;

    for (const ETransformProperty eProperty : {ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
        vKept.push_back(GetTransformProperty(eProperty));
    std::vector<RylVariant> vValues;
    for (const RylProperty* pProperty : vKept)
        vValues.push_back(pProperty->GetValue());

    m_pTreeModel->GetOwner().RecordUndo(this, pszUndoLabel);
    CObjectReader(*m_pTreeModel, EReadMode::Restore).LoadObjects(cXml);

    for (size_t i = 0; i < vKept.size(); ++i)
        vKept[i]->SetValue(vValues[i]);
    m_bJustRead = true;
    Refresh();

    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedraw();
    return true;
}
