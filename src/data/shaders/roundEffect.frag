#version 440

// Clips a video layer to a rounded box with a soft edge and draws a thin grey rim just outside it.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float edgeSoftness;
    float radius;
    float shadowSoftness;
    float shadowOffset;
    float width;
    float height;
};

layout(binding = 1) uniform sampler2D src;

float roundedBoxSDF(vec2 p, vec2 b, float r)
{
    return length(max(abs(p) - b + vec2(r, r), vec2(0.0, 0.0))) - r;
}

void main()
{
    vec2 size = vec2(width, height);
    vec2 p = (qt_TexCoord0 - vec2(0.5, 0.5)) * size;
    float dist = roundedBoxSDF(p, size / 2.0 - vec2(1.0, 1.0), radius);
    float a = max(1.0 - smoothstep(-edgeSoftness, 2.0 * edgeSoftness, dist), 0.0);
    vec4 tex = texture(src, qt_TexCoord0);
    vec4 quadColor = mix(vec4(0.0, 0.0, 0.0, 0.0), vec4(tex.rgb, a), a);
    float shadowDistance = roundedBoxSDF(p, size / 2.0, radius);
    float shadowAlpha = 1.0 - smoothstep(-1.0, shadowSoftness, shadowDistance);
    vec4 shadowColor = vec4(0.4, 0.4, 0.4, 1.0);
    float w = shadowAlpha - a;
    fragColor = (quadColor * (1.0 - w) + shadowColor * w) * qt_Opacity;
}
