// Water-cannon truck: summons and entry, the squad that stands for it, path following with a
// bicycle model, the reversing manoeuvre, collisions with buildings and unjamming, pushing
// people out of its way, and leaving.
#include "sim/water_cannon.h"

#include <algorithm>
#include <cmath>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/names.h"

namespace zk {

namespace {

const Name drive{"drive"};
const Name deploy_{"deploy"};
const Name off_{"off"};
const Name moving{"moving"};
const Name spraying{"spraying"};
const Name deployed{"deployed"};

constexpr int ENTRY_DIRS = 36;
constexpr double ENTRY_FACTORS[] = {0.8, 1.0, 1.3, 1.7, 2.2};
constexpr int ENTRY_TRIES = 14;           // strict wide searches at most, once per stage
constexpr double PUSH_HX = 1.65, PUSH_HZ = 4.3;
constexpr double UNJAM_T = 0.9;           // s of an unjamming reverse
constexpr double STUCK_T = 0.35;          // s blocked before unjamming
constexpr int MAX_JAMS = 4;               // the next jam ends the drive
constexpr int MAX_LEAVE_RETRIES = 1;      // replans of a jammed departure before giving up
constexpr double SETTLE_NEAR = 10.0;       // m, watched distance around the last waypoint
constexpr double SETTLE_GAIN = 0.25;      // m closer that counts as progress
constexpr double SETTLE_T = 6.0;          // s without progress before the point counts as reached

}  // namespace

WaterCannon::WaterCannon(GameSim& sim) : s(sim), phase(drive) {
    _proxy.police = true;
    _proxy.kind = nm::truck;
}

WaterCannon::~WaterCannon() = default;

double WaterCannon::entry_reach(double zoom) {
    return std::clamp(zoom / std::tan(15.0 * PI / 180.0) * 0.45, 14.0, 34.0);
}

Name WaterCannon::status() const {
    if (!on) return off_;
    if (phase == drive) return moving;
    return firing ? spraying : deployed;
}

Agent* WaterCannon::proxy_agent() {
    _proxy.pos = _proxy.prev = _proxy.safe = pos;
    _proxy.yaw = _proxy.prev_yaw = yaw;
    return &_proxy;
}

// Walks rings half a metre apart, out to 19.5 m, with 16 points on each, so the result is near the
// closest point but not exactly it. When the wanted region is not met, the search runs again for
// any region. If that fails too, p comes back although it is not wide-free, so callers can't take
// a free point for granted.
V2 WaterCannon::nearest_wide_free(V2 p, int region) const {
    const auto ok = [&](V2 q) { return region < 0 ? s.nav.wide_free_at(q) : s.nav.wide_region_at(q) == region; };
    if (ok(p)) return p;
    for (int r = 1; r <= 39; ++r)
        for (int i = 0; i < 16; ++i) {
            const double a = TAU * i / 16.0;
            const V2 q = p + 0.5 * r * V2(std::cos(a), std::sin(a));
            if (ok(q)) return q;
        }
    return region < 0 ? p : nearest_wide_free(p);
}

// True proves that no strict wide path joins the two points. False proves nothing, since it is
// also the answer when either cell is solid.
bool WaterCannon::walled_off(V2 a, V2 b) const {
    const NavGrid& n = s.nav;
    const int ca = n.cell_index(n.cell_of(a)), cb = n.cell_index(n.cell_of(b));
    return !n.wide.is_solid(ca) && !n.wide.is_solid(cb) && !n.wide.connected(ca, cb);
}

// Tests a 9 m line through p, 4.5 m each way, which is a little longer than the outline that
// hits_world samples.
bool WaterCannon::fits(V2 p, bool along_x) const {
    const V2 ax = along_x ? V2(1, 0) : V2(0, 1);
    for (int i = -9; i <= 9; ++i)
        if (!s.nav.wide_free_at(p + ax * (0.5 * i))) return false;
    return true;
}

int WaterCannon::wide_free_count(V2 p, bool along_x) const {
    const V2 ax = along_x ? V2(1, 0) : V2(0, 1);
    int n = 0;
    for (int i = -16; i <= 16; ++i) n += s.nav.wide_free_at(p + ax * (0.5 * i)) ? 1 : 0;
    return n;
}

void WaterCannon::start() {
    // Has to come before the searches below, which all read the wide grid.
    s.nav.ensure_wide();
    const GroundRect& b = s.bounds;

    // Police centre without the third initial squad, and the side the crowd stands on
    std::vector<Agent*>& front = s.scratch();
    front.clear();
    for (Agent* o : s.live_police)
        if (o->row != 2) front.push_back(o);
    const V2 pc = s.centroid(front.empty() ? s.live_police : front);
    const V2 cc = s.live_crowd.empty() ? s.cro->cs_rally : s.centroid(s.live_crowd);
    // Side is +1 when the crowd stands at larger z than the police. The post is put 7 m behind the
    // police centre on the far side from the crowd, and the same sign later picks the entry side
    // and the squad's facing.
    const double side = cc.y >= pc.y ? 1.0 : -1.0;

    // The post lies on the street network: a free pocket walled off from it is never reached
    const V2 dest = nearest_wide_free(V2(std::clamp(pc.x, b.x + 4, b.x + b.w - 4),
                                         std::clamp(pc.y - 7 * side, b.z + 6, b.z + b.d - 6)),
                                      s.nav.largest_wide_region());

    // Entry candidates on rings around the police
    struct Cand {
        V2 p;
        double score;
    };
    std::vector<Cand> cands;
    const double reach = entry_reach(s.zoom());
    for (int i = 0; i < ENTRY_DIRS; ++i) {
        const double a = TAU * i / ENTRY_DIRS;
        for (double f : ENTRY_FACTORS) {
            const V2 p = pc + V2(std::sin(a), std::cos(a)) * (reach * f);
            if (!s.nav.wide_free_at(p)) continue;
            const double d = distance(p, pc);
            // Entries too close to the police or to the post are dropped, which leaves the truck
            // some way to drive in.
            if (d < 12.0 || distance(p, dest) < 16.0) continue;
            bool ax;
            if (fits(p, true)) ax = true;
            else if (fits(p, false)) ax = false;
            else continue;
            // Open street counts for more than the exact distance. With a reach of 20 m, the 1.3
            // ring lies 6 m off and loses 3.6 points, less than two extra free samples bring in.
            cands.push_back(Cand{p, 2.0 * wide_free_count(p, ax) - 0.6 * std::abs(d - reach)});
        }
    }
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& x, const Cand& y) { return x.score > y.score; });
    // Entries behind the police line come first: a truck that came in through the crowd would
    // stand at its spot facing away from it and never find a target ahead
    std::stable_partition(cands.begin(), cands.end(), [&](const Cand& c) { return (c.p.y - pc.y) * side < 0.0; });

    bool found = false;
    V2 entry(0, 0);
    std::vector<V2> route;
    const int tries = std::min<int>(ENTRY_TRIES, static_cast<int>(cands.size()));
    for (int i = 0; i < tries && !found; ++i) {
        // Candidates walled off from the destination cannot have a strict path: skip the search
        if (walled_off(cands[i].p, dest)) continue;
        route = s.nav.find_path(cands[i].p, dest, true, true);
        if (route.empty()) continue;
        found = true;
        entry = cands[i].p;
    }
    // Last resort: start near the border behind the police and accept a path that is not strict.
    // The route may still be empty, in which case the truck brakes at once and deploys at the
    // entry.
    if (!found) {
        entry = nearest_wide_free(V2(std::clamp(0.8, b.x + 4, b.x + b.w - 4), side > 0 ? b.z + 6 : b.z + b.d - 6));
        route = s.nav.find_path(entry, dest, true, false);
    }

    from = pos = entry;
    post = dest;
    const V2 to = route.empty() ? dest : route.front();
    const V2 dir = to - entry;
    // Yaw 0 faces +z and PI / 2 faces +x. The truck starts along the axis that has room for its
    // length, turned to the side where the first waypoint lies; x is also taken when neither axis
    // has room.
    if (fits(entry, true) || !fits(entry, false))
        yaw = dir.x >= 0 ? PI / 2 : -PI / 2;
    else
        yaw = dir.y >= 0 ? 0.0 : PI;
    path = route;
    phase = drive;
    speed = steer = reverse_t = stuck_t = 0.0;
    jams = 0;
    _leave_retries = 0;
    stay = STAY;
    leaving = firing = rev = false;
    aim = swing_to = unset_v2();
    land = V3(INF, INF, INF);
    head_yaw = pitch = 0.0;
    on = true;
    t_summoned = s.now;
    sync_box();
    s.nav.truck_on = true;
    s.snd("wc_drive", 0.9);
    s.loop_to("wc_engine_loop", 0.35, 1.2);

    int id = 0;
    // One above the highest id in use rather than the squad count, so a gap in the numbering can't
    // lead to a duplicate: ids 1, 2 and 4 give 5.
    for (const Squad* q : s.squads) id = std::max(id, q->id);
    squad = s.make_squad();
    squad->id = id + 1;
    squad->vehicle = true;
    squad->formation = nm::line;
    squad->stance = nm::idle;
    squad->face = side > 0 ? 0.0 : PI;
    squad->name_fa = std::string(GC::WC_NAME);
    squad->c_fire = squad->c_gas = squad->c_smoke = squad->c_bang = 0;
    s.squads.push_back(squad);
    s.selection_changed.emit();
}

