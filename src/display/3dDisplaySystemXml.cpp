// The viewports as a document stores them. The layout and the settings are properties of the window.
#include "display/3dDisplaySystem.h"

#include "display/StoredValues.h"

namespace
{
constexpr char c_szTypesElement[] = "Projection_Types";

// One row ties a viewport to the names under which a document stores it. Reading and writing share
// the rows, so a changed name makes older documents lose that element.
struct SStoredViewport
{
    EViewportPosition m_ePosition;
    const char* m_pszType;
    const char* m_pszGrid;
    const char* m_pszProjection;
    EProjectionType m_eDefaultType;
};

constexpr SStoredViewport c_aStoredViewports[] = {
    {PT_UPPER_LEFT, "PT_UPPER_LEFT", "Grid_Upper_Left", "Projection_Upper_Left", EProjectionType::XYPlane},
    {PT_LOWER_LEFT, "PT_LOWER_LEFT", "Grid_Lower_Left", "Projection_Lower_Left", EProjectionType::XZPlane},
    {PT_UPPER_RIGHT, "PT_UPPER_RIGHT", "Grid_Upper_Right", "Projection_Upper_Right", EProjectionType::Perspective},
    {PT_LOWER_RIGHT, "PT_LOWER_RIGHT", "Grid_Lower_Right", "Projection_Lower_Right", EProjectionType::YZPlane},
};
} // namespace

void C3dDisplaySystem::WriteXml(RylXMLInterface& xml)
{
    xml.WriteFloat("Near_Clip", m_fAutomaticNear);
    xml.WriteFloat("Far_Clip", m_fAutomaticFar);
    {
        // The braces close this element before the grids are written, which puts them beside it
        // and not inside.
        const auto types = CXmlScope::Add(xml, c_szTypesElement);
        // The types are stored as plain numbers, so the values of EProjectionType belong to the
        // document format. The same holds for EViewportPosition in Current_Projection.
        for (const SStoredViewport& stored : c_aStoredViewports)
            xml.WriteInt(stored.m_pszType, static_cast<int>(GetProjection(stored.m_ePosition).GetType()));
    }
    for (const SStoredViewport& stored : c_aStoredViewports)
    {
        const auto element = CXmlScope::Add(xml, stored.m_pszGrid);
        m_aViewports[stored.m_ePosition].m_cGrid.WriteXml(xml);
    }
    for (const SStoredViewport& stored : c_aStoredViewports)
    {
        const auto element = CXmlScope::Add(xml, stored.m_pszProjection);
        GetProjection(stored.m_ePosition).WriteXml(xml);
    }
    xml.WriteInt("Current_Projection", GetActiveViewport());
}

void C3dDisplaySystem::ReadXml(RylXMLInterface& xml)
{
    // A missing element is reported and skipped, and reading goes on with the next.
    const auto ReadElement = [&](const char* pszName, const auto& read) {
        if (const auto element = CXmlScope::Enter(xml, pszName))
            read();
        else
            PrintError(m_owner.GetMessageSource(), "Failed to locate node '%s'\n", pszName);
    };

    // An undo never changes what kind of view a viewport shows.
    if (!SysApp().IsApplyingUndo())
    {
        // The types come before the grids and projections, because each type creates the
        // projection object that later reads its own element. A missing entry takes the default of
        // its row; an unknown number leaves the present projection in place.
        ReadElement(c_szTypesElement, [&] {
            for (const SStoredViewport& stored : c_aStoredViewports)
            {
                const int nType = xml.ReadInt(stored.m_pszType, static_cast<int>(stored.m_eDefaultType));
                SetViewportProjectionType(stored.m_ePosition, static_cast<EProjectionType>(nType));
            }
        });
    }
    for (const SStoredViewport& stored : c_aStoredViewports)
        ReadElement(stored.m_pszGrid, [&] { m_aViewports[stored.m_ePosition].m_cGrid.ReadXml(xml); });
    for (const SStoredViewport& stored : c_aStoredViewports)
    {
        ReadElement(stored.m_pszProjection, [&] {
            // A projection that cannot read its element is replaced by a perspective, which frames
            // the selection or the scene.
            if (!GetProjection(stored.m_ePosition).ReadXml(xml))
                SetViewportProjectionType(stored.m_ePosition, EProjectionType::Perspective);
        });
    }
    m_cLayout.SetActive(static_cast<EViewportPosition>(xml.ReadInt("Current_Projection", PT_UPPER_RIGHT)));

    // Last, because a new perspective fits the planes to the scene as it is now, before the tree has grown.
    const float fNear = ReadFiniteFloat(xml, "Near_Clip", c_fDefaultNear);
    const float fFar = ReadFiniteFloat(xml, "Far_Clip", c_fDefaultFar);
    // The planes are accepted or refused as a pair, because a perspective needs a positive near
    // plane and a far plane behind it. A near of 5 with a far of 2 gives both defaults, not a
    // mixture.
    const bool bUsable = fNear > 0.0f && fFar > fNear;
    m_fAutomaticNear = bUsable ? fNear : c_fDefaultNear;
    m_fAutomaticFar = bUsable ? fFar : c_fDefaultFar;
    m_bExtentsDirty = true;
}
