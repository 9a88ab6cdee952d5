/*
 * Finds HUD texts through the language service hanging under the scene tree's root, and through a
 * fallback table when the service has no translation. Each look-up walks from the tree to the
 * service again, so a service that appears, leaves or changes language takes effect at the next
 * call. The fallback table is built once, on first use, from two lists: rows struck out of LangEN
 * and rows added to it. Number and time formatting hold no state.
 */
#include "hud/tr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "meta/data/lang_en.h"
#include "services/i18n.h"
#include "services/service_lookup.h"

namespace zk {

namespace {

// Rows only the HUD looks up: the tooltips of the shield-bang and arrest buttons, the arrest
// stance word and the operation states.
constexpr std::array<TextRow, 5> OWN_ROWS{{
    {"کوبیدن باتوم به سپر — موج صدایی رعب‌آور به سمت جمعیت؛ ترس را بالا "
     "می‌برد",
     "Batons on shields — an intimidating wave of sound towards the crowd; raises fear"},
    {"دستگیری — مأمور جلو می‌رود، معترضِ نزدیک را برمی‌گرداند، دستبند می‌زند و به سمت گردان می‌آورد "
     "(ترس زیاد، خشم خیلی کم)",
     "Arrest — an officer steps out, turns a nearby protester round, cuffs him and brings him back to the "
     "squad (lots of fear, very little anger)"},
    {"دستگیری", "Arrest"},
    {"فعال", "Active"},
    {"آماده در", "Ready in"},
}};

// LangEN rows the HUD never looks up here: event messages and loot words come as pairs.
constexpr std::array<std::string_view, 21> NOT_IN_HUD{
    "خبر تیراندازی در شبکه‌ها پخش شد — افراد بیشتری می‌آیند",
    "یک مأمور زمین خورد و تجهیزاتش گرفته شد",
    "محل بستن مسیر را انتخاب کنید — کلیک: ساخت · R: چرخش · راست‌کلیک: "
    "لغو",
    "اینترنت منطقه قطع شد — تا ۱ دقیقه کسی اضافه نمی‌شود",
    "آب‌پاش زرهی وارد منطقه شد — ۲ دقیقه در صحنه می‌ماند",
    "آتش با آب‌پاش خاموش شد",
    "منع رفت‌وآمد اعلام شد",
    "ایست بازرسی برپا شد",
    "مسیر بسته شد — مانع‌ها چیده شدند",
    "هشدار عمومی داده شد — تا ۲ دقیقه",
    "مذاکره به نتیجه نرسید — جمعیت عصبانی‌تر شد",
    "مسیر امدادی باز شد",
    "پهبادها بالای جمعیت در حال شناسایی‌اند",
    "یک معترض سپر مأمور را برداشت",
    "یک معترض باتوم مأمور را برداشت",
    "یک معترض کلاه‌خود مأمور را برداشت",
    "یک معترض تفنگ ساچمه‌ای مأمور را برداشت و فرار کرد!",
    "سپر",
    "کلاه‌خود",
    "خیابان به حال خودش رها شده — جمعیت به‌سرعت بزرگ می‌شود",
    "جمعیت زیاد شده و جسور شده — کاری بکنید!",
};

}  // namespace

engine::Node* Tr::_tree_node(std::string_view name) {
    engine::SceneTree* tree = main_tree();
    if (!tree || !tree->root()) return nullptr;
    return tree->root()->find_child(name, false);
}

// The cast gives nullptr for a missing node and for a node of another type alike, so callers test
// one pointer for both.
I18n* Tr::_i18n() {
    return dynamic_cast<I18n*>(_tree_node("I18n"));
}

std::string Tr::lang() {
    const I18n* i = _i18n();
    return i ? i->lang() : std::string("fa");
}

// Built on the first call and kept for the rest of the run. Rows are struck out before the HUD's
// own are added, so a text that stood in both lists would still end up in the table.
const TextTable& Tr::EN() {
    static const TextTable table = [] {
        TextTable t(LangEN::ROWS);
        for (std::string_view fa : NOT_IN_HUD) t.erase(fa);
        for (const TextRow& r : OWN_ROWS) t.add(r);
        return t;
    }();
    return table;
}

std::string Tr::t(std::string_view fa) {
    const I18n* i = _i18n();
    if (!i || i->lang() == "fa") return std::string(fa);
    // Getting the Persian text back is taken as "no row in the service's table"; only then is the
    // HUD's own table asked.
    if (std::string r = i->t(fa); r != fa) return r;
    if (auto e = EN().find(fa)) return std::string(*e);
    return std::string(fa);
}

std::string Tr::en(std::string_view fa) {
    // The service is asked only while it runs in English. Otherwise the table below answers, so an
    // English text comes back in Persian mode too.
    if (const I18n* i = _i18n(); i && i->is_en())
        if (std::string r = i->t(fa); r != fa) return r;
    if (auto e = EN().find(fa)) return std::string(*e);
    return std::string(fa);
}

std::string Tr::fa_num(long long n) {
    const std::string s = std::to_string(n);
    return is_fa() ? I18n::fa_digits(s) : s;
}

std::string Tr::mmss(double sec) {
    // Not a number, below zero or beyond a day all stay readable.
    double up = std::isnan(sec) ? 0.0 : std::ceil(sec);
    // The clamp has to come before the cast, since converting an infinite or huge double to an
    // integer is undefined. The ceiling is 356400 s, shown as "5940:00".
    up = std::clamp(up, 0.0, 99.0 * 3600.0);
    const long long t = static_cast<long long>(up);
    char buf[32];
    // Minutes run on past 60 instead of turning into hours: 59.2 rounds up to 60 and gives "1:00",
    // 3700 gives "61:40".
    std::snprintf(buf, sizeof buf, "%lld:%02lld", t / 60, t % 60);
    return buf;
}

}  // namespace zk
