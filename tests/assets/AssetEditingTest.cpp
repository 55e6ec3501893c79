#include "assets/AssetTable.h"
#include "support/assets/AssetFiles.h"

#include <random>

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
                  {{"Bark 1", "Bark"}, "Bark 1", "Bark 2"},
                  {{"Bark", "Bark 7"}, "Bark", "Bark 8"},
                  {{"Bark", "Bark 1", "Bark 5"}, "Bark", "Bark 6"},
                  // The requested name counts one up from the numbers before it.
                  {{"Bark 7", "Bark"}, "Bark", "Bark 9"},
                  {{"Bark 7", "Bark 3"}, "Bark 3", "Bark 9"},
                  {{"Bark 3", "Bark 7"}, "Bark 3", "Bark 8"},
                  {{"Bark 03", "Bark 3", "Bark"}, "Bark", "Bark 5"},
                  {{"Bark", "Bark 03"}, "Bark", "Bark 4"},
                  {{"Bark -4", "Bark x", "Bark "}, "Bark", "Bark"},
                  {{"Bark", "Bark -4", "Bark x", "Bark "}, "Bark", "Bark 1"},
                  {{"Bark "}, "Bark ", "Bark 1"},
                  {{"Bark 3"}, "Bark", "Bark"},
                  {{"Big Bark"}, "Big Bark", "Big 1"},
                  {{"A", "A 2147483647"}, "A", "A 2147483648"},
                  {{"A 2147483648", "A 2147483647", "A"}, "A", "A 2147483649"},
                  {{"A 99999999999", "A"}, "A", "A 2147483649"}};
    for (const auto& [vTaken, pszRequested, pszExpected] : aCases)
    {
        m_assets.ClearAssets();
        for (const std::string& strName : vTaken)
            m_assets.AddMesh(strName);
        const std::vector<SAssetListEntry> vEntries = m_assets.ListMeshes();
        EXPECT_EQ(CAssetNames(vEntries).MakeUnique(pszRequested), MakeUniqueName(pszRequested, vEntries));
        EXPECT_EQ(NewMesh(pszRequested, c_nNewAssetId).Name, pszExpected) << pszRequested;
    }
}

// A document's thousands of assets under one name are numbered from the names kept so far, not by going through every
// record for each: the names must come out as they do from going through them, whatever the order of the adds.
TEST(AssetNames, NumberAsGoingThroughEveryRecordDoes)
{
    struct SRecord
    {
        std::string Name;
        int ID = 0;
    };
    const std::string c_astrNames[] = {
        "Bark",  "Bark 1",   "Bark 2", "Bark 3", "Bark 03", "Bark 9",          "Bark x",          "Bark -2",
        "Bark ", "Big Bark", "Big 1",  "Big",    " 1",      "Bark 2147483647", "Bark 2147483648", "Bark 9999999999"};
    for (unsigned uiSeed = 1; uiSeed <= 300; ++uiSeed)
    {
        std::mt19937 random(uiSeed);
        CAssetTable<SRecord> plain;
        CAssetTable<SRecord> kept;
        CAssetNames names;
        // A few IDs come again, and rename the record that has them.
        const int nIds = 10 + int(uiSeed % 40);
        for (int nStep = 0; nStep < 80; ++nStep)
        {
            const std::string& strName = c_astrNames[random() % std::size(c_astrNames)];
            const int nId = 1 + int(random() % unsigned(nIds));
            EXPECT_EQ(kept.Add(strName, nId, {}, &names), plain.Add(strName, nId));
        }
        const auto Names = [](const CAssetTable<SRecord>& table) {
            std::vector<std::string> vNames;
            for (const SAssetListEntry& entry : table.List())
                vNames.push_back(entry.m_strName + " #" + std::to_string(entry.m_nId));
            return vNames;
        };
        ASSERT_EQ(Names(kept), Names(plain)) << "seed " << uiSeed;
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
