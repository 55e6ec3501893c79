// One colour: highlights, outlines and the overdraw view.
#include "uniforms.fx"

void main()
{
    gl_FragColor = u_vFlatColor;
}
