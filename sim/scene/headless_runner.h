#pragma once
// The headless runner: zarmouk --headless [--stage=N] [--seconds=S] [--seed=K] plays one battle
// on the headless scene tree and prints its report as one JSON line on standard output, with the
// wall-clock figures on a separate line on standard error.
#include <optional>
#include <string>

#include "engine/core/args.h"
#include "sim/scene/headless_battle.h"

namespace zk {

class HeadlessRunner {
public:
    // Options from the arguments; nullopt with a one-line reason in err when one is malformed.
    static std::optional<BattleRunOptions> parse(const engine::Args& args, std::string* err);
    // Runs the battle and prints; returns the exit code (2 for bad arguments).
    static int run(const engine::Args& args);
};

}  // namespace zk
