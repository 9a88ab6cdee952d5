// The three districts against their golden layout files. A change to the kit tables or to the
// generator reshuffles the city; when that is intended, rewrite the files with
//   layout_dump --out=tests/fixtures/world
// and review the new PNGs next to them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/json.h"
#include "world/city_layout.h"
#include "world/kit_tables.h"

namespace zk {
namespace {

using engine::Json;

// Same shape, keys in the same order, same texts and flags, numbers within 1e-9.
void expect_same(const Json& got, const Json& want, const std::string& path, int& reported) {
    if (reported > 10) return;
    auto fail = [&](const std::string& why) {
        ++reported;
        ADD_FAILURE() << path << ": " << why << " (got " << engine::dump_json(got).substr(0, 120) << ", want "
                      << engine::dump_json(want).substr(0, 120) << ")";
    };
    if (got.is_number() && want.is_number()) {
        if (std::abs(got.get<double>() - want.get<double>()) > 1e-9) fail("number differs");
        return;
    }
    if (got.type() != want.type()) return fail("type differs");
    if (got.is_object()) {
        if (got.size() != want.size()) return fail("key count differs");
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            if (g.key() != w.key()) return fail("key " + g.key() + " in place of " + w.key());
            expect_same(g.value(), w.value(), path + "." + w.key(), reported);
        }
    } else if (got.is_array()) {
        if (got.size() != want.size()) return fail("length differs");
        for (size_t i = 0; i < want.size(); ++i)
            expect_same(got[i], want[i], path + "[" + std::to_string(i) + "]", reported);
    } else if (got != want) {
        fail("value differs");
    }
}

TEST(LayoutGolden, DistrictsMatchTheirFiles) {
    for (const char* id : {"base", "emergency", "harbour"}) {
        const std::string file = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/world/layout_" + id + ".json";
        std::string err;
        const std::optional<Json> want = engine::load_json_file(file, &err);
        ASSERT_TRUE(want.has_value()) << file << ": " << err;
        CityLayout l(id, KitTables::info(), KitTables::foot());
        l.build();
        int reported = 0;
        expect_same(l.to_dict(), *want, id, reported);
    }
}

// The tables as written to the content folder give the same city as the built-in ones.
TEST(LayoutGolden, WrittenKitTablesGiveTheSameCity) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zk_kit_" + std::to_string(::getpid()));
    std::string err;
    ASSERT_TRUE(KitTables::write(dir.string(), &err)) << err;
    const std::optional<Json> info = engine::load_json_file((dir / "kit_info.json").string());
    const std::optional<Json> foot = engine::load_json_file((dir / "kit_foot.json").string());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(info && foot);
    EXPECT_EQ(info->begin().key(), KitTables::info().begin().key());
    CityLayout from_files("harbour", *info, *foot), built_in("harbour", KitTables::info(), KitTables::foot());
    from_files.build();
    built_in.build();
    EXPECT_EQ(engine::dump_json(from_files.to_dict()), engine::dump_json(built_in.to_dict()));
}

}  // namespace
}  // namespace zk
