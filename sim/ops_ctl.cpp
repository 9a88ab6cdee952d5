/*
 * Runs the player's special operations against the live battle: it decides which are available,
 * starts them, applies their effects and takes their props away again. The row index in OPS is
 * also the index in _st and uses, so a lookup by id gives table row, timers and use count
 * together. use_op sets the timers first and then hands over to the effect method of that id.
 * Nothing counts down here: states are derived on demand by comparing s.now with two stored times,
 * and update, called each tick, clears what has run out. Random choices draw on the battle's own
 * generator, so the order of those draws affects a battle's course.
 */
#include "sim/ops_ctl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sim/crowd_ctl.h"
#include "sim/force_allocation.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

// Obstacle half extents (own x, own z) per prop model
struct PropBox {
    // Compared by text with the prop's Name in add_prop, so a spelling that differs falls back to
    // the default box.
    std::string_view model;
    double hx, hz;
};
// Half extents, so the jersey barrier's footprint is 3.0 by 0.62 m.
constexpr PropBox PROP_BOX[] = {
    {"jersey_barrier", 1.5, 0.31},
    {"crowd_barrier", 1.17, 0.32},
    {"traffic_cone", 0.19, 0.19},
};
// Used for both axes when a model has no row, which gives a square of 0.6 m.
constexpr double PROP_BOX_DEFAULT = 0.3;

const Name jersey_barrier{"jersey_barrier"};
const Name crowd_barrier{"crowd_barrier"};
const Name traffic_cone{"traffic_cone"};

// Puts v in place of the first %d only; text without %d comes back unchanged. It works on bytes,
// so the Persian strings pass through intact.
std::string with_int(std::string_view fmt, int v) {
    std::string out(fmt);
    const size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(v));
    return out;
}

}  // namespace

// The last three columns are duration, cooldown and once, with -1 for no such time. Durations are
// also written out in the description texts, so change both together. The drone row's 40 must
// equal DRONE_DUR, because drone_step works back from the end time to find the start.
const std::array<OpDef, OpsCtl::N_OPS> OpsCtl::OPS = {{
    {nm::curfew, nm::curfew, "منع رفت‌وآمد", "Curfew",
     "تا ۹۰ ثانیه آدم‌های تازه خیلی کندتر به جمعیت اضافه می‌شوند.",
     "For 90 seconds new people join the crowd much more slowly.", 90, 150, false},
    {nm::checkpoint, nm::checkpoint, "ایجاد ایست بازرسی", "Set up a checkpoint",
     "در شلوغ‌ترین ورودی منطقه ایست می‌گذارد؛ تا ۲ دقیقه کسی از آن مسیر نمی‌آید.",
     "Blocks the busiest way into the district; nobody comes that way for 2 minutes.", 120, 120, false},
    {nm::road_closed, nm::road_closed, "بستن مسیر", "Close a road",
     "جلوی نقطه‌ی حساسی که جمعیت به سمتش می‌رود مانع می‌گذارد؛ ۶۰ ثانیه.",
     "Puts barriers in front of the site the crowd is heading for; 60 seconds.", 60, 100, false},
    {nm::reinforce, nm::reinforce, "درخواست نیروی کمکی", "Call reinforcements",
     "یک گردان تازه از عقب وارد منطقه می‌شود. فقط یک بار در هر مرحله.",
     "A fresh squad moves in from the rear. Once per mission.", -1, -1, true},
    {nm::warning, nm::warning, "هشدار عمومی", "Public warning",
     "تا ۲ دقیقه شلیک و باتوم خشم کمتری ایجاد می‌کند، چون قبلاً هشدار داده شده.",
     "For 2 minutes shots and batons cause less anger, since a warning was given.", 120, 180, false},
    {nm::negotiate, nm::negotiate, "مذاکره و کاهش تنش", "Negotiate and de-escalate",
     "نتیجه شانسی است: اگر جواب بدهد ۳۰ تا ۴۰٪ جمعیت می‌روند؛ اگر نه، خشم بالا می‌رود.",
     "It is a gamble: if it works 30–40% of the crowd leaves; if not, anger rises.", -1, 150, false},
    {nm::aid_route, nm::aid_route, "ایجاد مسیر امدادی", "Open an aid route",
     "زخمی‌ها را از صحنه خارج می‌کند و خشم جمعیت کمی پایین می‌آید.",
     "Takes the injured off the scene and lowers the crowd’s anger a little.", -1, 120, false},
    {nm::drone, nm::drone, "نظارت هوایی", "Aerial surveillance",
     "سه پهباد بالای جمعیت شناسایی می‌کنند؛ ترس زیادی ایجاد می‌کند. ۴۰ ثانیه.",
     "Three drones identify people above the crowd; causes a lot of fear. 40 seconds.", 40, 140, false},
    {nm::water_cannon, nm::water_cannon, "آب‌پاش زرهی", "Armoured water cannon",
     "یک خودروی آب‌پاش پشت خط پلیس می‌ایستد و ۲ دقیقه جمعیت را با فشار آب پراکنده می‌کند؛ "
     "خیلی‌ها خیس و خسته منطقه را ترک می‌کنند. فقط یک بار.",
     "A water cannon takes position behind the police line and disperses the crowd for 2 minutes; "
     "many leave soaked and worn out. Once only.", 120, -1, true},
    {nm::net_off, nm::net_off, "قطع اینترنت", "Cut the internet",
     "تا ۱ دقیقه هیچ معترض تازه‌ای به منطقه نمی‌آید، ولی کمی خشم ایجاد می‌کند.",
     "For 1 minute no new protesters arrive, but it causes some anger.", 60, 180, false},
}};

