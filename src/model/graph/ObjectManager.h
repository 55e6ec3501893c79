// The factories through which objects enter a model, which then owns them, and the deletion of nodes.
// All of them run on the main thread, outside the parallel part of a compute.
#pragma once

#include <vector>

class CCollisionObject;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CTreeModel;

CGenerator* CreateGenerator(CTreeModel* pModel, CNode* pTemplateNode);

// Either end may be null. Replaces the links that lead into pTarget. Null, with nothing changed, when the link would
// close a cycle or lead into the root generator.
CLink* CreateLink(CTreeModel* pModel, CGenerator* pSource, CGenerator* pTarget);

// The caller hands these two to the view, and names the collision object.
CForceObject* CreateForce(CTreeModel* pModel);
CCollisionObject* CreateCollisionObject(CTreeModel* pModel);

// Deletes the nodes with everything below them, taking each from its parent and its generator. A node may be listed
// twice, or together with one of its ancestors. Prefer one call for many nodes: each call compacts the generators'
// lists.
void DeleteNodes(const std::vector<CNode*>& vNodes);
void DeleteNode(CNode* pNode);
