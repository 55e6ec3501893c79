// The overlays of a branch: vertex frames, bones, and hints at its weld, spine and wind.
#include "gl/GlState.h"

#include "model/TreeModel.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/DirectionKey.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// An invalid box counts as having no size, so callers get 0 and their scaled lengths shrink to
// nothing.
float GetLargestSide(const RylBoundingBox& box)
{
    const RylVector3 vecSize = box.IsValid() ? box.GetSize() : RylVector3();
    return std::max({vecSize.x, vecSize.y, vecSize.z});
}

// Two pyramids on one square.
void EmitBone(const SBone& bone, const RylVector3& vecSide)
{
    // The waist lies a fifth of the way along the bone: for a bone of length 10 it is 2 from the
    // start. Both side vectors come from cross products, so vecSide must not be parallel to the
    // bone.
    const RylVector3 vecAlong = bone.m_vecEnd - bone.m_vecStart;
    const RylVector3 vecUnit = Normalized(Cross(vecAlong, vecSide));
    // 0.707 is about half the square root of 2. Adding u and v, which are perpendicular, therefore
    // puts each corner of the square one bone radius from the axis.
    const RylVector3 u = vecUnit * (0.707f * bone.m_fRadius);
    const RylVector3 v = Normalized(Cross(vecUnit, vecAlong)) * (0.707f * bone.m_fRadius);
    const RylVector3 vecWaist = bone.m_vecStart + 0.2f * vecAlong;
    const RylVector3 aCorners[] = {vecWaist + u + v, vecWaist + u - v, vecWaist - u - v, vecWaist - u + v};

    // One normal per triangle gives flat facets. It follows the winding of a, b and c, so the
    // order of the corners matters.
    const auto EmitTriangle = [](const RylVector3& a, const RylVector3& b, const RylVector3& c) {
        glNormal3fv(Normalized(Cross(b - a, c - a)).Data());
        for (const RylVector3& vecCorner : {a, b, c})
            glVertex3fv(vecCorner.Data());
    };
    for (int i = 0; i < 4; ++i)
    {
        EmitTriangle(bone.m_vecEnd, aCorners[i], aCorners[(i + 1) % 4]);
        // The two corners are swapped against the call above. Seen from the start the square runs
        // the other way round, and without the swap these normals would point inward.
        EmitTriangle(bone.m_vecStart, aCorners[(i + 1) % 4], aCorners[i]);
    }
}

void DrawBones(const SSpinePart& part, bool bLit, bool bSelected)
{
    // Every bone takes its side vector from the first sample's frame, so a part without samples
    // cannot be drawn.
    if (part.m_vBones.empty() || part.m_vSamples.empty())
        return;
    const auto Draw = [&] {
        const CGlPrimitiveGuard triangles(GL_TRIANGLES);
        for (const SBone& bone : part.m_vBones)
            EmitBone(bone, part.m_vSamples.front().m_matFrame.Row(0));
    };

    using Color = std::array<float, 4>;
    constexpr Color c_afAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
    constexpr Color c_afGrey = {0.5f, 0.5f, 0.5f, 1.0f};
    constexpr Color c_afCyan = {0.0f, 1.0f, 1.0f, 1.0f};
    constexpr Color c_afBlack = {0.0f, 0.0f, 0.0f, 1.0f};
    // The caller's lighting, polygon mode, offset and colour must survive this function, as the
    // code below changes all of them.
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    if (bLit)
    {
        const Color& afDiffuse = bSelected ? c_afCyan : c_afGrey;
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c_afAmbient.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afDiffuse.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c_afGrey.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c_afBlack.data());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 35.0f);
        glColor4fv(afDiffuse.data());
    }
    // The offset pushes the filled faces back in depth so that the outline pass, drawn on the same
    // triangles, stays visible. It applies to fills only, so the lines keep their true depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    Draw();
    // Unlit bones get a single pass in whatever colour the caller has set.
    if (!bLit)
        return;

    // With lighting left on, the material would decide the colour of the lines and the black set
    // here would have no effect.
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4fv(c_afBlack.data());
    Draw();
}

void DrawRing(const SSpinePart& part, int nSample)
{
    if (!part.m_pBranchSkin || nSample < 0 || nSample >= std::ssize(part.m_vSamples))
        return;
    const SSpinePoint& sample = part.m_vSamples[nSample];
    const std::span<const SSkinVertex> vertices = part.m_pBranchSkin->Vertices();
    // The end of the ring is exclusive: a ring that starts at 10 with 6 vertices needs at least
    // 16. A negative start draws nothing.
    if (sample.m_nRingStart < 0 || sample.m_nRingStart + sample.m_nRingVertexCount > std::ssize(vertices))
        return;

    // A line strip adds no edge from its last vertex to its first, so the ring closes only where
    // those two share a position.
    const CGlPrimitiveGuard strip(GL_LINE_STRIP);
    for (const SSkinVertex& vertex : vertices.subspan(sample.m_nRingStart, sample.m_nRingVertexCount))
        glVertex3fv(vertex.m_vecPosition.Data());
}

