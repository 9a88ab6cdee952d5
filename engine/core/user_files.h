#pragma once
// Files: the user-data folder ($XDG_DATA_HOME/zarmouk, else ~/.local/share/zarmouk), reads that
// report failure, and atomic writes (temporary file in the same folder, flush, sync, rename), so
// a crash mid-write never leaves a truncated file in place of the old one.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zk::engine {

// The user-data folder, created on first use; empty (and said once in the log) when no folder
// can be made, for instance because a file stands in its place.
std::string user_data_dir();
// A file name inside the user-data folder; empty when there is no folder, so that nothing is
// ever read from or written to the current directory instead.
std::string user_path(const std::string& name);

// Reads a regular file (following links) of at most max_bytes. Anything else (a folder, a pipe,
// a device) is refused without blocking; err (when given) says why.
bool read_file(const std::string& path, std::string& out, size_t max_bytes = SIZE_MAX, std::string* err = nullptr);
bool file_exists(const std::string& path);
// What stands at path, following links.
enum class PathKind { Missing, Regular, Other };
PathKind path_kind(const std::string& path);
// Writes data to path atomically. On failure the previous file is untouched, the temporary file
// is removed, false is returned and err (when given) says why.
bool write_file_atomic(const std::string& path, const std::string& data, std::string* err = nullptr);
// Renames from to to (replacing to); false on failure.
bool rename_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
bool make_dirs(const std::string& dir);
// Removes the temporaries that write_file_atomic(path) left behind when a process was killed
// mid-write (regular files named path + ".tmp" + the id of a process that no longer runs);
// returns how many went.
int remove_stale_temporaries(const std::string& path);

}  // namespace zk::engine
