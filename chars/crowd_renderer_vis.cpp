// CrowdRenderer: detail level, culling and the membership rebuild of the piece groups.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "chars/crowd_renderer.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/render_world.h"

namespace zk {

using engine::Json;

namespace {

double usec_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Inward-facing planes of a camera's view frustum (x, y, z normal; w offset).
std::array<glm::vec4, 6> frustum(const engine::Camera3D& cam, float aspect) {
    // glm stores columns, so m[c][i] gathers row i. A point is inside when -w <= x <= w, and
    // likewise for y and z; row(3) + row(0) gives w + x, which is zero on the left plane and
    // positive inside it.
    const glm::mat4 m = cam.projection(aspect) * cam.view();
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<glm::vec4, 6> p = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Unit normals turn the plane value into a distance in world units, which cull() compares with
    // a sphere radius.
    for (glm::vec4& q : p) q /= glm::length(glm::vec3(q));
    return p;
}

int pow2_at_least(int n) {
    int c = 1;
    while (c < n) c *= 2;
    return c;
}

}  // namespace

// Sets _quality from 0 (far) to 2 (near), and _detail_on, which needs level 2. A non-negative
// override wins over both distance and max_lod.
void CrowdRenderer::choose_level() {
    if (_quality_override >= 0) {
        _quality = std::clamp(_quality_override, 0, 2);
        _detail_on = _quality == 2;
        return;
    }
    float d = 20.0f;
    if (_camera) {
        const glm::vec3 f = _camera->forward();
        // Looking down, this is the distance along the view ray to the plane y = 0: height 10 with
        // f.y = -0.5 gives 20. The 0.2 floor caps it at five times the height for shallow views.
        // Otherwise the camera's distance from the origin stands in.
        d = f.y < -0.05f ? _camera->position.y / std::max(0.2f, -f.y) : glm::length(_camera->position);
    }
    const int by_distance = d < near_distance ? 2 : (d < far_distance ? 1 : 0);
    _quality = std::min(max_lod, by_distance);
    _detail_on = d < detail_distance && _quality == 2;
}

bool CrowdRenderer::camera_moved() const {
    if (!_camera) return false;
    if (!_culled_once) return true;
    const glm::vec3 dp = _camera->position - _cull_pos;
    // The squared distance avoids a root: 0.04 is a move of 0.2 units. For unit axes, a dot
    // product of 0.9995 is a turn of about 1.8 degrees.
    return glm::dot(dp, dp) > 0.04f || glm::dot(_cull_back, _camera->basis[2]) < 0.9995f;
}

// Updates the visible flag of each slot, rebuilds the groups only when a flag flipped or _dirty
// was set, then refits the bounds. Without a camera, living slots count as visible up to
// max_crowd.
void CrowdRenderer::cull() {
    const auto t0 = std::chrono::steady_clock::now();
    std::array<glm::vec4, 6> planes{};
    if (_camera) planes = frustum(*_camera, view_aspect);
    const float r = cull_radius + CULL_MARGIN;
    bool changed = _dirty;
    int found = 0;
    for (Slot& s : _slots) {
        // The cap counts visible slots in index order, so when more than max_crowd are in view the
        // lowest ids win.
        bool vis = s.alive && found < max_crowd;
        if (vis && _camera) {
            const glm::vec3 c = s.pos + glm::vec3(0.0f, CENTRE_HEIGHT, 0.0f);
            // A sphere is dropped only when it lies wholly behind one plane, so one near a frustum
            // corner may be kept though it is out of view.
            for (const glm::vec4& p : planes)
                if (glm::dot(glm::vec3(p), c) + p.w < -r) {
                    vis = false;
                    break;
                }
        }
        if (vis) found++;
        if (vis != s.visible) {
            s.visible = vis;
            changed = true;
        }
    }
    const double pass = usec_since(t0);
    if (changed) rebuild();
    const auto t1 = std::chrono::steady_clock::now();
    // Runs after rebuild() because it reads the member lists, and even without a rebuild because
    // members move. rebuild() keeps its own timing, so its cost is left out of this maximum.
    fit_bounds();
    _cull_usec_max = std::max(_cull_usec_max, pass + usec_since(t1));
}

// Each group's bounds hug its members' culling spheres as of this cull, so a shadow cascade
// skips the groups with no member inside it. Members move little before the next cull, which
// the culling margin covers, as it does for the view.
void CrowdRenderer::fit_bounds() {
    const float r = cull_radius + CULL_MARGIN;
    const glm::vec3 lift(0.0f, CENTRE_HEIGHT, 0.0f), grow(r);
    auto fit = [&](Group& g) {
        if (!g.inst || g.members.empty()) return;
        engine::Aabb b;
        for (int id : g.members) {
            const glm::vec3 c = _slots[static_cast<size_t>(id)].pos + lift;
            b.grow(c - grow);
            b.grow(c + grow);
        }
        g.inst->multimesh->set_custom_aabb(b);
    };
    for (auto& k : _kinds) {
        if (!k) continue;
        for (Group& g : k->groups) fit(g);
        for (Group& g : k->casters) fit(g);
    }
    fit(_blob);
}

// Refills the member lists from the visible slots, then writes them to the multimeshes. The lists
// are cleared first, since each visible slot is added afresh.
void CrowdRenderer::rebuild() {
    const auto t0 = std::chrono::steady_clock::now();
    _dirty = false;
    _rebuilds++;
    _built_quality = _quality;
    _built_detail = _detail_on;
    _built_blob = blob_shadows;
    for (auto& k : _kinds) {
        if (!k) continue;
        for (Group& g : k->groups) g.members.clear();
        for (Group& g : k->casters) g.members.clear();
    }
    _blob.members.clear();

    const int level = _quality;
    bool masks = false;
    for (int id = 0; id < static_cast<int>(_slots.size()); id++) {
        const Slot& s = _slots[id];
        if (!s.visible || !_kinds[s.kind]) continue;
        Kind& k = *_kinds[s.kind];
        for (int row : s.pieces) {
            // Each row owns three consecutive groups, one per level: row 5 at level 2 is group 17.
            Group& g = k.groups[size_t(row) * 3 + level];
            if (g.exists) g.members.push_back(id);
        }
        const int dp = k.rt.data->detail_piece;
        if (_detail_on && dp >= 0 && dp < static_cast<int>(k.rt.rows.size())) {
            Group& g = k.groups[size_t(dp) * 3 + level];
            if (g.exists) g.members.push_back(id);
        }
        if (blob_shadows) _blob.members.push_back(id);
        Group& c = k.casters[size_t(level)];
        if (real_shadows && casting_by_mesh(k) && c.exists) {
            // The rows this character's shadow keeps, as they are drawn in the view.
            uint8_t* px = &_mask_px[size_t(id) * MASK_TEXELS * 4];
            std::fill(px, px + MASK_TEXELS * 4, uint8_t(0));
            // Row 13 sets bit 5 of byte 1. The range test also drops a detail piece of -1.
            auto wear = [&](int row) {
                if (row >= 0 && row < static_cast<int>(k.rt.rows.size()) && k.groups[size_t(row) * 3 + level].exists)
                    px[row / 8] |= uint8_t(1u << (row % 8));
            };
            for (int row : s.pieces) wear(row);
            if (_detail_on) wear(dp);
            c.members.push_back(id);
            masks = true;
        }
    }
    // One upload serves all characters, and happens only if some caster's mask was written.
    if (masks) _mask_tex->set_data(_mask_px.data(), _mask_px.size());

    _draw_calls = 0;
    _piece_instances = 0;
    for (auto& k : _kinds) {
        if (!k) continue;
        for (Group& g : k->groups) {
            if (!g.exists) continue;
            // Empty groups go through too, so one that lost its last member gets hidden. Only
            // these view groups enter the draw totals, not the casters or the blob.
            fill_group(g);
            if (g.count > 0) {
                _draw_calls++;
                _piece_instances += g.count;
            }
        }
    }
    for (auto& k : _kinds)
        if (k)
            for (Group& g : k->casters)
                if (g.exists) fill_group(g);
    fill_group(_blob);
    _rebuild_usec_max = std::max(_rebuild_usec_max, usec_since(t0));
}

// Writes one record per member, with the slot id in x, and shows the instance only while the group
// has members.
void CrowdRenderer::fill_group(Group& g) {
    engine::MultiMesh& mm = *g.inst->multimesh;
    const int n = static_cast<int>(g.members.size());
    if (n == 0) {
        if (g.used) {
            g.used = false;
            g.inst->visible = false;
        }
        g.count = 0;
        mm.set_visible_instance_count(0);
        return;
    }
    // Storage only grows, in powers of two from 16: 20 members take 32 records. All members are
    // written again below, so nothing depends on what the resize keeps.
    if (n > g.capacity) {
        g.capacity = std::max(16, pow2_at_least(n));
        mm.set_instance_count(g.capacity);
    }
    for (int i = 0; i < n; i++) mm.set_instance_custom_data(i, glm::vec4(float(g.members[i]), 0.0f, 0.0f, 0.0f));
    // Records past the members are zero (slot 0 would otherwise be drawn by a stale record).
    for (int i = n; i < g.count; i++) mm.set_instance_custom_data(i, glm::vec4(0.0f));
    g.count = n;
    mm.set_visible_instance_count(n);
    if (!g.used) {
        g.used = true;
        g.inst->visible = true;
    }
}

Json CrowdRenderer::stats() const {
    return {{"draw_calls", _draw_calls},
            {"piece_instances", _piece_instances},
            {"quality", _quality},
            {"detail", _detail_on},
            {"cpu_usec_avg", static_cast<int>(std::lround(_cpu_usec_avg))},
            {"cpu_usec_max", _cpu_usec_max},
            {"rebuilds", _rebuilds},
            {"rebuild_usec_max", _rebuild_usec_max},
            {"cull_usec_max", _cull_usec_max}};
}

// Returns -1 when there is no such group, while 0 is a real group that is empty. group_capacity()
// and group_shown() use this as their check before indexing.
int CrowdRenderer::group_count(int kind, int row, int level) const {
    if (kind < 0 || kind >= KIND_COUNT || !_kinds[kind]) return -1;
    const auto& gs = _kinds[kind]->groups;
    const size_t i = size_t(row) * 3 + level;
    return row >= 0 && i < gs.size() && gs[i].exists ? gs[i].count : -1;
}

int CrowdRenderer::group_capacity(int kind, int row, int level) const {
    if (group_count(kind, row, level) < 0) return -1;
    return _kinds[kind]->groups[size_t(row) * 3 + level].capacity;
}

bool CrowdRenderer::group_shown(int kind, int row, int level) const {
    if (group_count(kind, row, level) < 0) return false;
    return _kinds[kind]->groups[size_t(row) * 3 + level].inst->visible;
}

int CrowdRenderer::caster_count(int kind, int level) const {
    if (kind < 0 || kind >= KIND_COUNT || !_kinds[kind] || level < 0 || level > 2) return -1;
    const Group& g = _kinds[kind]->casters[size_t(level)];
    return g.exists ? g.count : -1;
}

bool CrowdRenderer::blob_shown() const { return _blob.inst && _blob.inst->visible; }

}  // namespace zk
