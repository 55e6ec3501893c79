// Builds only where a vertex shader can read a texture, as rolling wind must.
#include "vertex.fx"
#include "rolling.fx"

void main()
{
    gl_Position = Project(in_vPosition.xyz + c_vUp * GetRollingField(in_vPosition.xyz));
}
