#version 440

// The source's outline filled with one colour: the tint takes over the source's own colour by the tint's alpha.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
};

layout(binding = 1) uniform sampler2D src;

void main()
{
    vec4 pixel = texture(src, qt_TexCoord0);
    vec3 own = pixel.rgb / max(pixel.a, 1.0 / 256.0);
    fragColor = vec4(mix(own, tint.rgb, tint.a) * pixel.a, pixel.a) * qt_Opacity;
}
