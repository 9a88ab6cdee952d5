/*
 * Holds the icon drawings as SVG fragments in one name-to-body table and looks them up by name.
 * I() builds the table on its first call and hands out the same constant map from then on; body()
 * searches it and returns a view into the stored text, without copying. Shapes used by more than
 * one entry are constants above the table, so that the entries cannot drift apart. A fragment is
 * not a document by itself: it needs an enclosing SVG element with a 24 x 24 view box that
 * supplies the stroke, the fill and the current colour.
 */
#include "meta/meta_icons.h"

namespace zk {

namespace {

// Shared by "warn" and "fallout", so an edit changes both. The triangle spans x = 2.8 to 2.8 +
// 18.4 = 21.2, which centres it on x = 12, in line with the bar and the dot. The dot sets its own
// fill and turns the stroke off; without that it would take the enclosing document's line style
// and might show as a small ring.
constexpr const char* WARN =
    R"(<path d="M12 3.5 2.8 19.5h18.4z"/><path d="M12 9.5v4.6"/>)"
    R"(<circle cx="12" cy="17" r="1.1" fill="currentColor" stroke="none"/>)";
// The line runs from (14.5, 6) to its tip at (8.5, 12) and on to (14.5, 18), so it points left.
// Both "back" and "chev" use it, and "next" is the right-pointing counterpart with its tip at x =
// 15.5. MenuItem::build() depends on these directions when it chooses between "chev" and "next",
// so turning this shape round would make right-to-left rows point inward.
constexpr const char* BACK = R"(<path d="M14.5 6 8.5 12l6 6"/>)";
// Bare path data, unlike the two constants above, which are whole elements: each user places it
// inside a d attribute and adds its own fill or transform. "star" draws it at full size as an
// outline. "cops" halves it and then shifts it by (6, 5), so the top point (12, 3.2) lands at (12
// * 0.5 + 6, 3.2 * 0.5 + 5) = (12, 6.6), inside the badge. The entries wrap it in std::string
// because two character pointers cannot be joined with +.
constexpr const char* STAR5 = "M12 3.2l2.6 5.6 6.1.7-4.5 4.2 1.2 6-5.4-3-5.4 3 1.2-6-4.5-4.2 6.1-.7z";

}  // namespace

// The table is a function-local static, built once on the first call, so even another file's
// static initialiser can use it. The transparent comparator std::less<> lets find() take a
// string_view without building a std::string. Names must be unique: a repeated key compiles, but
// only one of its bodies is kept. A body containing a closing parenthesis followed by a double
// quote, as the transform in "cops" does, needs a raw string with its own delimiter, because that
// pair ends a plain one.
const std::map<std::string, std::string, std::less<>>& MetaIcons::I() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"play", R"(<path d="M8 5.5v13l10.5-6.5z" fill="currentColor" stroke="none"/>)"},
        {"pause", R"(<rect x="7" y="5" width="3.6" height="14" rx="1" fill="currentColor" stroke="none"/>)"
                  R"(<rect x="13.4" y="5" width="3.6" height="14" rx="1" fill="currentColor" stroke="none"/>)"},
        {"back", BACK},
        {"chev", BACK},
        {"next", R"(<path d="M9 5.5 15.5 12 9 18.5"/>)"},
        {"check", R"(<path d="m5.5 12.5 4 4 9-9.5"/>)"},
        {"warn", WARN},
        {"fallout", WARN},
        {"gear", R"(<circle cx="12" cy="12" r="3.2"/>)"
                 R"(<path d="M12 2.8v2.6M12 18.6v2.6M2.8 12h2.6M18.6 12h2.6M5.5 5.5l1.9 1.9M16.6 16.6l1.9 1.9)"
                 R"(M5.5 18.5l1.9-1.9M16.6 7.4l1.9-1.9"/><circle cx="12" cy="12" r="6.6"/>)"},
        {"keys", R"(<rect x="2.5" y="6.5" width="19" height="11" rx="2"/>)"
                 R"(<path d="M6 10h1M9.5 10h1M13 10h1M16.5 10h1M7.5 14h9"/>)"},
        {"redo", R"(<path d="M19 12a7 7 0 1 1-2.1-5"/><path d="M19.5 4.5v4h-4"/>)"},
        {"exit", R"(<path d="M13.5 4.5h-7v15h7"/><path d="M10.5 12h10M17 8.5l3.5 3.5-3.5 3.5"/>)"},
        {"vol", R"(<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4z"/><path d="M15.5 9a4 4 0 0 1 0 6M18 6.5a7.5 7.5 0 0 1 0 11"/>)"},
        {"music", R"(<path d="M9 17.5V6l10-2v11.5"/><circle cx="6.5" cy="17.5" r="2.5"/><circle cx="16.5" cy="15.5" r="2.5"/>)"},
        {"cam", R"(<path d="M3.5 8h4l1.5-2.5h6L16.5 8h4v11h-17z"/><circle cx="12" cy="13" r="3.5"/>)"},
        {"info", R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v6"/>)"
                 R"(<circle cx="12" cy="7.6" r="1.1" fill="currentColor" stroke="none"/>)"},
        {"gfx", R"(<rect x="3.5" y="4.5" width="17" height="12" rx="1.5"/><path d="M8.5 20h7M12 16.5V20"/>)"
                R"(<path d="m6.5 13.5 3.5-4 3 3 2-2 2.5 3"/>)"},
        {"globe", R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3c3 3.2 3 14.8 0 18M12 3c-3 3.2-3 14.8 0 18"/>)"},
        {"pin", R"(<path d="M12 21s-6.5-6.2-6.5-11a6.5 6.5 0 0 1 13 0c0 4.8-6.5 11-6.5 11z"/><circle cx="12" cy="10" r="2.4"/>)"},
        {"book", R"(<path d="M12 6.5C10 5 6.5 4.5 3.5 5v13c3-.5 6.5 0 8.5 1.5 2-1.5 5.5-2 8.5-1.5V5c-3-.5-6.5 0-8.5 1.5z"/>)"
                 R"(<path d="M12 6.5v13"/>)"},
        {"user", R"(<circle cx="12" cy="8" r="3.8"/><path d="M4.5 20.5c.8-4 3.8-6 7.5-6s6.7 2 7.5 6"/>)"},
        {"layers", R"(<path d="m12 3.5 9 4.8-9 4.8-9-4.8z"/><path d="m3 12.5 9 4.8 9-4.8M3 16.5l9 4.8 9-4.8"/>)"},
        {"trust", R"(<path d="M12 3 4.5 6v5.5c0 4.6 3.2 8 7.5 9.5 4.3-1.5 7.5-4.9 7.5-9.5V6z"/><path d="m8.5 12 2.5 2.5 4.5-5"/>)"},
        {"control", R"(<circle cx="12" cy="12" r="8.5"/><circle cx="12" cy="12" r="3"/><path d="M12 2v4M12 18v4M2 12h4M18 12h4"/>)"},
        {"medal", R"(<path d="M8 2.5h3l1.5 5M16 2.5h-3l-1.5 5"/><circle cx="12" cy="14.5" r="6.5"/>)"
                  R"(<path d="M12 10.6l1.2 2.5 2.7.3-2 1.9.5 2.7-2.4-1.3-2.4 1.3.5-2.7-2-1.9 2.7-.3z" fill="currentColor" stroke="none"/>)"},
        {"shield", R"(<path d="M12 3 4.5 6v5.5c0 4.6 3.2 8 7.5 9.5 4.3-1.5 7.5-4.9 7.5-9.5V6z"/>)"},
        {"clock", R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v5.5l3.5 2"/>)"},
        {"dove", R"(<path d="M3 14c3.5 0 6-1.5 8-4.5l2.5-4c1-1.5 3.5-1.5 4.5 0L21 7l-2.5.8c.2 5.2-3.3 9.7-9 10.2L6 18.5l1.5-3z"/>)"},
        {"lock", R"(<rect x="5" y="10.5" width="14" height="10" rx="1.5"/><path d="M8 10.5V7.5a4 4 0 0 1 8 0v3M12 14.5v2.5"/>)"},
        {"crowd", R"(<circle cx="7" cy="8" r="2.5"/><circle cx="17" cy="8" r="2.5"/><circle cx="12" cy="6.5" r="2.7"/>)"
                  R"(<path d="M2.5 18.5c.4-3 2.2-5 4.5-5M21.5 18.5c-.4-3-2.2-5-4.5-5M6.5 20c.5-3.7 2.6-6 5.5-6s5 2.3 5.5 6"/>)"},
        {"timer", R"(<circle cx="12" cy="13.5" r="7.5"/><path d="M12 9.5v4l2.5 2.5M9.5 2.5h5M12 2.5V6"/>)"},
        {"file", R"(<path d="M6 2.5h8.5l4 4v15H6z"/><path d="M14.5 2.5v4h4M9 11.5h6.5M9 15h6.5M9 18.5h4"/>)"},
        {"units", R"(<rect x="3" y="4" width="7.5" height="7.5" rx="1"/><rect x="13.5" y="4" width="7.5" height="7.5" rx="1"/>)"
                  R"(<rect x="3" y="13.5" width="7.5" height="7.5" rx="1"/><rect x="13.5" y="13.5" width="7.5" height="7.5" rx="1"/>)"},
        {"x", R"(<path d="M6 6l12 12M18 6 6 18"/>)"},
        {"site", R"(<path d="M3.5 20.5h17M5.5 20.5V10L12 5l6.5 5v10.5"/><path d="M10 20.5v-5h4v5"/>)"},
        {"cops", R"(<path d="M12 2.8 5.5 5.5v5c0 4.2 2.8 7.3 6.5 8.7 3.7-1.4 6.5-4.5 6.5-8.7v-5z"/>)"
                 R"(<path d=")" + std::string(STAR5) + R"svg(" transform="translate(6 5) scale(.5)" fill="currentColor" stroke="none"/>)svg"},
        {"gun", R"(<path d="M2.5 9.5h16l2.5-2v4H9.5l-1.5 5H4.5l1.5-5H2.5z"/><path d="M12 11.5v2.5h-2"/>)"},
        {"gas", R"(<rect x="8" y="8" width="8" height="12.5" rx="2"/><path d="M10 8V5.5h4V8M12 5.5V3.5h3"/>)"
                R"(<path d="M5 6c-1.5 1-1.5 3 0 4M19 6c1.5 1 1.5 3 0 4"/>)"},
        {"smoke", R"(<path d="M6.5 18.5a4 4 0 0 1 .4-8 5.5 5.5 0 0 1 10.4 1.3 3.4 3.4 0 0 1 .2 6.7z"/>)"},
        {"truck", R"(<path d="M2.5 6.5h11v10h-11zM13.5 10h4.5l3.5 3.5v3h-8z"/>)"
                  R"(<circle cx="6.5" cy="17.5" r="2"/><circle cx="17" cy="17.5" r="2"/>)"},
        {"drone", R"(<rect x="9" y="10" width="6" height="4" rx="1"/><path d="M9 11 5.5 7.5M15 11l3.5-3.5M9 13l-3.5 3.5M15 13l3.5 3.5"/>)"
                  R"(<circle cx="5" cy="7" r="2.5"/><circle cx="19" cy="7" r="2.5"/><circle cx="5" cy="17" r="2.5"/><circle cx="19" cy="17" r="2.5"/>)"},
        {"anger", R"(<circle cx="12" cy="12" r="9"/><path d="M7.5 9l3 1.5M16.5 9l-3 1.5M8.5 16.5c2-1.8 5-1.8 7 0"/>)"},
        {"fear", R"(<circle cx="12" cy="12" r="9"/><circle cx="9" cy="10" r="1"/><circle cx="15" cy="10" r="1"/>)"
                 R"(<ellipse cx="12" cy="15.5" rx="2" ry="2.5"/>)"},
        {"plus", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"star", R"(<path d=")" + std::string(STAR5) + R"("/>)"},
        {"a_officer", R"(<path d="M6 10.5c0-4 2.7-6.5 6-6.5s6 2.5 6 6.5z"/><path d="M5 10.5h14M8.5 13.5c.8 3 2 4.5 3.5 4.5s2.7-1.5 3.5-4.5"/>)"
                      R"(<path d="M4.5 21c1-2.3 3.5-3.5 7.5-3.5s6.5 1.2 7.5 3.5"/>)"},
        {"a_shield", R"(<rect x="6" y="3" width="12" height="18" rx="2"/><path d="M6 8h12M12 8v13"/>)"},
        {"a_weapons", R"(<path d="M3 17.5 15.5 5l3.5 3.5L6.5 21zM14 11l-2-2M17.5 3.5l3 3"/>)"},
        {"a_truck", R"(<path d="M2.5 7h10.5v9.5H2.5zM13 10h4.5l4 3.5v3H13z"/><path d="M7 7V4.5l6-1"/>)"
                    R"(<circle cx="6.5" cy="17.5" r="2"/><circle cx="17" cy="17.5" r="2"/>)"},
        {"a_drone", R"(<path d="M9.5 11h5v3h-5zM4 8h6M14 8h6M7 8v3.5h2.5M17 8v3.5h-2.5M12 14v3"/><circle cx="12" cy="18.5" r="1.5"/>)"},
        {"a_intel", R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="m15.5 15.5 5 5M8 10.5h5M10.5 8v5"/>)"},
        {"dice", R"(<rect x="4" y="4" width="16" height="16" rx="3"/>)"
                 R"(<circle cx="8.5" cy="8.5" r="1.3" fill="currentColor" stroke="none"/><circle cx="15.5" cy="15.5" r="1.3" fill="currentColor" stroke="none"/>)"
                 R"(<circle cx="12" cy="12" r="1.3" fill="currentColor" stroke="none"/>)"},
        {"reset", R"(<path d="M5 12a7 7 0 1 0 2.1-5"/><path d="M4.5 4.5v4h4"/>)"},
        {"talk", R"(<path d="M4 5.5h16v10H10l-4.5 4v-4H4z"/><path d="M8 9.5h8M8 12.5h5"/>)"},
        {"signal", R"(<path d="M5 19v-3M9.5 19v-6M14 19v-9M18.5 19V5"/>)"},
        {"fort", R"(<path d="M3.5 20.5v-13h3v2.5h3V7.5h5V10h3V7.5h3v13z"/><path d="M10 20.5v-5h4v5"/>)"},
        {"skip", R"(<path d="M5.5 6v12l8.5-6z"/><path d="M18.5 6v12"/>)"},
        {"phone", R"(<rect x="7" y="2.5" width="10" height="19" rx="2"/><path d="M10.5 18.5h3"/>)"},
    };
    // Returning a reference matters to body(): its views point into these strings, and a copy of
    // the map would die with the call and leave them dangling.
    return table;
}

// The match is exact and case-sensitive. The returned view stays valid until the table is
// destroyed at program exit, so callers may keep it without copying.
std::string_view MetaIcons::body(std::string_view name) {
    const auto& t = I();
    // Uses find() rather than operator[], which would insert an empty entry for an unknown name
    // and does not compile on a constant map.
    auto it = t.find(name);
    // An unknown name gives a default view, whose size is 0 and whose data() is null, so test it
    // with empty() before passing the pointer on. For "plus" the result is the single path element
    // that draws a cross from 5 to 19 on both axes.
    return it == t.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace zk
