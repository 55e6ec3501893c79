// One colour where a card's texture is drawn, for the selection's outline of fronds and leaf cards: their clear texels,
// which the view does not draw, are cut out as picking cuts them out. A leaf mesh is cut to its picture already.
#include "uniforms.fx"
#include "varyings.fx"

uniform sampler2D g_samDiffuse;

void main()
{
    if (texture2D(g_samDiffuse, v_vTexCoords.xy).a * 1.5 < 0.4)
        discard;
    gl_FragColor = u_vFlatColor;
}
