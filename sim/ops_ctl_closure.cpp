// Road closure: the placement tool that previews five barrier spots across the street under the
// pointer, and building the closure from a layout.
#include <cmath>
#include <string>
#include <string_view>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"

namespace zk {

namespace {

constexpr double RUN_STEP = 0.5;     // m, free-run sampling step
constexpr double RUN_MAX = 12.0;     // m, longest free run
constexpr double RUN_R = 0.35;       // m, clearance of a free run
constexpr double SPOT_R = 0.5;       // m, clearance of a barrier spot
constexpr double SPOT_GAP = 2.2;     // m between barrier centres
constexpr int MIN_GOOD = 2;          // good spots needed to build

const Name jersey_barrier{"jersey_barrier"};

void clear_hint(GameSim& s) { s.hint.emit("", "", 0.0); }

// Persian text without zero-width non-joiners, so spellings with and without them match
std::string without_zwnj(std::string_view t) {
    static constexpr std::string_view ZWNJ = "\u200c";
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        if (t.substr(i, ZWNJ.size()) == ZWNJ) {
            i += ZWNJ.size();
            continue;
        }
        out += t[i++];
    }
    return out;
}

// English name of a site: its own, else the built-in objective of the same Persian name, else
// the Persian name itself
std::string site_en(const Site& site) {
    if (!site.name_en.empty()) return site.name_en;
    const std::string fa = without_zwnj(site.name);
    for (const Objective& o : GC::OBJECTIVES)
        if (fa == without_zwnj(o.name)) return o.name_en;
    return site.name;
}

}  // namespace

void OpsCtl::start_placing() {
    placing = true;
    place_turn = 0;
    place_ok = false;
    place_pts.clear();
    targeting = Name();
    s.hint.emit("محل بستن مسیر را انتخاب کنید — کلیک: ساخت · R: چرخش · راست‌کلیک: لغو",
                "Pick where to close the road — click: build · R: rotate · right-click: cancel", 0.0);
    s.snd("ui_click", 0.4);
}

// Distance reached from `from` along `dir` before the first blocked sample, in 0.5 m steps
double OpsCtl::free_run(V2 from, V2 dir) const {
    double reached = 0.0;
    for (double d = RUN_STEP; d <= RUN_MAX + 1e-9; d += RUN_STEP) {
        const V2 p = from + dir * d;
        if (s.nav.blocked(p.x, p.y, RUN_R)) return reached;
        reached = d;
    }
    return RUN_MAX;
}

void OpsCtl::layout_placing(V2 g) {
    place_at = g;
    const double ax = free_run(g, V2(1, 0)) + free_run(g, V2(-1, 0));
    const double az = free_run(g, V2(0, 1)) + free_run(g, V2(0, -1));
    // Across the narrower free direction, i.e. across the street
    bool along_x = ax <= az;
    if (place_turn % 2 != 0) along_x = !along_x;
    const V2 side = along_x ? V2(1, 0) : V2(0, 1);
    place_yaw = along_x ? 0.0 : PI / 2;
    place_pts.clear();
    int good = 0;
    for (int i = 0; i < PLACE_SPOTS; ++i) {
        const double k = (i - 2) * SPOT_GAP;
        const V2 p = g + side * k;
        const bool ok = !s.nav.blocked(p.x, p.y, SPOT_R) && s.bounds.has_point(p);
        good += ok ? 1 : 0;
        place_pts.push_back(PlaceSpot{p.x, p.y, ok ? 1 : 0});
    }
    place_ok = good >= MIN_GOOD;
}

void OpsCtl::rotate_placing() {
    ++place_turn;
    layout_placing(place_at);
}

void OpsCtl::commit_placing() {
    if (!place_ok) {
        s.snd("ui_warning", 0.4);
        return;
    }
    ClosureLayout lay;
    lay.yaw = place_yaw;
    for (const PlaceSpot& sp : place_pts)
        if (sp.flag) lay.pts.emplace_back(sp.x, sp.z);
    placing = false;
    place_pts.clear();
    clear_hint(s);
    use_op(nm::road_closed, &lay);
}

void OpsCtl::cancel_placing() {
    if (!placing) return;
    placing = false;
    place_pts.clear();
    clear_hint(s);
}

void OpsCtl::build_closure(const ClosureLayout& lay) {
    for (size_t i = 0; i < lay.pts.size(); ++i) {
        const V2 p = lay.pts[i];
        add_prop(jersey_barrier, p, lay.yaw, nm::road_closed);
        s.snd_later(0.12 * static_cast<double>(i), "barrier_drop", 0.5, s.rng.randf_range(0.9, 1.1));
        s.cro->blocks.emplace_back(p.x, p.y, BLOCK_R);
    }
    if (lay.pts.empty()) return;
    const V2 mid = lay.pts[lay.pts.size() / 2];
    for (const Site& site : s.sites) {
        if (distance(site.p, mid) > GC::SITE_R + 8.0) continue;
        const std::string en = site_en(site);
        s.note.emit("مسیر «" + site.name + "» بسته شد", "Road to the " + en + " closed");
        return;
    }
    s.note.emit("مسیر بسته شد — مانع‌ها چیده شدند", "Road closed — barriers in place");
}

}  // namespace zk