// The reserved sizes match what layout_placing and start_drones fill in, so these lists do not
// reallocate when refilled.
OpsCtl::OpsCtl(GameSim& sim) : s(sim) {
    place_pts.reserve(PLACE_SPOTS);
    drones.reserve(3);
}

OpsCtl::~OpsCtl() = default;

// Linear search over the table; -1 marks an unknown id, and callers have to test for it before
// indexing.
int OpsCtl::index_of(Name id) {
    for (int i = 0; i < N_OPS; ++i)
        if (OPS[i].id == id) return i;
    return -1;
}

// The fallback is a static record, so the returned reference stays valid; its negative times make
// has_dur and has_cd false.
const OpDef& OpsCtl::op_def(Name id) {
    static const OpDef empty{};
    const int i = index_of(id);
    return i < 0 ? empty : OPS[i];
}

// Points into the fixed array _st, so the pointer stays good for as long as this object lives.
OpState* OpsCtl::state(Name id) {
    const int i = index_of(id);
    return i < 0 ? nullptr : &_st[i];
}

const OpState* OpsCtl::state(Name id) const {
    const int i = index_of(id);
    return i < 0 ? nullptr : &_st[i];
}

void OpsCtl::apply_stage(const ForceAllocation& L) {
    // The water cannon needs a truck in the allocation; the drones are on unless taken away
    state(nm::water_cannon)->off = L.waterCannon == 0;
    state(nm::drone)->off = L.drone == 0;
    // The truck's grid is built now, during set-up, and kept up to date while the truck may come
    s.nav.keep_wide = L.waterCannon != 0;
    // The flag is set before the grid is requested, and a stage without a truck skips that work.
    if (s.nav.keep_wide) s.nav.ensure_wide();
}

bool OpsCtl::active(Name id) const {
    const OpState* st = state(id);
    return st && s.now < st->active_until;
}

