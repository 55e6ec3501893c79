// A grid on which the field of rolling wind is shown.
#include "vertex.fx"
#include "wind.fx"

void main()
{
    gl_Position = Project(in_vPosition.xyz);
    gl_ClipVertex = vec4(in_vPosition.xyz, 1.0);
    v_vPosition = vec4(in_vPosition.xyz, GetRollingField(in_vPosition.xyz));
}