void DrawWindDirection(const SSpinePart& part, int nWindLevel, float fLength)
{
    if (nWindLevel <= 0 || part.m_vSamples.empty() || !part.m_pBranchSkin || !part.m_pBranchSkin->HasGeometry())
        return;
    // For five samples this is index 2. A part with a single sample uses that one.
    const SSpinePoint& middle = part.m_vSamples[part.m_vSamples.size() / 2];
    // Level 1 keeps its direction key in slot 1 and deeper levels in slot 3. Level 0 and below
    // have already returned.
    const RylVector3 vecDirection = DecodeDirectionKey(middle.m_afWindValues[nWindLevel == 1 ? 1 : 3]);

    const CGlPrimitiveGuard line(GL_LINES);
    glVertex3fv(middle.m_vecPosition.Data());
    glVertex3fv((middle.m_vecPosition + vecDirection * fLength).Data());
}
} // namespace

void CSpineNode::DrawOverlay(bool bRecurse, int nLod)
{
    const SSpineLod* pLod = FindLod(nLod);
    if (pLod && IsOnShow())
    {
        const uint32_t uiFlags = GetTreeModel()->m_uiDrawFlags;
        const bool bSelected = IsSelfOrGeneratorSelected();
        if (bSelected && (uiFlags & DRAW_NORMALS))
        {
            ForEachSurface(nLod, [&](const SSurface& surface) {
                const bool bFronds = surface.m_eKind == GEOMETRY_FRONDS;
                // Fronds scale their vertex frames by the node's extents, so a largest side of 10
                // gives 2. Other surfaces use the branch radius.
                surface.m_cSkin.DrawVertexFrames(bFronds ? 0.2f * GetLargestSide(GetExtents()) : m_sShape.m_fRadius,
                                                 surface.m_cSkin.IsRelative());
            });
        }
        if (uiFlags & DRAW_BONES)
        {
            // Bones show for unselected nodes too, and selection changes only their colour. A call
            // that does not recurse also draws them unlit, in one pass.
            for (const auto& pPart : GetParts(*pLod))
                DrawBones(*pPart, /*bLit=*/bRecurse, bSelected);
        }
        if (bSelected && (uiFlags & DRAW_HINTS))
            DrawHints(*pLod);
    }
    CNode::DrawOverlay(bRecurse, nLod);
}

// The weld point and ring are measured on the full detail, while the wind line starts from the
// detail on show. DrawOverlay calls this only when that level exists.
void CSpineNode::DrawHints(const SSpineLod& shown) const
{
    const SSpineLod& full = m_vLods.front();
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    // Without the depth test the hints show through the surface that encloses them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    // The length is a divisor below, so a spine of zero length shows no weld point.
    if (Edit(EBranch::WeldEnabled).GetBool() && m_sShape.m_fSpineLength > 0.0f)
    {
        // Turns the weld distance into a fraction of the spine as grown so far. A distance of 2 on
        // a spine of 10 with a growth ratio of 0.5 gives 0.1.
        const float fWeldEnd = m_sShape.m_fWeldDistance / m_sShape.m_fSpineLength * GetGrowthLengthRatio();
        if (const auto segment = FindSpineSegment(full.Part(ChoosePart(fWeldEnd, m_uiSeedId)).m_vSamples, fWeldEnd))
        {
            glPointSize(18.0f);
            glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
            const CGlPrimitiveGuard point(GL_POINTS);
            glVertex3fv(segment->Interpolate(&SSpinePoint::m_vecPosition).Data());
        }
    }
    if (m_sGrowth.m_bAnimated)
    {
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        // The number of weld segments serves as the index of the sample where the weld ends.
        // DrawRing ignores it when the part has fewer samples.
        DrawRing(full.Part(c_nMainPart), full.m_nWeldSegments);
    }

    glLineWidth(2.0f);
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        // Each part gets its own strip. A shared one would draw a line from the end of one part to
        // the start of the next.
        const CGlPrimitiveGuard strip(GL_LINE_STRIP);
        for (const SSpineFrame& sample : m_avSpinePoints[nPart])
            glVertex3fv(sample.m_vecPosition.Data());
    }

    glColor4f(0.0f, 0.5f, 0.25f, 1.0f);
    DrawWindDirection(shown.Part(c_nMainPart), m_nWindLevel, 0.1f * GetLargestSide(GetExtents()));
}
