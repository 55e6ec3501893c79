// The three shapes of a proxy. Each replaces what the skin held, and stands on the point along the frame's z axis.
#pragma once

#include "framework/math/RylMatrix3.h"

class CSkin;
struct SAssetMeshLod;

namespace Quercoria
{
class CCore;
}

// Three sides and no base.
void BuildProxySpike(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame, float fRadius, float fHeight);

void BuildProxyMesh(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame, const SAssetMeshLod& level,
                    float fScale);

// Two crossed cards that show a compiled model from the front and from the side. It must have billboard images.
void BuildProxyBillboards(CSkin& skin, const RylVector3& vecFoot, const RylMatrix3& matFrame,
                          const Quercoria::CCore& model, float fScale);