// The order of the tests matters: off beats everything, and a spent once-only operation is locked
// only after its active time. The water cannon therefore shows active for its 120 s and then
// locks, while reinforcements, having no duration, lock at once.
OpView OpsCtl::state_of(Name id) const {
    const OpState* st = state(id);
    if (!st) return OpView{nm::locked, 0.0, 0.0, false};
    const OpDef& d = op_def(id);
    if (st->off) return OpView{nm::locked, 0.0, 0.0, false};
    if (d.once && st->used && !active(id)) return OpView{nm::locked, 1.0, 0.0, true};
    if (active(id)) {
        const double left = st->active_until - s.now;
        // The ring empties as time runs: curfew with 45 s of its 90 left gives 0.5.
        return OpView{nm::active, left / (d.has_dur() ? d.dur : 1.0), left, false};
    }
    if (s.now < st->ready_at) {
        const double left = st->ready_at - s.now;
        // Here the ring fills up: curfew with 30 s of its 150 s cooldown left gives 1 - 30/150 =
        // 0.8.
        return OpView{nm::cool, 1.0 - left / (d.has_cd() ? d.cd : 1.0), left, false};
    }
    return OpView{nm::ready, 1.0, 0.0, false};
}

bool OpsCtl::can_use(Name id) const { return state(id) && !s.over && state_of(id).state == nm::ready; }

// Road closure comes through here twice. Without a layout it only opens the placement tool, and no
// timer or use is spent, so cancelling costs nothing. commit_placing then calls again with the
// layout, and can_use is tested afresh because time has passed.
bool OpsCtl::use_op(Name id, const ClosureLayout* arg) {
    if (!can_use(id)) return false;
    if (id == nm::road_closed && !arg) {
        start_placing();
        return true;
    }
    const OpDef& d = op_def(id);
    OpState& st = *state(id);
    st.used = true;
    // A missing duration counts as 0, so active_until equals now and the operation is never
    // active. Curfew used at 100 s is active until 190 and ready again at 340.
    st.active_until = s.now + (d.has_dur() ? d.dur : 0.0);
    st.ready_at = st.active_until + (d.has_cd() ? d.cd : 0.0);
    ++uses[index_of(id)];
    s.snd("radio_static_short", 0.45);
    s.last_act = s.now;

    if (id == nm::curfew) {
        s.bump(3);
        s.note.emit("منع رفت‌وآمد اعلام شد", "Curfew announced");
        s.snd("megaphone_beep", 0.6);
    } else if (id == nm::checkpoint) {
        checkpoint();
    } else if (id == nm::road_closed) {
        build_closure(*arg);
    } else if (id == nm::reinforce) {
        reinforcements();
    } else if (id == nm::warning) {
        s.frighten(4);
        s.outraged(-3);
        s.note.emit("هشدار عمومی داده شد — تا ۲ دقیقه", "Public warning issued — for 2 minutes");
        s.megaphone_call();
    } else if (id == nm::negotiate) {
        negotiation();
    } else if (id == nm::aid_route) {
        aid_route();
    } else if (id == nm::drone) {
        start_drones();
    } else if (id == nm::water_cannon) {
        s.bump(2);
        s.wc->start();
        s.note.emit("آب‌پاش زرهی وارد منطقه شد — ۲ دقیقه در صحنه می‌ماند",
                    "The water cannon has arrived — it stays on scene for 2 minutes");
    } else if (id == nm::net_off) {
        s.bump(4);
        s.note.emit("اینترنت منطقه قطع شد — تا ۱ دقیقه کسی اضافه نمی‌شود",
                    "Internet cut in the district — nobody new joins for 1 minute");
    }
    return true;
}

// The point is kept after the checkpoint ends, so a caller that wants to know whether it is
// blocked must also ask active().
V2 OpsCtl::checkpoint_spawn() const { return state(nm::checkpoint)->at; }

// Keeps three records in step: the obstacle box in the navigation grid, the owning pointer in
// props and a plain pointer in the operation's state. end_expired undoes all three.
void OpsCtl::add_prop(Name model, V2 p, double yaw, Name op) {
    double hx = PROP_BOX_DEFAULT, hz = PROP_BOX_DEFAULT;
    for (const PropBox& b : PROP_BOX)
        if (model.str() == b.model) {
            hx = b.hx;
            hz = b.hz;
        }
    auto pr = std::make_unique<Prop>();
    pr->model = model;
    pr->p = p;
    pr->yaw = yaw;
    pr->op = op;
    pr->box = s.nav.add_box(p.x, p.y, hx, hz, yaw, false);
    // The plain pointer is taken before the move below, which leaves pr empty.
    state(op)->props.push_back(pr.get());
    props.push_back(std::move(pr));
    props_changed.emit();
}

