// Toasts, grouped notes and the hint chip of the battle HUD.
#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/game_hud.h"
#include "hud/tr.h"
#include "meta/data/text_pair.h"
#include "sim/game_sim.h"

namespace zk {

namespace {

// Expects text that is already free of zero-width non-joiners and strips them from the words only,
// so a word matches however it was typed. The search is by substring, so a word also matches
// inside a longer one.
bool has_any(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(strip_zwnj(w)) != std::string::npos) return true;
    return false;
}

struct Loot {
    const char* item;
    const char* fa;
    const char* en;
    const char* note_fa;
    const char* note_en;
};

constexpr Loot LOOT[3] = {
    {"shield", "سپر", "shield", "یک معترض سپر مأمور را برداشت", "A protester picked up an officer’s shield"},
    {"baton", "باتوم", "baton", "یک معترض باتوم مأمور را برداشت", "A protester picked up an officer’s baton"},
    {"helmet", "کلاه‌خود", "helmet", "یک معترض کلاه‌خود مأمور را برداشت", "A protester picked up an officer’s helmet"},
};

// Null means the item has no row; on_note_group then shows the item's own key in place of a name.
const Loot* loot_of(std::string_view item) {
    for (const Loot& l : LOOT)
        if (item == l.item) return &l;
    return nullptr;
}

}  // namespace

std::string GameHud::kind_of(std::string_view fa) {
    // Read on the Persian wording, whatever its zero-width non-joiners; the first rule that
    // matches decides.
    const std::string t = strip_zwnj(fa);
    // Substring matching lets the singular phrase for a fallen officer catch the plural as well,
    // so both policeDown wordings from on_note_group come out as danger.
    if (has_any(t, {"خشونت", "زمین خورد", "تیراندازی", "کاری بکنید", "رها شده", "برداشت", "عصبانی", "فرار کرد"}))
        return "danger";
    if (has_any(t, {"آب‌پاش زرهی وارد", "قطع شد", "منع", "هشدار", "بسته شد", "بازرسی", "پهباد", "نرسید"}))
        return "warn";
    if (has_any(t, {"جواب داد", "امدادی", "کمکی", "ترک می‌کنند"})) return "ok";
    return "info";
}

// The kind is read from the Persian text even when the English one is shown. The returned pointer
// belongs to the toast list, and a later note can push that toast out, so a caller that keeps it
// should keep its life_token too.
Toast* GameHud::note(const std::string& fa, const std::string& en, std::string kind) {
    if (!toasts) return nullptr;
    if (kind.empty()) kind = kind_of(fa);
    const std::string text = Tr::is_fa() ? fa : en;
    // A repeated text replaces the toast before it.
    for (size_t i = toasts->child_count(); i-- > 0;) {
        // Counting down keeps the indices still to be visited valid when a child is removed.
        auto* t = dynamic_cast<Toast*>(toasts->child(i));
        if (t && t->txt == text) toasts->remove_child(t);
    }
    auto owned = std::make_unique<Toast>(text, kind, sim ? sim->now - sim->t0 : 0.0);
    Toast* toast = owned.get();
    toasts->add_child(std::move(owned));
    // Newest first: the trimming below relies on the oldest toast being the last child.
    toasts->move_child(toast, 0);
    // At most four: the oldest goes at once.
    while (toasts->child_count() > 4) toasts->remove_child(toasts->child(toasts->child_count() - 1));
    return toast;
}

void GameHud::on_note_group(Name key, Name sub) {
    Group& g = _groups[key];
    // The life token is tested before the pointer is followed, since the toast may have been
    // destroyed since the last note of this group.
    const bool live = g.toast && !g.life.expired() && !g.toast->leaving() && !g.toast->is_queued_for_deletion() &&
                      g.toast->get_parent() == toasts;
    // Counts last as long as their toast. After three falls and a vanished toast, the next fall
    // reads as one officer again.
    if (!live) g = Group{};
    std::string fa, en;
    std::string kind;
    if (key == Name("policeDown")) {
        if (g.counts.empty()) g.counts.push_back({"n", 0});
        const int n = ++g.counts[0].second;
        if (n == 1) {
            fa = "یک مأمور زمین خورد و تجهیزاتش گرفته شد";
            en = "An officer went down and lost his gear";
        } else {
            fa = Tr::fa_num(n) + " مأمور زمین خوردند و تجهیزاتشان گرفته شد";
            en = std::to_string(n) + " officers went down and lost their gear";
        }
    } else if (key == Name("loot")) {
        const std::string item(sub.str());
        // A list searched in order, not a map, so the items are named in the order they were first
        // picked up.
        auto it = std::find_if(g.counts.begin(), g.counts.end(), [&](const auto& c) { return c.first == item; });
        if (it == g.counts.end()) g.counts.push_back({item, 1});
        else ++it->second;
        int total = 0;
        for (const auto& c : g.counts) total += c.second;
        const Loot* one = loot_of(item);
        if (total == 1 && one) {
            fa = one->note_fa;
            en = one->note_en;
        } else {
            // Two shields and then a baton give a total of 3 and the text "2 shields and 1 baton".
            std::string pf, pe;
            for (const auto& [k, n] : g.counts) {
                const Loot* l = loot_of(k);
                const std::string wf = l ? l->fa : k, we = l ? l->en : k;
                // The comma operator puts both separators under the one condition.
                if (!pf.empty()) pf += " و ", pe += " and ";
                pf += Tr::fa_num(n) + " " + wf;
                pe += std::to_string(n) + " " + we + (n > 1 ? "s" : "");
            }
            fa = "معترضان " + pf + " مأموران را برداشتند";
            en = "Protesters picked up officers’ " + pe;
        }
        kind = "danger";
    } else {
        return;
    }
    const bool had = live && g.toast;
    // The old toast goes first. Its text differs from the new one, so note() would not replace it,
    // and it would count towards the four.
    if (had) toasts->remove_child(g.toast);
    Toast* t = note(fa, en, kind);
    g.toast = t;
    g.life = t ? t->life_token() : std::weak_ptr<void>();
    if (t && had) t->bump = true;
}

void GameHud::on_hint(const std::string& fa, const std::string& en, double dur) {
    if (!hint) return;
    hint->set_text(Tr::is_fa() ? fa : en);
    // An empty Persian text ends the hint whatever the English one says. With the simulation clock
    // at 100, a duration of 5 gives 105; zero or less holds the hint until the next call.
    if (fa.empty()) _hint_until = 0.0;
    else _hint_until = dur > 0.0 ? (sim ? sim->now : 0.0) + dur : std::numeric_limits<double>::infinity();
}

void GameHud::layout_toasts() {
    for (size_t i = 0; i < toasts->child_count(); ++i)
        if (auto* t = dynamic_cast<Toast*>(toasts->child(i))) t->tick();
    // With a visible feed 300 wide and z at 1, the toasts start at x 350, otherwise at 14.
    const float x = id_feed && id_feed->is_visible() ? (id_feed->size().x + 50) * z : 14 * z;
    toasts->set_position({x, 102 * z});
}

}  // namespace zk
