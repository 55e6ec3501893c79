// Rolling wind: bands of stronger air, bent by noise, that travel downwind.
uniform sampler2D g_samNoiseKernel;

// From 0 in a lull to 1 in a band.
float GetRollingField(vec3 vPosition)
{
    vec2 vPlace = (vPosition.xy - u_vRollingOffset) * u_vRollingNoise.x;
    float fCoarse = texture2DLod(g_samNoiseKernel, vPlace * 0.125, 0.0).r - 0.5;
    float fFine = texture2DLod(g_samNoiseKernel, vPlace * 0.5, 0.0).r - 0.5;

    const float c_fBandsPerTile = 40.0;
    float fBands = dot(vPlace, u_vWindDirection.xy) * u_vRollingNoise.w * c_fBandsPerTile;
    float fBend = fCoarse * u_vRollingNoise.y * 0.5 + fFine * u_vRollingNoise.z * 0.05;
    return 0.5 + 0.5 * sin(2.0 * c_fPi * fBands + fBend);
}
