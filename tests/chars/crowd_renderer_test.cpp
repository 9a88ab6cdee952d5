// The character renderer without a GPU: slots and the state table, clip timing and fades, looks
// and pieces, detail levels, culling and the piece groups' member buffers.
#include <gtest/gtest.h>

#include <cmath>

#include "chars_fixture.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/gfx/material.h"
#include "engine/gfx/null_device.h"
#include "engine/gfx/renderer.h"

namespace zk::test {
namespace {

using engine::Json;

// ---------------------------------------------------------------------------------------------
// Slots

TEST_F(CrowdFixture, DespawnedSlotComesBackFirstWithAnEmptyLook) {
    // Ids are slot indices handed out from 0 upward. The baton goes into a's items before the
    // despawn, so the empty check on the reused slot proves that spawning starts a fresh look
    // instead of keeping the old one.
    const int a = spawn(), b = spawn();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    crowd->set_item(a, Name("gear_baton"), Name("baton"));
    EXPECT_TRUE(crowd->slot(a).look->at("items").contains("gear_baton"));
    crowd->despawn(a);
    crowd->despawn(a);   // already free: ignored
    crowd->despawn(99);  // out of range: ignored
    EXPECT_EQ(spawn(), a);
    EXPECT_TRUE(crowd->slot(a).look->at("items").empty());
    EXPECT_EQ(spawn(), 2);
}

// Each row holds a number of spawns, the slot array size and the state table's row count. The
// arrays go 16, 48, 112, each step being twice the last plus 16. The table keeps its 64 rows while
// 48 slots fit in it and doubles to 128 once the arrays reach 112.
TEST_F(CrowdFixture, SlotArraysAndStateTableGrowInSteps) {
    const int sizes[][3] = {{1, 16, 64}, {17, 48, 64}, {49, 112, 128}};
    // n runs on across the rows, so the second row adds 16 spawns and the third 32. Ids must stay
    // consecutive across each growth step.
    int n = 0;
    for (const auto& s : sizes) {
        while (n < s[0]) ASSERT_EQ(spawn(), n++);
        EXPECT_EQ(crowd->slot_array_size(), s[1]) << s[0] << " spawns";
        EXPECT_EQ(crowd->state_rows(), s[2]) << s[0] << " spawns";
    }
}

// The sink writes into a local vector, so the old one is put back before the first ASSERT. An
// early return there would otherwise leave the logger holding a reference to a dead object.
TEST_F(CrowdFixture, UnknownKindIsRefusedWithOneLine) {
    std::vector<std::string> lines;
    auto old = engine::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(crowd->spawn(Name("dog"), Json::object()), -1);
    engine::set_log_sink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CrowdRenderer.spawn: unknown kind dog");
    // A refused spawn claims no slot and does not even trigger the first allocation. Callers have
    // to check for -1 before using the id.
    EXPECT_EQ(crowd->slot_array_size(), 0);
}

// State row layout as used here: floats 0 to 2 are the position, 3 the angle given to set_xform,
// 13 the fade length, 14 the playback rate and 15 the scale. The scale comes from the look, not
// from set_xform, so moving the character must leave it alone.
TEST_F(CrowdFixture, XformAndScaleReachTheStateRow) {
    const int id = spawn("police", {{"scale", 1.1}});
    crowd->set_xform(id, V3(3.0, 0.5, -2.0), 1.25);
    const float* row = crowd->state_row(id);
    EXPECT_FLOAT_EQ(row[0], 3.0f);
    EXPECT_FLOAT_EQ(row[1], 0.5f);
    EXPECT_FLOAT_EQ(row[2], -2.0f);
    EXPECT_FLOAT_EQ(row[3], 1.25f);
    EXPECT_FLOAT_EQ(row[14], 1.0f);
    EXPECT_FLOAT_EQ(row[15], 1.1f);
    EXPECT_FLOAT_EQ(row[13], 0.0f);  // spawn starts "idle" without a fade
}

// ---------------------------------------------------------------------------------------------
// Animation

TEST_F(CrowdFixture, PushedTimeInStepChangesNothingAndAJumpRetimesWithoutFade) {
    // Float 7 is the clip's start on the renderer's clock and float 12 is when the last fade
    // began. After one frame of about 0.0167 s the walk stands at 1.0167, so pushing 1.02 is small
    // drift and the start is kept. Rewriting it on such pushes would make the motion jitter.
    const int id = spawn();
    crowd->set_anim(id, Name("walk"), 1.00);
    const float start = crowd->state_row(id)[7], fade = crowd->state_row(id)[12];
    frame();
    crowd->set_anim(id, Name("walk"), 1.02);  // starts 0.0033 s apart
    EXPECT_FLOAT_EQ(crowd->state_row(id)[7], start);
    crowd->set_anim(id, Name("walk"), 0.0);   // back to the start: re-timed
    EXPECT_NE(crowd->state_row(id)[7], start);
    // The clip is still the same, so the jump moves its start but leaves the fade's beginning as
    // it was. A new fade here would blend the walk with itself.
    EXPECT_FLOAT_EQ(crowd->state_row(id)[12], fade);
}

// The length depends on the pair, not on one clip alone: walk takes 0.15 s into fall but 0.4 s
// into run, while idle and brace take a full second in either direction. A changed fade on one
// clip can therefore shift several of these cases.
TEST_F(CrowdFixture, FadeLengthsFollowTheClipsOnBothSides) {
    const struct {
        const char* from;
        const char* to;
        float fade;
    } cases[] = {{"idle", "brace", 1.0f}, {"brace", "idle", 1.0f}, {"walk", "fall", 0.15f},
                 {"fall", "lie", 0.4f},   {"idle", "bang", 0.25f}, {"walk", "run", 0.4f}};
    for (const auto& c : cases) {
        const int id = spawn();
        crowd->set_anim(id, Name(c.from), 0.0);
        // The frame moves the clock on, so float 12 can match clock() below only if the second
        // set_anim started a fade of its own.
        frame();
        crowd->set_anim(id, Name(c.to), 0.0);
        EXPECT_FLOAT_EQ(crowd->state_row(id)[13], c.fade) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(float(crowd->state_row(id)[12]), float(crowd->clock()));
        // Freeing the slot lets the next case reuse it, and its spawn starts again from idle
        // without a fade, so no blend carries over between cases.
        crowd->despawn(id);
    }
}

TEST_F(CrowdFixture, FinishedOneShotHoldsItsLastPose) {
    const int id = spawn();
    crowd->set_anim(id, Name("throw"), 0.0);
    for (int i = 0; i < 120; i++) frame();  // 2 s: past the 1.8 s clip
    const float start = crowd->state_row(id)[7];
    // The row's own clock has the clip at 2.0 s and the caller says 2.5 s. Both are past the end
    // and show the same last pose, so the start time stays although the two differ by half a
    // second.
    crowd->set_anim(id, Name("throw"), 2.5);
    EXPECT_FLOAT_EQ(crowd->state_row(id)[7], start);
}

TEST_F(CrowdFixture, ShotgunSwitchesToItsVariantAtTheSameClipTime) {
    const int id = spawn("police");
    crowd->set_anim(id, Name("aim"), 0.5);
    const KindRT& rt = *crowd->kind_rt(0);
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("aim"));
    frame();
    // The item change alone picks the variant; no second set_anim is needed. The clip's time has
    // to carry over, or the officer's aim would restart from its first pose each time the weapon
    // changes.
    crowd->set_item(id, Name("weapon"), Name("shotgun"));
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("aim@sg"));
    // Clip time is (clock - float 7) * float 14, and float 11 keeps the old clip's time for the
    // blend. With aim set at 0.5 and one frame passed, both clips stand at about 0.5167 when the
    // 0.4 s fade begins, so the poses match in phase.
    const float* row = crowd->state_row(id);
    EXPECT_FLOAT_EQ(row[13], 0.4f);
    EXPECT_NEAR(row[11], 0.5 + 1.0 / 60.0, 1e-4);                 // old clip's time at the switch
    EXPECT_NEAR((crowd->clock() - row[7]) * row[14], row[11], 1e-4);  // the new one goes on from it
}

