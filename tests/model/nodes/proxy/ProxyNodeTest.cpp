/*
 * Checks the geometry of proxies and the culling of those that collide. A proxy is a spike by
 * default, or takes its shape from a mesh or from the billboards of a compiled model. Culling
 * works on the proxies' positions, radii and weights, and runs automatically, from the tree's
 * buttons or through CullProxies(). The document test repeats the automatic case through undo and
 * redo.
 */
#include "model/nodes/proxy/ProxyNode.h"
#include "model/nodes/proxy/ProxyShapes.h"

#include "core/Core.h"
#include "support/core/CompiledModelBuilder.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ZoneFixture.h"

namespace
{
class ProxyNode : public CModelTest
{
protected:
    // A failed compute is reported but does not end the test. A missing node or one of another
    // type throws instead, from at() or from the cast to a reference.
    CProxyNode& Grow()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return dynamic_cast<CProxyNode&>(*m_pProxies->GetNodes().at(0));
    }
    size_t CountCulled() const { return std::ranges::count_if(m_pProxies->GetNodes(), &CNode::IsCulled); }

    CGenerator* m_pProxies = m_model.Add("Proxy", m_pTree, 150);
};

TEST_F(ProxyNode, IsASpikeTurnedAtRandomEitherWay)
{
    const CProxyNode& proxy = Grow();
    EXPECT_EQ(proxy.GetSkin().GetTriangleCount(), 3u);
    EXPECT_TRUE(IsNear(proxy.GetSkin().Vertices()[3].m_vecPosition, proxy.GetStartPosition() + c_vecUnitZ * 20.0f));
    EXPECT_FLOAT_EQ(proxy.GetCollisionRadius(), 1.0f);

    CSkin spike;
    BuildProxySpike(spike, {}, RylMatrix3(), 1.0f, 20.0f);
    // The base corners lie on a circle of radius 1 at 0, 240 and 120 degrees; cos 240 = -0.5 and
    // sin 240 = -0.866 give the second.
    const RylVector3 aBase[] = {{1, 0, 0}, {-0.5f, -0.866f, 0}, {-0.5f, 0.866f, 0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsNear(spike.Vertices()[i].m_vecPosition, aBase[i], 1e-3f)) << i;

    const auto IsTurnedBack = [](const CNode* pNode) { return pNode->Edit(EProxy::UpRotation).GetFloat() < 0.0f; };
    EXPECT_NEAR(std::ranges::count_if(m_pProxies->GetNodes(), IsTurnedBack), 75, 25);
}

TEST_F(ProxyNode, TakesEveryEditOfOneChangeAtOnce)
{
    CProxyNode& proxy = Grow();
    proxy.EnsureNodeEdits();
    const RylVector3 vecUp = proxy.GetStartFrame().Row(2);
    // Both edits wait for one refresh, and neither may be lost. A rotation of 0.25 is a quarter
    // turn, 90 degrees, and the height is added to the generator's: 20 + 10 = 30.
    proxy.FindProperty("Rotation:Out")->SetFloat(0.25);
    proxy.FindProperty("Geometry:Spike height")->SetFloat(10.0);
    proxy.RefreshIfDirty();

    Grow();
    const RylVector3 vecTurnedUp = proxy.GetStartFrame().Row(2);
    EXPECT_NEAR(AngleBetween(vecUp, vecTurnedUp), 90.0f, 0.01f);
    EXPECT_TRUE(IsNear(proxy.GetSkin().Vertices()[3].m_vecPosition, proxy.GetStartPosition() + vecTurnedUp * 30.0f));
}

TEST_F(ProxyNode, AMeshReachesToItsFarthestCornerAndDegradesToASpikeAsHigh)
{
    SetMeshRow(m_pProxies, "Geometry:Mesh", AddRoofMesh(m_model));
    SetProperty(m_pProxies, "Collision:Global scale", 2);
    const CProxyNode& proxy = Grow();
    EXPECT_EQ(proxy.GetSkin().GetTriangleCount(), 40u);
    EXPECT_NEAR(proxy.GetCollisionRadius(), 2.0f * Distance(proxy.GetStartPosition(), proxy.GetExtents().m_vecMax),
                0.01f);

    // The spike takes its height from the mesh that it replaces, so it is 50 high and not the 20
    // of a proxy without a mesh.
    SetProperty(m_pTree, "Degradation:Enabled", true);
    EXPECT_EQ(Grow().GetSkin().GetTriangleCount(), 3u);
    EXPECT_NEAR(Grow().GetExtents().GetSize().z, 50.0f, 1e-3f);
}

TEST_F(ProxyNode, ACompiledModelShowsTwoOfItsBillboardsAQuarterTurnApart)
{
    const CTempFolder folder;
    auto pCompiled = std::make_shared<Quercoria::CCore>();
    ASSERT_TRUE(pCompiled->LoadTree(folder.Write("tree.qlw", BuildCompiledModel().m_strBytes).c_str()));
    const int nMeshId = AddFloorMesh(m_model);
    m_model.GetAssets().GetMesh(nMeshId)->CompiledModel = pCompiled;
    SetMeshRow(m_pProxies, "Geometry:Mesh", nMeshId);

    const CProxyNode& proxy = Grow();
    // The eight vertices are two quads that cross at a right angle: the first lies in the plane y
    // = 0 of the proxy's frame, the second in x = 0.
    const std::span<const SSkinVertex> vertices = proxy.GetSkin().Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_TRUE(IsNear(vertices[0].m_vecPosition, RylVector3(-4.0f, 0.0f, -1.0f) * proxy.GetStartFrame()));
    EXPECT_TRUE(IsNear(vertices[6].m_vecPosition, RylVector3(0.0f, 4.0f, 20.0f) * proxy.GetStartFrame()));
    EXPECT_FLOAT_EQ(vertices[1].m_vecBaseUv.x, 0.25f);
    EXPECT_FLOAT_EQ(vertices[5].m_vecBaseUv.x, 0.25f); // the second image is rotated
    EXPECT_FLOAT_EQ(vertices[7].m_vecBaseUv.x, 0.5f);

    // A core with nothing loaded has no billboards to show, so the proxy falls back to the spike.
    m_model.GetAssets().GetMesh(nMeshId)->CompiledModel = std::make_shared<Quercoria::CCore>();
    m_model.RecomputeAll();
    EXPECT_EQ(Grow().GetSkin().GetTriangleCount(), 3u);
}

TEST_F(ProxyNode, CullingKeepsWhatComparingWithEveryKeptProxyKeeps)
{
    GetCurve(m_pProxies, "Collision:Weight scale").SetVariance(0.9f);
    GetCurve(m_pProxies, "Collision:Global scale").SetVariance(0.9f);
    SetProperty(m_pTree, "Proxy Collision:Automatic", true);
    // Zero follows 1 to show that earlier culling is lifted: no distance is below zero, so nothing
    // collides.
    for (const float fScale : {1.0f, 0.0f, 0.4f, 50.0f})
    {
        SetProperty(m_pTree, "Proxy Collision:Scale", fScale);
        Grow();
        std::vector<CNode*> vProxies = m_pProxies->GetNodes();
        // This is the plain form of the rule. The heaviest proxy comes first, ties keep their node
        // order, and a proxy is culled if it collides with one already kept. A culled proxy
        // removes no others, so the order decides the result.
        std::ranges::stable_sort(vProxies, std::greater(), &CNode::GetCollisionWeight);
        std::vector<CNode*> vKept;
        for (CNode* pProxy : vProxies)
        {
            const bool bCollides = std::ranges::any_of(vKept, [&](const CNode* pKept) {
                return Distance(pKept->GetStartPosition(), pProxy->GetStartPosition()) <
                       (pKept->GetCollisionRadius() + pProxy->GetCollisionRadius()) * fScale;
            });
            EXPECT_EQ(pProxy->IsCulled(), bCollides);
            if (!bCollides)
                vKept.push_back(pProxy);
        }
        EXPECT_EQ(vKept.size() == vProxies.size(), fScale == 0.0f);
    }

    SetProperty(m_pTree, "Proxy Collision:Automatic", false);
    EXPECT_EQ(CountCulled(), 0u);
}

TEST_F(ProxyNode, ButtonsCullAndRestoreAndCancellingLeavesAllCulled)
{
    Grow();
    m_pTree->OnPropertyAction(m_pTree->FindProperty("Proxy Collision:Cull"));
    EXPECT_GT(CountCulled(), 0u);
    m_model.UpdateRenderBatches();
    EXPECT_EQ(m_model.m_sStatistics.m_anPrimitiveCounts[GEOMETRY_PROXIES], 3 * (150 - static_cast<int>(CountCulled())));
    m_pTree->OnPropertyAction(m_pTree->FindProperty("Proxy Collision:Restore culled"));
    EXPECT_EQ(CountCulled(), 0u);

    // Zero cancels at the first progress update, before any proxy is accepted, so all 150 stay
    // culled. Later, -1 lets the pass run to its end, and with collisions not allowed it must also
    // restore what the cancelled pass left culled.
    m_app.m_nUpdatesBeforeCancel = 0;
    m_model.CullProxies();
    EXPECT_EQ(CountCulled(), 150u);
    EXPECT_FALSE(m_app.m_bProgressOpen);

    m_app.m_nUpdatesBeforeCancel = -1;
    SetProperty(m_pProxies, "Collision:Allow", false);
    Grow();
    m_model.CullProxies();
    EXPECT_EQ(CountCulled(), 0u);
}

class ProxyDocument : public CDocumentTest
{
};

TEST_F(ProxyDocument, UndoAndRedoOfAutomaticCullingReachTheProxies)
{
    const CGenerator* pProxies = m_document.Add("Proxy", m_pTree, 150, "Posts");
    // Idle() comes first because the document brings the proxies up to date there. Without it the
    // flags would still show the state before the edit, undo or redo.
    const auto IsAnyCulled = [&] {
        m_document.Idle();
        return std::ranges::any_of(pProxies->GetNodes(), &CNode::IsCulled);
    };
    EXPECT_FALSE(IsAnyCulled());
    m_document.Edit(m_pTree, "Proxy Collision:Automatic", true);
    EXPECT_TRUE(IsAnyCulled());
    m_document.Undo();
    EXPECT_FALSE(IsAnyCulled());
    m_document.Redo();
    EXPECT_TRUE(IsAnyCulled());
}
} // namespace
