#pragma once
// Command-line (user) arguments: "--key=value" and "--flag"; the last occurrence of a key wins.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk::engine {

class Args {
public:
    // One "--key=value" (value set, possibly empty) or "--key" (no value), in command-line order.
    struct Option {
        std::string key;
        std::optional<std::string> value;
    };

    Args() = default;
    Args(int argc, const char* const* argv);
    explicit Args(const std::vector<std::string>& list);

    // The value of "--key=value" (last wins); nullopt when absent or given without a value.
    std::optional<std::string> value(std::string_view key) const;
    // True when "--key" or "--key=..." was given.
    bool has(std::string_view key) const;
    // Integer or real value; nullopt when absent or not a whole valid number.
    std::optional<long long> int_value(std::string_view key) const;
    std::optional<double> real_value(std::string_view key) const;

    // "--save=": nullopt when absent (default save path); "" when "none" (no file); else the path.
    std::optional<std::string> save_path() const;
    // "--css=WxH": nullopt when absent or malformed (both sides positive whole numbers).
    std::optional<std::pair<int, int>> css() const;
    bool intro() const { return has("intro"); }
    bool mobile() const { return has("mobile"); }
    bool mute() const { return has("mute"); }
    bool headless() const { return has("headless"); }
    std::optional<std::string> screenshot() const { return value("screenshot"); }

    const std::vector<Option>& options() const { return _items; }
    // Arguments that did not start with "--".
    const std::vector<std::string>& positional() const { return _positional; }
    const std::vector<std::string>& raw() const { return _raw; }

    // The process-wide arguments (set once by main; empty in tests unless set).
    static const Args& user();
    static void set_user(Args a);

private:
    void parse();
    const Option* last(std::string_view key) const;
    std::vector<std::string> _raw;
    std::vector<Option> _items;
    std::vector<std::string> _positional;
};

}  // namespace zk::engine
