/*
 * Builds diagnostic lines and sends them to one process-wide output, the installed sink or
 * standard error. Both log functions end in emit(), which shares a mutex with set_log_sink, so
 * lines from several threads do not mix.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace zk::engine {

namespace {
std::mutex g_mutex;
LogSink g_sink;

// The lock is held while the sink runs and is not recursive, so a sink must not log or replace
// itself.
void emit(std::string_view line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace

void log_line(std::string_view tag, std::string_view fields) {
    std::string line(tag);
    if (!fields.empty()) {
        line += ' ';
        line += fields;
    }
    emit(line);
}

void log_text(std::string_view text) { emit(text); }

std::string strf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring pass uses up ap, so the writing pass needs its own copy.
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

LogSink set_log_sink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

}  // namespace zk::engine