TEST_F(CrowdFixture, ClipDataForTheSimAndItsFallbacks) {
    EXPECT_DOUBLE_EQ(crowd->clip_length(Name("police"), Name("walk")), 1.05);
    // An unknown clip answers 0.0 instead of failing, so a caller has to treat zero as "no such
    // clip" before dividing by it.
    EXPECT_DOUBLE_EQ(crowd->clip_length(Name("police"), Name("dance")), 0.0);
    // Variant clips are not consulted; a kind that is not loaded answers as police.
    EXPECT_DOUBLE_EQ(crowd->clip_length(Name("police"), Name("walk@sg")), 1.05);
    EXPECT_DOUBLE_EQ(crowd->clip_length(Name("dog"), Name("throw")), 1.8);
    const Json ev = crowd->event_times(Name("protester_male"), Name("throw"));
    // The default of 0.0 turns a missing release event into a plain mismatch here, not an
    // exception.
    EXPECT_NEAR(ev.value("release", 0.0), 1.116, 1e-9);
    EXPECT_TRUE(crowd->event_times(Name("protester_male"), Name("dance")).empty());
}

// ---------------------------------------------------------------------------------------------
// Looks

int option_piece(const CrowdRenderer& c, int kind, const std::string& key) {
    // Keys have the form "slot/option" and the value is a piece index. The default of -1 marks an
    // option the kind does not have; operator[] on a const Json must not be used with an absent
    // key.
    return c.kind_rt(kind)->data->option_index.value(key, -1);
}