void WaterCannon::move_to(const std::vector<V2>& pts) {
    if (!on || leaving || pts.empty()) return;
    path = pts;
    phase = drive;
    // The jet must be stopped here, because update no longer runs deployed_step once the phase is
    // drive, and nothing else would end the burst during the drive.
    if (firing) jet(false);
    if (s.due("wcDrive", 4.0)) s.snd("wc_drive", 0.55);
}

void WaterCannon::update(double dt) {
    if (!on) return;
    stay -= dt;
    // Comes before the phase test because it switches the phase to drive, so a deployed truck sets
    // off in this same tick. The stay also runs down while the truck is still driving in.
    if (stay <= 0.0 && !leaving) begin_leaving();
    if (phase == drive) {
        drive_step(dt);
        turret_home(dt);
        return;
    }
    speed = 0.0;
    deployed_step(dt);
}

void WaterCannon::begin_leaving() {
    leaving = true;
    phase = drive;
    // The way out is a single straight leg to the entry point, without a search. If buildings
    // block it, unjam plans a real path.
    path.assign(1, from);
    if (firing) jet(false);
    s.snd("wc_drive", 0.8);
    t_left = s.now;
    s.selection_changed.emit();
}

void WaterCannon::deploy() {
    phase = deploy_;
    speed = 0.0;
    // A zero retarget time makes the first deployed step choose a target at once, while fire_t
    // holds the first burst back by 0.8 s.
    retarget = 0.0;
    fire_t = 0.8;
    ++deploys;
    // Only the first deployment sets the arrival figures; deploying again after a move order
    // leaves them alone.
    if (t_arrived < 0.0) {
        t_arrived = s.now;
        post_miss = distance(pos, post);
    }
}