// Chooses the spawn point closest to the crowd's rally point by straight-line distance. With no
// spawn points nothing is placed and the stored point stays as it was.
void OpsCtl::checkpoint() {
    OpState& st = *state(nm::checkpoint);
    const V2 r = s.cro->cs_rally;
    if (s.spawns.empty()) return;
    V2 q = s.spawns.front();
    double best = INF;
    for (const V2& sp : s.spawns) {
        const double d = distance_sq(sp, r);
        if (d < best) {  // the earlier spawn wins a tie
            best = d;
            q = sp;
        }
    }
    st.at = q;
    const double yaw = yaw_to(q, r);
    // A vector of length 1, so the factors below are metres: barriers 1.3 m and cones 3 m to
    // either side of the point.
    const V2 side(std::cos(yaw), -std::sin(yaw));
    s.snd("barrier_drop", 0.35, 1.15);
    add_prop(crowd_barrier, q - 1.3 * side, yaw + PI / 2, nm::checkpoint);
    add_prop(crowd_barrier, q + 1.3 * side, yaw + PI / 2, nm::checkpoint);
    add_prop(traffic_cone, q - 3.0 * side, 0.0, nm::checkpoint);
    add_prop(traffic_cone, q + 3.0 * side, 0.0, nm::checkpoint);
    s.note.emit("ایست بازرسی برپا شد", "Checkpoint set up");
}

void OpsCtl::reinforcements() {
    // Gives 4 to 6 officers.
    const int n = 4 + static_cast<int>(s.rng.randi() % 3u);
    // Fallback for a map without reinforcement points, which also avoids a modulo by zero.
    V2 q = s.bounds.centre();
    if (!s.reinforce_pts.empty())
        q = s.reinforce_pts[s.rng.randi() % static_cast<uint32_t>(s.reinforce_pts.size())];
    s.note.emit(with_int("نیروی کمکی در راه است — %d نفر", n),
                with_int("Reinforcements on the way — %d officers", n));

    // One above the highest id in use, so ids stay unique even if the list has gaps or is out of
    // order.
    int id = 0;
    for (const Squad* sq : s.squads) id = std::max(id, sq->id);
    Squad* sq = s.make_squad();
    sq->id = id + 1;
    sq->formation = nm::rank2;
    sq->stance = nm::idle;
    sq->name_fa = std::string(GC::sq_name(sq->id));
    sq->c_fire = 2;
    sq->c_gas = 1;
    sq->c_smoke = 1;
    sq->c_bang = 2;
    const V2 rally = s.cro->cs_rally;
    for (int i = 0; i < n; ++i) {
        // Rows of three, 0.8 m apart sideways and 0.95 m behind each other. For i = 4 the column
        // is 0 and the row is 1, giving an offset of (0, -0.95).
        const V2 raw = q + V2(0.8 * ((i % 3) - 1), -0.95 * (i / 3));
        // The raw grid may fall on an obstacle, so the snapped point is used for position, home
        // and leash alike.
        const V2 p = s.nav.snap_free(raw);
        const double yaw = yaw_to(p, rally);
        Agent* o = s.spawn_agent(true, p, yaw);
        o->stance = nm::idle;
        o->home = p;
        o->leash = p;
        o->rest_yaw = yaw;
        o->row = 1;
        o->squad = sq;
        sq->units.push_back(o);
    }
    if (!sq->units.empty()) sq->face = sq->units.front()->yaw;
    // The squad joins the list once its members and facing are filled in, and listeners are told
    // after that.
    s.squads.push_back(sq);
    s.selection_changed.emit();
}

