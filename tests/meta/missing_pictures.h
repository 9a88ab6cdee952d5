#pragma once
// Collects the picture paths the game logs as missing while it reads the build's content folder,
// and the stand-in tables of what the build draws, for the picture walks of the screens and HUD.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "tools/art/art_catalog.h"
#include "tools/chars/portrait_paths.h"

namespace zk::test {

class MissingPictures {
public:
    MissingPictures() : _roots(engine::Resources::roots()) {
        engine::Resources::set_roots({ZK_BINARY_DIR});
        engine::Resources::clear_cache();
        _old = engine::set_log_sink([this](std::string_view line) {
            const std::string_view key = "image_missing path=\"";
            if (auto at = line.find(key); at != std::string_view::npos) {
                const auto from = at + key.size();
                missing.insert(std::string(line.substr(from, line.find('"', from) - from)));
            }
        });
    }
    ~MissingPictures() {
        engine::set_log_sink(_old);
        engine::Resources::set_roots(_roots);
        engine::Resources::clear_cache();
    }
    MissingPictures(const MissingPictures&) = delete;
    MissingPictures& operator=(const MissingPictures&) = delete;

    // Every picture that the build's generators draw.
    static std::set<std::string> drawn() {
        std::set<std::string> out;
        for (const art::Picture& p : art::catalog()) out.insert(p.path);
        for (const std::string& p : chars_gen::portrait_paths()) out.insert(p);
        return out;
    }
    // Fails on each missing picture that the build draws; names the others for the log.
    void expect_none_drawn() const {
        const std::set<std::string> made = drawn();
        for (const std::string& path : missing) {
            EXPECT_FALSE(made.count(path)) << path << " is drawn at build time but missing from " << ZK_BINARY_DIR;
            if (!made.count(path)) std::printf("not a stand-in of the build's tables: %s\n", path.c_str());
        }
    }

    std::set<std::string> missing;

private:
    std::vector<std::string> _roots;
    engine::LogSink _old;
};

}  // namespace zk::test
