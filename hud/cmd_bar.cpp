/*
 * Builds a bar of command buttons from a fixed table, places them from right to left and sets
 * their state from the selected squads. build() has to run first, as it fills the groups the other
 * methods walk. lay_out() then positions the buttons, and _draw() derives the separators from
 * those positions.
 */
#include "hud/cmd_bar.h"

#include "hud/hud_draw.h"
#include "sim/squad.h"

namespace zk {

using engine::Rect2;

const std::vector<CmdBar::Command>& CmdBar::commands() {
    static const std::vector<Command> CMDS = {
        {"all", "all", "همه‌ی گردان‌ها (Q)"},
        {"st", "idle", "ایستاده"},
        {"st", "brace", "دیوار سپر"},
        {"st", "aim", "نشانه‌گیری به سمت جمعیت"},
        {"st", "baton", "حمله با باتوم"},
        {"st", "arrest",
         "دستگیری — مأمور جلو می‌رود، معترضِ نزدیک را برمی‌گرداند، دستبند می‌زند و به سمت گردان می‌آورد (ترس "
         "زیاد، خشم خیلی کم)"},
        {"ab", "fire", "شلیک ساچمه‌ای — دو نفر از گردان، یک نوبت"},
        {"ab", "teargas", "گاز اشک‌آور — خودکار به شلوغ‌ترین نقطه‌ی جمعیت در برد"},
        {"ab", "smoke", "نارنجک دودزا — خودکار به شلوغ‌ترین نقطه‌ی جمعیت در برد"},
        {"ab", "bang", "کوبیدن باتوم به سپر — موج صدایی رعب‌آور به سمت جمعیت؛ ترس را بالا می‌برد"},
        {"fm", "line", "آرایش خطی"},
        {"fm", "rank2", "دو ردیف"},
        {"fm", "wedge", "آرایش گوه"},
        {"fm", "column", "ستون فشرده"},
        {"fm", "box", "حلقه‌ی دفاعی"},
    };
    return CMDS;
}

CmdBar::CmdBar() : engine::Control("CmdBar") { mouse_filter = engine::MouseFilter::Stop; }

std::vector<CmdButton*> CmdBar::build() {
    std::vector<CmdButton*> out;
    std::string last;
    for (const Command& cmd : commands()) {
        const std::string g = cmd.group, k = cmd.key;
        // A group starts wherever the name differs from the row before, so rows of one group must
        // stay adjacent in the table. It now yields groups of 1, 5, 4 and 5 buttons.
        if (g != last) {
            groups.emplace_back();
            last = g;
        }
        auto* b = emplace_child<CmdButton>(g, k, HudStyle::icon(g == "fm" ? "f_" + k : k), cmd.tip_fa);
        groups.back().push_back(b);
        out.push_back(b);
    }
    return out;
}

float CmdBar::width_for(float b) const {
    // This sum must match the steps in lay_out(). For b = 50 the ends take 16 and the groups 58,
    // 285, 231 and 285, so the bar is 875 wide.
    float w = 0.28f * b + 2.0f;
    for (size_t i = 0; i < groups.size(); ++i) {
        const float n = static_cast<float>(groups[i].size());
        w += n * b + (n - 1.0f) * 0.08f * b + 0.08f * b;
        w += i == 0 ? 0.08f * b : 0.16f * b + 1.0f;
        if (i > 0) w += 0.12f * b;
    }
    return w;
}

void CmdBar::lay_out(float b) {
    bs = b;
    const float w = width_for(b);
    set_custom_minimum_size({w, 1.28f * b + 2.0f});
    set_size({w, 1.28f * b + 2.0f});
    // x is the right edge of the next button and moves left: for b = 50 it starts at 867, and the
    // first button lies from 813 to 863.
    float x = w - 1.0f - 0.14f * b;
    const float y = 1.0f + 0.14f * b;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        x -= gi == 0 ? 0.08f * b : 0.16f * b + 1.0f;
        for (size_t i = 0; i < groups[gi].size(); ++i) {
            CmdButton* btn = groups[gi][i];
            btn->set_custom_minimum_size({b, b});
            btn->set_size({b, b});
            btn->set_position({x - b, y});
            x -= b;
            if (i + 1 < groups[gi].size()) x -= 0.08f * b;
        }
        // Equals the 0.08 and 0.12 parts that width_for() counts separately.
        x -= 0.2f * b;
    }
    queue_redraw();
}

void CmdBar::apply_selection(const std::vector<Squad*>& selected) {
    std::vector<const Squad*> foot;
    // Only squads on foot count; a selection of vehicles alone disables the same buttons as an
    // empty one.
    for (const Squad* s : selected)
        if (!s->vehicle) foot.push_back(s);
    for (auto& row : groups)
        for (CmdButton* b : row) {
            if (b->group == "all") {
                b->set_disabled(false);
                b->on = false;
                b->badge = -1;
            } else if (b->group == "st" || b->group == "fm") {
                const bool st = b->group == "st";
                // Lit only when every foot squad agrees: with one in "brace" and one in "idle",
                // neither button is on.
                bool all = !foot.empty();
                for (const Squad* s : foot)
                    if ((st ? s->stance : s->formation) != Name(b->key)) all = false;
                b->set_disabled(foot.empty());
                b->on = all;
                b->badge = -1;
            } else {
                // Charges are summed, so squads with 2 and 0 leave the button enabled with a badge
                // of 2. A badge of 0 means none left, while -1 is set when there is no count to
                // give.
                int total = 0;
                for (const Squad* s : foot) total += s->charge(Name(b->key));
                b->set_disabled(foot.empty() || total == 0);
                b->on = false;
                b->badge = foot.empty() ? -1 : total;
            }
            b->queue_redraw();
        }
    queue_redraw();
}

void CmdBar::_draw(engine::Canvas& c) {
    hud_draw::box(c, Rect2(glm::vec2(0.0f), size()), HudStyle::BAR_BG, HudStyle::LINE, 1.0f, 14.0f);
    for (size_t gi = 1; gi < groups.size(); ++gi) {
        if (groups[gi].empty()) continue;
        // For b = 50, the second group's first button starts at 744 and ends at 794, which puts
        // the line at 802.5, between it and the first group's button at 813.
        const float x = groups[gi].front()->position().x + 1.16f * bs + 0.5f;
        c.draw_line({x, 0.14f * bs + 1.0f}, {x, 1.14f * bs + 1.0f}, HudStyle::LINE, 1.0f);
    }
}

}  // namespace zk
