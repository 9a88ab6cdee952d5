// District wetness: timed wet patches (bottle splashes), the 1 m wet grid that the water cannon
// soaks and that dries over minutes, rain (any kind wets all ground) and a fixed noise mask of
// puddles and damp spots. Also the rain state, the render settings and the per-frame upkeep.
#include <algorithm>
#include <cmath>

#include "world/district.h"

namespace zk {

namespace {

// One paint adds at most 0.14 * 1.6 = 0.224 to a cell, just over the 0.22 that wet_at counts as
// soaked. A single hit therefore soaks the cell right under it and leaves the cells toward the rim
// damp.
constexpr double PAINT_AMOUNT = 0.14;
// A full cell at 1.0 drops to 0.22 after about 125 steps and to 0.06 after about 233, so it reads
// as soaked for roughly two minutes and as damp for nearly two more.
constexpr double EVAPORATION = 0.988;  // per second
constexpr double UPLOAD_GAP = 0.25;    // seconds between grid uploads

// A cell index clamped to 0..n-1 while still a double, so no far or non-finite coordinate is ever
// converted out of range.
int clamp_cell(double v, int n) {
    return static_cast<int>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, n - 1.0));
}

}  // namespace

void District::set_rain(const std::string& kind) {
    _rain_on = kind.empty() ? 0.0 : 1.0;
    // The kind "after" keeps the ground wet while nothing falls; an empty kind turns both off.
    _falling = !kind.empty() && kind != "after";
    if (_sink) _sink->set_rain(static_cast<float>(_rain_on));
}

void District::init_debug() {
    const int t = std::clamp(tier, 0, 2);
    const bool low = t == 0;
    _dbg.wet_fx = !low;
    _dbg.normal_maps = t >= 1;
    _dbg.interiors = engine::json_bool(q, "interiors", true) && !low;
    _dbg.vfog = low;
    _dbg.far_lod = low;
    _dbg.props_cull = low;
    _dbg.lod = low;
    _dbg.shadows = engine::json_bool(q, "shadows", false);
    _dbg.post = engine::json_bool(q, "post", true);
    _dbg.fog = true;
}

void District::_init_cannon() {
    _cannon.clear();
    _cannon_img.clear();
    _cannon_w = _cannon_h = 0;
    if (!_cam_limits || _cam_limits->w <= 0 || _cam_limits->d <= 0) return;
    _cannon_rect = *_cam_limits;
    // Rounded up so that a part metre still gets a cell: a width of 40.3 gives 41 columns. The
    // sink receives these cell counts instead of the rectangle's own size, which keeps one texel
    // at one metre.
    _cannon_w = static_cast<int>(std::ceil(_cannon_rect.w));
    _cannon_h = static_cast<int>(std::ceil(_cannon_rect.d));
    const size_t n = static_cast<size_t>(_cannon_w) * static_cast<size_t>(_cannon_h);
    _cannon.assign(n, 0.0f);
    _cannon_img.assign(n, 0);
    _cannon_dirty = false;
    if (_sink) {
        _sink->set_cannon_tex(_cannon_img, _cannon_w, _cannon_h);
        _sink->set_cannon_rect(glm::vec4(static_cast<float>(_cannon_rect.x),
                                         static_cast<float>(_cannon_rect.z), static_cast<float>(_cannon_w),
                                         static_cast<float>(_cannon_h)));
        _sink->set_cannon_on(0.0f);
    }
}

float District::_cannon_at(double x, double z) const {
    const double gx = std::floor(x - _cannon_rect.x), gz = std::floor(z - _cannon_rect.z);
    // The negated range check also catches NaN, which fails each comparison, so such a point reads
    // as dry and never reaches the integer cast.
    if (!(gx >= 0 && gx < _cannon_w && gz >= 0 && gz < _cannon_h)) return 0.0f;
    return cannon_cell(static_cast<int>(gx), static_cast<int>(gz));
}

float District::cannon_cell(int gx, int gz) const {
    if (gx < 0 || gz < 0 || gx >= _cannon_w || gz >= _cannon_h) return 0.0f;
    return _cannon[static_cast<size_t>(gz) * static_cast<size_t>(_cannon_w) + static_cast<size_t>(gx)];
}

