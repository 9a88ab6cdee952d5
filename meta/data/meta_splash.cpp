// The loading screen's content: its steps, tips and cast.
#include <algorithm>

#include "meta/data/meta_data.h"

namespace zk {

namespace {

// The MORE_ arrays are named objects because CastMore keeps only a span, which does not own its
// rows. At namespace scope they last for the whole program, so the spans in SP_MORE and those
// returned by sp_more stay valid.
constexpr TextRow MORE_C1[] = {
    {"ما فقط می‌خواهیم صدایمان شنیده شود.", "We only want our voices to be heard."},
    {"تا جواب نگیریم از این خیابان نمی‌رویم.", "We are not leaving this street without an answer."},
};
constexpr TextRow MORE_C4[] = {
    {"صف را نگه دارید؛ کسی جلو نرود.", "Hold the line; nobody steps forward."},
    {"سپرها بالا، چشم به جمعیت، آرام بمانید.", "Shields up, eyes on the crowd, stay calm."},
};
constexpr TextRow MORE_C3[] = {
    {"زخمی زخمی است؛ لباسش برایم فرقی ندارد.", "A wounded man is wounded, whatever he wears."},
    {"راه آمبولانس را باز نگه دارید، لطفاً.", "Keep the ambulance lane open, please."},
};
constexpr TextRow MORE_C2[] = {
    {"سه ماه است مزدمان را نداده‌اند.", "They have not paid our wages for three months."},
    {"کارخانه تعطیل شد؛ خانواده‌ام چه بخورد؟", "The mill closed; what is my family to eat?"},
};
constexpr TextRow MORE_C5[] = {
    {"بی‌دستور شلیک نکنید؛ تکرار می‌کنم، شلیک نکنید.", "No shots without an order; I repeat, hold fire."},
    {"یک قدم عقب؛ به جمعیت فضا بدهید.", "One step back; give the crowd some room."},
};
// The vehicles and the drone have one further line each, but it is still an array, so that sp_more
// can return one type for the whole cast.
constexpr TextRow MORE_V1[] = {
    {"گشت ۱۲: تقاطع شمالی آرام است، تمام.", "Patrol 12: the north junction is quiet, over."},
};
constexpr TextRow MORE_V3[] = {
    {"دید هوایی: جمعیت در میدان جمع می‌شود.", "Overwatch: the crowd is gathering in the square."},
};
constexpr TextRow MORE_V2[] = {
    {"مخزن پر است؛ فشار آب آماده است.", "Tank full; water pressure is ready."},
};

}  // namespace

// The rows are not one sequence. The first five run without a gap from 0 to 100. "deploy" and
// "warm" start again at 0 and reach 94, where "final" begins, so those three also join up to 100.
// When a bound moves, move the neighbouring bound with it, and mind that "final" borders on both
// "units" and "warm". Rows are told apart by id: "units" and "deploy" share the same English
// label.
const std::array<SplashStage, 7> MetaData::SP_STAGES = {{
    {"boot", 0, 6, {"آماده‌سازی موتور گرافیک", "Starting the renderer"}},
    {"mocap", 6, 28, {"بارگذاری حرکات کاراکترها", "Loading character motion"}},
    {"city", 28, 72, {"ساخت محله و خیابان‌ها", "Building the district"}},
    {"units", 72, 94, {"استقرار نیروها و جمعیت", "Deploying units and the crowd"}},
    {"final", 94, 100, {"آماده‌سازی صحنه", "Preparing the scene"}},
    {"deploy", 0, 50, {"استقرار یگان‌ها و جمعیت", "Deploying units and the crowd"}},
    {"warm", 50, 94, {"آماده‌سازی تصویر صحنه", "Preparing the picture"}},
}};

const std::array<TextRow, 4> MetaData::SP_HINTS = {{
    {"خشونت خشم جمعیت را بالا می‌برد؛ مذاکره و مسیر امدادی آن را پایین می‌آورد.",
     "Force raises the crowd's anger; talks and an aid route bring it down."},
    {"وقتی ترس جمعیت از خشمش بیشتر شود، معترضان عقب می‌نشینند.",
     "When the crowd's fear outweighs its anger, the protesters fall back."},
    {"آبپاش زرهی خودش بهترین راهش را تا صحنه پیدا می‌کند.",
     "The water cannon finds its own way to the scene."},
    {"با کلیک راست روی نقشه‌ی کوچک، یگان انتخاب‌شده را جابه‌جا کن.",
     "Right-click the minimap to move the selected squad there."},
}};

// img is the key that ties a member to its rows in SP_MORE and SP_FACE: "c4" leads to the two
// lines of MORE_C4 and to the facing "r". A new member without such rows still works, with no
// further lines and the facing "l".
const std::array<CastRow, 5> MetaData::SP_CAST = {{
    {"c1", "", {"توبران", "TOBRAN"}, {"دانشجو · معترض", "Student · Protester"},
     {"شهریه‌مان سه برابر شد؛ ساکت نمی‌مانیم.", "Our fees tripled; we will not stay silent."}},
    {"c4", "", {"سروان هالورن", "CAPT. HALVERN"}, {"فرمانده یگان سپر", "Shield unit commander"},
     {"صف را نگه دارید؛ فقط با دستور شلیک کنید.", "Hold the line; fire only on my order."}},
    {"c3", "", {"الورا", "ELORA"}, {"امدادگر", "Field medic"},
     {"هر کس زخمی شود کمکش می‌کنم، از هر طرف.", "I help anyone who is hurt, on any side."}},
    {"c2", "", {"داسکو", "DASKO"}, {"کارگر کارخانه · معترض", "Mill worker · Protester"},
     {"بیست سال کار کردم و حالا هیچ ندارم.", "Twenty years of work and now I have nothing."}},
    {"c5", "", {"ستوان کلمونت", "LT. KELMONT"}, {"یگان ضربت", "Rapid response unit"},
     {"همه آرام باشید؛ امشب کسی نباید آسیب ببیند.", "Everyone stay calm; nobody gets hurt tonight."}},
}};

const std::array<CastRow, 3> MetaData::SP_UNITS = {{
    {"v1", "veh", {"گشت ۱۲", "PATROL 12"}, {"خودروی گشت · بی‌سیم", "Patrol car · radio"},
     {"در پست هستیم؛ مسیر آمبولانس باز است.", "At our post; the ambulance lane is open."}},
    {"v3", "air", {"پهپاد شاهین", "DRONE HAWK"}, {"دید هوایی", "Aerial overwatch"},
     {"حدود دویست نفر، رو به شمال در حرکت‌اند.", "About two hundred people, heading north."}},
    {"v2", "veh", {"آبپاش زرهی", "WATER CANNON"}, {"پشتیبانی سنگین", "Heavy support"},
     {"در آماده‌باش؛ منتظر دستور مستقیم.", "Standing by for a direct order."}},
}};

// Each array converts to a span that takes its length from the array, so a line added to a MORE_
// array is picked up without a change here.
const std::array<CastMore, 8> MetaData::SP_MORE = {{
    {"c1", MORE_C1},
    {"c4", MORE_C4},
    {"c3", MORE_C3},
    {"c2", MORE_C2},
    {"c5", MORE_C5},
    {"v1", MORE_V1},
    {"v3", MORE_V3},
    {"v2", MORE_V2},
}};

// Only the "r" rows change what sp_face returns; the "l" rows give the same answer as its
// fallback.
const std::array<CastFace, 8> MetaData::SP_FACE = {{
    {"c1", "r"},
    {"c2", "r"},
    {"c3", "l"},
    {"c4", "r"},
    {"c5", "r"},
    {"v1", "l"},
    {"v2", "l"},
    {"v3", "l"},
}};

// Compares ids by their text, and the first match wins. The pointer refers to the table row
// itself, so it stays valid and the caller must not free it.
const SplashStage* MetaData::sp_stage(std::string_view id) {
    const auto it = std::find_if(SP_STAGES.begin(), SP_STAGES.end(), [id](const SplashStage& s) { return s.id == id; });
    // The end test has to come first, because the end iterator must not be dereferenced; &*it then
    // turns a real hit into a plain pointer.
    return it == SP_STAGES.end() ? nullptr : &*it;
}

std::span<const TextRow> MetaData::sp_more(std::string_view img) {
    for (const CastMore& m : SP_MORE)
        if (m.img == img) return m.lines;
    // An empty span lets a caller loop over the result without a check, but indexing it or taking
    // its front needs a test for emptiness first.
    return {};
}

std::string_view MetaData::sp_face(std::string_view img) {
    for (const CastFace& f : SP_FACE)
        if (f.img == img) return f.face;
    // An unlisted or empty key ends here, so the result is "l" or "r" for every input and a caller
    // cannot tell an unknown picture from one that faces left.
    return "l";
}

}  // namespace zk
