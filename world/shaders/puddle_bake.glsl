// The district's puddle texture, drawn once over the grown minimap rectangle: red road puddles,
// green sidewalk puddles, blue damp spots, from the noise image (tiled every 64 m, the same
// thresholds as the footsteps' wetness), with edges roughened by the image's grain.
uniform sampler2D noise_tex;
uniform vec4 rect;          // x, z, width, depth in metres

#ifdef ZK_FRAGMENT
void main() {
    vec2 p = rect.xy + v_uv * rect.zw;
    vec4 n = texture(noise_tex, p / 64.0);
    float grain = (texture(noise_tex, p / 7.0).a - 0.5) * 0.05;
    vec3 k = n.rgb + grain;
    float road = smoothstep(0.545, 0.585, k.r);
    float walk = smoothstep(0.615, 0.65, k.g);
    float damp = smoothstep(0.66, 0.72, k.b);
    zk_frag = vec4(road, walk, damp, 1.0);
}
#endif
