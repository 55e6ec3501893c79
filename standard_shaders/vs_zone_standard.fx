// Zones, proxies and outlines: stored about their anchor, and still.
#include "vertex.fx"

void main()
{
    SVertex vertex = ReadVertex();
    vertex.vPosition += in_vAnchor;
    WriteVertex(vertex);
}
