#pragma once
// The city kit tables: which kit pieces exist, their category and size, and the walk-blocking
// footprint of each. The layout generator reads them; their key order counts (the generated houses
// are listed in table order), and every value decides where obstacles stand, so the tables are
// frozen here: changing an entry reshuffles the districts and the golden layout files with them.
//
// kit_info: kit id -> {"cat": category text, "size": [width x, depth z, height]} (metres).
// kit_foot: kit id -> [ox, oz, hx, hz], the blocking box at scale 1 in the piece's own frame.
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace zk {

class KitTables {
  public:
    KitTables() = delete;

    static constexpr std::string_view CAT_BUILDING = "ساختمان";
    static constexpr std::string_view CAT_STREET = "خیابان و بلوار";
    static constexpr std::string_view CAT_FURNITURE = "مبلمان شهری";
    static constexpr std::string_view CAT_VEHICLE = "خودرو";

    // The built-in tables (made once, then shared).
    static const engine::Json& info();
    static const engine::Json& foot();

    // Writes kit_info.json and kit_foot.json into dir; false (and the reason) when a file fails.
    static bool write(const std::string& dir, std::string* err = nullptr);
};

}  // namespace zk
