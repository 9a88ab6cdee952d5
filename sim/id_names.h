#pragma once
// Made-up identities for the drones' identification feed: given names, family names and
// addresses, each in Persian script and in Latin letters at the same index. Every entry is
// invented; none names a real person or a real address.
#include <array>
#include <string_view>

namespace zk {

struct IdNames {
    struct Pair {
        std::string_view fa;
        std::string_view en;
    };

    static constexpr int MALE = 13;    // given names [0, MALE) are male
    static constexpr int FEMALE = 11;  // given names [MALE, MALE + FEMALE) are female
    static constexpr int GIVEN = MALE + FEMALE;
    static constexpr int FAMILY = 22;
    static constexpr int AREAS = 10;

    static const std::array<Pair, GIVEN> given;
    static const std::array<Pair, FAMILY> family;
    // Persian: city and district, lane or street, plate; English: house number and street, city
    // and district.
    static const std::array<Pair, AREAS> areas;

    // Fixed, partly masked part of the phone line ("TEL " + this + " NN").
    static constexpr std::string_view PHONE_MASK = "093-71**";
};

}  // namespace zk