void WaterCannon::remove() {
    on = false;
    if (firing) jet(false);
    firing = false;
    land = V3(INF, INF, INF);
    s.nav.truck_on = false;
    s.nav.keep_wide = false;  // called once per stage: its grid is no longer needed
    s.loop_to("wc_engine_loop", 0.0, 1.2);
    s.loop_to("wc_jet_loop", 0.0, 0.3);
    std::erase(s.squads, squad);
    std::erase(s.selected, squad);
    t_removed = s.now;
    s.selection_changed.emit();
}

void WaterCannon::sync_box() {
    s.nav.tr_cx = pos.x;
    s.nav.tr_cz = pos.y;
    s.nav.tr_c = std::cos(yaw);
    s.nav.tr_s = std::sin(yaw);
}

bool WaterCannon::hit_big(V2 p) const {
    const NavGrid& n = s.nav;
    const int bk = static_cast<int>(std::floor((p.x - n.bx0) / NavGrid::BUCKET));
    const int bj = static_cast<int>(std::floor((p.y - n.bz0) / NavGrid::BUCKET));
    if (bk < 0 || bj < 0 || bk >= n.bw || bj >= n.bh) return false;
    for (int i : n.buckets[bj * n.bw + bk]) {
        if (n.ob_fl[i] & NavGrid::FL_THIN) continue;
        const double dx = p.x - n.ob_cx[i], dz = p.y - n.ob_cz[i];
        // Turns the offset into the obstacle's own axes, so a rotated box needs just two
        // comparisons. These are strict: a point exactly on the edge is not a hit.
        const double lx = dx * n.ob_c[i] - dz * n.ob_s[i];
        const double lz = dx * n.ob_s[i] + dz * n.ob_c[i];
        if (std::abs(lx) < n.ob_hx[i] && std::abs(lz) < n.ob_hz[i]) return true;
    }
    return false;
}

