#pragma once
// Diagnostic lines. Lines go to standard error (standard output stays free for the headless
// runner's result line); tests may install a sink to capture them.
#include <functional>
#include <string>
#include <string_view>

namespace zk::engine {

// A tagged line: "TAG key=value ..." with tags such as GAMELOG, GAMECAM, GAMEDEBUG, DEVICE.
void log_line(std::string_view tag, std::string_view fields);
// A plain warning or message, printed as is.
void log_text(std::string_view text);
// printf-style convenience.
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(std::string_view line)>;
// Replaces the output (nullptr restores standard error); returns the previous sink.
LogSink set_log_sink(LogSink sink);

}  // namespace zk::engine
