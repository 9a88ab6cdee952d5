#pragma once
// Scripted battle actions for unattended runs: the "auto" key of section "game" in "debug.cfg"
// (or the headless runner's --auto=), a comma-separated list of "seconds:action" entries.
// The game scene root and the headless runner both run them once per frame.
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class GameSim;

struct AutoAction {
    double at = 0;       // sim time in seconds
    std::string action;  // "teargas", "smoke", "bang", "fire" or an operation id
};

class AutoScript {
public:
    // Entries of a list such as "10:teargas, 5:bang": empty entries and entries that do not split
    // into exactly two parts at ':' are skipped; seconds that are no number count as 0. Sorted
    // by time, equal times in list order.
    static std::vector<AutoAction> parse(std::string_view text);
    // Reads section "game" key "auto" of a configuration file; false (and no actions) when the
    // file is missing or unreadable.
    bool load_file(const std::string& path);
    // Replaces the actions with a parsed list.
    void set_text(std::string_view text);

    // The list as printed after "GAMEDEBUG auto ".
    std::string describe() const;
    // Prints "GAMEDEBUG auto <list>"; callers print it once, after a file or --auto= was read.
    void announce() const;

    // Runs every action whose time has come (at <= now of the sim), in order: selects squad 1
    // alone when it exists and is not selected, performs the action and prints
    // "GAMEDEBUG <action> at <now>". Returns how many ran.
    int run_due(GameSim& sim);

    bool empty() const { return _next >= _list.size(); }
    const std::vector<AutoAction>& actions() const { return _list; }

private:
    std::vector<AutoAction> _list;
    size_t _next = 0;  // first action not yet run
};

}  // namespace zk