bool WaterCannon::hits_world() const {
    const GroundRect& b = s.bounds;
    if (pos.x < b.x - 2 || pos.x > b.x + b.w + 2 || pos.y < b.z - 2 || pos.y > b.z + b.d + 2) return true;
    const double c = std::cos(yaw), sn = std::sin(yaw);
    static constexpr double XS[] = {-1.2, 0.0, 1.2};
    static constexpr double ZS[] = {-3.95, -2.0, 0.0, 2.0, 3.95};
    for (double lx : XS)
        for (double lz : ZS) {
            // On the centre line only the nose and tail points are tested, which leaves twelve
            // samples around the outline.
            if (lx == 0.0 && std::abs(lz) < 3.9) continue;
            if (hit_big(pos + V2(lx * c + lz * sn, -lx * sn + lz * c))) return true;
        }
    return false;
}

void WaterCannon::drive_step(double dt) {
    const V2 p0 = pos;
    const double y0 = yaw;
    const bool was = hits_world();
    drive_move(dt);
    if (!on) return;
    // Only a move that goes from clear to overlapping is corrected. A truck that already overlaps
    // may keep moving, otherwise each step out of the building would be undone and it could never
    // get free.
    if (!was && hits_world()) {
        const V2 p1 = pos;
        const double y1 = yaw;
        const double moved = distance(p0, p1);
        struct Pose {
            V2 p;
            double y;
        };
        // Slides are tried in order: the x part of the move, the z part, then the whole move
        // without the turn. The first clear pose is kept.
        const Pose tries[] = {{V2(p1.x, p0.y), y1}, {V2(p0.x, p1.y), y1}, {p1, y0}};
        bool free = false;
        for (const Pose& t : tries) {
            pos = t.p;
            yaw = t.y;
            if (!hits_world()) {
                free = true;
                break;
            }
        }
        // A slide must keep more than 40 % of the move to count as progress. For a move of (0.08,
        // 0.02), sliding along x keeps 0.08 of 0.082 m and passes, while sliding along z keeps
        // 0.02 and counts as blocked. The short slide still stands, but the speed halves and the
        // stuck time grows.
        if (free && distance(p0, pos) > 0.4 * moved) {
            speed *= 0.9;
        } else {
            if (!free) {
                pos = p0;
                yaw = y0;
            }
            speed *= 0.5;
            stuck_t += dt;
            if (stuck_t > STUCK_T && reverse_t <= 0.0) unjam();
        }
    } else {
        stuck_t = 0.0;
    }
    sync_box();
    if (hits_world()) ever_overlapped = true;
}