// Bits 1 and 2 mark puddles and bit 4 a damp spot. Ground higher than 0.08 is tested on green and
// lower ground on red, so bits 1 and 2 never come together; wet_at treats them alike through & 3.
int District::_mask(double x, double z) const {
    if (noise_img.empty() || noise_img.px.size() < static_cast<size_t>(noise_img.w) * noise_img.h * 4)
        return 0;
    if (!std::isfinite(x) || !std::isfinite(z)) return 0;
    const double n = noise_img.w;
    // The image repeats every 64 m on both axes.
    double uu = std::fmod(std::floor(x / 64.0 * n), n), vv = std::fmod(std::floor(z / 64.0 * n), n);
    // fmod keeps the sign of its input. With a 256 pixel image, x = -1 gives -4, which is raised
    // to column 252, so the pattern runs on unbroken across zero.
    if (uu < 0) uu += n;
    if (vv < 0) vv += n;
    const long u = std::min(static_cast<long>(uu), noise_img.w - 1L), v = static_cast<long>(vv);
    if (v >= noise_img.h) return 0;
    const uint8_t* px =
        &noise_img
             .px[(static_cast<size_t>(v) * static_cast<size_t>(noise_img.w) + static_cast<size_t>(u)) * 4];
    const double red = px[0] / 255.0, green = px[1] / 255.0, blue = px[2] / 255.0;
    const bool sidewalk = ground_y(x, z) > 0.08;
    int bits = 0;
    if (!sidewalk && red > 0.545) bits |= 1;
    if (sidewalk && green > 0.615) bits |= 2;
    if (blue > 0.7) bits |= 4;
    return bits;
}

int District::wet_at(double x, double z) const {
    int w = 0;
    for (const Patch& p : _patches) {
        // The share of its life a patch has used; add_wet_source keeps ttl at 0.1 or more, so the
        // division holds. With a ttl of 20 the patch is soaked until age 9 and damp until 20.
        const double k = p.age / p.ttl;
        if (k < 1.0 && distance(V2(x, z), p.p) < p.r) w = std::max(w, k < 0.45 ? 2 : 1);
    }
    if (w < 2 && has_grid()) {
        const float c = _cannon_at(x, z);
        if (c > 0.22f)
            w = 2;
        else if (c > 0.06f)
            w = std::max(w, 1);
    }
    if (_rain_on > 0.5) {
        // Under rain no ground is dry.
        if (w == 2) return 2;
        return (_mask(x, z) & 3) ? 2 : 1;
    }
    const double damp = tier >= 2 ? 1.0 : tier == 1 ? 0.6 : 0.0;
    // Tiers 1 and 2 both pass the 0.5 test and tier 0 does not. Ground that is already wet skips
    // the noise lookup.
    if (w == 0 && damp >= 0.5 && (_mask(x, z) & 4)) w = 1;
    return w;
}

void District::add_wet_source(glm::dvec3 pos, double radius, double ttl) {
    if (!std::isfinite(pos.x) || !std::isfinite(pos.z) || !std::isfinite(radius) || !std::isfinite(ttl))
        return;
    // Long sources, and short ones too when wet_fx is off, go into the grid. Their ttl then no
    // longer counts, as grid cells all dry at the same rate. Without a grid the source becomes a
    // patch whatever its ttl.
    if (has_grid() && (ttl > 30 || !_dbg.wet_fx)) {
        _paint(pos.x, pos.z, radius, PAINT_AMOUNT);
        return;
    }
    if (static_cast<int>(_patches.size()) >= MAX_PATCHES) {
        size_t oldest = 0;
        // Compares the share of life used, not seconds: a patch at 5 of 10 seconds (0.5) goes
        // before one at 12 of 60 (0.2).
        for (size_t i = 1; i < _patches.size(); ++i)
            if (_patches[i].age / _patches[i].ttl > _patches[oldest].age / _patches[oldest].ttl) oldest = i;
        _patches.erase(_patches.begin() + static_cast<long>(oldest));
    }
    _patches.push_back(Patch{V2(pos.x, pos.z), radius, std::max(ttl, 0.1), 0.0});
    _push_patches();
}

