/*
 * Places a proxy and gives it a skin, from which its extents and collision radius follow. Compute
 * settles the position and the rotated frame, and BuildGeometry then fills the skin in that frame
 * with a mesh, billboards or a spike. Both refresh the extents from the skin as it stands.
 * m_bHasSkin is cleared at the start of each and set only when BuildGeometry reaches its end.
 */
#include "model/nodes/proxy/ProxyNode.h"

#include "assets/Assets.h"
#include "core/Core.h"
#include "model/TreeModel.h"
#include "model/graph/MaterialGroup.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/proxy/ProxyShapes.h"
#include "model/nodes/shared/PlacedHandles.h"

CProxyNode::CProxyNode() : CPlacedNode(GetProxyTable()) {}

SObjectGuid CProxyNode::GetClassGuid() const
{
    return {{0xA63CC6A5, 0x48AEA286, 0x120BFD9E, 0x0FB3B8E2}};
}

SObjectGuid CProxyNode::GetKindId() const
{
    return {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}};
}

std::unique_ptr<CNode> CProxyNode::CreateInstance() const
{
    return std::make_unique<CProxyNode>();
}

std::string CProxyNode::GetIconFileName(const PropertyList&, const CGenerator&) const
{
    return "generator_proxy.tga";
}

void CProxyNode::ReadXml(RylXMLInterface& xml)
{
    CNode::ReadXml(xml);
    SetDirty();
}

bool CProxyNode::IsPropertyShown(const RylProperty* pProperty) const
{
    return !HasProperties() || pProperty != m_pCommonProperties->m_pChildCount;
}

bool CProxyNode::IsRenderable(bool bCheckAncestors) const
{
    return IsPresent() && !m_bCulled && !IsSelfOrGeneratorHidden() && (!bCheckAncestors || AreAncestorsPresent());
}

void CProxyNode::CollectUsedAssets(SUsedAssets& used) const
{
    if (GetMaterial() > 0)
        used.Materials.insert(GetMaterial());
    if (GetMeshId() > 0)
        used.Meshes.insert(GetMeshId());
    CNode::CollectUsedAssets(used);
}

// ---- Place and shape ----

void CProxyNode::Compute()
{
    m_bHasSkin = false;
    // Passing the flag back through SetCulled can clear it when AllowCollision is off, but can
    // never set it.
    SetCulled(m_bCulled); // collision may no longer be allowed
    if (ComputeStartPosition())
    {
        // Rotations are in whole turns.
        m_matStart.RotateZ(Value(EProxy::UpRotation) * 360.0f);
        // Rotations do not commute, so the order up, out, right is part of the result. A value of
        // 0.25 turns by 90 degrees.
        m_matStart.RotateY(Value(EProxy::OutRotation) * 360.0f);
        m_matStart.RotateX(Value(EProxy::RightRotation) * 360.0f);
        // The sink follows the z axis of the turned frame, so it must come after the rotations.
        m_vecStartPos -= m_matStart.Row(2) * GetEffectiveSink();
    }
    else
    {
        m_cSkin.Clear();
    }
    UpdateExtents();
}

void CProxyNode::BuildGeometry()
{
    // If interactive editing forbids skins, the function leaves with this flag cleared, while the
    // old skin, height and radius remain.
    m_bHasSkin = false;
    const SDegradationSettings& state = GetComputeState();
    if (state.m_bInteractiveEditing && state.m_bInteractiveEnabled && !state.m_bInteractiveAllowSkinCompute)
        return;

    m_fSpikeHeight = m_fCollisionRadius = 0.0f;
    m_bMeshShape = false;
    if (!m_bValidPosition)
        return;

    const float fSpikeRadius = Value(EProxy::SpikeRadius) * GetSizeScalar();
    // Set before BuildMeshShape, which may replace it with the height of the mesh or billboards. A
    // SpikeHeight of 2 with a size scalar of 1.5 gives 3.
    m_fSpikeHeight = Value(EProxy::SpikeHeight) * GetSizeScalar();
    if (!BuildMeshShape())
        BuildProxySpike(m_cSkin, m_vecStartPos, m_matStart, fSpikeRadius, m_fSpikeHeight);
    GetTreeModel()->m_cComputeBudget.KeepWithinReach(m_cSkin);
    UpdateExtents();

    // MeasureReach reads the extents, so they must be updated first. The test is on the mesh
    // choice, not the shape built: a spike that stands in for a chosen mesh is measured by its
    // reach too.
    m_fCollisionRadius = (GetMeshId() == c_nNoMeshChoice ? fSpikeRadius : MeasureReach()) * Value(EProxy::GlobalScale);
    m_bHasSkin = true;
}