void WaterCannon::unjam() {
    reverse_t = UNJAM_T;
    stuck_t = 0.0;
    ++jams;
    s.snd("wc_start", 0.25, 1.3);
    if (!path.empty()) {
        std::vector<V2> np = s.nav.find_path(pos, path.back(), true, false);
        if (!np.empty()) path = std::move(np);
    }
    // Four jams only back up and replan; the fifth goes on below. On departure the fifth jam plans
    // a new way to the entry and a fifth one after that removes the truck, so a blocked exit can't
    // keep it on the map for good. Otherwise it deploys where it stands.
    if (jams <= MAX_JAMS) return;
    jams = 0;
    reverse_t = 0.0;
    speed = 0.0;
    if (leaving) {
        // A jammed departure replans toward the entry once more, then gives up and goes
        if (_leave_retries >= MAX_LEAVE_RETRIES) {
            remove();
            return;
        }
        ++_leave_retries;
        std::vector<V2> np = s.nav.find_path(pos, from, true, false);
        path = np.empty() ? std::vector<V2>{from} : std::move(np);
        return;
    }
    path.clear();
    deploy();
}

// Moves the rear axle along the heading and derives the centre from it; REAR is negative, so the
// axle lies behind the centre. At full steer (0.6 rad) one metre turns the truck by 0.684 / 4.6 =
// 0.149 rad, a radius of about 6.7 m. A negative distance turns it the other way for the same
// steer.
void WaterCannon::bicycle(double dist, double delta) {
    V2 rear = pos + GC::fwd(yaw) * REAR;
    yaw += dist * std::tan(delta) / WB;
    rear += GC::fwd(yaw) * dist;
    pos = rear - GC::fwd(yaw) * REAR;
}

void WaterCannon::drive_move(double dt) {
    // Unjamming reverse: back up with the front swinging toward the waypoint
    if (reverse_t > 0.0) {
        reverse_t -= dt;
        const double err0 = path.empty() ? 0.0 : GC::wrapa(yaw_to(pos, path.front()) - yaw);
        // The steer sign is opposite to the error because reversing flips the turn. With no error
        // at all it still steers to one side, so the truck does not back out and return along the
        // same line.
        const double target = err0 > 0.0 ? -MAX_STEER : (err0 < 0.0 ? MAX_STEER : -MAX_STEER);
        speed += (-1.6 - speed) * std::min(1.0, 2.5 * dt);
        steer += (target - steer) * std::min(1.0, 3.0 * dt);
        bicycle(speed * dt, steer);
        push_people();
        return;
    }

    // Drop reached waypoints, and near ones far off the heading
    while (!path.empty()) {
        const bool last = path.size() == 1;
        const double d = distance(pos, path.front());
        const double e = std::abs(GC::wrapa(yaw_to(pos, path.front()) - yaw));
        // A passing waypoint within 4 m but over 1 rad off the heading lies inside the turning
        // circle, so it is skipped. The test is off while reversing, where a large error is
        // normal, and the last waypoint is never skipped this way.
        if (d < (last ? 1.2 : 2.6) || (!last && !rev && d < 4.0 && e > 1.0))
            path.erase(path.begin());
        else
            break;
    }

    if (settled(dt)) path.clear();

    double want = 0.0, target = 0.0, err = 0.0, dist = 0.0, left = 0.0;
    if (!path.empty()) {
        err = GC::wrapa(yaw_to(pos, path.front()) - yaw);
        dist = distance(pos, path.front());
        left = dist;
        for (size_t i = 1; i < path.size(); ++i) left += distance(path[i - 1], path[i]);
        // The speed falls with the distance left: 4 m gives 0.9 + 2.2 = 3.1 m/s, and the 5.2 cap
        // holds from about 7.8 m on. The floor of 0.22 keeps the truck rolling when it faces away,
        // since it can turn only while it moves.
        want = std::min(5.2, 0.9 + 0.55 * left) * std::max(0.22, std::cos(err));
    }
    // Reversing starts above 2.0 rad within 20 m but ends below 1.1 rad or beyond 24 m. The gaps
    // between these limits keep the truck from switching direction every tick.
    if (!rev && !path.empty() && std::abs(err) > 2.0 && dist < 20.0) {
        rev = true;
        s.snd("ui_warning", 0.12, 1.6);
    }
    if (rev && (path.empty() || std::abs(err) < 1.1 || dist > 24.0)) rev = false;
    if (rev) {
        // Measures the error from the tail instead of the nose. An error of 2.6 gives about -0.54,
        // hence a positive steer; rolling backward, this lowers the yaw until the tail points at
        // the waypoint.
        const double err_r = GC::wrapa(err - PI);
        want = -std::min(2.4, 0.6 + 0.45 * left) * std::max(0.3, std::cos(err_r));
        target = -1.6 * err_r;
    } else {
        target = 1.4 * err;
    }
    if (want > speed)
        speed = std::min(want, speed + 1.8 * dt);
    else
        speed = std::max(want, speed - 4.5 * dt);
    steer += (std::clamp(target, -MAX_STEER, MAX_STEER) - steer) * std::min(1.0, 4.0 * dt);

    bicycle(speed * dt, steer);
    push_people();

    // An empty path sets the wanted speed to 0, so the truck first brakes and only then deploys or
    // disappears. From 1.56 m/s, the speed wanted 1.2 m before the end, braking takes about 0.27
    // m.
    if (path.empty() && std::abs(speed) < 0.05) {
        speed = 0.0;
        if (leaving)
            remove();
        else
            deploy();
    }
}

