#version 440

// One pass of a Gaussian blur of the source's alpha along pixelStep, drawn in one premultiplied colour. Two passes,
// across and then down, make a soft shadow of any outline.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 pixelStep;
    float taps;
    float deviation;
    vec4 tint;
};

layout(binding = 1) uniform sampler2D src;

const int MaxTaps = 16;

void main()
{
    float alpha = 0.0;
    float total = 0.0;
    for (int i = -MaxTaps; i <= MaxTaps; ++i) {
        float offset = float(i);
        if (abs(offset) > taps)
            continue;
        float weight = exp(-offset * offset / (2.0 * deviation * deviation));
        alpha += weight * texture(src, qt_TexCoord0 + offset * pixelStep).a;
        total += weight;
    }
    fragColor = tint * (alpha / total) * qt_Opacity;
}
