// Branches, caps, frame lines, and zone meshes that move with the wind.
#include "vertex.fx"
#include "wind.fx"

void main()
{
    SVertex vertex = ReadMorphedVertex();
    if (u_bWind)
        ApplyTreeWind(vertex, vertex.vPosition, GetRollingField(vertex.vPosition));
    WriteVertex(vertex);
}
