/*
 * Supplies the fixed name and address tables as pairs of Persian and Latin text, with no logic of
 * its own. The views point at string literals, so they stay valid for the whole run and copying a
 * pair copies no text.
 */
#include "sim/id_names.h"

namespace zk {

// The order carries meaning: indices 0 to 12 are the male names and 13 to 23 the female ones. A
// new name has to go into its own block, with MALE or FEMALE and the size written here raised to
// match.
const std::array<IdNames::Pair, 24> IdNames::given = {{
    {"علی", "Ali"},
    {"محمد", "Mohammad"},
    {"حسین", "Hossein"},
    {"رضا", "Reza"},
    {"مهدی", "Mahdi"},
    {"امیر", "Amir"},
    {"سعید", "Saeed"},
    {"بهرام", "Bahram"},
    {"کاوه", "Kaveh"},
    {"آرش", "Arash"},
    {"پویا", "Pouya"},
    {"سیاوش", "Siavash"},
    {"نیما", "Nima"},
    {"مریم", "Maryam"},
    {"زهرا", "Zahra"},
    {"سارا", "Sara"},
    {"نگار", "Negar"},
    {"شیرین", "Shirin"},
    {"لیلا", "Leila"},
    {"پریسا", "Parisa"},
    {"مینا", "Mina"},
    {"الهام", "Elham"},
    {"ترانه", "Taraneh"},
    {"نسرین", "Nasrin"},
}};

// The size must equal FAMILY. A row too many does not compile, but a missing one does and leaves
// an empty pair at the end.
const std::array<IdNames::Pair, 22> IdNames::family = {{
    {"احمدی", "Ahmadi"},
    {"کریمی", "Karimi"},
    {"رستمی", "Rostami"},
    {"حسین‌زاده", "Hosseinzadeh"},
    {"جعفری", "Jafari"},
    {"نوروزی", "Nowruzi"},
    {"صادقی", "Sadeghi"},
    {"قاسمی", "Ghasemi"},
    {"حیدری", "Heydari"},
    {"فرهادی", "Farhadi"},
    {"شریفی", "Sharifi"},
    {"زمانی", "Zamani"},
    {"کاظمی", "Kazemi"},
    {"رحیمی", "Rahimi"},
    {"علی‌پور", "Alipour"},
    {"سلطانی", "Soltani"},
    {"باقری", "Bagheri"},
    {"یزدانی", "Yazdani"},
    {"توکلی", "Tavakoli"},
    {"امینی", "Amini"},
    {"نظری", "Nazari"},
    {"ملکی", "Maleki"},
}};

// Both texts of a row describe the same place, so the house and district numbers must be changed
// in both.
const std::array<IdNames::Pair, 10> IdNames::areas = {{
    {"آرمان‌شهر، منطقه ۲، کوچه نسترن، پلاک ۱۷", "17 Nastaran Lane, Armanshahr D2"},
    {"آرمان‌شهر، منطقه ۵، خیابان شقایق، پلاک ۴۳", "43 Shaghayegh Street, Armanshahr D5"},
    {"آرمان‌شهر، منطقه ۱، کوچه بیدمشک، پلاک ۸", "8 Bidmeshk Lane, Armanshahr D1"},
    {"آرمان‌شهر، منطقه ۷، بلوار سپیدار، پلاک ۱۲۰", "120 Sepidar Boulevard, Armanshahr D7"},
    {"آرمان‌شهر، منطقه ۳، کوچه آلاله، پلاک ۲۶", "26 Alaleh Lane, Armanshahr D3"},
    {"آرمان‌شهر، منطقه ۶، خیابان ارغوان، پلاک ۵۵", "55 Arghavan Street, Armanshahr D6"},
    {"آرمان‌شهر، منطقه ۴، کوچه یاس، پلاک ۳", "3 Yas Lane, Armanshahr D4"},
    {"آرمان‌شهر، منطقه ۸، خیابان نارون، پلاک ۹۱", "91 Narvan Street, Armanshahr D8"},
    {"آرمان‌شهر، منطقه ۲، کوچه مهتاب، پلاک ۱۴", "14 Mahtab Lane, Armanshahr D2"},
    {"آرمان‌شهر، منطقه ۹، بلوار کاج، پلاک ۶۷", "67 Kaj Boulevard, Armanshahr D9"},
}};

}  // namespace zk
