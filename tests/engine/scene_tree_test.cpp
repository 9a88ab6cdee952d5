/*
 * Steps a SceneTree by hand with iterate(dt), so each test decides exactly how much time passes,
 * and reads the outcome from counters and logs filled by the nodes' callbacks. Work such as scene
 * changes, deferred calls and queued frees takes effect during an iterate, which is why many
 * checks come in pairs around one. The last test hands the stepping to HeadlessApp. Nodes belong
 * to their tree, so the plain pointers kept here hold only until the node is freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

using namespace zk::engine;

namespace {
// With a log, ready and frame callbacks write into one shared list, which makes the order between
// nodes visible; without one the node only counts.
struct Counter : Node {
    explicit Counter(std::string n, std::vector<std::string>* log = nullptr) : Node(std::move(n)), log(log) {}
    int ticks = 0, frames = 0;
    std::vector<std::string>* log;
    void _physics_process(double) override { ++ticks; }
    void _process(double) override {
        ++frames;
        if (log) log->push_back(name());
    }
    void _ready() override {
        if (log) log->push_back("ready:" + name());
    }
};
}  // namespace

TEST(SceneTree, FixedTicksAreCappedAndTheFractionStaysBelowOne) {
    SceneTree tree;
    tree.set_physics_ticks_per_second(30);
    tree.set_max_physics_steps_per_frame(4);
    auto* c = tree.root()->emplace_child<Counter>("c");
    EXPECT_EQ(tree.iterate(0.1), 3);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_GE(tree.physics_interpolation_fraction(), 0.0);
    EXPECT_LT(tree.physics_interpolation_fraction(), 1.0);
    // One second is worth 30 ticks, but the limit is 4 and the rest is thrown away.
    EXPECT_EQ(tree.iterate(1.0), 4);
    EXPECT_LT(tree.physics_interpolation_fraction(), 1.0);
    EXPECT_EQ(tree.iterate(0.02), 0);  // the dropped second does not come back
    // 0.02 s * 30 ticks per second = 0.6 of a tick.
    EXPECT_NEAR(tree.physics_interpolation_fraction(), 0.6, 1e-6);
    int total = 0;
    // Each frame adds half a tick to the 0.6 left over: 0.6 + 30 = 30.6, so 30 ticks run. Ending
    // well away from a whole number keeps rounding from changing the count.
    for (int i = 0; i < 60; ++i) total += tree.iterate(1.0 / 60.0);
    EXPECT_EQ(total, 30);
}

TEST(SceneTree, PauseStopsPausableNodesAndTimersButNotAlwaysOnes) {
    SceneTree tree;
    tree.set_physics_ticks_per_second(30);
    auto* pausable = tree.root()->emplace_child<Counter>("p");
    auto* always = tree.root()->emplace_child<Counter>("a");
    always->set_process_mode(ProcessMode::Always);
    auto* child_of_always = always->emplace_child<Counter>("ac");  // inherits Always
    auto* when_paused = tree.root()->emplace_child<Counter>("w");
    when_paused->set_process_mode(ProcessMode::WhenPaused);
    int game_timer = 0, ui_timer = 0;
    // The second argument says whether the timer also runs while the tree is paused.
    tree.create_timer(0.05, false)->timeout.connect([&] { ++game_timer; });
    tree.create_timer(0.05, true)->timeout.connect([&] { ++ui_timer; });

    tree.set_paused(true);
    // Ten frames of 0.1 s make 10 frame callbacks and, at 30 ticks per second, 30 ticks.
    for (int i = 0; i < 10; ++i) tree.iterate(0.1);
    EXPECT_EQ(pausable->ticks + pausable->frames, 0);
    EXPECT_EQ(always->frames, 10);
    EXPECT_EQ(child_of_always->ticks, 30);
    EXPECT_EQ(when_paused->frames, 10);
    EXPECT_EQ(game_timer, 0);
    EXPECT_EQ(ui_timer, 1);

    tree.set_paused(false);
    tree.iterate(0.1);
    EXPECT_EQ(pausable->frames, 1);
    EXPECT_EQ(when_paused->frames, 10);
    // The paused second did not count for this timer; the 0.1 s after it covers its 0.05 s.
    EXPECT_EQ(game_timer, 1);
}

TEST(SceneTree, DeferredCallsRunInOrderAtTheEndOfTheFrameAlsoWhilePaused) {
    SceneTree tree;
    std::vector<std::string> log;
    tree.root()->emplace_child<Counter>("n", &log);
    tree.set_paused(true);
    tree.call_deferred([&] {
        log.push_back("d1");
        // Queued while the queue is being worked off, so it lands behind d2 yet still runs in the
        // same frame.
        tree.call_deferred([&] { log.push_back("d3"); });
    });
    tree.call_deferred([&] { log.push_back("d2"); });
    // Drops the ready entry written when the node was added. The node itself is paused and adds
    // nothing more.
    log.clear();
    tree.iterate(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"d1", "d2", "d3"}));
}

TEST(SceneTree, TreeOrderReadyOrderAndDeferredFree) {
    SceneTree tree;
    std::vector<std::string> log;
    // Built outside the tree, so nobody is ready until the whole branch is added; then children
    // come before their parent, while frame callbacks go parent first.
    auto parent = std::make_unique<Counter>("parent", &log);
    parent->emplace_child<Counter>("child", &log);
    Node* p = tree.root()->add_child(std::move(parent));
    EXPECT_EQ(log, (std::vector<std::string>{"ready:child", "ready:parent"}));
    log.clear();
    tree.iterate(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(tree.root()->get_node("parent/child")->name(), "child");
    EXPECT_EQ(p->get_node("/root/parent"), p);
    EXPECT_EQ(p->get_node("child/.."), p);

    p->queue_free();
    EXPECT_NE(tree.root()->find_child("parent"), nullptr);  // still there until the frame ends
    tree.iterate(0.0);
    // Looked up by name because p now points to a freed node.
    EXPECT_EQ(tree.root()->find_child("parent"), nullptr);
}

TEST(SceneTree, SceneChangeByNameKeepsNodesParkedUnderTheRoot) {
    // Scene names are registered with the class, not with one tree, so they outlast this test.
    SceneTree::register_scene("test_a", [] { return std::make_unique<Node>("A"); });
    SceneTree::register_scene("test_b", [] { return std::make_unique<Node>("B"); });
    SceneTree tree;
    tree.root()->emplace_child<Node>("Service");
    ASSERT_TRUE(tree.change_scene("test_a"));
    // The change waits for the next frame, so a scene can ask for its own replacement without
    // being destroyed in the middle of a call.
    EXPECT_EQ(tree.current_scene(), nullptr);
    tree.iterate(0.0);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "A");
    EXPECT_FALSE(tree.change_scene("nope"));
    tree.change_scene("test_b");
    tree.iterate(0.0);
    EXPECT_EQ(tree.current_scene()->name(), "B");
    EXPECT_EQ(tree.root()->find_child("A"), nullptr);
    EXPECT_NE(tree.root()->find_child("Service"), nullptr);
}

TEST(Tween, SequenceParallelEasingAndNodeLife) {
    SceneTree tree;
    Node* n = tree.root()->emplace_child<Node>("n");
    double a = 0, b = 0;
    int done = 0;
    auto t = n->create_tween();
    t->tween_value([&](double v) { a = v; }, 0, 10, 1.0);
    t->parallel().tween_value([&](double v) { b = v; }, 0, 1, 0.5, Ease::CubicOut);
    // Starts a new step after the parallel pair, so it waits for the longer of the two: at 0.5 s b
    // has arrived but done is still 0. At 1 s the callback and the finished signal both fire in
    // one iterate.
    t->callback([&] { ++done; });
    t->finished.connect([&] { ++done; });
    tree.iterate(0.25);
    EXPECT_NEAR(a, 2.5, 1e-9);
    EXPECT_NEAR(b, 1.0 - 0.125, 1e-9);  // cubic ease-out at t = 0.5
    tree.iterate(0.25);
    EXPECT_NEAR(b, 1.0, 1e-9);
    EXPECT_EQ(done, 0);
    tree.iterate(0.5);
    EXPECT_NEAR(a, 10.0, 1e-9);
    EXPECT_EQ(done, 2);

    // A tween stops with its node and pauses with it.
    double c = 0;
    auto t2 = n->create_tween();
    t2->tween_value([&](double v) { c = v; }, 0, 1, 1.0);
    tree.set_paused(true);
    tree.iterate(0.5);
    EXPECT_EQ(c, 0.0);
    tree.set_paused(false);
    tree.iterate(0.5);
    EXPECT_NEAR(c, 0.5, 1e-9);
    n->queue_free();
    tree.iterate(0.0);
    // Had the tween outlived its node, this half second would have taken c from 0.5 to 1.
    tree.iterate(0.5);
    EXPECT_NEAR(c, 0.5, 1e-9);
    EXPECT_FALSE(t2->is_running());
    EXPECT_NEAR(ease(Ease::BackOut, 1.0), 1.0, 1e-12);
    EXPECT_GT(ease(Ease::BackOut, 0.7), 1.0);  // overshoots
    EXPECT_NEAR(ease(Ease::ExpoOut, 1.0), 1.0, 1e-12);
}

TEST(HeadlessApp, RunsFixedFramesAndDeliversACloseRequest) {
    SceneTree tree;
    tree.set_physics_ticks_per_second(30);
    auto* c = tree.root()->emplace_child<Counter>("c");
    int closes = 0;
    tree.close_requested.connect([&] { ++closes; });
    HeadlessOptions opt;
    // One frame lasts exactly one tick, so 90 frames give 90 ticks.
    opt.frame_dt = 1.0 / 30.0;
    opt.max_frames = 90;
    EXPECT_EQ(HeadlessApp::run(tree, opt), 0);
    EXPECT_EQ(c->ticks, 90);
    EXPECT_EQ(closes, 1);
}
