// The disc that catches the model's shadow, drawn with glVertex and glColor. Its alpha fades the rim.
#include "vertex.fx"

void main()
{
    gl_Position = Project(in_vPosition.xyz);
    v_vShadow = vec4(ToShadowMap(in_vPosition.xyz), gl_Color.a);
}
