// Small images and meshes for tests that load assets.
#pragma once

#include "assets/Assets.h"
#include "framework/text/Format.h"
#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"

// A Targa file whose pixels the function gives as 0xAARRGGBB.
inline std::string TargaBytes(int nWidth, int nHeight, int nBytesPerPixel,
                              const std::function<uint32_t(int, int)>& pixel)
{
    std::string strBytes(18, '\0');
    strBytes[2] = 2;
    strBytes[12] = char(nWidth);
    strBytes[13] = char(nWidth >> 8);
    strBytes[14] = char(nHeight);
    strBytes[15] = char(nHeight >> 8);
    strBytes[16] = char(8 * nBytesPerPixel);
    for (int i = 0; i < nWidth * nHeight; ++i)
    {
        for (int nByte = 0; nByte < nBytesPerPixel; ++nByte)
            strBytes += char(pixel(i % nWidth, i / nWidth) >> 8 * nByte);
    }
    return strBytes;
}

inline std::string SolidTarga(uint32_t uiColor, int nWidth = 4, int nHeight = 4)
{
    return TargaBytes(nWidth, nHeight, 4, [=](int, int) { return uiColor; });
}

// A rectangle from the origin in the XY plane, facing up, with the whole texture on it.
inline std::string RectangleObj(float fWidth, float fHeight)
{
    return FormatString("v 0 0 0\nv %g 0 0\nv %g %g 0\nv 0 %g 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                        "f 1/1/1 2/2/1 3/3/1 4/4/1\n",
                        fWidth, fWidth, fHeight, fHeight);
}

// A library that logs what it tells its observer, in a document folder of its own.
class CAssetsTest : public CAppTest, public CAssetObserver
{
protected:
    CAssetsTest() { m_app.GetDocumentActivity().m_strFolder = m_folder.Path(); }

    SAssetMaterial& NewMaterial(const std::string& strName, int nId)
    {
        const int nIndex = m_assets.AddMaterial(strName, nId);
        return m_assets.GetMaterials()[nIndex];
    }

    SAssetMesh& NewMesh(const std::string& strName, int nId)
    {
        const int nIndex = m_assets.AddMesh(strName, nId);
        return m_assets.GetMeshes()[nIndex];
    }

    bool LoadLod(SAssetMesh& mesh, int nLod, const std::string& strName, std::string_view contents)
    {
        mesh.Lods[nLod].Filename = m_folder.Write(strName, contents);
        return CAssets::LoadMesh(mesh, nLod);
    }

    void OnMaterialsChanged(bool, bool) override { m_strNotices += "materials "; }
    void OnMeshesChanged(bool, bool) override { m_strNotices += "meshes "; }
    void OnDisplacementsChanged(bool, bool) override { m_strNotices += "displacements "; }
    void OnMasksChanged(bool, bool) override { m_strNotices += "masks "; }
    void CollectUsedMaterialIds(std::set<int>& setCopied, std::set<int>&) override { setCopied = m_setCopied; }
    bool UseQuadsForFrondsAndLeaves() const override { return m_bQuads; }

    CTempFolder m_folder;
    CAssets m_assets{this};
    std::string m_strNotices;
    std::set<int> m_setCopied;
    bool m_bQuads = false;
};