// False when a spike must stand in. Where the mesh has a height, the spike takes it.
bool CProxyNode::BuildMeshShape()
{
    const SAssetMesh* pMesh = std::as_const(GetTreeModel()->GetAssets()).GetMesh(GetMeshId());
    if (!pMesh || GetMeshId() == c_nNoMeshChoice)
        return false;

    const SAssetMeshLod& level = pMesh->Lods[0];
    const float fScale = GetSizeScalar() * level.OrigScale;
    if (const SDegradationSettings& state = GetComputeState(); state.m_bEnabled && state.m_bDrawProxiesAsSpikes)
    {
        if (level.Extents.IsValid())
            m_fSpikeHeight = level.Extents.GetSize().z * fScale;
        return false;
    }

    if (const Quercoria::CCore* pCompiled = pMesh->CompiledModel.get())
    {
        // A compiled model without billboards becomes a spike; its mesh level is not tried.
        if (pCompiled->GetBillboards().m_vImages.empty())
            return false;
        m_fSpikeHeight = pCompiled->GetBillboards().m_fTop * GetSizeScalar();
        BuildProxyBillboards(m_cSkin, m_vecStartPos, m_matStart, *pCompiled, GetSizeScalar());
        return true;
    }

    m_bMeshShape = !level.Indices.empty();
    if (m_bMeshShape)
        BuildProxyMesh(m_cSkin, m_vecStartPos, m_matStart, level, fScale);
    return m_bMeshShape;
}

// From the foot to the farthest corner of the extents.
float CProxyNode::MeasureReach() const
{
    // Invalid extents give 0. With the foot at the origin and the farthest corner at (3, 4, 12),
    // the reach is 13.
    float fReach = 0.0f;
    for (int i = 0; i < 8 && GetExtents().IsValid(); ++i)
        fReach = std::max(fReach, Distance(m_vecStartPos, GetExtents().GetCorner(i)));
    return fReach;
}

void CProxyNode::UpdateExtents()
{
    RylBoundingBox box;
    m_cSkin.GrowBox(box);
    SetExtents(box);
}

bool CProxyNode::GetMeshAssetGeometry(EGeometryKind eKind, int, SMeshAssetPiece& piece) const
{
    if (eKind != GEOMETRY_PROXIES || !IsEffectivelyValid())
        return false;
    piece.m_nMaterialId = GetMaterial();
    return m_cSkin.CopyGeometry(piece.m_vVertices, piece.m_vIndices) > 0;
}

// ---- Handles ----

std::vector<CNodeManipulator> CProxyNode::MakeManipulators()
{
    constexpr float c_fSizeDrag = 100.0f;
    const CTreeModel& model = *GetTreeModel();
    // Even modes have no handles.
    if (model.m_iManipulatorMode % 2 == 0)
        return {};

    // For a model size of 100 the limits are 2 and 5: a radius of 60 gives 3, and a radius of 10
    // gives 0.5, which is raised to 2.
    const float fSize = Clamp(0.05f * m_fCollisionRadius, 0.02f * model.m_fModelSize, 0.05f * model.m_fModelSize);
    const SHandleMaker maker{this, m_vecStartPos, fSize * model.m_fManipulatorSizeScale};
    const RylMatrix3 matFrame = FindHandleSpot(m_vecStartPos).m_matFrame;
    const SCommonProperties& common = *m_pCommonProperties;
    return {
        maker.Ring(ENodeManipulatorKind::RingWithDisc, matFrame, Edit(EProxy::UpRotation).GetLinkedProperty()),
        maker.Arrow(Turned(matFrame, c_vecUnitY, 90.0f), common.m_pX),
        maker.Arrow(Turned(matFrame, c_vecUnitX, -90.0f), common.m_pY), maker.Arrow(matFrame, common.m_pZ),
        maker.Arrow(Turned(Turned(matFrame, c_vecUnitX, 45.0f), c_vecUnitY, 45.0f), common.m_pSizeScalar, c_fSizeDrag)};
}