// A slot's list holds indices into the kind's rows, so a glass twin can be looked up here as well
// as an ordinary piece.
bool shows(const CrowdRenderer& c, int id, int piece) {
    const auto& p = *c.slot(id).pieces;
    return std::find(p.begin(), p.end(), piece) != p.end();
}

TEST_F(CrowdFixture, GearPickedUpChangesPiecesAndVariants) {
    // The look's slots choose the clothes and the held sign, while gear arrives later through
    // set_item. The two are kept apart, which is what lets gear override clothing and outlive a
    // change of look.
    const int id = spawn("protester_male", {{"slots", {{"headwear", "cap"}, {"held_item", "sign"}}}});
    const int cap = option_piece(*crowd, 1, "headwear/cap"), sign = option_piece(*crowd, 1, "held_item/sign");
    EXPECT_TRUE(shows(*crowd, id, cap));
    EXPECT_TRUE(shows(*crowd, id, sign));
    // Only the plain name is passed in. The renderer adds the suffix from what is carried, so the
    // held sign turns walk into walk@pole.
    crowd->set_anim(id, Name("walk"), 0.2);
    const KindRT& rt = *crowd->kind_rt(1);
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("walk@pole"));

    // The helmet takes the place of whatever headwear the look names; showing both would push the
    // cap through it.
    crowd->set_item(id, Name("gear_helmet"), Name("helmet"));
    EXPECT_FALSE(shows(*crowd, id, cap));
    EXPECT_TRUE(shows(*crowd, id, option_piece(*crowd, 1, "gear/helmet")));

    // The shield hides the sign and its variant wins over the pole one. Adding the baton moves on
    // to the combined shield and baton clip, so each set_item must work out the variant from the
    // whole set of items.
    crowd->set_item(id, Name("gear_shield"), Name("shield"));
    EXPECT_FALSE(shows(*crowd, id, sign));
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("walk@gs"));
    crowd->set_item(id, Name("gear_baton"), Name("baton"));
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("walk@gsb"));

    // A new look keeps the gear.
    crowd->set_look(id, {{"slots", {{"face", "mask"}}}});
    EXPECT_TRUE(shows(*crowd, id, option_piece(*crowd, 1, "gear/baton")));
    EXPECT_TRUE(shows(*crowd, id, option_piece(*crowd, 1, "face/mask")));
    // The look set above names no held_item, so once the gear is gone there is no sign to bring
    // @pole back and the plain walk is chosen. The last change is a fade between variants and
    // takes 0.4 s, as with the shotgun.
    crowd->set_item(id, Name("gear_shield"), Name("none"));
    crowd->set_item(id, Name("gear_baton"), Name("none"));
    EXPECT_EQ(rt.clips[crowd->slot(id).clip].name, Name("walk"));
    EXPECT_FLOAT_EQ(crowd->state_row(id)[13], 0.4f);
}