void District::_paint(double x, double z, double r, double amount) {
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(z) || !has_grid()) return;
    const double fx0 = std::floor(x - r - _cannon_rect.x), fx1 = std::ceil(x + r - _cannon_rect.x);
    const double fz0 = std::floor(z - r - _cannon_rect.z), fz1 = std::ceil(z + r - _cannon_rect.z);
    if (fx1 < 0 || fz1 < 0 || fx0 >= _cannon_w || fz0 >= _cannon_h) return;
    const int gx0 = clamp_cell(fx0, _cannon_w), gx1 = clamp_cell(fx1, _cannon_w);
    const int gz0 = clamp_cell(fz0, _cannon_h), gz1 = clamp_cell(fz1, _cannon_h);
    for (int gz = gz0; gz <= gz1; ++gz) {
        for (int gx = gx0; gx <= gx1; ++gx) {
            const V2 centre(_cannon_rect.x + gx + 0.5, _cannon_rect.z + gz + 0.5);
            const double d = distance(centre, V2(x, z)) / r;
            if (d >= 1.0) continue;
            float& cell =
                _cannon[static_cast<size_t>(gz) * static_cast<size_t>(_cannon_w) + static_cast<size_t>(gx)];
            // The gain falls in a straight line from full at the centre to half at the rim: at d =
            // 0.5 an amount of 0.14 adds 0.168. Repeated hits add up and stop at 1.0.
            cell = static_cast<float>(std::min(1.0, cell + amount * 1.6 * (1.0 - 0.5 * d)));
        }
    }
    _cannon_dirty = true;
}

void District::_push_patches() {
    if (!_sink) return;
    // The whole fixed array is sent each time, with unused slots at zero, so a patch that has
    // ended is overwritten. The y of a V2 holds the world z.
    std::array<glm::vec4, MAX_PATCHES> out{};
    for (size_t i = 0; i < _patches.size() && i < out.size(); ++i) {
        const Patch& p = _patches[i];
        out[i] = glm::vec4(static_cast<float>(p.p.x), static_cast<float>(p.p.y), static_cast<float>(p.r),
                           static_cast<float>(std::clamp(1.0 - p.age / p.ttl, 0.0, 1.0)));
    }
    _sink->set_patches(out);
}

void District::_upload() {
    bool on = false;
    for (size_t i = 0; i < _cannon.size(); ++i) {
        const float v = std::clamp(_cannon[i], 0.0f, 1.0f);
        _cannon_img[i] = static_cast<uint8_t>(v * 255.0f);
        on = on || _cannon[i] > 0.01f;
    }
    if (_sink) {
        _sink->set_cannon_tex(_cannon_img, _cannon_w, _cannon_h);
        _sink->set_cannon_on(on ? 1.0f : 0.0f);
    }
}

void District::update(double dt) {
    // Patches age; the frame in which the last one ends still pushes an empty list.
    if (!_patches.empty()) {
        for (Patch& p : _patches) p.age += dt;
        std::erase_if(_patches, [](const Patch& p) { return p.age >= p.ttl; });
        _push_patches();
    }

    // The grid dries one step a second.
    _evap_t += dt;
    if (_evap_t >= 1.0 && has_grid()) {
        _evap_t = 0.0;
        bool any = false;
        for (float& c : _cannon) {
            if (c <= 0) continue;
            any = true;
            c = static_cast<float>(c * EVAPORATION);
            // Below this a cell would upload as byte 0 anyway (0.0039 * 255 is cut to 0). Setting
            // it to zero lets later steps skip it and ends the uploads once the grid is dry.
            if (c < 0.004f) c = 0.0f;
        }
        if (any) _cannon_dirty = true;
    }

    // At most four uploads a second.
    _cannon_t -= dt;
    // The countdown goes on falling while nothing changes, so the first paint after a pause
    // uploads at once, and steady spraying is gathered into one upload per gap.
    if (_cannon_dirty && _cannon_t <= 0) {
        _cannon_t = UPLOAD_GAP;
        _cannon_dirty = false;
        _upload();
    }
}

}  // namespace zk
