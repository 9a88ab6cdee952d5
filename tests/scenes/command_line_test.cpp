// The command line: known options pass, unknown ones and malformed values are refused in one
// line naming them, and --help lists every option the README shows.
#include "scenes/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace zk {
namespace {

// Wraps the bare option list in engine::Args and returns the refusal text, with nullopt meaning
// accepted. No program name goes first, so the first element is judged like the rest.
std::optional<std::string> check(const std::vector<std::string>& list) {
    return CommandLine::check(engine::Args(list));
}

TEST(CommandLine, AcceptsTheDocumentedForms) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so parsing it through a signed or
    // narrower type would break this row. An option with an equals sign and nothing after it
    // passes for --save and --auto, while a bare --save is refused in the next test.
    const std::vector<std::vector<std::string>> good = {
        {},
        {"--headless", "--stage=1", "--seconds=300", "--seed=18446744073709551615", "--auto=20:teargas,40:bang",
         "--loadout=waterCannon=1", "--save=none"},
        {"--screenshot=a.png", "--scene=armory", "--frames=30", "--css=915x412", "--mobile"},
        {"--intro", "--mute", "--save=/tmp/x.json", "--save=", "--auto="},
        {"--css=0x0", "--css=800x360"},  // the last one counts
    };
    for (const auto& args : good) EXPECT_EQ(check(args), std::nullopt) << ::testing::PrintToString(args);
}

TEST(CommandLine, RefusesUnknownMisshapenAndBadValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* names;  // the refusal names this
    };
    // The first row puts a known option after the unknown one, and the second misses a known name
    // by one letter. Zero and a number too large for 32 bits are both refused for --frames; 800x0
    // is refused although 0x0 is accepted above.
    const Case cases[] = {
        {{"--bogus", "--headless"}, "--bogus"},
        {{"--headles"}, "--headles"},
        {{"-h"}, "\"-h\""},
        {{"stage=1"}, "\"stage=1\""},
        {{"--mobile=yes"}, "--mobile takes no value"},
        {{"--stage"}, "--stage needs a value"},
        {{"--save"}, "--save needs a value"},
        {{"--stage=15"}, "--stage"},
        {{"--stage=one"}, "--stage"},
        {{"--seconds=-1"}, "--seconds"},
        {{"--seed=x"}, "--seed"},
        {{"--loadout=warp=9"}, "warp"},
        {{"--scene=menu"}, "--scene"},
        {{"--frames=0"}, "--frames"},
        {{"--frames=99999999999"}, "--frames"},
        {{"--css=800"}, "--css"},
        {{"--css=800x0"}, "--css"},
        {{"--screenshot="}, "--screenshot"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> err = check(c.args);
        // An assertion, not an expectation, because the next lines dereference the optional. The
        // first case wrongly accepted therefore ends the test.
        ASSERT_TRUE(err) << ::testing::PrintToString(c.args);
        EXPECT_NE(err->find(c.names), std::string::npos) << *err;
        EXPECT_EQ(err->find('\n'), std::string::npos) << "one line: " << *err;
    }
}

TEST(CommandLine, HelpListsEveryOptionTheReadmeShows) {
    std::ifstream f(std::string(ZK_SOURCE_DIR) + "/README.md");
    std::stringstream ss;
    ss << f.rdbuf();
    // The game's options are listed under "Other ways to start" (the install section shows cmake's).
    const std::string all = ss.str();
    const size_t from = all.find("Other ways to start");
    ASSERT_NE(from, std::string::npos);
    // If no later heading follows, find returns npos and npos - from is still a huge count, which
    // substr cuts at the end of the text.
    const std::string readme = all.substr(from, all.find("\n## ", from) - from);
    std::set<std::string> shown;
    // The group takes lowercase letters, so "--stage=1" yields "stage", and the set folds repeated
    // mentions into one.
    const std::regex opt("--([a-z]+)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), opt); it != std::sregex_iterator(); ++it)
        shown.insert((*it)[1]);
    // Without this floor a reworded README that matched nothing would let the loop below pass
    // without checking anything.
    ASSERT_GE(shown.size(), 10u);
    const std::string usage = CommandLine::usage();
    for (const std::string& name : shown) {
        EXPECT_NE(usage.find("  --" + name), std::string::npos) << name << " is in the README but not in --help";
        // A bare name may rightly be refused for lacking its value, as "--stage" is, so the check
        // looks for the word "unknown" instead of demanding acceptance.
        EXPECT_EQ(check({"--" + name}).value_or("").find("unknown"), std::string::npos) << name;
    }
    // rfind with position 0 can match just at the start, which makes this a prefix test.
    EXPECT_EQ(CommandLine::version().rfind("zarmouk ", 0), 0u);
}

}  // namespace
}  // namespace zk
