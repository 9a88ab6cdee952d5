/*
 * Checks what a Signal promises when connections or objects go away, above all in the middle of an
 * emit. Slots note their calls in local counters or a list, and the tests compare those after each
 * emit. Several slots capture a Connection that is assigned only once connect() returns, which
 * works because slots run on emit, not on connect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/signal.h"

using zk::engine::Connection;
using zk::engine::ScopedConnection;
using zk::engine::Signal;
using zk::engine::Trackable;

namespace {
// Deriving from Trackable lets connect() tie a slot to this object's lifetime.
struct Receiver : Trackable {
    int calls = 0;
};
}  // namespace

TEST(Signal, ReceiverDestroyedBeforeEmitIsNotCalled) {
    Signal<int> sig;
    int seen = 0;
    auto r = std::make_unique<Receiver>();
    Receiver* raw = r.get();
    sig.connect(*r, [raw, &seen](int v) {
        raw->calls++;
        seen = v;
    });
    sig.emit(3);
    EXPECT_EQ(seen, 3);
    // Destroying the receiver drops its slot, so the raw pointer captured above is never used
    // again.
    r.reset();
    sig.emit(4);  // would touch freed memory under ASan if called
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(sig.connection_count(), 0u);
}

TEST(Signal, DisconnectAndConnectDuringEmit) {
    Signal<> sig;
    std::vector<int> order;
    Connection second;
    sig.connect([&] {
        order.push_back(1);
        second.disconnect();                           // later slot skipped at once
        sig.connect([&] { order.push_back(9); });      // first called by the next emit
    });
    second = sig.connect([&] { order.push_back(2); });
    sig.connect([&] { order.push_back(3); });
    sig.emit();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    order.clear();
    sig.emit();
    // The first slot adds another 9 on this emit too, but only the one added during the first emit
    // runs, hence a single 9.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 9}));
}

TEST(Signal, SlotDisconnectingItselfAndScopedConnections) {
    Signal<> sig;
    int a = 0, b = 0;
    Connection self;
    self = sig.connect([&] {
        ++a;
        self.disconnect();
    });
    {
        ScopedConnection scoped = sig.connect([&] { ++b; });
        sig.emit();
    }
    // The scoped connection ended with its block and self dropped itself during the first emit, so
    // neither counter moves.
    sig.emit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(sig.connection_count(), 0u);
}

TEST(Signal, SlotMayDestroyTheSignalOwner) {
    struct Owner {
        Signal<> sig;
    };
    auto owner = std::make_unique<Owner>();
    // Lives outside Owner, so the second slot can still write to it after the first has destroyed
    // the signal.
    int after = 0;
    owner->sig.connect([&] { owner.reset(); });
    owner->sig.connect([&] { ++after; });
    owner->sig.emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);  // slots of that emit still run; nothing freed is touched
}
