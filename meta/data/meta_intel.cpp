// The forces of the units sheet and the armory.
#include "meta/data/meta_data.h"

namespace zk {

// Position is the only link between a label and a rating: s[0] of an INTEL row is Protection, s[1]
// Mobility and s[2] Crowd control, so {5, 2, 3} reads as protection 5, mobility 2, crowd control
// 3. Reordering these labels means reordering s in every row too.
const std::array<TextRow, 3> MetaData::STAT_N = {{
    {"حفاظت", "Protection"},
    {"تحرک", "Mobility"},
    {"کنترل جمعیت", "Crowd control"},
}};

// Two picture roots are mixed here, portraits for the squads and chars for the vehicles and the
// drone, so img is not a package path until intel_path has converted it.
const std::array<IntelRow, 6> MetaData::INTEL = {{
    {"/ui/portraits/p1.png",
     {"یگان سپر", "Shield unit"},
     {"خط اول · دیوار سپر", "Front line · shield wall"},
     {5, 2, 3},
     {"با سپرهای به هم چسبیده خط را می‌بندد و سنگ و بطری را پس می‌زند.",
      "Locks shields into a wall that closes the street and turns back stones and bottles."}},
    {"/ui/portraits/p2.png",
     {"یگان ضربت", "Strike unit"},
     {"حمله با باتوم · شلیک ساچمه‌ای", "Baton charge · birdshot"},
     {3, 4, 4},
     {"سریع جلو می‌رود، با باتوم صف را می‌شکند و در صورت نیاز ساچمه شلیک می‌کند.",
      "Moves fast, breaks up a line with batons and fires birdshot when it must."}},
    {"/ui/portraits/p3.png",
     {"یگان پشتیبان", "Support unit"},
     {"گاز اشک‌آور · نارنجک دودزا", "Tear gas · smoke grenades"},
     {3, 3, 5},
     {"با گاز و دود جمعیت را پراکنده می‌کند و دید را از آشوبگران می‌گیرد.",
      "Scatters the crowd with gas and hides the squads behind smoke."}},
    {"/ui/chars/v2.webp",
     {"آبپاش زرهی", "Armoured water cannon"},
     {"پشتیبانی سنگین · یک بار در مرحله", "Heavy support · once per stage"},
     {5, 2, 5},
     {"با فشار آب جمعیت را عقب می‌راند و آتش خیابان را خاموش می‌کند.",
      "Pushes the crowd back with its jet and puts out street fires."}},
    {"/ui/chars/v1.webp",
     {"خودروی گشت", "Patrol car"},
     {"انتقال نیرو · مسیر امدادی", "Transport · aid route"},
     {2, 5, 1},
     {"نیروی کمکی را می‌رساند و مسیر امدادی را باز نگه می‌دارد.",
      "Brings in the reserve squad and keeps the aid route open."}},
    {"/ui/chars/v3.webp",
     {"پهپاد شاهین", "Drone Hawk"},
     {"شناسایی هوایی · ۴۰ ثانیه", "Aerial ID · 40 seconds"},
     {1, 5, 3},
     {"از بالا چهره‌ها را شناسایی می‌کند و سرکردگان را نشان می‌دهد.",
      "Identifies faces from above and points out the ringleaders."}},
}};

std::string MetaData::intel_path(std::string_view img) {
    constexpr std::string_view CHARS = "/ui/chars";
    // Dropping three characters removes "/ui" and keeps the next slash: "/ui/chars/v2.webp"
    // becomes "assets/gen/meta/chars/v2.webp". An img shorter than the prefix simply fails the
    // comparison, because substr clamps the length.
    if (img.substr(0, CHARS.size()) == CHARS) return "assets/gen/meta" + std::string(img.substr(3));
    // Any other path is kept whole, as in "assets/ui/portraits/p1.png". It must bring its own
    // leading slash, since none is added.
    return "assets" + std::string(img);
}

}  // namespace zk
