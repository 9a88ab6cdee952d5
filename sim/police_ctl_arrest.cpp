// Arrests: seizing a protester and the go, turn, cuff, lead, hold sequence that ends with the
// prisoner taken off the field.
#include <algorithm>
#include <cmath>

#include "sim/game_sim.h"
#include "sim/police_ctl.h"

namespace zk {

// Links the pair through p->ar_by and c->grabbing and stores all that the later phases need;
// update_arrests then drives both of them.
void PoliceCtl::arrest(Agent* c, Agent* p) {
    const V2 fw = forward(c->yaw);
    const V2 sd(fw.y, -fw.x);
    const double sign = s.rng.randf() < 0.5 ? 1.0 : -1.0;
    p->ar_ph = nm::go;
    p->ar_t0 = s.now;
    p->ar_by = c;
    p->ar_sg = sign;
    // Position and heading are saved before he moves, because the officer returns to them after
    // leading the prisoner off.
    p->ar_home = c->pos;
    p->ar_yaw0 = is_unset(c->rest_yaw) ? c->yaw : c->rest_yaw;
    // The place to lead the prisoner to, ahead and to the randomly chosen side. From (0, 0) facing
    // (0, 1) with sign -1 it is (-0.55, 0.9).
    p->ar_to = c->pos + fw * 0.9 + sd * (0.55 * sign);
    p->ar_ret = false;

    c->grabbing = p;
    c->busy_until = INF;

    p->mv = false;
    p->path.clear();
    p->path_i = 0;
    p->path_goal = unset_v2();
    p->assault = nullptr;
    if (p->loot) {
        // The claim is cleared only if it is his own; someone else may hold it by now.
        if (p->loot->claimed == p) p->loot->claimed = nullptr;
        p->loot = nullptr;
    }
    s.set_anim(p, nm::idle);
    s.drop_held(p);
    s.frighten(4);
    arrests.push_back(p);
    ++arrests_made;
}

// An arrest cut short before the hold: the prisoner kneels at once and leaves 1.5 s later.
void PoliceCtl::to_hold(Agent* p) {
    if (p->ar_ph != nm::hold) {
        p->ar_ph = nm::hold;
        // Backdating by 1.2 s passes the 0.6 s kneeling mark at once and leaves 1.5 s to the 2.7 s
        // removal mark.
        p->ar_t0 = s.now - 1.2;
        s.set_anim(p, p->cuffed ? nm::cuffed_idle : nm::idle);
    }
    p->ar_ret = false;
}

void PoliceCtl::release_grab(Agent* c) {
    Agent* p = c->grabbing;
    c->grabbing = nullptr;
    // Only the endless wait set by arrest is lifted; a finite busy time stays in force.
    if (std::isinf(c->busy_until)) c->busy_until = 0;
    if (p && p->ar_ph != nm::hold) to_hold(p);
}

// Each arrest moves through its phases by ar_ph, with ar_t0 as the start of the current one. The
// time limits on go, lead and the walk back keep a sequence from hanging.
void PoliceCtl::update_arrests(double dt) {
    const double now = s.now;
    for (size_t i = 0; i < arrests.size();) {
        Agent* p = arrests[i];
        Agent* c = p->ar_by;
        if (p->gone || !c) {
            // Taken off the field by someone else: free the officer and drop the entry.
            if (c && c->grabbing == p) release_grab(c);
            arrests.erase(arrests.begin() + (long)i);
            continue;
        }
        // A fallen or newly ordered officer breaks off the arrest. Once the prisoner is in hold
        // and the officer has finished walking back, his state no longer matters.
        if ((c->down || c->gone || c->has_order) && (p->ar_ph != nm::hold || p->ar_ret)) {
            if (c->grabbing == p) {
                c->grabbing = nullptr;
                if (std::isinf(c->busy_until)) c->busy_until = 0;
            }
            to_hold(p);
        }
        // Computed after to_hold, which may have changed ar_t0.
        const double k = now - p->ar_t0;

        if (p->ar_ph == nm::go) {
            const double d = distance(c->pos, p->pos);
            const bool far = d > 2.2;
            s.set_anim(c, far ? nm::run : nm::walk);
            const V2 stop = p->pos + safe_unit(c->pos - p->pos) * 0.62;
            s.face_point(p, c->pos, 4.0 * dt);
            s.set_anim(p, nm::idle);
            const bool there = step_to(c, stop, far ? 3.0 : 1.6, dt);
            // After 6 s the sequence goes on regardless of the gap, and the turn phase draws the
            // prisoner in.
            if (there || k > 6.0) {
                p->ar_ph = nm::turn;
                p->ar_t0 = now;
                s.set_anim(c, nm::idle);
            }
        } else if (p->ar_ph == nm::turn) {
            s.face_point(c, p->pos, 10.0 * dt);
            // Faces the prisoner away from the officer, with his back to him.
            s.turn(p, yaw_to(c->pos, p->pos), 7.0 * dt);
            const V2 to = c->pos + safe_unit(p->pos - c->pos) * 0.55;
            // Closes a share of the gap each tick, 30% at dt = 0.05. The min stops a long tick
            // from overshooting.
            p->pos += (to - p->pos) * std::min(1.0, 6.0 * dt);
            if (k > 0.6) {
                p->ar_ph = nm::cuff;
                p->ar_t0 = now;
                p->cuffed = true;
                s.snd("handcuffs", 0.8, 1.0, p->pos, false);
                s.frighten(7);
                s.anger = std::max(0.0, s.anger - 7.0);
            }
        } else if (p->ar_ph == nm::cuff) {
            s.set_anim(p, nm::cuffed_idle);
            if (k > 0.9) {
                p->ar_ph = nm::lead;
                p->ar_t0 = now;
            }
        } else if (p->ar_ph == nm::lead) {
            const bool there = step_to(c, p->ar_to, 1.3, dt);
            s.set_anim(c, there ? nm::idle : nm::walk);
            s.set_anim(p, there ? nm::cuffed_idle : nm::cuffed_walk);
            const V2 f = forward(c->yaw);
            const V2 sd(f.y, -f.x);
            // Keeps the prisoner beside the officer, on the side chosen in arrest, and slightly
            // ahead.
            const V2 to = c->pos + sd * (0.42 * p->ar_sg) + f * 0.18;
            p->pos += (to - p->pos) * std::min(1.0, 5.0 * dt);
            s.turn(p, c->yaw, 6.0 * dt);
            if (there || k > 12.0) {
                p->ar_ph = nm::hold;
                p->ar_t0 = now;
                s.set_anim(p, nm::cuffed_idle);
                // The officer still has to walk back, and this flag delays the prisoner's removal
                // until he has.
                p->ar_ret = true;
            }
        } else if (p->ar_ph == nm::hold) {
            if (k > 0.6) s.set_anim(p, nm::kneel);
            // An officer who no longer holds the prisoner cannot be walking back for it.
            if (p->ar_ret && c->grabbing != p) p->ar_ret = false;
            if (p->ar_ret) {
                s.set_anim(c, nm::walk);
                const bool there = step_to(c, p->ar_home, 1.6, dt);
                if (there || k > 5.0) {
                    p->ar_ret = false;
                    s.set_anim(c, nm::idle);
                    c->grabbing = nullptr;
                    // Hands the officer back to update. The cooldown keeps him from seizing the
                    // next protester for 1.5 s.
                    c->busy_until = 0;
                    c->arrest_cool = now + 1.5;
                    c->face_to = c->rest_yaw = p->ar_yaw0;
                }
            }
            // If the officer is back after 1 s, removal waits for 2.7 s; if he takes 4 s, it
            // follows in that same tick.
            if (k > 2.7 && !p->ar_ret) {
                arrests.erase(arrests.begin() + (long)i);
                s.despawn(p);
                // Skips ++i, as the next prisoner has moved into this slot.
                continue;
            }
        }
        ++i;
    }
}

}  // namespace zk
