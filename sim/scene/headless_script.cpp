/*
 * Feeds a headless battle its scripted actions and copies the running tally into the result line.
 */
#include "sim/scene/headless_script.h"

#include "engine/core/user_files.h"

namespace zk {

void HeadlessScript::setup(const GameSim& s, const std::optional<std::string>& auto_text) {
    // A present but empty text still wins, so --auto= without a value keeps debug.cfg from being
    // read.
    if (auto_text) {
        _script.set_text(*auto_text);
        _script.announce();
    } else if (_script.load_file(engine::user_path("debug.cfg"))) {
        _script.announce();
    }
    _tally.observe(s);
}

void HeadlessScript::add_to(engine::Json& report) const {
    report["spawned"] = _tally.spawned;
    report["peak_live"] = _tally.peak_live;
    report["fled"] = _tally.fled;
    report["left"] = _tally.left;
    report["arrests"] = _tally.arrests;
    report["officers_down"] = _tally.officers_down;
    report["thrown"] = _tally.projectiles;
    report["clouds"] = _tally.clouds;
    report["riot"] = _tally.riot;
}

}  // namespace zk
