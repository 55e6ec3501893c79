// The selection's outline of a card: its clear texels within a pixel and a half of a drawn one, so that the outline
// follows what the card draws and not its edges. The pass that comes before masks out what the selection draws.
#include "uniforms.fx"
#include "varyings.fx"

uniform sampler2D g_samDiffuse;

float GetAlpha(vec2 vTexCoords)
{
    return texture2D(g_samDiffuse, vTexCoords).a;
}

void main()
{
    // A pixel and a half along the view's axes and its diagonals, in texture coordinates. Every texel is read, with
    // no branch between, so that each read has the derivatives that it filters with.
    vec2 vTexCoords = v_vTexCoords.xy;
    vec2 vX = dFdx(vTexCoords) * 1.5;
    vec2 vY = dFdy(vTexCoords) * 1.5;
    vec2 vA = (vX + vY) * 0.7071;
    vec2 vB = (vX - vY) * 0.7071;
    float fAlpha = max(max(max(GetAlpha(vTexCoords + vX), GetAlpha(vTexCoords - vX)),
                           max(GetAlpha(vTexCoords + vY), GetAlpha(vTexCoords - vY))),
                       max(max(GetAlpha(vTexCoords + vA), GetAlpha(vTexCoords - vA)),
                           max(GetAlpha(vTexCoords + vB), GetAlpha(vTexCoords - vB))));
    // As picking and the pass before cut the card out.
    if (fAlpha * 1.5 < 0.4)
        discard;
    gl_FragColor = u_vFlatColor;
}
