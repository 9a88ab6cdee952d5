// CrowdRenderer: clip choice, timing and cross-fades in the slots' state rows; clip data for the
// battle model.
#include <cmath>

#include "chars/crowd_renderer.h"

namespace zk {

using engine::Json;

namespace {

// Turns animation requests into clip timing in each slot's state row. set_anim looks up the clip
// through resolve_clip, takes the blend time from fade_for and marks the state table for upload.
// The row holds a start time on the crowd clock and a speed, so a clip that simply keeps playing
// needs no rewrite. reresolve sends the current animation through set_anim again after the slot's
// variant suffix may have changed.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

// The first match wins: leaving a bang clip for brace takes 0.25 s, not 1.0. The previous name is
// a resolved clip name that may end in "@gs" or the like, hence the prefix tests.
float CrowdRenderer::fade_for(Name next, Name prev_clip) {
    const std::string_view n = next.str(), p = prev_clip.str();
    if (n == "bang" || starts_with(p, "bang")) return 0.25f;
    if (n == "brace" || starts_with(p, "brace")) return 1.0f;
    if (starts_with(n, "fall") || n == "stagger") return 0.15f;
    return 0.4f;
}

int CrowdRenderer::resolve_clip(const Kind& k, const Slot& s, Name anim) const {
    // Tries the variant first ("walk@gs"), then the plain clip, then idle, then clip 0; -1 means
    // the kind has no clips.
    if (!s.suffix.empty()) {
        const std::string v = std::string(anim.str()) + "@" + std::string(s.suffix.str());
        if (int i = k.rt.clip_index(Name(v)); i >= 0) return i;
    }
    if (int i = k.rt.clip_index(anim); i >= 0) return i;
    static const Name idle("idle");
    if (int i = k.rt.clip_index(idle); i >= 0) return i;
    return k.rt.clips.empty() ? -1 : 0;
}

void CrowdRenderer::set_anim(int id, Name anim, double t, double speed) {
    if (id < 0 || id >= static_cast<int>(_slots.size()) || !_slots[id].alive || !_kinds[_slots[id].kind]) return;
    Slot& s = _slots[id];
    const Kind& k = *_kinds[s.kind];
    float* row = &_state[size_t(id) * STATE_FLOATS];
    const double sp = std::max(speed, 0.001);
    // Clip time is (clock - start) * speed. At clock 10, t 1 and speed 2 give start 9.5, and (10 -
    // 9.5) * 2 is 1 again.
    const double st = _clock - t / sp;

    if (anim == s.anim && sp == s.speed && s.clip >= 0) {
        if (std::abs(st - s.start) < DRIFT) return;
        const KindRT::Clip& c = k.rt.clips[s.clip];
        // A finished one-shot holds its last pose.
        if (!c.loop && t >= c.length && (_clock - s.start) * s.speed >= c.length) return;
    }
    if (anim != s.anim) {
        const int next = resolve_clip(k, s, anim);
        s.anim = anim;
        if (next != s.clip) {
            if (s.clip >= 0) {
                const KindRT::Clip& c = k.rt.clips[s.clip];
                row[8] = float(c.row);
                // A negative frame count marks a one-shot clip.
                row[9] = float(c.loop ? c.frames : -c.frames);
                row[10] = float(c.length);
                // Needs the old start and speed, so the outgoing clip is saved before both are
                // overwritten below.
                row[11] = float((_clock - s.start) * s.speed);
                row[12] = float(_clock);
                row[13] = fade_for(anim, c.name);
            } else {
                row[12] = 0.0f;
                row[13] = 0.0f;
            }
            row[14] = float(sp);
            row[15] = s.scale;
            s.clip = next;
        }
    }
    s.start = st;
    if (sp != s.speed) {
        row[14] = float(sp);
        s.speed = sp;
    }
    if (s.clip >= 0) {
        const KindRT::Clip& c = k.rt.clips[s.clip];
        row[4] = float(c.row);
        row[5] = float(c.loop ? c.frames : -c.frames);
        row[6] = float(c.length);
        row[7] = float(st);
    }
    _state_changed = true;
}

// After a look or item change: the same animation again at its clip time, so a carried thing
// switches to its variant clip with a fade.
void CrowdRenderer::reresolve(int id) {
    Slot& s = _slots[id];
    if (s.anim.empty() || s.clip < 0) return;
    const double t = (_clock - s.start) * s.speed;
    const Name anim = s.anim;
    // Without clearing the name, set_anim would see the same animation at the same time and return
    // early.
    s.anim = Name();
    set_anim(id, anim, t, s.speed);
}

const CrowdRenderer::Kind* CrowdRenderer::kind_or_police(Name kind) const {
    for (int i = 0; i < KIND_COUNT; i++)
        if (kind.str() == KINDS[i] && _kinds[i]) return _kinds[i].get();
    return _kinds[0].get();
}

double CrowdRenderer::clip_length(Name kind, Name anim) {
    ensure_loaded();
    const Kind* k = kind_or_police(kind);
    if (!k) return 0.0;
    const KindRT::Clip* c = k->rt.clip(anim);
    return c ? c->length : 0.0;
}

Json CrowdRenderer::event_times(Name kind, Name anim) {
    ensure_loaded();
    const Kind* k = kind_or_police(kind);
    if (!k) return Json::object();
    const KindRT::Clip* c = k->rt.clip(anim);
    return c ? c->events : Json::object();
}

}  // namespace zk
