// A grid on which the field of rolling wind is shown.
#include "vertex.fx"
#include "wind.fx"

void main()
{
    gl_Position = Project(in_vPosition.xyz);
    v_vPosition = vec4(in_vPosition.xyz, GetRollingField(in_vPosition.xyz));
}
