#include "support/assets/AssetFiles.h"

using AssetEditing = CAssetsTest;
using SEntries = std::vector<SAssetListEntry>;

TEST_F(AssetEditing, NewLibrariesHoldTheDefaultsUnderIdsOfTheirOwn)
{
    CAssets other;
    ASSERT_EQ(other.GetColorSets().size(), 3u);
    EXPECT_EQ(other.GetColorSets()[0].Name, "Bark");
    EXPECT_EQ(other.GetColorSets()[0].Culling, EFaceCulling::Back);
    EXPECT_EQ(other.GetColorSets()[0].ID, m_assets.GetColorSets()[2].ID + 1);
    EXPECT_EQ(other.ListMasks(), (SEntries{{"Terrain", m_assets.GetMasks()[0].ID + 1}}));
}

TEST_F(AssetEditing, AutomaticIdsSkipThoseInUseAndAreNotGivenOutAgain)
{
    const int nFirst = NewMaterial("a", c_nNewAssetId).ID;
    NewMaterial("b", nFirst + 1);
    EXPECT_EQ(NewMaterial("c", c_nNewAssetId).ID, nFirst + 2);
    m_assets.RemoveMaterial(2);
    m_assets.RemoveMaterial(0);
    m_assets.RemoveMaterial(7);
    EXPECT_EQ(NewMaterial("d", c_nNewAssetId).ID, nFirst + 3);
    EXPECT_EQ(m_assets.FindMaterial(nFirst), nullptr);
    EXPECT_EQ(m_assets.FindMaterial(nFirst + 1)->Name, "b");
}

TEST_F(AssetEditing, ClashingNamesAreNumbered)
{
    const struct
    {
        std::vector<std::string> vTaken;
        const char* pszRequested;
        const char* pszExpected;
    } aCases[] = {{{"Bark"}, "Bark", "Bark 1"},
                  {{"Bark", "Bark 1"}, "Bark", "Bark 2"},
                  {{"Bark", "Bark 1"}, "Bark 1", "Bark 2"},
                  {{"Bark", "Bark 7"}, "Bark", "Bark 8"},
                  {{"Bark 3"}, "Bark", "Bark"},
                  {{"Big Bark"}, "Big Bark", "Big 1"},
                  {{"A", "A 2147483647"}, "A", "A 2147483648"}};
    for (const auto& [vTaken, pszRequested, pszExpected] : aCases)
    {
        m_assets.ClearAssets();
        for (const std::string& strName : vTaken)
            m_assets.AddMesh(strName);
        EXPECT_EQ(NewMesh(pszRequested, c_nNewAssetId).Name, pszExpected);
    }
}

TEST_F(AssetEditing, AddingUnderAnIdInUseOnlyRenames)
{
    NewMaterial("Wood", 3);
    NewMaterial("Oak", 7).BlendWeight = 9.0f;
    EXPECT_EQ(m_assets.AddMaterial("Wood", 7), 1);
    EXPECT_EQ(m_assets.ListMaterials(), (SEntries{{"Wood", 3}, {"Wood 1", 7}}));
    EXPECT_EQ(m_assets.FindMaterial(7)->BlendWeight, 9.0f);
}

TEST_F(AssetEditing, MaterialsFollowTheirColorSet)
{
    NewMaterial("Trunk", 1).ColorID = m_assets.GetColorSets()[0].ID;
    std::vector<bool> vRemovable;
    m_assets.ListColorSets(&vRemovable);
    EXPECT_EQ(vRemovable, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(m_assets.IsMaterialTwoSided(1));

    m_assets.RemoveColorSet(0);
    EXPECT_EQ(m_assets.FindMaterial(1)->ColorID, c_nNoColorSetId);
    EXPECT_TRUE(m_assets.IsMaterialTwoSided(1));

    m_assets.SetMaterialColorSet(99, 5);
    m_assets.SetMaterialColorSet(1, 5);
    EXPECT_EQ(m_assets.FindMaterial(1)->ColorID, 5);
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_strLabel, "dropped color set");
}

TEST_F(AssetEditing, RemovingUnusedAssetsKeepsEmittersAndTheColorSetsOfSurvivors)
{
    const int nLeaves = m_assets.GetColorSets()[1].ID;
    NewMaterial("Gone", 1).ColorID = m_assets.GetColorSets()[0].ID;
    NewMaterial("Kept", 2).ColorID = nLeaves;
    NewMesh("Gone", 1);
    m_assets.AddDisplacement("Kept", 4);
    m_assets.AddApexEmitter("Kept");

    m_assets.RemoveUnusedAssets({{2}, {}, {4}, {}});
    EXPECT_EQ(m_assets.ListMaterials(), (SEntries{{"Kept", 2}}));
    EXPECT_EQ(m_assets.ListColorSets(), (SEntries{{"Leaves", nLeaves}}));
    EXPECT_EQ(m_assets.ListDisplacements().size(), 1u);
    EXPECT_EQ(m_assets.GetApexEmitters().size(), 1u);
    EXPECT_TRUE(m_assets.ListMeshes().empty() && m_assets.ListMasks().empty());
    EXPECT_EQ(m_strNotices, "materials meshes displacements masks ");
}

TEST_F(AssetEditing, OnlyReleasedMeshesWithoutTheirFileAreMissing)
{
    SAssetMesh& mesh = NewMesh("Leaf", 1);
    mesh.Lods[0].Filename = m_folder.Write("here.obj", "");
    mesh.Lods[1].Filename = mesh.Lods[2].Filename = "/gone.obj";
    mesh.Lods[0].Loaded = mesh.Lods[1].Loaded = false;

    std::vector<std::string> vMissing;
    m_assets.CollectMissingMeshFiles(vMissing);
    mesh.Embedded = true;
    m_assets.CollectMissingMeshFiles(vMissing);
    EXPECT_EQ(vMissing, std::vector<std::string>{"Leaf: /gone.obj"});
}
