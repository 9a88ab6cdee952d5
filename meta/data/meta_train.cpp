// The training sheet: six tabs of item cards (rules, stances, abilities, formations, operations)
// and the controls.
#include "meta/data/meta_data.h"

namespace zk {

namespace {

// Each card lists svg, img, title, effect and advice in that order, and in all the item tables
// here exactly one of svg and img is filled while the other is "". The two strings have the same
// type, so swapping them compiles but puts a picture path where an icon name belongs. The array
// size is written by hand: a row too many fails to compile, while a size larger than the rows
// leaves blank cards at the end.
const std::array<TrainItem, 5> BASICS = {{
    {"timer", "",
     {"هدف مأموریت", "Mission goal"},
     {"تا پایان زمان مرحله همه‌ی نقاط حساس را نگه دارید؛ اگر یک نقطه سقوط کند، مأموریت شکست می‌خورد.",
      "Hold every key site until the stage timer runs out; if a single site falls, the mission is lost."},
     {"ساعت وسط نوار بالا را بپایید و نیروها را پیش از سقوط یک نقطه جابه‌جا کنید.",
      "Watch the clock in the middle of the top bar and move squads before a site falls."}},
    {"site", "",
     {"نقاط حساس", "Key sites"},
     {"وقتی چهار نفر یا بیشتر درون حلقه‌ی یک نقطه بایستند، تصرف آن پیش می‌رود.",
      "While four or more people stand inside a site's ring, its capture progresses."},
     {"وقتی نوار تصرف یک نقطه پر می‌شود، نزدیک‌ترین گردان را به آن بفرستید.",
      "Send the nearest squad as soon as a site's capture bar starts to fill."}},
    {"anger", "",
     {"خشم جمعیت", "Crowd anger"},
     {"با شلیک، باتوم و گاز بالا می‌رود و با هشدار و مذاکره پایین می‌آید.",
      "Rises with shots, batons and gas; falls with warnings and talks."},
     {"پیش از هر اقدام سخت، با هشدار عمومی یا مذاکره خشم را پایین بیاورید.",
      "Bring it down with a public warning or talks before any hard measure."}},
    {"fear", "",
     {"ترس جمعیت", "Crowd fear"},
     {"با گاز، دود، آبپاش و پهپاد بالا می‌رود؛ وقتی ترس از خشم بیشتر شود، جمعیت عقب می‌نشیند.",
      "Rises with gas, smoke, the water cannon and drones; while fear exceeds anger the crowd retreats."},
     {"وقتی جمعیت به یک نقطه نزدیک می‌شود، ترس را از خشم بالاتر ببرید.",
      "Push fear above anger when the crowd closes in on a site."}},
    {"fallout", "",
     {"پیامد خشونت", "Fallout"},
     {"هر بار استفاده از زور آن را بالا می‌برد و به‌سختی پایین می‌آید.",
      "Every use of force raises it, and it hardly ever falls."},
     {"برای مدال «پیامد کم» آن را زیر یک‌سوم نگه دارید.",
      "Keep it below a third to earn the \"Low fallout\" medal."}},
}};

// These cards use pictures, so the first field is "" and the path stands second. The path is
// relative to "assets" and starts with a slash: "/ui/icons/hold.png" stands for
// assets/ui/icons/hold.png.
const std::array<TrainItem, 4> STANCES = {{
    {"", "/ui/icons/hold.png",
     {"ایستاده", "Standing"},
     {"حالت پیش‌فرض گردان؛ هیچ خشمی ایجاد نمی‌کند.", "The squad's default stance; it causes no anger."},
     {"وقتی جمعیت آرام است و فقط حضور لازم است.", "When the crowd is calm and presence is enough."}},
    {"", "/ui/icons/shieldwall.png",
     {"دیوار سپر", "Shield wall"},
     {"سپرها به هم می‌چسبند و سنگ و بطری پرتاب‌شده را متوقف می‌کنند.",
      "Shields lock together and stop thrown stones and bottles."},
     {"وقتی باران سنگ و بطری بر سر نیروها می‌بارد.", "When stones and bottles rain on your officers."}},
    {"", "/ui/icons/aim.png",
     {"نشانه‌گیری", "Aim"},
     {"سلاح‌ها به سوی جمعیت می‌چرخند؛ ترس و خشم هر دو بالا می‌روند.",
      "Weapons turn on the crowd; both fear and anger rise."},
     {"وقتی باید جمعیت را بی‌شلیک از یک نقطه عقب راند.", "When a crowd must be pushed back from a site without firing."}},
    {"", "/ui/icons/charge.png",
     {"حمله با باتوم", "Baton charge"},
     {"افسران با باتوم به جمعیت می‌زنند؛ خشم و پیامد خشونت بالا می‌روند.",
      "Officers strike into the crowd with batons; anger and fallout rise."},
     {"فقط وقتی یک نقطه در آستانه‌ی سقوط است.", "Only when a site is about to fall."}},
}};

// Icon kinds are mixed within this one tab: birdshot and smoke use a line icon, tear gas a
// picture. Whatever draws a card therefore has to choose by the field that is filled, card by
// card, and not by tab.
const std::array<TrainItem, 3> ABILITIES = {{
    {"gun", "",
     {"شلیک ساچمه‌ای", "Birdshot"},
     {"دو افسر یک رگبار شلیک می‌کنند؛ تعداد شلیک در هر مرحله محدود است و جمعیت بیشتری را جذب می‌کند.",
      "Two officers fire one volley; charges per stage are limited, and it draws more people."},
     {"آخرین چاره، وقتی هیچ ابزار دیگری جمعیت را متوقف نمی‌کند.", "A last resort, when nothing else stops the crowd."}},
    {"", "/ui/icons/teargas.png",
     {"گاز اشک‌آور", "Tear gas"},
     {"خودکار به پرتراکم‌ترین بخش جمعیت در برد پرتاب می‌شود و ترس زیادی می‌آفریند.",
      "Thrown automatically at the densest part of the crowd in range; it causes much fear."},
     {"وقتی جمعیتی انبوه به یک نقطه نزدیک می‌شود.", "When a dense crowd closes in on a site."}},
    {"smoke", "",
     {"نارنجک دودزا", "Smoke grenade"},
     {"دید را می‌بندد؛ ترس کمی می‌آورد و خشم بسیار کمی.", "Blocks sight; it causes a little fear and very little anger."},
     {"برای پوشاندن جابه‌جایی گردان‌ها بی‌آنکه خشم بالا برود.", "To cover a squad's move without raising anger."}},
}};

// Picture names do not always follow the titles: f_square.png belongs to "Two ranks" and
// regroup.png to "Tight column". Go by the title when changing a card.
const std::array<TrainItem, 5> FORMATIONS = {{
    {"", "/ui/icons/f_line.png",
     {"آرایش خطی", "Line"},
     {"افسران شانه‌به‌شانه در یک خط می‌ایستند و پهنای زیادی را می‌پوشانند.",
      "Officers stand shoulder to shoulder in one line and cover a wide front."},
     {"برای بستن یک خیابان پهن.", "To close a wide street."}},
    {"", "/ui/icons/f_square.png",
     {"دو ردیف", "Two ranks"},
     {"دو ردیف پشت هم؛ ردیف دوم جای افتادگان ردیف اول را پر می‌کند.",
      "Two ranks one behind the other; the second fills the gaps of the first."},
     {"وقتی فشار جمعیت بر خط زیاد است.", "When the crowd presses hard on your line."}},
    {"", "/ui/icons/f_wedge.png",
     {"آرایش گوه", "Wedge"},
     {"نوک تیز گردان جلو می‌رود و جمعیت را به دو سو می‌شکافد.",
      "The squad's point leads and splits the crowd to both sides."},
     {"برای باز کردن راه از میان جمعیت.", "To open a way through a crowd."}},
    {"", "/ui/icons/regroup.png",
     {"ستون فشرده", "Tight column"},
     {"افسران پشت سر هم در ستونی باریک حرکت می‌کنند.", "Officers move one behind the other in a narrow column."},
     {"برای جابه‌جایی سریع در کوچه‌های تنگ.", "To move fast through narrow alleys."}},
    {"", "/ui/icons/f_circle.png",
     {"حلقه‌ی دفاعی", "Defensive ring"},
     {"گردان رو به بیرون حلقه می‌زند و از همه سو در برابر حمله می‌ایستد.",
      "The squad forms a ring facing outwards and holds against attacks from every side."},
     {"وقتی گردان محاصره شده است.", "When the squad is surrounded."}},
}};

// Durations, limits and percentages are part of the sentences, and nothing here ties them to the
// rules of play, so a changed value must be edited by hand in both languages. Some are repeated
// elsewhere: the drones' 40 seconds and the water cannon's single use also appear in the role
// lines of MetaData::INTEL. The water cannon takes its picture from /ui/icons, while the other
// cards here use /ui/ops.
const std::array<TrainItem, 10> OPS = {{
    {"", "/ui/ops/curfew.png",
     {"منع رفت‌وآمد", "Curfew"},
     {"۹۰ ثانیه ورود معترضان تازه را بسیار کند می‌کند.", "For 90 seconds new protesters arrive far more slowly."},
     {"وقتی جمعیت تند رشد می‌کند.", "When the crowd grows fast."}},
    {"", "/ui/ops/checkpoint.png",
     {"ایست بازرسی", "Checkpoint"},
     {"۲ دقیقه شلوغ‌ترین ورودی را می‌بندد.", "Closes the busiest entry for 2 minutes."},
     {"وقتی بیشتر جمعیت از یک مسیر می‌آید.", "When most of the crowd comes in by one way."}},
    {"", "/ui/ops/road_closed.png",
     {"بستن مسیر", "Close a road"},
     {"۶۰ ثانیه مانعی در جایی که خودتان انتخاب می‌کنید می‌گذارد؛ R مانع را می‌چرخاند.",
      "For 60 seconds puts a barrier where you place it; R rotates it."},
     {"برای بستن راه جمعیت به یک نقطه‌ی حساس.", "To block the crowd's way to a key site."}},
    {"", "/ui/ops/reinforce.png",
     {"نیروی کمکی", "Reinforcements"},
     {"یک گردان از پشت صحنه وارد می‌شود؛ فقط یک بار.", "One squad arrives from the rear; once only."},
     {"وقتی گردان‌ها کم شده‌اند یا یک نقطه بی‌دفاع مانده است.", "When squads are thinned out or a site stands undefended."}},
    {"", "/ui/ops/warning.png",
     {"هشدار عمومی", "Public warning"},
     {"۲ دقیقه خشم ناشی از شلیک و باتوم را کمتر می‌کند.", "For 2 minutes shots and batons cause less anger."},
     {"پیش از آنکه مجبور به استفاده از زور شوید.", "Before you have to use force."}},
    {"", "/ui/ops/negotiate.png",
     {"مذاکره", "Negotiate"},
     {"شانسی است: اگر موفق شود ۳۰ تا ۴۰ درصد جمعیت می‌رود و اگر شکست بخورد خشم بالا می‌رود؛ با پیامد کم شانس بیشتر است.",
      "Chance-based: success sends 30 to 40% of the crowd away, failure raises anger; it is likelier with low fallout."},
     {"وقتی پیامد خشونت پایین است و فرصت دارید.", "When fallout is low and you have time."}},
    {"", "/ui/ops/aid_route.png",
     {"مسیر امدادی", "Aid route"},
     {"زخمی‌ها را از صحنه می‌برد و خشم را کمی کم می‌کند.", "Takes the injured away and lowers anger a little."},
     {"پس از یک درگیری سخت.", "After a hard clash."}},
    {"", "/ui/ops/drone.png",
     {"نظارت هوایی", "Aerial surveillance"},
     {"۴۰ ثانیه سه پهپاد بر فراز جمعیت می‌چرخند و ترس زیادی می‌آفرینند.",
      "For 40 seconds three drones circle over the crowd and cause much fear."},
     {"وقتی باید ترس را سریع بالا برد.", "When fear must rise quickly."}},
    {"", "/ui/icons/watercannon.png",
     {"آبپاش زرهی", "Water cannon"},
     {"۲ دقیقه از پشت خط پلیس روی جمعیت آب می‌پاشد؛ فقط یک بار.",
      "For 2 minutes sprays the crowd from behind the police line; once only."},
     {"وقتی جمعیتی بزرگ به خط پلیس فشار می‌آورد.", "When a large crowd presses on the police line."}},
    {"", "/ui/ops/net_off.png",
     {"قطع اینترنت", "Cut the internet"},
     {"۱ دقیقه معترض تازه‌ای نمی‌آید، اما خشم کمی بالا می‌رود.", "For 1 minute no new protesters come, but anger rises a little."},
     {"وقتی موج تازه‌ای از جمعیت در راه است.", "When a fresh wave of protesters is on its way."}},
}};

// Key caps: a plain cap carries the same text twice; the en dash stands for a range.
const std::array<TextRow, 4> K_WASD = {{{"W", "W"}, {"A", "A"}, {"S", "S"}, {"D", "D"}}};
// Even a single cap is a named array, because TrainKey::caps is a span and needs rows that outlive
// it. The three braces open the std::array, the plain array inside it and the one TextRow. Mouse
// caps carry a different text per language, unlike the letter keys.
const std::array<TextRow, 1> K_WHEEL = {{{"اسکرول", "Wheel"}}};
const std::array<TextRow, 1> K_LCLICK = {{{"کلیک چپ", "L-Click"}}};
const std::array<TextRow, 1> K_RCLICK = {{{"کلیک راست", "R-Click"}}};
const std::array<TextRow, 1> K_DRAG = {{{"کشیدن", "Drag"}}};
// Three caps that read as 1 – 5: the middle one is the range mark and not a key, so the row stands
// for the digits 1 to 5 and counting its caps does not count its keys.
const std::array<TextRow, 3> K_DIGITS = {{{"1", "1"}, {"–", "–"}, {"5", "5"}}};
const std::array<TextRow, 1> K_Q = {{{"Q", "Q"}}};
const std::array<TextRow, 1> K_SHIFT = {{{"Shift", "Shift"}}};
// The same key is named inside the text of the "Close a road" card in OPS, so a new binding has to
// be changed in both places.
const std::array<TextRow, 1> K_R = {{{"R", "R"}}};
const std::array<TextRow, 1> K_ESC = {{{"Esc", "Esc"}}};

// The rows only borrow the cap arrays above, which must therefore be declared before this table.
// The order of the caps within an array is the order in which they are listed, as in W, A, S, D.
// Both languages share one set of caps per row, since each cap carries its own pair of texts.
const std::array<TrainKey, 10> KEYS = {{
    {K_WASD, {"حرکت دوربین", "Pan the camera"}},
    {K_WHEEL, {"زوم", "Zoom"}},
    {K_LCLICK,
     {"انتخاب گردان (کلیک روی هر نیرو کل گردان را انتخاب می‌کند)",
      "Select a squad (clicking any officer selects the whole squad)"}},
    {K_RCLICK, {"حرکت دادن گردان به نقطه / هدف", "Move the squad to a point / target"}},
    {K_DRAG, {"کشیدن کادر برای انتخاب چند گردان", "Drag a box to select several squads"}},
    {K_DIGITS, {"انتخاب سریع گردان", "Quick-select a squad"}},
    {K_Q, {"همه‌ی گردان‌ها", "All squads"}},
    {K_SHIFT, {"افزودن به انتخاب", "Add to selection"}},
    {K_R, {"چرخاندن مانع هنگام بستن مسیر", "Rotate the barrier when closing a road"}},
    {K_ESC, {"توقف بازی / لغو", "Pause / cancel"}},
}};

}  // namespace

// The third field is the cards and the fourth the control rows; {} makes an empty span, so testing
// which one is empty tells the two kinds of tab apart. The arrays convert to spans that take their
// length along, so a card added to OPS shows up here without a change. They have static storage,
// which keeps the spans valid after this table is built. The first row doubles as the fallback of
// train_tab, so putting another tab in front changes what an unknown key opens.
const std::array<TrainTab, 6> MetaData::TRAIN = {{
    {"basics", {"اصول بازی", "Basics"}, BASICS, {}},
    {"stances", {"فرمان‌ها", "Stances"}, STANCES, {}},
    {"abilities", {"توانایی‌ها", "Abilities"}, ABILITIES, {}},
    {"formations", {"آرایش‌ها", "Formations"}, FORMATIONS, {}},
    {"ops", {"عملیات ویژه", "Special ops"}, OPS, {}},
    {"controls", {"کنترل‌ها", "Controls"}, {}, KEYS},
}};

// The match is exact and case-sensitive: "ops" finds its tab, "Ops" does not. The reference points
// into the constant table, so it can be kept, and there is no null case to handle.
const TrainTab& MetaData::train_tab(std::string_view k) {
    for (const TrainTab& t : TRAIN)
        if (t.k == k) return t;
    // Reached for "" as well as for an unknown key; with the present order both give "basics". A
    // caller that must know whether its key existed has to compare it with k of the returned tab.
    // This line relies on TRAIN having at least one row.
    return TRAIN[0];
}

}  // namespace zk
