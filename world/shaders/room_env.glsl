// The room environment: the street around a window as one panorama, drawn from 3 m above the
// middle of a 20 m wide street (houses 10 m away; 62.8 m of house fronts make a full turn
// across; straight down to straight up along the height). The top half of room_tex is the street
// by day with its cover in alpha (0 where the sky shows), the bottom half the same street's
// light at night. facade_color tints the day picture (the plain facade colour leaves it as
// drawn); the caller scales the night light.
uniform sampler2D room_tex;
uniform bool has_room;
uniform float room_k;
uniform vec3 facade_color;

const vec3 ROOM_DAY_FACADE = vec3(0.584, 0.545, 0.494);
const float ROOM_EYE = 3.0, ROOM_WALL = 10.0, ROOM_TURN = 62.831853;

// The day half's coordinates of the view along dir from the picture's own viewpoint.
vec2 room_dir_uv(vec3 dir) {
    dir = normalize(dir);
    return vec2(atan(dir.x, -dir.z) * 0.1591549 + 0.5, (0.5 - asin(clamp(dir.y, -1.0, 1.0)) * 0.3183099) * 0.5);
}

// The day half's coordinates of a point of the house fronts: metres along them, metres up.
vec2 room_front_uv(float along, float height) {
    float e = atan((height - ROOM_EYE) / ROOM_WALL);
    return vec2(along / ROOM_TURN, (0.5 - e * 0.3183099) * 0.5);
}

// The street by day as seen now: display colour in rgb, its cover in a. gx, gy: the screen
// derivatives of uv (zero for the sharpest level).
vec4 room_day(vec2 uv, vec2 gx, vec2 gy) {
    vec4 c = textureGrad(room_tex, uv, gx, gy);
    return vec4(c.rgb * facade_color / ROOM_DAY_FACADE, c.a * room_k);
}

// The street's own light at night at the same place (display colour, full strength).
vec3 room_night(vec2 uv, vec2 gx, vec2 gy) {
    return textureGrad(room_tex, uv + vec2(0.0, 0.5), gx, gy).rgb * room_k;
}