TEST_F(CrowdFixture, OfficerLookFromTheArmouryRecord) {
    // Two generators with one seed give the same next number only while both have drawn equally
    // often, so comparing them later shows whether the look used any draws.
    engine::Rng rng(7), same(7);
    const Json rec = {{"officer", {{"variety", false}, {"armorStyle", "vest"}, {"uniform", "#203040"}}},
                      {"shield", {{"material", "smoke"}, {"color", "#1c1e21"}}}};
    const Json look = CrowdRenderer::police_look(rec, rng, nullptr);
    EXPECT_EQ(rng.randf(), same.randf());  // no variety: no draws
    EXPECT_EQ(look["slots"]["armor"], "vest");
    // The record gives no shape for the shield, so "rect" is the default that police_look fills
    // in.
    EXPECT_EQ(look["slots"]["held_shield"], "rect");
    EXPECT_EQ(look["tints"]["uniform"], "#203040");
    // This is an exact comparison against a float widened to double, so the look has to store
    // 0.96f. Storing the double 0.96 would fail, since the two differ from about the eighth
    // decimal place.
    EXPECT_EQ(look["glass"]["o"].get<double>(), 0.96f);
    EXPECT_NEAR(look["rm"]["shield"][0].get<double>(), 0.55, 1e-6);
    // 25 % of the way from #2a3135 toward #1c1e21.
    EXPECT_EQ(look["tints"]["shield"], "#272c30");

    // The smoke shield is drawn by its glass twins; the vest is the base piece.
    const int id = spawn("police", look);
    const KindRT& rt = *crowd->kind_rt(0);
    const int rect = option_piece(*crowd, 0, "held_shield/rect");
    EXPECT_TRUE(shows(*crowd, id, rt.twin_of.at(rect)));
    EXPECT_FALSE(shows(*crowd, id, rect));
    // The base body comes first in a slot's piece list. Other tests here rely on that when they
    // take front() to find the base group.
    EXPECT_EQ(crowd->slot(id).pieces->front(), rt.data->base_index.value("vest", -1));
    // The product is 244.8, so the byte is rounded to the nearest; cutting it off would give 244.
    EXPECT_EQ(crowd->look_row(id)[3], 245);  // 0.96 x 255
}

TEST_F(CrowdFixture, LookRowHoldsSkinTintsAndFinishes) {
    // A look row is made of four-byte cells. Cell 0 has the skin index in byte 0 and the glass
    // opacity in byte 3, the tints start at cell 1 and the finishes at cell 17, each offset by the
    // tint column.
    const int id = spawn("protester_female",
                         {{"skin", "skin_2"}, {"tints", {{"top", "#ff8000"}, {"cap", "not a colour"}}},
                          {"rm", {{"top", {0.5, 1.0}}}}});
    const KindRT& rt = *crowd->kind_rt(2);
    const uint8_t* row = crowd->look_row(id);
    EXPECT_EQ(row[0], 2);
    // A look without a glass entry is fully opaque.
    EXPECT_EQ(row[3], 255);
    const int top = int(std::find(rt.tint_cols.begin(), rt.tint_cols.end(), "top") - rt.tint_cols.begin());
    const int cap = int(std::find(rt.tint_cols.begin(), rt.tint_cols.end(), "cap") - rt.tint_cols.begin());
    EXPECT_EQ(row[(1 + top) * 4 + 0], 255);
    EXPECT_EQ(row[(1 + top) * 4 + 1], 128);
    EXPECT_EQ(row[(1 + cap) * 4 + 1], 255);  // unreadable: white
    // In a finish cell bytes 1 and 2 hold the two "rm" numbers scaled to 255, so 0.5 becomes 127.5
    // and rounds to 128. Byte 3 is 255 where the look gives a finish and 0 where it does not, as
    // for the cap below.
    EXPECT_EQ(row[(17 + top) * 4 + 1], 128);
    EXPECT_EQ(row[(17 + top) * 4 + 2], 255);
    EXPECT_EQ(row[(17 + top) * 4 + 3], 255);
    EXPECT_EQ(row[(17 + cap) * 4 + 3], 0);
}

