// Silver title: the letters filled with brushed metal, light at the top, a dark band just
// below the middle, pale again at the foot, and an optional soft sheen sweeping across.
uniform float h;      // holder height, CSS pixels
uniform float y0;     // minus the text's vertical offset in the holder
uniform float w;      // text width, CSS pixels
uniform float sheen;  // 1: the sheen runs
uniform vec2 origin;  // the holder's top-left corner in target pixels
uniform float scale;  // target pixels per CSS pixel
uniform vec2 u_target;

vec4 canvas_shade(vec4 color, vec2 uv) {
    vec2 p = (vec2(gl_FragCoord.x, u_target.y - gl_FragCoord.y) - origin) / max(scale, 0.0001);
    float t = clamp((p.y + y0) / max(h, 1.0), 0.0, 1.0);
    vec3 top = vec3(1.0);
    vec3 mid = vec3(0.80, 0.84, 0.86);
    vec3 low = vec3(0.55, 0.60, 0.63);
    vec3 foot = vec3(0.90, 0.93, 0.94);
    vec3 c = t < 0.48 ? mix(top, mid, t / 0.48)
                      : (t < 0.56 ? mix(mid, low, (t - 0.48) / 0.08) : mix(low, foot, (t - 0.56) / 0.44));
    if (sheen > 0.5) {
        float x = p.x / max(w, 1.0) - (fract(u_time / 6.0) * 1.8 - 0.4) - 0.25 * t;
        c += vec3(0.35) * exp(-x * x * 60.0);
    }
    return vec4(min(c, vec3(1.0)), color.a);
}
