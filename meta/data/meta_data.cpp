/*
 * Holds the fixed content of the campaign and of the briefing that opens it, with look-ups by key.
 * The tables refer to one another by plain strings and numbers: scenes, figures and replies name
 * characters, choices change meters by key, and the route joins stages by number. The compiler
 * checks none of these links, so a renamed key must be changed wherever it is used. Small arrays
 * for figures, meter changes and choices come first because the scenes refer to them. Texts are
 * pairs, Persian first and English second.
 */
#include "meta/data/meta_data.h"

namespace zk {

namespace {

// ---------------------------------------------------------------------------------------------
// Briefing scenes

constexpr std::array<SceneFigure, 2> FIG_1{
    {{"president", "listening", "left"}, {"chief_of_staff", "urgent", "right"}}};
// Figures are numbered after the scene they appear in. The third scene has the same two people in
// the same moods as the first and uses FIG_1 again, so a change to FIG_1 shows in both.
constexpr std::array<SceneFigure, 2> FIG_2{
    {{"president", "questioning", "left"}, {"communications_advisor", "alarmed", "right"}}};
// Each figure is a character id, a mood and a side. The scene's speaker must be among its figures;
// here that is the public order commander on the right.
constexpr std::array<SceneFigure, 2> FIG_4{
    {{"president", "listening", "left"}, {"public_order_commander", "explaining", "right"}}};
// The one pair with the president on the right: the intelligence director, who speaks in this
// scene, takes the left.
constexpr std::array<SceneFigure, 2> FIG_5{
    {{"intelligence_director", "warning", "left"}, {"president", "listening", "right"}}};
constexpr std::array<SceneFigure, 2> FIG_6{
    {{"president", "listening", "left"}, {"army_commander", "warning", "right"}}};
// A lone figure stands in the center. Arrays of one and of two figures fill the same field of a
// scene, so that field refers to the array and does not contain it; the arrays must therefore stay
// at namespace scope.
constexpr std::array<SceneFigure, 1> FIG_7{{{"president", "angry", "center"}}};
// For the decision scene: here the president is the speaker and the chief of staff looks on with a
// neutral face.
constexpr std::array<SceneFigure, 2> FIG_8{
    {{"president", "decisive", "left"}, {"chief_of_staff", "neutral", "right"}}};
constexpr std::array<SceneFigure, 1> FIG_9{{{"president", "decisive", "center"}}};

// Changes are signed and keyed by the meters of IN_METERS. Added to the values there, this choice
// takes trust from 52 to 64, anger from 38 to 32 and control from 64 to 61. Sovereignty has no row
// and so no change.
constexpr std::array<MeterDelta, 3> DELTA_DIALOGUE{{{"trust", 12}, {"anger", -6}, {"control", -3}}};
// The one choice that touches all four meters: from the values in IN_METERS, trust goes from 52 to
// 44, anger from 38 to 45, control from 64 to 72 and sovereignty from 81 to 84.
constexpr std::array<MeterDelta, 4> DELTA_RESTRICT{
    {{"trust", -8}, {"anger", 7}, {"control", 8}, {"sovereignty", 3}}};
// Trust is left out and keeps its value; anger goes from 38 to 49, control from 64 to 77 and
// sovereignty from 81 to 86. With all three choices the results stay between 0 and 100, which a
// new or larger change should be checked for.
constexpr std::array<MeterDelta, 3> DELTA_PROTECT{{{"anger", 11}, {"control", 13}, {"sovereignty", 5}}};

// Each choice carries its id, two style words, a title, a one-line summary of the effect, its
// meter changes and a reply made of speaker, mood and text. The summary is written by hand, so it
// must be kept in step with the changes: "More trust, slower response" stands beside trust +12 and
// control -3. Long texts are split into adjacent literals, which join with nothing between them;
// the space at the end of a piece is what keeps two words apart. The table is local to this file
// and is reached through the decision scene or through choice().
constexpr std::array<IntroChoice, 3> CHOICES{{
    {"dialogue",
     "talk",
     "calm",
     {"انتشار شواهد و گفت‌وگو", "Publish the evidence, open dialogue"},
     {"اعتماد بیشتر، واکنش کندتر", "More trust, slower response"},
     DELTA_DIALOGUE,
     {"communications_advisor",
      "explaining",
      {"همه‌ی شواهد را کامل منتشر می‌کنیم و در گفت‌وگو را باز می‌گذاریم. اعتماد آهسته "
       "برمی‌گردد، "
       "اما وقتی برگشت، دروغ‌ها دیگر جایی برای ماندن ندارند.",
       "We publish all the evidence in full and keep the door to dialogue open. Trust will come back slowly, "
       "but once it does, the lies have nowhere left to go."}}},
    {"restrict",
     "signal",
     "mid",
     {"محدودیت موقت شبکه‌ها", "Temporarily restrict the networks"},
     {"کنترل اطلاعات، کاهش اعتماد", "Control the information, lose some trust"},
     DELTA_RESTRICT,
     {"intelligence_director",
      "explaining",
      {"شبکه‌های جعلی برای چند ساعت از کار می‌افتند و موج دروغ می‌خوابد. اما مردم عادی هم صدایشان "
       "را "
       "از دست می‌دهند و این را به‌راحتی فراموش نمی‌کنند.",
       "The fake networks go dark for a few hours and the wave of lies dies down. But ordinary people lose "
       "their voice too, and they will not forget it."}}},
    {"protect",
     "fort",
     "hot",
     {"حفاظت فوری از مراکز حیاتی", "Protect the critical sites now"},
     {"کنترل بیشتر، افزایش تنش", "More control, rising tension"},
     DELTA_PROTECT,
     {"public_order_commander",
      "warning",
      {"مراکز حیاتی تا یک ساعت دیگر کاملاً بسته می‌شوند و هیچ‌کس به آن‌ها نمی‌رسد. اما هر حصار "
       "تازه "
       "در خیابان، خشم مردم را کمی بیشتر می‌کند.",
       "The critical sites will be sealed within the hour and nobody will get near them. But every new fence "
       "on the street makes people a little angrier."}}},
}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Campaign

const std::array<StageDef, MetaData::STAGE_COUNT> MetaData::STAGES{{
    {1,
     {"تالورو", "Talvero"},
     857,
     131,
     1,
     120,
     4,
     1,
     {"کارگران کارخانه‌ی تعطیل‌شده جلوی ساختمان دولتی جمع شده‌اند و حقوق معوقه‌شان را "
      "می‌خواهند. "
      "شب است و دید کم است.",
      "Workers from a closed factory gather outside the government building demanding their unpaid wages. It "
      "is night and visibility is poor."}},
    {2,
     {"کسمار", "Kessmar"},
     672,
     208,
     1,
     150,
     5,
     0,
     {"باراندازان بندر در اعتراض به قراردادهای تازه به سمت گمرک و پایانه‌ی مسافری "
      "راه "
      "افتاده‌اند.",
      "Dock workers march on the customs house and the passenger terminal against the new contracts."}},
    {3,
     {"اورنا", "Aurenna"},
     769,
     284,
     2,
     220,
     8,
     0,
     {"دانشجویان و کاسبان در بلوار اداری پایتخت علیه گرانی سوخت تجمع "
      "کرده‌اند.",
      "Students and shopkeepers rally on the capital's office boulevard against the price of fuel."}},
    {4,
     {"دورسک", "Duresk"},
     485,
     329,
     3,
     260,
     8,
     0,
     {"کارکنان فرودگاه و مسافران سرگردان به لغو پروازها معترض‌اند. شب است و "
      "محوطه "
      "تاریک.",
      "Airport staff and stranded travellers protest the cancelled flights. It is night and the grounds are "
      "dark."}},
    {5,
     {"سلمیرا", "Selmira"},
     471,
     414,
     3,
     280,
     8,
     0,
     {"ماهیگیران علیه واگذاری بندر ساحلی به خیابان آمده‌اند. نیروی کمکی "
      "دیر "
      "می‌رسد.",
      "Fishermen have taken to the streets against the sale of the coastal port. Support will arrive late."}},
    {6,
     {"برانوک", "Brannoc"},
     1143,
     322,
     4,
     300,
     9,
     0,
     {"پس از یک انتخابات محلی پرمناقشه، هواداران نامزد بازنده میدان شهر را پر کرده‌اند. شب "
      "طوفانی "
      "است.",
      "After a disputed local election, the losing candidate's supporters fill the civic square. It is a "
      "stormy night."}},
    {7,
     {"ویلیس", "Vaelis"},
     963,
     391,
     3,
     240,
     8,
     0,
     {"اعتراض دانشجویان به بازداشت چند استاد به کوچه‌های باریک اطراف دانشگاه کشیده "
      "شده "
      "است.",
      "A student protest over arrested lecturers has spilled into the narrow streets around the "
      "university."}},
    {8,
     {"کوریانت", "Coriant"},
     902,
     511,
     4,
     340,
     9,
     0,
     {"ورشکستگی یک بانک بزرگ، سپرده‌گذاران خشمگین را به منطقه‌ی تجاری "
      "آورده "
      "است.",
      "The collapse of a major bank has brought angry savers into the business district."}},
    {9,
     {"هسمور", "Hesmoor"},
     480,
     577,
     3,
     260,
     8,
     0,
     {"تعطیلی کارخانه‌ها کارگران را به منطقه‌ی صنعتی کنار رودخانه و مرکز ارتباطی آن "
      "کشانده "
      "است.",
      "Factory closures have drawn workers to the riverside industrial zone and its communications centre."}},
    {10,
     {"زنیک", "Zennick"},
     562,
     699,
     4,
     320,
     9,
     0,
     {"قطع سراسری اینترنت، جوانان را جلوی مرکز داده و ارتباطات آورده است. شب است و دید کم است.",
      "A nationwide internet shutdown has brought young people to the data and communications centre. It is "
      "night and visibility is poor."}},
    {11,
     {"گرواست", "Grevast"},
     942,
     620,
     4,
     330,
     9,
     0,
     {"شایعه‌ی تخریب بافت تاریخی، مردم را به مرکز شهر کشانده است؛ "
      "خیابان‌ها "
      "تنگ‌اند.",
      "Rumours that the old town will be demolished have drawn people to the historic centre; the streets "
      "are narrow."}},
    {12,
     {"لوروِن", "Lorvenne"},
     811,
     735,
     5,
     380,
     10,
     0,
     {"اعتصاب عمومی به میدان ساختمان دولتی رسیده است و اتحادیه‌ها از همه‌ی "
      "شهر "
      "می‌آیند.",
      "A general strike has reached the government square, and the unions are coming from all over the "
      "city."}},
    {13,
     {"مارلتو", "Marelto"},
     1215,
     684,
     5,
     400,
     10,
     0,
     {"خانواده‌های قربانیان رانش کوه به کندی امدادرسانی معترض‌اند و سراغ بیمارستان رفته‌اند. "
      "نیروی "
      "کمکی دیر می‌رسد.",
      "Families of the landslide victims protest the slow rescue and have gone to the hospital. Support will "
      "arrive late."}},
    {14,
     {"آستروا", "Astreva"},
     1078,
     772,
     5,
     450,
     10,
     0,
     {"جمعیتی بزرگ در طلوع آفتاب به سمت مجموعه‌ی دولتی و مرکز پخش می‌رود و سهمی از "
      "آنتن "
      "می‌خواهد.",
      "At sunrise a huge crowd heads for the government complex and the broadcast centre, demanding "
      "airtime."}},
}};

// Pairs hold stage numbers, which start at 1, not indexes into STAGES: stage 9 is STAGES[8]. The
// path does not follow the numbers; after 5 it goes to 9, 10 and 12, where it forks, one arm
// running 11, 8, 7, 6 and the other 14, 13. The 13 pairs join all 14 stages without a loop, and
// each pair starts at stage 1 or at a stage that an earlier pair has reached. A new stage needs a
// pair here and a larger array size; a size raised without a pair leaves a {0, 0} entry that names
// no stage.
const std::array<std::pair<int, int>, 13> MetaData::ROUTE{{
    {1, 2},
    {2, 3},
    {3, 4},
    {4, 5},
    {5, 9},
    {9, 10},
    {10, 12},
    {12, 11},
    {11, 8},
    {8, 7},
    {7, 6},
    {12, 14},
    {14, 13},
}};

// A key, a caption and a number for each objective. The numbers add up to 5, of which the sites
// row has 3.
const std::array<StageObjective, 3> MetaData::OBJECTIVES{{
    {"sites", {"حفظ نقاط حساس", "Protect key sites"}, 3},
    {"hold", {"دوام تا نیروی کمکی", "Hold until backup"}, 1},
    {"calm", {"پیامد پایین", "Low fallout"}, 1},
}};

// Rows rise by their leading number, and the steps widen from 400 to 2500. The first row starts at
// 0, so a search for the last row not above a value finds one for any value from 0 up: 1300 falls
// in the row of 1200, Seasoned. Keep the order when adding a row.
const std::array<Rank, 6> MetaData::RANKS{{
    {0, {"تازه منتخب", "Newly elected"}},
    {400, {"قابل اعتماد", "Trusted"}},
    {1200, {"باتجربه", "Seasoned"}},
    {2500, {"استوار", "Steadfast"}},
    {4500, {"مردمی", "Popular"}},
    {7000, {"ماندگار", "Historic"}},
}};

// ---------------------------------------------------------------------------------------------
// Briefing

const std::array<Meter, 4> MetaData::IN_METERS{{
    {"trust", {"اعتماد عمومی", "Public trust"}, 52},
    {"anger", {"خشم عمومی", "Public anger"}, 38},
    {"control", {"کنترل مراکز حیاتی", "Critical sites"}, 64},
    {"sovereignty", {"استقلال کشور", "Independence"}, 81},
}};

// The ids are what figures, scene speakers and choice replies use to name a person; each id used
// in those tables has its row here. After the id come the role and the office, except that the
// president's second text addresses the player as "You".
const std::array<IntroChar, 6> MetaData::IN_CHARS{{
    {"president", {"رئیس‌جمهور", "The President"}, {"شما", "You"}},
    {"chief_of_staff",
     {"رئیس دفتر", "Chief of Staff"},
     {"دفتر ریاست‌جمهوری", "Presidential Office"}},
    {"communications_advisor",
     {"مشاور ارتباطات", "Communications Advisor"},
     {"مرکز پایش رسانه", "Media Monitoring Center"}},
    {"public_order_commander",
     {"فرمانده کنترل جمعیت", "Public Order Commander"},
     {"فرماندهی کنترل جمعیت", "Crowd Control Command"}},
    {"intelligence_director",
     {"مدیر اطلاعات", "Intelligence Director"},
     {"سازمان اطلاعات", "Intelligence Service"}},
    {"army_commander", {"فرمانده ارتش", "Army Commander"}, {"فرماندهی ارتش", "Army Command"}},
}};

// Scenes stand in story order, with the clock running from 06:12 to 06:42. A row gives the time,
// the place, the speaker's id, a short tag, two headings, the spoken text, the figures, the
// choices and a closing flag. The 06:40 scene alone has choices; in the other rows that list is
// empty. The flag is true in the last row alone, so a scene added at the end must take it over
// from the present one. As with the choices, a text split over several literals needs its space
// before each break.
const std::array<IntroScene, 9> MetaData::IN_SCENES{{
    {"06:12",
     "presidential_office",
     "chief_of_staff",
     "t1",
     {"تماس اضطراری", "Emergency call"},
     {"هویت شما", "Who you are"},
     {"آقای رئیس‌جمهور، از نیمه‌شب گزارش‌های جعلی درباره‌ی شما همه‌جا پخش شده است. می‌گویند "
      "کشور "
      "را فروخته‌اید و گریخته‌اید.",
      "Mr President, since midnight false reports about you have spread everywhere. They say you sold the "
      "country and fled."},
     FIG_1,
     {},
     false},
    {"06:18",
     "media_monitor_room",
     "communications_advisor",
     "t1",
     {"موج اطلاعات جعلی", "A wave of disinformation"},
     {"اعتماد عمومی", "Public trust"},
     {"این یک کارزار هماهنگ است: هزاران حساب تازه یک دروغ را تکرار می‌کنند. اگر امروز جواب ندهیم، "
      "اعتماد "
      "مردم از دست می‌رود.",
      "This is a coordinated campaign: thousands of new accounts repeat the same lie. If we do not answer "
      "today, we lose the public's trust."},
     FIG_2,
     {},
     false},
    {"06:25",
     "city_window",
     "chief_of_staff",
     "t1",
     {"خیابان‌ها", "The streets"},
     {"خشم عمومی", "Public anger"},
     {"اعتراض‌ها در چند شهر شروع شده است. بیشتر مردم واقعاً خشمگین‌اند، اما گروه‌هایی جمعیت را به "
      "سمت "
      "مراکز حساس می‌برند.",
      "Protests have started in several cities. Most people are genuinely angry, but some groups are "
      "steering the crowds towards key sites."},
     FIG_1,
     {},
     false},
    {"06:28",
     "briefing_room",
     "public_order_commander",
     "t1",
     {"گزارش خیابان", "Street report"},
     {"انتخاب ابزار مناسب", "Choosing the right tool"},
     {"ابزار نرم داریم و ابزار سخت: هشدار، مذاکره و مسیر امدادی، یا گاز و باتوم و شلیک. ابزار سخت امروز "
      "آرامش می‌خرد و فردا خشم.",
      "We have soft tools and hard ones: warnings, talks and aid routes, or gas, batons and guns. A hard "
      "tool buys calm today and anger tomorrow."},
     FIG_4,
     {},
     false},
    {"06:31",
     "briefing_room",
     "intelligence_director",
     "t1",
     {"رد پای بیرونی", "A foreign trail"},
     {"استقلال کشور", "National independence"},
     {"پشت این موج شبکه‌ای است که از بیرون مرزها اداره می‌شود. هدفشان مراکز حیاتی است: "
      "مخابرات، "
      "پادگان‌ها و ساختمان‌های دولتی.",
      "Behind this wave is a network run from outside our borders. Its targets are the critical sites: "
      "telecoms, barracks and government buildings."},
     FIG_5,
     {},
     false},
    {"06:34",
     "briefing_room",
     "army_commander",
     "t2",
     {"آخرین خط دفاع", "The last line of defense"},
     {"کنترل مراکز حیاتی", "Control of critical sites"},
     {"ارتش آماده است، اما جای ارتش در خیابان نیست. اگر پلیس مراکز حیاتی را از دست بدهد، استقلال کشور به خطر "
      "می‌افتد.",
      "The army is ready, but the army does not belong on the streets. If the police lose the critical "
      "sites, the country's independence is at risk."},
     FIG_6,
     {},
     false},
    {"06:37",
     "presidential_office",
     "president",
     "t2",
     {"فشار تصمیم", "Under pressure"},
     {"حالت شخصیت", "Character mood"},
     {"من با رأی همین مردم اینجا هستم. نه می‌گذارم دروغ این کشور را بسوزاند، نه می‌گذارم کسی به "
      "مردمش "
      "شلیک کند.",
      "I am here by these people's votes. I will not let lies burn this country, and I will not let anyone "
      "shoot at its people."},
     FIG_7,
     {},
     false},
    {"06:40",
     "presidential_office",
     "president",
     "t2",
     {"اولین فرمان", "The first order"},
     {"تصمیم شما", "Your decision"},
     {"وقت تصمیم است. اولین فرمان امروز من مسیر همه‌چیز را تعیین می‌کند. کدام را "
      "صادر "
      "کنم؟",
      "It is time to decide. My first order today sets the course for everything that follows. Which one do "
      "I give?"},
     FIG_8,
     CHOICES,
     false},
    {"06:42",
     "presidential_office",
     "president",
     "calm",
     {"آغاز مسئولیت", "Taking responsibility"},
     {"پایان آموزش", "End of the tutorial"},
     {"فرمان صادر شد. از این لحظه هر شهر یک آزمون است. آرامش را حفظ می‌کنیم، مراکز را نگه می‌داریم و "
      "به "
      "مردم پاسخ می‌دهیم.",
      "The order is given. From now on every city is a test. We keep the peace, hold the sites and answer to "
      "the people."},
     FIG_9,
     {},
     true},
}};

// Fixed words of the briefing screen, found by key through ui_text, so their order does not
// matter. The array size is written out: a row too many does not compile, while a row too few
// leaves an entry with an empty key at the end, which a search for "" would then find.
const std::array<UiText, 12> MetaData::IN_UI{{
    {"kicker", {"پیش از طلوع", "Before dawn"}},
    {"clock", {"زمان محلی", "Local time"}},
    {"next", {"ادامه", "Continue"}},
    {"enter", {"ورود به نقشه کمپین", "Enter the campaign map"}},
    {"skip", {"رد کردن آموزش", "Skip tutorial"}},
    {"hintKeys", {"Enter، Space یا کلیک برای ادامه", "Enter, Space or click to continue"}},
    {"hintTap", {"برای ادامه ضربه بزنید", "Tap to continue"}},
    {"hintChoose", {"یک دستور را انتخاب کنید", "Choose an order"}},
    {"hintDone", {"آموزش اولیه کامل شد", "Tutorial complete"}},
    {"step", {"بخش", "Step"}},
    {"order", {"فرمان", "Order"}},
    {"issued", {"صادر شد", "Issued"}},
}};

// ---------------------------------------------------------------------------------------------
// Look-ups

namespace {
// Shared by the four look-ups below. The caller passes a small function that takes the key out of
// a row, so one scan serves tables whose key fields have different names. It returns the address
// of a row inside the table, which must therefore outlive the call, as the static tables here do.
// With a repeated key the first row wins. Since the return type is deduced, the definition has to
// come before its users.
template <class Table, class Key>
auto* find_row(const Table& table, std::string_view want, Key key) {
    // Taken by reference, because the address of the row is returned; a copy would be gone once
    // the loop ends.
    for (const auto& row : table)
        if (key(row) == want) return &row;
    // A bare nullptr has no pointer type to deduce for auto*, so it is cast to the type that the
    // loop returns. value_type exists on std::array; a plain C array would not compile here.
    return static_cast<const typename Table::value_type*>(nullptr);
}
}  // namespace

// Gives the row with a meter's name and number: "anger" finds the one with 38. The result is null
// for an unknown key, and the comparison is exact, including case.
const Meter* MetaData::meter(std::string_view k) {
    return find_row(IN_METERS, k, [](const Meter& m) { return m.k; });
}

// Turns a character id from a scene, figure or reply into its names. A misspelt id in those tables
// shows up here as null.
const IntroChar* MetaData::intro_char(std::string_view id) {
    return find_row(IN_CHARS, id, [](const IntroChar& c) { return c.id; });
}

// Returns the text pair inside the row, not the row, so the caller picks the language: "skip"
// gives the pair with "Skip tutorial".
const TextRow* MetaData::ui_text(std::string_view key) {
    const UiText* row = find_row(IN_UI, key, [](const UiText& u) { return u.key; });
    // The row is tested first, since a member's address must not be formed from a null row.
    return row ? &row->text : nullptr;
}

// Finds a choice without going through its scene, with its changes and reply: "protect" gives the
// third row, DELTA_PROTECT and the public order commander's answer.
const IntroChoice* MetaData::choice(std::string_view id) {
    // An empty id is answered with null before the scan, so that result does not depend on what
    // the table holds.
    if (id.empty()) return nullptr;
    return find_row(CHOICES, id, [](const IntroChoice& c) { return c.id; });
}

}  // namespace zk
