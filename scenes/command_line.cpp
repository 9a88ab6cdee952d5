/*
 * Holds one table of options that drives both the help text and the checking of arguments.
 * handle() answers help and version first, then passes everything else to check(). That tests the
 * shape of each argument against the table, then the values the headless runner parses, then those
 * of the window modes. The first problem found becomes the message, and the later steps rely on
 * the earlier ones having passed.
 */
#include "scenes/command_line.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "scenes/scene_classes.h"
#include "sim/scene/headless_runner.h"

namespace zk {

namespace {

// The pointer leads into the static table, so it stays valid after the call; null means the name
// is unknown.
const CommandLine::Option* find_option(const std::string& name) {
    for (const CommandLine::Option& o : CommandLine::options())
        if (name == o.name) return &o;
    return nullptr;
}

// The values that only the picture and window modes read.
std::optional<std::string> check_window_values(const engine::Args& args) {
    if (auto scene = args.value("scene")) {
        const auto names = SceneClasses::names();
        // The accepted names come from SceneClasses, not from the help text, so a scene added
        // there is accepted here, while its help line has to be edited by hand.
        if (std::none_of(names.begin(), names.end(), [&](const char* n) { return *scene == n; })) {
            std::string list;
            for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
            return engine::strf("--scene must be one of %s (not \"%s\")", list.c_str(), scene->c_str());
        }
    }
    if (args.has("frames")) {
        const std::optional<long long> n = args.int_value("frames");
        // The upper bound matters because game_main later casts the number to int: 0 is refused, 1
        // passes, and anything above the largest int is refused instead of being cut short.
        if (!n || *n < 1 || *n > std::numeric_limits<int>::max())
            return std::string("--frames must be a whole number of frames above 0");
    }
    if (args.has("css") && !args.css())
        return std::string("--css must be a size WxH of two whole numbers above 0, such as 800x360");
    // value() can be dereferenced because check() has already refused a --screenshot without a
    // value; this catches an empty name.
    if (args.has("screenshot") && args.value("screenshot")->empty())
        return std::string("--screenshot needs a file name");
    return std::nullopt;
}

}  // namespace

// Built on the first call and shared from then on. A null value marks a switch, which check()
// relies on, and the order here is the order in the help. A new option needs an entry, or check()
// refuses it as unknown.
const std::vector<CommandLine::Option>& CommandLine::options() {
    static const std::vector<Option> list = {
        {"headless", nullptr, "play a battle without a window and print its result as one JSON line"},
        {"stage", "N", "the stage to play, 1 to 14 (default: the campaign's current stage)"},
        {"seconds", "S", "sim seconds a headless battle plays at most (default 300)"},
        {"seed", "N", "the battle's random seed, to replay a battle exactly"},
        {"auto", "LIST", "scripted battle actions, such as \"20:teargas,40:bang\""},
        {"loadout", "KEY=N,...", "changes to the force allocation, such as waterCannon=1"},
        {"save", "PATH|none", "the save file to use, or none to read and write no file"},
        {"screenshot", "FILE.png", "draw off-screen and write a picture of the last frame"},
        {"scene", "NAME", "the scene to open: splash, home, game, intro or armory"},
        {"frames", "N", "frames drawn before the picture (default 3)"},
        {"css", "WxH", "the window size, laid out as on a device of that size (touch layout)"},
        {"mobile", nullptr, "lay the game out as on a phone"},
        {"intro", nullptr, "play the briefing on entering the home screen"},
        {"mute", nullptr, "start silent (for this run only)"},
        {"help", nullptr, "show this help and exit"},
        {"version", nullptr, "show the version and exit"},
    };
    return list;
}

std::string CommandLine::usage() {
    std::string out =
        "Usage: zarmouk [OPTION]...\n"
        "ZARMOUK, a real-time tactics game. Without options it opens the game in a window.\n\n";
    for (const Option& o : options()) {
        std::string left = std::string("  --") + o.name;
        if (o.value) left += std::string("=") + o.value;
        // Pads the left part to column 26, or by two spaces if it is longer: "  --mute" has 8
        // characters and gets 18 spaces, while a left part of 30 would grow to 32 and push its
        // help text right.
        left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
        out += left + o.help + "\n";
    }
    out += engine::strf(
        "\nThe game reads its content from share/zarmouk in its install prefix (../share/zarmouk\n"
        "from the executable's folder), or from the folder that %s names.\n"
        "Progress is saved in $XDG_DATA_HOME/zarmouk/ (by default ~/.local/share/zarmouk/).\n",
        engine::Resources::CONTENT_ENV);
    return out;
}

std::string CommandLine::version() { return std::string("zarmouk ") + ZK_VERSION; }

std::optional<std::string> CommandLine::check(const engine::Args& args) {
    if (!args.positional().empty())
        return engine::strf("unexpected argument \"%s\" (options start with --; see zarmouk --help)",
                            args.positional().front().c_str());
    // Stops at the first bad option in the order of args.options(). With this table --mute=1 is
    // refused because mute is a switch, and --seed alone because it needs a value.
    for (const engine::Args::Option& given : args.options()) {
        const Option* o = find_option(given.key);
        if (!o) return engine::strf("unknown option --%s (see zarmouk --help)", given.key.c_str());
        if (!o->value && given.value) return engine::strf("--%s takes no value", o->name);
        if (o->value && !given.value) return engine::strf("--%s needs a value: --%s=%s", o->name, o->name, o->value);
    }
    std::string err;
    // Only the error text is used; the parsed result is dropped. It runs in every mode, so a value
    // the headless parser rejects also stops a windowed start.
    if (!HeadlessRunner::parse(args, &err)) return err;
    return check_window_values(args);
}

// Help and version come before the check, so --help together with an unknown option still prints
// the usage and returns 0.
std::optional<int> CommandLine::handle(const engine::Args& args) {
    if (args.has("help")) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (args.has("version")) {
        std::printf("%s\n", version().c_str());
        return 0;
    }
    if (auto err = check(args)) {
        std::fprintf(stderr, "zarmouk: %s\n", err->c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace zk
