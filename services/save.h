#pragma once
// Save: the game's one persistent store, a JSON object in memory mirrored to "save.json" in the
// user-data folder (or another path from "--save=", or nowhere with "--save=none").
//
// - The file is read when the service is made, before any other service initialises.
// - Changes are coalesced: any number of setv calls in one frame cost one write at the end of
//   that frame (a deferred call on the scene tree). A close request, going to the background and
//   the service's destruction carry out a pending write at once.
// - Writes are atomic (temporary file, sync, rename) and the previous file is kept as
//   "save.json.bak", unless it holds less progress than the backup already does and no reset
//   asked for that. The dirty flag is cleared only once the new file is in place; a failed write
//   is logged and told to the player once, the store stays in memory and the write is retried
//   after a delay that doubles up to a minute.
// - A file that does not parse as a JSON object (or is too big, or nested too deep) is moved
//   aside under a new name (never overwritten; only regular files are moved) and the store
//   starts from the backup when that reads, else empty. A missing file also starts from a good
//   backup. Either is said once in the log and once to the player.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace zk {

class DeviceLink;

class Save : public engine::Node {
  public:
    using Json = engine::Json;
    // Writes data to path atomically; false with a reason on failure. Tests swap it.
    using Writer = std::function<bool(const std::string& path, const std::string& data, std::string* err)>;

    // The known top-level keys (the quality migration marker "q_auto_v2" is not one of them).
    static constexpr std::string_view KEYS[] = {"campaign",   "intro_seen", "intro_choice", "lang",
                                                "prefs",      "audio",      "loadout",      "shield_v2",
                                                "officer_v2", "cast_first"};
    static constexpr const char* FILE_NAME = "save.json";
    static constexpr const char* BACKUP_SUFFIX = ".bak";
    // A save file bigger than this is refused as bad (and never written).
    static constexpr size_t MAX_BYTES = 4u << 20;
    static constexpr double RETRY_FIRST = 1.0, RETRY_MAX = 60.0;  // seconds between failed writes

    // What the player should be told once about the save, on the home screen.
    enum class Notice { None, Restored, StartedFresh, Unwritable, NoFolder };

    // The reason a "--save=" path cannot be used (something other than a regular file stands
    // there), else empty. The game refuses to start with such a path.
    static std::string check_path_arg(const std::optional<std::string>& path_arg);

    // path_arg as Args::save_path(): nullopt for the default file, "" for no file, else a path.
    explicit Save(std::optional<std::string> path_arg);
    // Reads the path from the user arguments.
    Save();
    ~Save() override;

    const std::string& path() const { return _path; }  // empty when there is no file
    bool in_memory() const { return _path.empty(); }
    const Json& data() const { return _data; }
    bool dirty() const { return _dirty; }

    Json getv(std::string_view key, Json fallback = nullptr) const;
    void setv(std::string_view key, Json value);
    bool has(std::string_view key) const;
    void erase(std::string_view key);
    // Assignment by member name: carried out as setv for a known key or one already stored;
    // any other name is refused (false) and nothing changes.
    bool assign(std::string_view key, Json value);
    // Writes the store now; true when it is on disk (or there is no file). Clears the dirty flag
    // only on success.
    bool flush();

    // The preferences record: defaults with the stored ones laid over; a fresh value.
    Json prefs() const;
    void set_pref(const std::string& key, Json value);
    std::string quality_choice() const;
    void set_quality(const std::string& choice);

    // Runs the one-time quality migration; called once every global service exists.
    void init();

    void set_writer(Writer w) { _writer = std::move(w); }

    // The pending notice for the player; cleared by taking it.
    Notice take_notice() { return std::exchange(_notice, Notice::None); }
    Notice notice() const { return _notice; }
    void tell(Notice n) { _notice = n; }
    // The player reset their progress: the next writes may leave a backup holding less.
    void allow_shrink() { _shrink_ok = true; }

    // How much a store holds, to tell whether replacing the backup with it would lose progress.
    struct Extent {
        unsigned keys = 0;  // bit i: KEYS[i] is stored
        size_t done = 0, best = 0;
        static Extent of(const Json& store);
        bool less_than(const Extent& o) const;
    };

    engine::Signal<std::string> prefs_changed;

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    void load();
    bool rotate_backup();
    void schedule();
    void flush_if_dirty();
    DeviceLink* device() const;
    std::string tier_name() const;
    bool mobile() const;

    std::string _path;
    Json _data = Json::object();
    bool _dirty = false;
    bool _scheduled = false;  // a deferred flush is queued on the tree
    bool _failed = false;     // the last write failed; retry after _retry_in
    bool _fail_logged = false;
    bool _told_unwritable = false;
    double _retry_in = 0.0, _retry_delay = RETRY_FIRST;
    Notice _notice = Notice::None;
    bool _shrink_ok = false;
    std::optional<Extent> _disk, _bak;  // what the file and its backup hold (nullopt: nothing)
    bool _disk_bad = false;  // the file on disk is unreadable and still in place
    Writer _writer;
    engine::ScopedConnection _on_close, _on_focus;
};

}  // namespace zk