// Anger 50, outrage 26 and fear 40 give 0.55 - 0.2 - 0.1 + 0.1 = 0.35. The clamp leaves some
// chance of success and of failure in any mood.
double OpsCtl::negotiate_odds() const {
    return std::clamp(0.55 - s.anger / 250.0 - s.outrage / 260.0 + s.fear / 400.0, 0.05, 0.8);
}

// On success a random share of the crowd leaves, leaving out those flagged assault. Shuffling a
// scratch copy and taking its first k picks distinct people without disturbing live_crowd.
void OpsCtl::negotiation() {
    if (s.rng.randf() < negotiate_odds()) {
        _cand.clear();
        for (Agent* p : s.live_crowd)
            if (!p->assault) _cand.push_back(p);
        // Fisher-Yates with the battle's generator
        for (size_t i = _cand.size(); i > 1; --i)
            std::swap(_cand[i - 1], _cand[s.rng.randi() % static_cast<uint32_t>(i)]);
        // 30 to 40 percent, rounded: 50 candidates give 15 to 20. The result cannot exceed the
        // list size, and one lone candidate rounds to 0.
        const int k = static_cast<int>(std::lround(_cand.size() * (0.3 + 0.1 * s.rng.randf())));
        for (int i = 0; i < k; ++i) {
            Agent* p = _cand[i];
            p->leaving = true;
            p->fled_at = s.now - 5.0;
            // The old route, its index, goal and exit are dropped together, so no part of the
            // former destination remains.
            p->path.clear();
            p->path_i = 0;
            p->path_goal = unset_v2();
            p->exit = unset_v2();
        }
        s.anger = std::max(5.0, s.anger - 8.0);
        s.outraged(-10);
        s.note.emit(with_int("مذاکره جواب داد — %d نفر منطقه را ترک می‌کنند", k),
                    with_int("Talks worked — %d people are leaving the district", k));
    } else {
        s.bump(6);
        s.note.emit("مذاکره به نتیجه نرسید — جمعیت عصبانی‌تر شد", "Talks failed — the crowd is angrier");
    }
}

// Anger falls by 3 plus 1.5 per casualty, at most 12, and outrage by 6 plus 2 per casualty without
// a cap. Four injured give 9 and 14; with none the base amounts still apply.
void OpsCtl::aid_route() {
    int hurt = 0;
    for (Agent* p : s.crowd)
        if (p->down && !p->gone) {
            s.despawn(p);
            ++hurt;
        }
    s.anger = std::max(5.0, s.anger - std::min(12.0, 3.0 + 1.5 * hurt));
    s.outraged(-(6.0 + 2.0 * hurt));
    if (hurt > 0)
        s.note.emit(with_int("مسیر امدادی باز شد — %d زخمی منتقل شدند", hurt),
                    with_int("Aid route opened — %d injured taken away", hurt));
    else
        s.note.emit("مسیر امدادی باز شد", "Aid route opened");
}

// Expired operations are closed first, so the drone and feed steps of the same tick work on the
// updated state.
void OpsCtl::update(double dt) {
    end_expired();
    drone_step(dt);
    feed_step(dt);
}

// Only operations that still have props need clearing, so the empty test also keeps this from
// repeating every tick.
void OpsCtl::end_expired() {
    bool removed = false;
    for (int i = 0; i < N_OPS; ++i) {
        OpState& st = _st[i];
        if (st.props.empty() || s.now < st.active_until) continue;
        for (Prop* pr : st.props) {
            // The box id lives in the Prop, so it has to be read before the erase destroys the
            // record.
            s.nav.remove_box(pr->box);
            std::erase_if(props, [pr](const std::unique_ptr<Prop>& u) { return u.get() == pr; });
        }
        // These pointers dangle after the erase above and must go before anyone reads the list.
        st.props.clear();
        // Empties the whole list that build_closure adds keep-off circles to, not just single
        // entries.
        if (OPS[i].id == nm::road_closed) s.cro->blocks.clear();
        removed = true;
    }
    if (removed) props_changed.emit();
    // Called whether or not props were removed, since the drones place none.
    end_drones();
}

}  // namespace zk
