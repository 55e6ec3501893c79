// Leaves, fronds and meshes.
#include "lighting.fx"

void main()
{
    WriteFragment(ReadSurface(v_vTexCoords));
}