// A last waypoint a few metres beside the truck lies inside its turning circle: the truck rocks
// forward and back around it and never comes within the 1.2 m that ends the drive, so it would
// never deploy or leave. When it gets no closer for a while, the point counts as reached.
bool WaterCannon::settled(double dt) {
    if (path.size() != 1 || distance(pos, path.front()) >= SETTLE_NEAR) {
        _settle_p = unset_v2();
        return false;
    }
    const double d = distance(pos, path.front());
    // The watch restarts for a new last waypoint or after real progress: with a best of 5.0 m, 4.8
    // changes nothing and 4.7 starts the six seconds again. Comparing with the best distance, not
    // the previous one, keeps the rocking from counting as progress.
    if (is_unset(_settle_p) || distance(_settle_p, path.front()) > 0.5 || d < _settle_best - SETTLE_GAIN) {
        _settle_p = path.front();
        _settle_best = d;
        _settle_t = 0.0;
        return false;
    }
    _settle_t += dt;
    if (_settle_t <= SETTLE_T) return false;
    _settle_p = unset_v2();
    return true;
}

void WaterCannon::push_people() {
    // The 5 m radius covers the corners of the push box, which lie about 4.6 m from the centre.
    // The hits sit in the shared out buffer, so no other query may run inside the loop.
    const int n = s.hash.query(pos.x, pos.y, 5.0);
    const double c = std::cos(yaw), sn = std::sin(yaw);
    const V2 f = GC::fwd(yaw);
    const V2 lat(c, -sn);
    for (int k = 0; k < n; ++k) {
        const int i = s.hash.out[k];
        if (i < 0 || i >= static_cast<int>(s.agents.size())) continue;
        Agent* a = s.agents[i];
        if (a->gone) continue;
        const double dx = a->pos.x - pos.x, dz = a->pos.y - pos.y;
        const double lx = dx * c - dz * sn, lz = dx * sn + dz * c;
        if (std::abs(lx) >= PUSH_HX || std::abs(lz) >= PUSH_HZ) continue;
        const double d_front = PUSH_HZ - lz, d_rear = lz + PUSH_HZ, d_side = PUSH_HX - std::abs(lx);
        const double step = std::max(0.05, 0.05 * std::abs(speed));
        // People near the leading end are pushed along the motion, everyone else out through the
        // nearer side. At 4 m/s someone at lx 0.5, lz 3.9 has 0.4 m to the front and 1.15 m to the
        // side, so they move forward by min(0.4, 0.2) = 0.2 m.
        if (d_front < d_side && speed > 0.0)
            a->pos += f * std::min(d_front, step);
        else if (d_rear < d_side && speed < 0.0)
            a->pos -= f * std::min(d_rear, step);
        else
            a->pos += lat * ((lx >= 0.0 ? 1.0 : -1.0) * std::min(d_side, 0.12));
    }
}

}  // namespace zk
