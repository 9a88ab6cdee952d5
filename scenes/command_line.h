#pragma once
// The game's command line: the options it knows with their usage lines, and the check that
// refuses an unknown option or a malformed value in one line before anything starts.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/args.h"

namespace zk {

class CommandLine {
public:
    struct Option {
        const char* name;   // without the leading "--"
        const char* value;  // what the value stands for ("N", "FILE.png"); nullptr for a switch
        const char* help;
    };
    static const std::vector<Option>& options();
    // The text of --help: every option with one line each.
    static std::string usage();
    // "zarmouk 0.1.0"
    static std::string version();
    // nullopt when every argument is a known option of the right shape with a valid value; else
    // the reason, one line naming the argument.
    static std::optional<std::string> check(const engine::Args& args);
    // What the game does before starting: prints the usage or the version (exit code 0) or
    // refuses the arguments (exit code 2); nullopt when the game should start.
    static std::optional<int> handle(const engine::Args& args);
};

}  // namespace zk