TEST(CrowdLooks, ProtesterDrawsFollowTheManifest) {
    use_build_content();
    engine::Rng rng(3);
    int faces = 0, held = 0;
    // With 2000 draws the tolerance of 0.03 allows 60 either way: 1740 to 1860 faces and 540 to
    // 660 held items. The seed is fixed, so the result repeats from run to run, but a change in
    // the number or order of draws shifts the counts.
    for (int i = 0; i < 2000; i++) {
        const Json m = CrowdRenderer::random_protester_look_of(Name("protester_male"), rng);
        EXPECT_NE(m["slots"]["headwear"], "headscarf");
        EXPECT_NE(m["slots"]["throwable"], "none");
        faces += m["slots"]["face"] != "none";
        held += m["slots"]["held_item"] != "none";
    }
    EXPECT_NEAR(faces / 2000.0, 0.9, 0.03);
    EXPECT_NEAR(held / 2000.0, 0.3, 0.03);
    // Equal seeds must give equal looks, which holds only if every random choice comes from the
    // generator passed in.
    engine::Rng a(11), b(11);
    EXPECT_EQ(CrowdRenderer::random_protester_look_of(Name("protester_female"), a),
              CrowdRenderer::random_protester_look_of(Name("protester_female"), b));
}

// ---------------------------------------------------------------------------------------------
// Visibility and batching

// The members of every group at the current level, summed.
int drawn_of(const CrowdRenderer& c) { return c.stats()["piece_instances"].get<int>(); }

TEST_F(CrowdFixture, CrowdCapKeepsTheLowestSlots) {
    // Without a camera nobody is culled by view, so the cap alone decides who is visible.
    crowd->setup(nullptr);
    crowd->apply_quality({{"max_crowd", 140}});
    for (int i = 0; i < 300; i++) spawn();
    frame();
    int visible = 0;
    for (int i = 0; i < 300; i++) {
        visible += crowd->slot(i).visible;
        // The cap goes by slot number, not by distance: slots 0 to 139 show and 140 to 299 do not.
        // The shadow blobs follow the visible ones, not the spawned ones.
        EXPECT_EQ(crowd->slot(i).visible, i < 140) << i;
    }
    EXPECT_EQ(visible, 140);
    EXPECT_EQ(crowd->blob_count(), 140);
}

TEST_F(CrowdFixture, CullMarginIsTwoMetresAroundTheCentre) {
    cam.position = {0.0f, 0.9f, 0.0f};  // looking along -z; behind it only the near plane counts
    crowd->setup(&cam);
    const int in = spawn(), out = spawn();
    // The near plane lies at z = -near, so these positions put the two characters 1.9 m and 2.1 m
    // behind it, just inside and just outside the margin. Subtracting near keeps the test
    // independent of the camera's default.
    crowd->set_xform(in, V3(0.0, 0.0, 1.9 - cam.near), 0.0);
    crowd->set_xform(out, V3(0.0, 0.0, 2.1 - cam.near), 0.0);
    frame();
    EXPECT_TRUE(crowd->slot(in).visible);
    EXPECT_FALSE(crowd->slot(out).visible);
}

