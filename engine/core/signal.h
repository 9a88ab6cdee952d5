#pragma once
// Typed signals whose connections end when the receiver dies.
//
// - A receiver derives from Trackable (Node does); connect(receiver, fn) stops calling fn once the
//   receiver is destroyed, so no signal ever calls a dead object.
// - connect(fn) returns a Connection; ScopedConnection disconnects when it goes out of scope.
// - Emitting allocates nothing: slots connected during an emit are first called by the next emit,
//   slots disconnected during an emit are skipped at once and swept when the outermost emit ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zk::engine {

// Base for objects that receive signals: its token expires when the object dies.
class Trackable {
public:
    Trackable() : _life(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : _life(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;
    std::weak_ptr<void> life_token() const { return _life; }

private:
    std::shared_ptr<char> _life;
};

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void disconnect(uint64_t id) = 0;
};
}  // namespace detail

// Handle to one connection; copyable, does not disconnect on destruction.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : _core(std::move(core)), _id(id) {}
    void disconnect() {
        if (auto c = _core.lock()) c->disconnect(_id);
        _core.reset();
    }
    bool valid() const { return !_core.expired() && _id != 0; }

private:
    std::weak_ptr<detail::SignalCore> _core;
    uint64_t _id = 0;
};

// Disconnects when destroyed; move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _c(std::move(c)) {}  // NOLINT(google-explicit-constructor)
    ScopedConnection(ScopedConnection&& o) noexcept : _c(std::exchange(o._c, Connection{})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _c.disconnect();
            _c = std::exchange(o._c, Connection{});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { _c.disconnect(); }
    void disconnect() { _c.disconnect(); }

private:
    Connection _c;
};

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() : _core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Connects a free function or lambda; it lives until disconnected or the signal dies.
    Connection connect(Fn fn) { return add(std::move(fn), {}, false); }
    // Connects fn on behalf of receiver: fn is no longer called once receiver is destroyed.
    Connection connect(const Trackable& receiver, Fn fn) { return add(std::move(fn), receiver.life_token(), true); }

    void emit(Args... args) const {
        Core& c = *_core;
        std::shared_ptr<Core> keep = _core;  // a slot may destroy the signal's owner
        ++c.depth;
        const size_t n = c.slots.size();
        for (size_t i = 0; i < n; ++i) {
            Slot& s = c.slots[i];
            if (s.id == 0) continue;
            if (s.tracked && s.life.expired()) {
                s.id = 0;
                c.dirty = true;
                continue;
            }
            // Copy so a slot that disconnects itself (or grows the list) stays valid while it runs.
            Fn fn = s.fn;
            fn(args...);
        }
        if (--c.depth == 0 && c.dirty) c.sweep();
    }
    void operator()(Args... args) const { emit(args...); }

    size_t connection_count() const {
        size_t n = 0;
        for (const Slot& s : _core->slots)
            if (s.id != 0 && !(s.tracked && s.life.expired())) ++n;
        return n;
    }
    void disconnect_all() {
        for (Slot& s : _core->slots) s.id = 0;
        _core->dirty = true;
        if (_core->depth == 0) _core->sweep();
    }

private:
    struct Slot {
        Fn fn;
        std::weak_ptr<void> life;
        bool tracked = false;
        uint64_t id = 0;
    };
    struct Core : detail::SignalCore {
        std::vector<Slot> slots;
        uint64_t next_id = 1;
        int depth = 0;
        bool dirty = false;
        void disconnect(uint64_t id) override {
            for (Slot& s : slots)
                if (s.id == id) {
                    s.id = 0;
                    dirty = true;
                }
            if (depth == 0) sweep();
        }
        void sweep() {
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
            dirty = false;
        }
    };

    Connection add(Fn fn, std::weak_ptr<void> life, bool tracked) {
        Core& c = *_core;
        const uint64_t id = c.next_id++;
        c.slots.push_back(Slot{std::move(fn), std::move(life), tracked, id});
        return Connection(std::weak_ptr<detail::SignalCore>(_core), id);
    }

    std::shared_ptr<Core> _core;
};

}  // namespace zk::engine
