/*
 * Flattens the card numbers, the cast keys and a table of people with their moods into one list of
 * picture paths. The spans in that table point into constexpr arrays that live for the whole run,
 * so the span from officials() may be kept.
 */
#include "tools/chars/portrait_paths.h"

namespace zk::chars_gen {

namespace {

constexpr std::string_view PRESIDENT[] = {"listening", "questioning", "angry", "decisive"};
constexpr std::string_view CHIEF[] = {"urgent", "neutral"};
constexpr std::string_view ADVISOR[] = {"alarmed", "explaining"};
constexpr std::string_view COMMANDER[] = {"explaining", "warning"};
constexpr std::string_view DIRECTOR[] = {"warning", "explaining"};
constexpr std::string_view ARMY[] = {"warning"};

constexpr OfficialMoods OFFICIALS[] = {
    {"president", PRESIDENT},         {"chief_of_staff", CHIEF},          {"communications_advisor", ADVISOR},
    {"public_order_commander", COMMANDER}, {"intelligence_director", DIRECTOR}, {"army_commander", ARMY},
};

}  // namespace

std::span<const OfficialMoods> officials() { return OFFICIALS; }

std::vector<std::string> portrait_paths() {
    std::vector<std::string> out;
    for (int i = 1; i <= CARD_PORTRAITS; ++i) out.push_back("assets/ui/portraits/p" + std::to_string(i) + ".png");
    for (std::string_view c : CAST) out.push_back("assets/gen/meta/chars/" + std::string(c) + ".webp");
    // One path per mood: 6 cards, 5 cast keys and 4+2+2+2+2+1 = 13 moods make 24 entries.
    for (const OfficialMoods& o : OFFICIALS)
        for (std::string_view m : o.moods)
            out.push_back("assets/gen/meta/intro/ch/" + std::string(o.id) + "/" + std::string(m) + ".webp");
    return out;
}

}  // namespace zk::chars_gen
