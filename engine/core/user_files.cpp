/*
 * Finds the per-user data directory and reads, replaces and cleans up files with POSIX calls.
 * Reads accept only regular files and stop at a size cap. Writes go to a temporary file beside the
 * target, are flushed, and then take the target's name, so a reader sees the old content or the
 * new but not a mixture. A process that dies midway leaves its temporary behind, and
 * remove_stale_temporaries recognises it by the process id in its name.
 */
#include "engine/core/user_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace zk::engine {

namespace fs = std::filesystem;

bool make_dirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The result of create_directories is false for a directory that already exists, so the
    // outcome is judged by looking at the path afterwards.
    return fs::is_directory(dir, ec);
}

std::string user_data_dir() {
    std::string base;
    // A variable that is set but empty counts as unset.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.local/share";
    } else {
        base = ".";
    }
    std::string dir = base + "/zarmouk";
    if (make_dirs(dir)) return dir;
    // Static, so the failure is logged once although each user_path call tries again.
    static bool said = false;
    if (!said) {
        said = true;
        log_line("GAMELOG", "data_dir=unavailable path=" + dir + " files=off");
    }
    return {};
}

std::string user_path(const std::string& name) {
    const std::string dir = user_data_dir();
    // Without a directory the path is empty, which write_file_atomic refuses with "no file name".
    return dir.empty() ? std::string() : dir + "/" + name;
}

bool read_file(const std::string& path, std::string& out, size_t max_bytes, std::string* err) {
    auto fail = [&](const std::string& why) {
        if (err) *err = why;
        return false;
    };
    // Without O_NONBLOCK a pipe with no writer would block the open for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st{};
    // Checking the open descriptor rather than the path means the file tested is the very one
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    const auto too_big = [&](uintmax_t n) { return n > max_bytes; };
    if (too_big(static_cast<uintmax_t>(st.st_size))) {
        ::close(fd);
        return fail("bigger than " + std::to_string(max_bytes) + " bytes");
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        // The file may grow while it is read: read past its size, never past the cap.
        if (done == text.size()) {
            if (too_big(done)) break;
            // Asks for at most one byte beyond the cap, enough to detect an excess. With a cap of
            // 100 and a full buffer of 100, the size becomes 101: reading nothing more accepts the
            // file, reading one byte rejects it. A file that reports size 0 starts with up to 4096
            // bytes.
            text.resize(std::min<uintmax_t>(max_bytes == SIZE_MAX ? SIZE_MAX : max_bytes + 1,
                                            std::max<size_t>(done * 2, done + 4096)));
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Save the message before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (too_big(done)) return fail("bigger than " + std::to_string(max_bytes) + " bytes");
    text.resize(done);
    // Assigned only on success, so a failed read leaves the caller's string as it was.
    out = std::move(text);
    return true;
}

PathKind path_kind(const std::string& path) {
    struct stat st{};
    // stat follows symbolic links, so a dangling link counts as Missing. Errors other than ENOENT
    // give Other, because they do not show that the path is free.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Other;
    return S_ISREG(st.st_mode) ? PathKind::Regular : PathKind::Other;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    // True for directories as well; an error counts as absent.
    return fs::exists(path, ec);
}

bool write_file_atomic(const std::string& path, const std::string& data, std::string* err) {
    auto fail = [&](const std::string& why) {
        if (err) *err = why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    // The same directory keeps the rename within one file system, where it replaces the target in
    // one step. The process id keeps two processes from sharing a temporary.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp + ": " + std::strerror(errno));
    size_t done = 0;
    // write may accept only part of the data, so continue from where it stopped.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write " + tmp + ": " + why);
        }
        done += static_cast<size_t>(n);
    }
    // Flush before the rename; otherwise a crash could leave the new name pointing at incomplete
    // data.
    const bool synced = ::fsync(fd) == 0;
    // Kept because the close below may overwrite errno.
    const int sync_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const std::string why = std::strerror(synced ? errno : sync_errno);
        ::unlink(tmp.c_str());
        return fail("cannot flush " + tmp + ": " + why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail("cannot replace " + path + ": " + why);
    }
    // Make the rename itself durable.
    const std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so the current directory is used. Failing to open or
    // flush it does not fail the write, as the new content is already in place.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool rename_file(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int remove_stale_temporaries(const std::string& path) {
    if (path.empty()) return 0;
    const fs::path p(path);
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string stem = p.filename().string() + ".tmp";
    std::error_code ec;
    int removed = 0;
    // Uses the error_code forms, so an unreadable directory ends the loop instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For save.json only names such as save.json.tmp1234 pass, with one to ten characters
        // after the stem. The limit also bounds the number handed to stol.
        if (!name.starts_with(stem) || name.size() == stem.size() || name.size() > stem.size() + 10) continue;
        const std::string digits = name.substr(stem.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const long pid = std::stol(digits);
        // A process that still runs may be writing it (kill with signal 0 only asks).
        if (pid > 0 && pid <= INT32_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        struct stat st{};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace zk::engine
