/*
 * Holds the armory's option lists, lighting presets and material names as constant tables, with
 * look-ups by id. The option tree is built from the bottom up: options go into controls, controls
 * into groups and groups into tabs, so each array is defined before the one that refers to it. A
 * control's first field gives its kind, and the kind decides which of the other fields are filled.
 * The look-ups scan from the top and hand out the table rows themselves, not copies.
 */
#include "meta/data/meta_data.h"

namespace zk {

namespace {

// Named arrays rather than inline lists: seg keeps a span, which does not own its options, so they
// need static storage. Each option is an id followed by its Persian and English captions.
constexpr ArmOption ARMOR_STYLES[] = {{"full", {"کامل", "Full"}}, {"vest", {"فقط جلیقه", "Vest only"}}};
constexpr ArmOption VISORS[] = {{"down", {"پایین", "Down"}}, {"up", {"بالا", "Up"}}};
constexpr ArmOption SHAPES[] = {{"rect", {"مستطیل", "Rectangular"}}, {"round", {"گرد", "Round"}}};
constexpr ArmOption MATERIALS[] = {{"solid", {"تیره‌ی مات", "Solid"}},
                                   {"clear", {"پلی‌کربنات شفاف", "Clear polycarbonate"}},
                                   {"smoke", {"دودی", "Smoked"}}};
constexpr ArmOption FINISHES[] = {{"matte", {"مات", "Matte"}},
                                  {"satin", {"ساتن", "Satin"}},
                                  {"gloss", {"براق", "Gloss"}},
                                  {"metal", {"فلزی", "Metallic"}}};

// A colour control. Fields are filled by position: kind, path, name, sw, options, hint, pattern
// base, skin table, skin key. A field put into the middle of ArmControl would shift the braces
// here and in the rows written out in full below. sw must match a row of ARM_STUFF, or arm_stuff
// returns null for it.
constexpr ArmControl col(std::string_view p, TextRow n, std::string_view sw) {
    return {"col", p, n, sw, {}, {}, {}, {}, {}};
}
// A choice among fixed options; sw stays empty, so it has no material to look up.
constexpr ArmControl seg(std::string_view p, TextRow n, std::span<const ArmOption> o) {
    return {"seg", p, n, {}, o, {}, {}, {}, {}};
}
// A pattern control. base is the path of the colour that the pattern goes with, and in each use
// below that colour stands in the same group: officer.pattern names officer.uniform.
constexpr ArmControl pat(std::string_view p, TextRow n, std::string_view base) {
    return {"pat", p, n, {}, {}, {}, base, {}, {}};
}

constexpr ArmControl OFFICER_0[] = {
    col("officer.uniform", {"رنگ پیراهن", "Top"}, "cloth"),
    col("officer.pants", {"رنگ شلوار", "Trousers"}, "cloth"),
    pat("officer.pattern", {"طرح پارچه", "Fabric pattern"}, "officer.uniform"),
};
constexpr ArmControl OFFICER_1[] = {
    seg("officer.armorStyle", {"نوع زره", "Armour"}, ARMOR_STYLES),
    col("officer.armor", {"رنگ زره", "Armour colour"}, "armor"),
    col("officer.helmet", {"رنگ کلاه‌خود", "Helmet colour"}, "armor"),
    seg("officer.visor", {"شیلد صورت", "Visor"}, VISORS),
};
constexpr ArmControl OFFICER_2[] = {
    col("officer.balaclava", {"رنگ ماسک", "Mask colour"}, "mask"),
    pat("officer.maskPattern", {"طرح ماسک", "Mask pattern"}, "officer.balaclava"),
};
// The toggle is written out by hand because none of the helpers fills the sixth field, its line of
// explanation.
constexpr ArmControl OFFICER_3[] = {
    col("officer.accent", {"نوار رنگ تیم", "Team band"}, "accent"),
    col("officer.gloves", {"دستکش", "Gloves"}, "gloves"),
    {"tog", "officer.variety", {"تنوع بین نیروها", "Variety between officers"}, {}, {},
     {"بعضی شیلد بالا یا فقط جلیقه", "Some visors up or vest only"}, {}, {}, {}},
};
constexpr ArmControl SHIELD_0[] = {
    seg("shield.shape", {"شکل", "Shape"}, SHAPES),
    seg("shield.material", {"جنس", "Material"}, MATERIALS),
    col("shield.color", {"رنگ سپر", "Shield colour"}, "shield"),
};
// A skin control has no name of its own; the group title in WEAPONS names the weapon. The last two
// fields give the skin table by its name and the weapon's key.
constexpr ArmControl WEAPONS_0[] = {{"skin", "weapons.shotgun", {}, {}, {}, {}, {}, "GUN_SKINS", "shotgun"}};
constexpr ArmControl WEAPONS_1[] = {{"skin", "weapons.baton", {}, {}, {}, {}, {}, "BATON_SKINS", "baton"}};
constexpr ArmControl TRUCK_0[] = {
    col("truck.body", {"بدنه", "Body"}, "truck"),
    pat("truck.pattern", {"طرح بدنه", "Body pattern"}, "truck.body"),
    col("truck.trim", {"شاسی و حاشیه", "Chassis & trim"}, "truck"),
    col("truck.roof", {"سقف و برجک", "Roof & turret"}, "truck"),
    col("truck.stripe", {"نوار کناری", "Side stripe"}, "accent"),
};
constexpr ArmControl TRUCK_1[] = {
    col("truck.lights", {"چراغ گردان", "Light bar"}, "light"),
    seg("truck.finish", {"پرداخت رنگ", "Finish"}, FINISHES),
};
constexpr ArmControl DRONE_0[] = {
    col("drone.body", {"بدنه و بازوها", "Body & arms"}, "drone"),
    pat("drone.pattern", {"طرح بدنه", "Pattern"}, "drone.body"),
    col("drone.dark", {"موتور و پایه", "Motors & legs"}, "drone"),
    seg("drone.finish", {"پرداخت", "Finish"}, FINISHES),
};
constexpr ArmControl DRONE_1[] = {
    col("drone.ledL", {"چراغ راست", "Starboard light"}, "light"),
    col("drone.ledR", {"چراغ چپ", "Port light"}, "light"),
    col("drone.scan", {"حلقه‌ی اسکن", "Scan ring"}, "light"),
};

constexpr ArmGroup OFFICER[] = {{{"لباس فرم", "Uniform"}, OFFICER_0},
                                {{"زره و کلاه‌خود", "Armour & helmet"}, OFFICER_1},
                                {{"ماسک صورت", "Face mask"}, OFFICER_2},
                                {{"جزئیات", "Details"}, OFFICER_3}};
constexpr ArmGroup SHIELD[] = {{{"بدنه", "Body"}, SHIELD_0}};
constexpr ArmGroup WEAPONS[] = {{{"شاتگان پمپی", "Pump shotgun"}, WEAPONS_0}, {{"باتوم", "Baton"}, WEAPONS_1}};
constexpr ArmGroup TRUCK[] = {{{"رنگ بدنه", "Paint"}, TRUCK_0}, {{"جزئیات", "Details"}, TRUCK_1}};
constexpr ArmGroup DRONE[] = {{{"بدنه", "Airframe"}, DRONE_0}, {{"نور", "Lights"}, DRONE_1}};

}  // namespace

// The intel tab has no groups, so code that walks a tab's groups must accept an empty list.
const std::array<ArmTab, 6> MetaData::ARM_TABS{{
    {"officer", {"نیروی ضدشورش", "Riot officer"}, OFFICER},
    {"shield", {"سپر", "Shield"}, SHIELD},
    {"weapons", {"سلاح‌ها", "Weapons"}, WEAPONS},
    {"truck", {"آب‌پاش زرهی", "Water cannon"}, TRUCK},
    {"drone", {"پهپاد شاهین", "Hawk drone"}, DRONE},
    {"intel", {"معرفی یگان‌ها", "Unit intel"}, {}},
}};

// The standard row must stay first, since arm_env falls back to row 0.
const std::array<ArmEnv, 6> MetaData::ARM_ENVS{{
    {"std", {"استاندارد", "Standard"}, "th_std", 0xfff1e0, 2.2f, 0x6cf2d6, 1.4f, 0xcfe6ff, 0, 0.6f, 0.55f},
    {"night", {"عملیات شب", "Night ops"}, "th_night", 0x9fb8ff, 0.9f, 0x3ad6ff, 2.2f, 0x34507a, 0, 0.35f, 0.25f},
    {"desert", {"صحرایی", "Desert"}, "th_desert", 0xffd49a, 2.8f, 0xffb36b, 1.0f, 0xffe2b8, 0, 0.8f, 0.6f},
    {"urban", {"شهری", "Urban"}, "th_urban", 0xe6ecf2, 2.0f, 0x8fb7ff, 1.3f, 0xbfcad6, 0, 0.6f, 0.5f},
    {"winter", {"سرمایی", "Winter"}, "th_winter", 0xeaf4ff, 2.6f, 0xbfe8ff, 1.6f, 0xf2f8ff, 0, 0.9f, 0.75f},
    {"parade", {"تشریفات", "Ceremony"}, "chevrons", 0xffe7b0, 2.6f, 0xffd27a, 1.5f, 0xfff2d6, 0, 0.7f, 0.6f},
}};

// Has one row for each sw used by the colour controls above; a new sw needs a row here too.
const std::array<ArmStuff, 9> MetaData::ARM_STUFF{{
    {"cloth", {"پارچه فنی", "Tech fabric"}},
    {"armor", {"پلیمر زرهی", "Armour polymer"}},
    {"mask", {"پارچه کشی", "Stretch fabric"}},
    {"gloves", {"چرم و آرامید", "Leather & aramid"}},
    {"shield", {"پلی‌کربنات", "Polycarbonate"}},
    {"truck", {"رنگ بدنه", "Body paint"}},
    {"drone", {"کامپوزیت", "Composite"}},
    {"accent", {"نوار شب‌نما", "Reflective band"}},
    {"light", {"LED", "LED"}},
}};

// Returns a pointer into the static table, or null for an unknown id. Matching is exact, so
// "Truck" finds nothing.
const ArmTab* MetaData::arm_tab(std::string_view k) {
    for (const ArmTab& t : ARM_TABS)
        if (t.k == k) return &t;
    return nullptr;
}

// Returns a reference, so the caller has no null to check: "night" gives the second row, an empty
// or unknown id the standard one.
const ArmEnv& MetaData::arm_env(std::string_view id) {
    for (const ArmEnv& e : ARM_ENVS)
        if (e.id == id) return e;
    return ARM_ENVS[0];
}

// "gloves" gives the leather and aramid row; a key without a row gives null, which the caller must
// handle.
const ArmStuff* MetaData::arm_stuff(std::string_view sw) {
    for (const ArmStuff& s : ARM_STUFF)
        if (s.sw == sw) return &s;
    return nullptr;
}

}  // namespace zk