TEST_F(CrowdFixture, DetailLevelFollowsTheCameraDistance) {
    crowd->setup(&cam);
    const int id = spawn("police");
    // The tiny z offset keeps the view direction from being exactly vertical, where a look-at has
    // no usable sideways axis.
    cam.look_at_from({0.0f, 30.0f, 0.001f}, {0.0f, 0.0f, 0.0f});  // straight down from 30 m
    frame();
    EXPECT_EQ(crowd->quality(), 1);
    cam.look_at_from({0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, -10.0f});  // level from 5 m
    frame();
    EXPECT_EQ(crowd->quality(), 2);
    EXPECT_TRUE(crowd->detail_on());

    // 15 m -> 17 m: every piece moves from level 2 to level 1 in one rebuild.
    cam.look_at_from({0.0f, 15.0f, 0.001f}, {0.0f, 0.0f, 0.0f});
    frame();
    EXPECT_EQ(crowd->quality(), 2);
    EXPECT_FALSE(crowd->detail_on());
    // Groups are keyed by kind, piece and level, so the officer's base can be followed as it moves
    // from the level 2 group to the level 1 group.
    const int base = crowd->slot(id).pieces->front();
    EXPECT_EQ(crowd->group_count(0, base, 2), 1);
    const int before = crowd->stats()["rebuilds"].get<int>();
    cam.look_at_from({0.0f, 17.0f, 0.001f}, {0.0f, 0.0f, 0.0f});
    frame();
    // The second frame must find nothing left to do. A count of before + 2 would mean that the
    // groups are rebuilt although the level has settled.
    frame();
    EXPECT_EQ(crowd->stats()["rebuilds"].get<int>(), before + 1);
    EXPECT_EQ(crowd->group_count(0, base, 1), 1);
    EXPECT_EQ(crowd->group_count(0, base, 2), 0);
    EXPECT_FALSE(crowd->group_shown(0, base, 2));

    // max_lod caps it; an override fixes it whatever the distance.
    crowd->apply_quality({{"char_lod", 0}});
    frame();
    EXPECT_EQ(crowd->quality(), 0);
    // The override beats the cap of 0 set just before and also switches the detail on, although
    // the camera is still 17 m up.
    crowd->set_quality_override(2);
    frame();
    EXPECT_EQ(crowd->quality(), 2);
    EXPECT_TRUE(crowd->detail_on());
    crowd->set_quality_override(0);
    frame();
    EXPECT_EQ(crowd->quality(), 0);
    EXPECT_FALSE(crowd->detail_on());
}

TEST_F(CrowdFixture, LowQualityMaterialSettings) {
    crowd->set_quality_override(0);
    auto m = crowd->material(0, 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m->get_shader_parameter("nearest_fps")->get<float>(), 24.0f);
    EXPECT_FALSE(*m->get_shader_parameter("use_normal_maps")->get<bool>());
    // -1 hands control back to the quality settings. m is kept from before, so the new values must
    // be written into the existing material; a replacement object would leave m with the old ones.
    crowd->set_quality_override(-1);
    crowd->apply_quality({{"char_lod", 2}, {"shadows", true}, {"blob_shadows", false}, {"max_crowd", 320}});
    EXPECT_EQ(*m->get_shader_parameter("nearest_fps")->get<float>(), 1000.0f);
    // The stand-in kinds carry normal-map layers: on above the low tier.
    EXPECT_TRUE(*m->get_shader_parameter("use_normal_maps")->get<bool>());
    EXPECT_TRUE(*crowd->material(2, 6)->get_shader_parameter("glass_piece")->get<bool>());
    EXPECT_EQ(*crowd->material(1, 3)->get_shader_parameter("throw_row")->get<int>(), crowd->kind_rt(1)->throw_row);
}

TEST_F(CrowdFixture, HighToLowTierSwitchesShadowsAndCaps) {
    crowd->setup(nullptr);
    crowd->apply_quality({{"char_lod", 2}, {"shadows", true}, {"blob_shadows", false}, {"max_crowd", 320}});
    spawn("police");
    frame();
    EXPECT_FALSE(crowd->blob_shown());
    crowd->apply_quality({{"char_lod", 0}, {"shadows", false}, {"blob_shadows", true}, {"max_crowd", 140}});
    frame();
    EXPECT_FALSE(crowd->real_shadows);
    EXPECT_EQ(crowd->max_crowd, 140);
    EXPECT_EQ(crowd->quality(), 0);
    EXPECT_TRUE(crowd->blob_shown());
    // The field is read each frame, so a direct write takes effect at the next one, but the next
    // apply_quality can overwrite it.
    crowd->blob_shadows = false;  // until the next quality change
    frame();
    EXPECT_FALSE(crowd->blob_shown());
}

