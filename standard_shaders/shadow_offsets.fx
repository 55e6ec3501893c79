// The texel offsets at which the shadow map is sampled. Any of the first 1, 5, 9, 17 or 25 form a symmetric pattern.
const vec2 c_avShadowOffsets[25] = vec2[25](
    vec2(0.0, 0.0),
    vec2(1.0, 1.0), vec2(-1.0, 1.0), vec2(-1.0, -1.0), vec2(1.0, -1.0),
    vec2(0.0, 1.0), vec2(-1.0, 0.0), vec2(0.0, -1.0), vec2(1.0, 0.0),
    vec2(2.0, 2.0), vec2(-2.0, 2.0), vec2(-2.0, -2.0), vec2(2.0, -2.0),
    vec2(0.0, 2.0), vec2(-2.0, 0.0), vec2(0.0, -2.0), vec2(2.0, 0.0),
    vec2(2.0, 1.0), vec2(1.0, 2.0), vec2(-1.0, 2.0), vec2(-2.0, 1.0),
    vec2(-2.0, -1.0), vec2(-1.0, -2.0), vec2(1.0, -2.0), vec2(2.0, -1.0));
