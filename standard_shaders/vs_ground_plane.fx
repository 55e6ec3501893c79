// The disc that catches the model's shadow, drawn with glVertex and glColor. Its alpha fades the rim.
#include "vertex.fx"

void main()
{
    gl_Position = Project(in_vPosition.xyz);
    gl_ClipVertex = vec4(in_vPosition.xyz, 1.0);
    v_vShadow = vec4(ToShadowMap(in_vPosition.xyz), gl_Color.a);
}