TEST_F(CrowdFixture, CapacitiesGrowInPowersOfTwoAndNeverShrink) {
    crowd->setup(nullptr);
    std::vector<int> ids;
    // Every spawn gets the same look without a face piece, so all slots have equally long piece
    // lists and the product at the end holds.
    for (int i = 0; i < 17; i++) ids.push_back(spawn("protester_male", {{"slots", {{"face", "none"}}}}));
    frame();
    const int base = crowd->slot(0).pieces->front();
    const int level = crowd->quality();
    EXPECT_EQ(crowd->group_count(1, base, level), 17);
    EXPECT_EQ(crowd->group_capacity(1, base, level), 32);
    // Seventeen members need the next power of two, 32. Dropping to three keeps that buffer, which
    // avoids allocating again when the crowd comes back.
    for (int i = 3; i < 17; i++) crowd->despawn(ids[i]);
    frame();
    EXPECT_EQ(crowd->group_count(1, base, level), 3);
    EXPECT_EQ(crowd->group_capacity(1, base, level), 32);
    EXPECT_EQ(drawn_of(*crowd), 3 * static_cast<int>(crowd->slot(0).pieces->size()));
}

TEST_F(CrowdFixture, QuietFramesTouchNoInstanceBuffer) {
    cam.look_at_from({0.0f, 20.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    crowd->setup(&cam);
    for (int i = 0; i < 20; i++) crowd->set_xform(spawn(), V3(i * 0.5, 0.0, 0.0), 0.0);
    frame();
    const int rebuilds = crowd->stats()["rebuilds"].get<int>();
    for (int i = 0; i < 30; i++) {
        // Over the loop this makes 600 set_anim calls in step with the clock. They concern the
        // state rows, while the group buffers just say which slots are drawn, so none may cause a
        // rebuild.
        for (int id = 0; id < 20; id++) crowd->set_anim(id, Name("idle"), crowd->clock());
        frame();
    }
    EXPECT_EQ(crowd->stats()["rebuilds"].get<int>(), rebuilds);
    EXPECT_GT(crowd->stats()["draw_calls"].get<int>(), 0);
}

// Drawn through the renderer: only groups with members in view make calls, in the main pass and
// in the shadow cascades alike.
TEST_F(CrowdFixture, GroupsWithoutMembersInViewMakeNoCall) {
    engine::NullDevice dev;
    dev.set_window_size(320, 200);
    engine::Renderer renderer(dev);
    // The shadow cascades need a sun that casts shadows; without one the zero counts at the end
    // would prove nothing about them.
    world.sun = std::make_shared<engine::DirectionalLight>();
    world.sun->shadows = true;
    cam.look_at_from({0.0f, 20.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    crowd->setup(&cam);
    crowd->apply_quality({{"shadows", true}, {"blob_shadows", false}});
    std::vector<int> officers, protesters;
    for (int i = 0; i < 4; i++) {
        officers.push_back(spawn("police"));
        crowd->set_xform(officers.back(), V3(i * 0.8, 0.0, 0.0), 0.0);
        protesters.push_back(spawn());
        crowd->set_xform(protesters.back(), V3(i * 0.8, 0.0, 300.0), 0.0);  // far behind the eye
    }
    // Each call advances the crowd and draws one whole new frame, so every count belongs to a
    // single frame and a single pass.
    auto calls = [&](engine::DrawPass pass) {
        frame();
        dev.begin_frame();
        renderer.render(world, cam, engine::ViewDesc{});
        return dev.stats().calls_of(pass, engine::DrawTag::Characters);
    };
    ASSERT_GT(calls(engine::DrawPass::Main), 0);
    EXPECT_EQ(calls(engine::DrawPass::Main), crowd->stats()["draw_calls"].get<int>()) << "the officers' groups only";
    EXPECT_GT(calls(engine::DrawPass::Cascade1), 0);
    for (const int id : protesters) EXPECT_FALSE(crowd->slot(id).visible);
    for (const int id : officers) crowd->set_xform(id, V3(0.0, 0.0, 300.0), 0.0);
    // Routine culls come once in CULL_EVERY frames, so this many frames include one wherever the
    // cycle stands. With fewer, the officers could still count as visible from their old places.
    for (int i = 0; i < CrowdRenderer::CULL_EVERY; i++) frame();  // the next routine cull
    for (const auto pass : {engine::DrawPass::Main, engine::DrawPass::Cascade0, engine::DrawPass::Cascade1})
        EXPECT_EQ(calls(pass), 0);
    EXPECT_EQ(crowd->stats()["draw_calls"].get<int>(), 0);
}

}  // namespace
}  // namespace zk::test
