// Building a game folder from content sources: what is redone, what is removed, and faults
// named by file, line and field.
#include "tools/GameBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "MainCode/Data/TSkillTable.h"
#include "platform/screenshot.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestSupport.h"
#include "tools/ContentSource.h"
#include "tools/MeshWriter.h"
#include "tools/MinimapPicture.h"
#include "tools/PackWriter.h"
#include "tools/ScriptCompiler.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because sources sit in nested folders such as tables/char or
// textures/ui.
void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    kvtest::WriteText(path, text);
}

// Matches a part anywhere in any error, so a case can check just the start of a message and leave
// its tail open, such as a list of known names.
bool HasError(const kvtools::BuildResult& r, const std::string& part) {
    return std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

// Joins the errors one per line, so a failed expectation prints every message of the build.
std::string Errors(const kvtools::BuildResult& r) {
    std::string all;
    for (const auto& e : r.errors) all += e + "\n";
    return all;
}

// The tool name is the third argument: a change of it makes the build redo every step, as the last
// part of this test shows.
TEST(GameBuild, RedoesOnlyWhatChangedAndRemovesWhatIsGone) {
    kvtest::TempDir content, game;
    Put(content / "tables/skill.jsonl", "{\"id\": 1, \"name\": \"a\"}\n");
    Put(content / "tables/svp.jsonl", "{\"id\": 31, \"map\": \"06.qkms/map01\"}\n");
    Put(content / "sounds/se.jsonl", "{\"id\": 1, \"name\": \"b\", \"blip\": {\"from\": 100, \"to\": 200, \"seconds\": 0.01}}\n");
    auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "one");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    // Counts are per source, not per file: sounds/se.jsonl alone writes both se.pse and se.tbl, so
    // three sources give four files.
    EXPECT_EQ(r.built, 3);
    for (const char* f : {"data/tbl06/skill.tbl", "data/tbl06/svp.tbl", "data/se06/se.pse", "data/tbl06/se.tbl"})
        EXPECT_TRUE(kvtest::FileExists(game / f)) << f;

    // Nothing changed and the tool is the same, so the manifest lets all three steps be kept.
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "one");
    EXPECT_EQ(r.built, 0);
    EXPECT_EQ(r.kept, 3);

    // An edited source, and an output deleted by hand: those two steps alone.
    Put(content / "tables/skill.jsonl", "{\"id\": 2, \"name\": \"a\"}\n");
    // The se source is untouched, yet losing one of its outputs is enough for its step to run
    // again.
    fs::remove(game / "data/tbl06/se.tbl");
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "one");
    // The log holds the redone sources only, sounds before tables; the unchanged svp step is
    // absent.
    EXPECT_EQ(r.log, (std::vector<std::string>{"sounds/se.jsonl", "tables/skill.jsonl"}));
    // Reading the table back shows the edited id reached the game folder, not just the log.
    TTable<TSkillRecord> skills(game / "data/tbl06/skill.tbl");
    ASSERT_TRUE(skills.Load(""));
    EXPECT_EQ(skills.CopyAll().at(0).id, 2);

    // A source removed takes its files along; another tool redoes everything.
    fs::remove(content / "tables/svp.jsonl");
    // Under tool "two" both remaining sources are rebuilt, and the svp table, whose source is
    // gone, is the one removed file.
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "two");
    EXPECT_EQ(r.built, 2);
    EXPECT_EQ(r.removed, 1);
    EXPECT_FALSE(kvtest::FileExists(game / "data/tbl06/svp.tbl"));
}

// A failed step must not be recorded as done, and its earlier output stays in place.
TEST(GameBuild, AFailedStepKeepsItsFilesAndIsRedoneNextTime) {
    kvtest::TempDir content, game;
    Put(content / "tables/skill.jsonl", "{\"id\": 1}\n");
    ASSERT_TRUE(kvtools::BuildGameFolder(content.Path(), game.Path(), "t").Ok());
    // An id given as text cannot go into a whole-number field, so this build fails.
    Put(content / "tables/skill.jsonl", "{\"id\": \"one\"}\n");
    auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_FALSE(r.Ok());
    // The file from the last good build is still present after the failure.
    EXPECT_TRUE(kvtest::FileExists(game / "data/tbl06/skill.tbl"));
    // The source is unchanged since the failed run; the step must run and fail again, not count as
    // kept.
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_FALSE(r.Ok()) << "the fault is reported again, not hidden by the manifest";
    Put(content / "tables/skill.jsonl", "{\"id\": 1}\n");
    // With the source good again, exactly that one step is built.
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_TRUE(r.Ok()) << Errors(r);
    EXPECT_EQ(r.built, 1);
}

// Each fault names the file (under the content folder), the line and the field.
TEST(GameBuild, SourceFaultsNameFileLineAndField) {
    // Each case is a source path under the content folder, its text, and the start of the message
    // expected for it.
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Expected messages stop where the text could go on: the list of known fields, the generator
    // names and the script error are matched by their start only.
    const Case cases[] = {
        {"tables/skill.jsonl", "// c\n{\"id\": 1}\n{\"id\": 2, \"icon\": \"x\"}\n",
         "tables/skill.jsonl:3: field icon: expected a whole number, found a text"},
        {"tables/item.jsonl", "{\"id\": 1,\n \"nam\": \"a\"}\n", "tables/item.jsonl:2: field nam: unknown (known: id, name"},
        {"tables/hrdef.jsonl", "{\"id\": 0, \"stats\": [1, 2, 3, 4, 5]}\n",
         "tables/hrdef.jsonl:1: field stats: 5 values, the record holds 4"},
        {"tables/accessory.jsonl", "{\"id\": 0, \"reserved\": 256}\n",
         "tables/accessory.jsonl:1: field reserved: 256 is outside 0 to 255"},
        {"tables/wepon.jsonl", "{\"id\": 0}\n{\"id\": 1, \"name\": \"\xF0\x9F\x98\x80\"}\n",
         "tables/wepon.jsonl:2: field name: holds a character that Shift-JIS cannot hold"},
        {"tables/svp.jsonl", "{\"id\": 0}\n{\"id\": 1 \"map\": \"m\"}\n", "tables/svp.jsonl:2: syntax error"},
        {"tables/enemy.jsonl", "{\"id\": 0, \"gold\": 1,\n \"gold\": 2}\n", "tables/enemy.jsonl:2: field gold: given more than once"},
        {"tables/itemmean.jsonl", "{\"id\": 0} /* open\n", "tables/itemmean.jsonl:1: a comment is not closed"},
        {"tables/shop.jsonl", "{\"id\": 0}\n", "tables/shop.jsonl:1: no table layout \"shop\""},
        {"tables/other.jsonl", "{\"layout\": \"sound\"}\n", "tables/other.jsonl:1: field layout: no table layout"},
        {"sounds/se.jsonl", "{\"id\": 1, \"name\": \"a\",\n \"blip\": {\"from\": 1, \"to\": 2,\n  \"seconds\": -1}}\n",
         "sounds/se.jsonl:3: field blip.seconds: expected more than 0"},
        {"sounds/voice.jsonl", "{\"id\": 1, \"name\": \"a\"}\n", "sounds/voice.jsonl:1: no generator"},
        {"music/bgm.jsonl", "{\"id\": 1, \"name\": \"a.ogg\", \"serial\": 1, \"arpeggio\": []}\n",
         "music/bgm.jsonl:1: field arpeggio: expected a list of notes"},
        {"scripts/s.qks", "[A]\nRETURN 1\nFOO\n", "scripts/s.qks:3: "},
        {"textures/t.jsonl", "{\"name\": \"a\", \"size\": [2, 2], \"fill\": \"FFFFFFFF\"}\n{\"name\": \"b\", \"png\": \"none.png\"}\n",
         "textures/t.jsonl:2: field png: cannot read"},
        {"textures/u.jsonl", "{\"name\": \"a\", \"size\": [2, 2], \"fill\": \"white\"}\n",
         "textures/u.jsonl:1: field fill: expected a colour \"AARRGGBB\""},
        {"models/m.json", "{\"parts\": [{\"shape\": \"box\", \"size\": [1, 1, 1]}],\n \"animations\": [{\"name\": \"a\",\n  \"keys\": [0, 1], \"step\": 1}]}\n",
         "models/m.json:3: field animations[0].keys[1]: 1 is outside 0 to 0"},
        {"models/n.json", "{\"parts\": [{\"shape\": \"torus\"}]}\n", "models/n.json:1: field parts[0].shape: expected box, ramp, sphere, grid, cone, quad, ribbon or trail"},
        {"frames/f.json", "{\"name\": \"a\", \"children\": [{\"name\": \"b\",\n \"animation\": {\"length\": 0}}]}\n",
         "frames/f.json:2: field children[0].animation.length: 0 is outside 1 to 1000000"},
        {"textures/v.jsonl", "{\"name\": \"a\", \"size\": [2, 2], \"spot\": {\"colour\": \"FFFFFFFF\", \"cells\": 0}}\n",
         "textures/v.jsonl:1: field spot.cells: 0 is outside 1 to 16"},
        {"maps/m.jsonl", "{\"name\": \"a\", \"kind\": \"town\", \"area\": \"a.msh\", \"collisionCell\": [8, 8],\n"
         " \"areaCell\": [8, 8], \"projection\": [1, 100, 45], \"camera\": {\"path\": [{\"at\": [0, 0, 0], \"eye\": [1, 1, 1]}]}}\n",
         "maps/m.jsonl:2: field camera.path: a path camera needs two points or more"},
        // The hero faces away from his direction: an eye at his side (or above him) is not behind.
        {"maps/side.jsonl", "{\"name\": \"hall\", \"kind\": \"town\", \"area\": \"a.msh\", \"collisionCell\": [8, 8],\n"
         " \"areaCell\": [8, 8], \"projection\": [1, 100, 45], \"camera\": {\"follow\": [6, 3]},\n"
         " \"start\": {\"position\": [-6, 0, 0], \"direction\": [-1, 0, 0], \"camera\": [-6, 3, -6]}}\n",
         "maps/side.jsonl:3: field start.camera: map hall, start: the eye (-6, 3, -6) is neither at the position (-6, 0, 0) "
         "nor behind it (along the direction (-1, 0, 0))"},
        {"maps/above.jsonl", "{\"name\": \"yard\", \"kind\": \"town\", \"area\": \"a.msh\", \"collisionCell\": [8, 8],\n"
         " \"areaCell\": [8, 8], \"projection\": [1, 100, 45], \"camera\": {\"follow\": [6, 3]},\n"
         " \"start\": {\"position\": [0, 0, 0], \"direction\": [0, 0, -1], \"camera\": [0, 0, 0]},\n"
         " \"exitDoors\": [{\"at\": [0, 0, 9], \"radius\": 2, \"to\": {\"map\": \"p.qkms/hall\", \"position\": [0, 0, 2],\n"
         "  \"direction\": [0, 0, 1], \"camera\": [0, 5, 2]}}]}\n",
         "maps/above.jsonl:5: field exitDoors[0].to.camera: map yard, exit door: the eye (0, 5, 2) is neither at the position (0, 0, 2) "
         "nor behind it (along the direction (0, 0, 1))"},
        {"motions/m.wpm.json", "{\"poses\": [{}],\n \"motions\": [[0, 1]]}\n",
         "motions/m.wpm.json:2: field motions[0][1]: 1 is outside 0 to 0"},
        {"motions/n.pat.json", "{\"motions\": [{\"frames\": 2,\n \"events\": [{\"frame\": 2}]}]}\n",
         "motions/n.pat.json:2: field motions[0].events[0].frame: 2 is outside 0 to 1"},
        // The game would keep the later record of an id without a word.
        {"hits/h.jsonl", "{\"id\": 7, \"radius\": 1.0}\n{\"id\": 8}\n{\"id\": 7}\n",
         "hits/h.jsonl:3: field id: hit 7 is given twice (first on line 1)"},
    };
    // All faulty sources share one content folder: the build must go on after a fault and report
    // each of them, not stop at the first.
    kvtest::TempDir content, game;
    for (const auto& c : cases) Put(content / c.file, c.text);
    // A folder that no builder handles is one more fault, reported with no line, hence the count
    // of cases plus one.
    fs::create_directories(content / "cakes");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_EQ(r.errors.size(), std::size(cases) + 1) << Errors(r);
    // Folder faults carry the full path of the content folder, like every other message here.
    EXPECT_TRUE(HasError(r, content.Path() + "/cakes: no builder for this kind of content (known: frames, hits, maps, models, motions, music"));
    // Each source fault is expected as the content path, a slash, then the case's message.
    for (const auto& c : cases) EXPECT_TRUE(HasError(r, content.Path() + "/" + c.expected)) << c.expected << "\n" << Errors(r);
}

// Loading a save puts the party where the save point's record says: on its square, or the
// party could not save there again without a step.
TEST(GameBuild, ASavePointsSquareHoldsWhereItsRecordPutsTheParty) {
    // Each case sets one svp table and the savePoints list of a single town map.
    struct Case {
        const char* table;
        const char* squares;
        const char* expected;  // the start of the fault (@ the content folder), or empty
    };
    // The first case is 0.5 off the record on x and z and still on the square; the third is 3 off
    // on z and is not.
    const Case cases[] = {
        {"{\"id\": 31, \"map\": \"p.qkms/town\", \"position\": [0, 0, 20]}", "[{\"id\": 31, \"at\": [0.5, 0, 19.5]}]", ""},
        // A save point only a scene saves at needs no square.
        {"{\"id\": 31, \"map\": \"p.qkms/town\", \"position\": [0, 0, 20]}\n{\"id\": 40, \"map\": \"p.qkms/yard\"}",
         "[{\"id\": 31, \"at\": [0, 0, 20]}]", ""},
        {"{\"id\": 31, \"map\": \"p.qkms/town\", \"position\": [0, 0, 20]}", "[{\"id\": 31, \"at\": [0, 0, 17]}]",
         "maps/p.jsonl:1: field savePoints[0].at: save point 31 of map p.qkms/town at (0, 0, 17): its record (@tables/svp.jsonl:1) "
         "puts the party at (0, 0, 20), off the square"},
        {"{\"id\": 31, \"map\": \"p.qkms/yard\", \"position\": [0, 0, 20]}", "[{\"id\": 31, \"at\": [0, 0, 20]}]",
         "maps/p.jsonl:1: field savePoints[0].id: save point 31 of map p.qkms/town at (0, 0, 20): its record "
         "(@tables/svp.jsonl:1) names the map p.qkms/yard"},
        {"{\"id\": 32, \"map\": \"p.qkms/town\"}", "[{\"id\": 31, \"at\": [0, 0, 0]}]",
         "maps/p.jsonl:1: field savePoints[0].id: save point 31 of map p.qkms/town at (0, 0, 0) has no record in @tables/svp.jsonl"},
    };
    // Every case gets fresh folders, so no manifest or output from an earlier case changes the
    // result.
    for (const Case& c : cases) {
        kvtest::TempDir content, game;
        Put(content / "tables/svp.jsonl", std::string(c.table) + "\n");
        Put(content / "maps/p.jsonl", std::string("{\"name\": \"town\", \"kind\": \"town\", \"area\": \"a.msh\", \"collisionCell\": [8, 8], "
                                                  "\"areaCell\": [8, 8], \"projection\": [1, 100, 45], \"camera\": {\"follow\": [6, 3]}, "
                                                  "\"savePoints\": ") + c.squares + "}\n");
        const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
        // An empty expected message means the build must succeed.
        if (*c.expected == 0) {
            EXPECT_TRUE(r.Ok()) << c.squares << "\n" << Errors(r);
        } else {
            std::string expected = content.Path() + "/" + c.expected;
            // Each '@' becomes the content path and a slash, since the messages name the svp table
            // by its full path too; the loop searches again after each replacement until none is
            // left.
            for (std::size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, content.Path() + "/");
            // Only one fault is allowed, so the map check must not also trip on anything else.
            EXPECT_EQ(r.errors.size(), 1u) << Errors(r);
            EXPECT_TRUE(HasError(r, expected)) << expected << "\n" << Errors(r);
        }
    }
}

// A table in a subfolder keeps that subfolder under data/tbl06, and a first line holding "layout"
// picks how the records are written.
TEST(GameBuild, TablesInFoldersAndOtherLayouts) {
    kvtest::TempDir content, game;
    // The record name is given as escaped UTF-8 bytes and is read back in Shift-JIS, the encoding
    // of this file's literals.
    Put(content / "tables/char/orlo_se.jsonl",
        "{\"layout\": \"soundlist\"}\n{\"id\": 10, \"name\": \"\xE6\x96\xAC\"}\n{\"id\": 11, \"name\": \"b\"}\n");
    // A bare value table with a named column; 4000000000 does not fit a signed 32-bit number but
    // must come back as the same unsigned value.
    Put(content / "tables/rates.jsonl",
        "{\"layout\": \"values\", \"scrambledHeader\": false, \"columns\": [{\"name\": \"rate\", \"type\": 4}]}\n"
        "{\"value\": 7}\n{\"value\": 4000000000}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    TTable<TSoundListRecord> list(game / "data/tbl06/char/orlo_se.tbl");
    ASSERT_TRUE(list.Load(""));
    ASSERT_EQ(list.GetRecordCount(), 2u);
    EXPECT_EQ(list.CopyAll()[0].name, "斬");
    TTableFile values(game / "data/tbl06/rates.tbl");
    ASSERT_TRUE(values.Load(""));
    // With scrambledHeader false the header's flag is written as 0.
    EXPECT_EQ(values.GetHeader().flag, 0);
    EXPECT_EQ(values.GetHeader().columnNames, std::vector<std::string>{"rate"});
    EXPECT_EQ(values.CopyAll(), (std::vector<std::uint32_t>{7, 4000000000u}));
}

// The game opens its files by Shift-JIS names: a name written in UTF-8 in the content becomes
// those bytes, and the manifest keeps them exactly (kept, then removed with their source).
TEST(GameBuild, GameFileNamesAreShiftJis) {
    // Both names hold the same two characters: one as UTF-8 bytes, the other in this file's
    // Shift-JIS encoding.
    kvtest::TempDir content, game;
    const std::string talkUtf8 = reinterpret_cast<const char*>(u8"会話");
    const std::string talkSjis = "会話";  // this file's literals are Shift-JIS
    Put(content / ("tables/subset/" + talkUtf8 + "_se.jsonl"), "{\"layout\": \"soundset\"}\n{\"id\": 1}\n");
    // A music record with an arpeggio is generated as an ogg under data/bgm06, and bgm.tbl lists
    // it under the Shift-JIS form of its name.
    Put(content / "music/bgm.jsonl",
        "{\"id\": 1, \"name\": \"" + talkUtf8 + ".ogg\", \"serial\": 1, \"arpeggio\": [440], \"noteSeconds\": 0.05}\n");
    auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    EXPECT_TRUE(kvtest::FileExists(game / ("data/tbl06/subset/" + talkSjis + "_se.tbl")));
    EXPECT_TRUE(kvtest::FileExists(game / ("data/bgm06/" + talkSjis + ".ogg")));
    TTable<TSoundListRecord> list(game / "data/tbl06/bgm.tbl");
    ASSERT_TRUE(list.Load(""));
    EXPECT_EQ(list.CopyAll().at(0).name, talkSjis + ".ogg");

    // Both steps are kept, so the manifest's Shift-JIS names match the outputs on disk.
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_EQ(r.kept, 2);
    fs::remove(content / ("tables/subset/" + talkUtf8 + "_se.jsonl"));
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    // The removal finds the Shift-JIS output through the manifest, though the content only ever
    // held the UTF-8 name.
    EXPECT_EQ(r.removed, 1);
    EXPECT_FALSE(kvtest::FileExists(game / ("data/tbl06/subset/" + talkSjis + "_se.tbl")));
}

// Scripts, texture packs and models built from their sources read back through the game's
// own readers.
TEST(GameBuild, ScriptsTexturesAndModels) {
    kvtest::TempDir content, game;
    // Two sections; Start holds an assignment and a RETURN, so it reads back with two lines.
    Put(content / "scripts/06.qks", "[Start]\n$a = 1\nRETURN $a\n[Other]\nRETURN 0\n");
    // A 3 by 1 picture of ARGB pixels: red, green, blue from left to right.
    platform::Image picture{3, 1, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}};
    fs::create_directories(content / "textures/ui");
    ASSERT_TRUE(platform::SavePng(picture, content / "textures/ui/bar.png"));
    // Four pictures, in pack order: one from the PNG, a framed window of kind 1, a vertical
    // gradient and a checker.
    Put(content / "textures/ui.jsonl",
        "{\"name\": \"bar\", \"png\": \"ui/bar.png\"}\n"
        "{\"name\": \"window\", \"kind\": 1, \"size\": [4, 4], \"frame\": {\"border\": 1, \"edge\": \"FFFFFFFF\", \"inside\": \"80000040\"}}\n"
        "{\"name\": \"sky\", \"size\": [1, 3], \"gradient\": {\"top\": \"FF000000\", \"bottom\": \"FF0000FE\"}}\n"
        "{\"name\": \"floor\", \"size\": [4, 4], \"checker\": {\"cell\": 2, \"colours\": [\"FF000000\", \"FFFFFFFF\"]}}\n");
    // A sphere with a named, textured material and a box with none; the box's faces come last.
    Put(content / "models/slime.json",
        "{\"parts\": [{\"shape\": \"sphere\", \"radius\": 0.5, \"slices\": 6, \"stacks\": 4, \"at\": [0, 0.5, 0],\n"
        "            \"colour\": [0, 1, 0, 1], \"texture\": \"ui.ptx/floor\", \"material\": \"body\"},\n"
        "           {\"shape\": \"box\", \"size\": [0.2, 0.2, 0.2], \"at\": [0, 1, 0]}]}\n");
    // The file field puts this model at char06/orlo.tob instead of data/msh06; the two keys add a
    // squashed shape and a raised one to the base shape.
    Put(content / "models/orlo.json",
        "{\"file\": \"char06/orlo.tob\", \"parts\": [{\"shape\": \"box\", \"size\": [1, 2, 1]}],\n"
        " \"keys\": [{\"scale\": [1, 0.5, 1]}, {\"move\": [0, 1, 0]}],\n"
        " \"animations\": [{\"name\": \"walk\", \"keys\": [0, 1, 2], \"step\": 0.25}]}\n");
    // A map lit by its vertex colours carries its parts' colours there too.
    Put(content / "models/field.json",
        "{\"vertexColours\": true, \"parts\": [{\"shape\": \"grid\", \"size\": [2, 2], \"cells\": [1, 1],\n"
        "                                    \"colour\": [1, 0.5, 0, 1]}]}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);

    // Reads the 4 bytes at offset 12 of vertex i, just after the three position floats that
    // corner() and the y readout take from offsets 0 and 4.
    const auto vertexColour = [](const TMeshFileData& mesh, std::uint32_t i) {
        std::uint32_t c;
        std::memcpy(&c, mesh.vertices.data() + i * TMeshFile::kVertexSize + 12, 4);
        return c;
    };
    const TMeshFileData field = TMeshFile::Read(game / "data/msh06/field.msh");
    // The colour [1, 0.5, 0, 1] becomes alpha FF, red FF, green 0.5 × 255 = 127.5 cut to 7F, blue
    // 00: 0xFFFF7F00 on every vertex.
    for (std::uint32_t i = 0; i < field.vertexCount; ++i) EXPECT_EQ(vertexColour(field, i), 0xFFFF7F00u) << i;

    std::vector<kvtools::ScriptEntry> scripts;
    std::string error;
    ASSERT_TRUE(kvtools::ReadScriptPackageFile(game / "data/scr06/06.qksc", scripts, error)) << error;
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].name, "Start");
    EXPECT_EQ(scripts[0].lines.size(), 2u);

    TFile file;
    std::vector<TPackEntry> entries;
    ASSERT_TRUE(kvtools::OpenPackIndex(game / "data/ptx06/ui.ptx", file, entries, error)) << error;
    // Entries come in the order of the source lines: bar, window, sky, floor.
    ASSERT_EQ(entries.size(), 4u);
    TPtxEntry bar, window, sky, floor;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[0].offset, bar, error)) << error;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[1].offset, window, error)) << error;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[2].offset, sky, error)) << error;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[3].offset, floor, error)) << error;
    // Pixels are palette indices; each palette entry is 4 bytes with blue first, and this returns
    // red, green and blue without alpha.
    const auto colour = [](const TPtxEntry& e, std::size_t pixel) {
        const std::uint8_t* c = e.palette + 4 * e.indices[pixel];
        return static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[0];
    };
    EXPECT_EQ(bar.width, 3u);
    EXPECT_EQ(colour(bar, 0), 0xFF0000u);
    EXPECT_EQ(colour(bar, 2), 0x0000FFu);
    // A 4 by 4 window with a 1-pixel border: the twelve edge pixels keep alpha FF and the inner 2
    // by 2 take the 80 of the inside colour.
    EXPECT_EQ(window.alpha, (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0x80, 0x80, 255, 255, 0x80, 0x80, 255,
                                                       255, 255, 255, 255}));
    // The middle of three rows lies halfway from blue 00 to FE, which gives 7F.
    EXPECT_EQ(colour(sky, 1), 0x00007Fu);
    // With cells of 2, pixel 0 (0, 0) is black, pixel 2 (2, 0) white, and pixel 10 (2, 2) black
    // again.
    EXPECT_EQ(colour(floor, 0), 0u);
    EXPECT_EQ(colour(floor, 2), 0xFFFFFFu);
    EXPECT_EQ(colour(floor, 10), 0u);

    const TMeshFileData slime = TMeshFile::Read(game / "data/msh06/slime.msh");
    EXPECT_EQ(slime.name, "slime");
    ASSERT_EQ(slime.materials.size(), 2u);
    EXPECT_EQ(slime.materials[0].name, "body");
    EXPECT_EQ(slime.materials[0].textureName, "ui.ptx/floor");
    // 6 slices and 4 stacks give (6 + 1) × (4 + 1) = 35 sphere vertices, and the box adds 4 for
    // each of its 6 faces.
    EXPECT_EQ(slime.vertexCount, 7 * 5 + 24);
    // The box has no material of its own, so it takes the second one, and its faces come after the
    // sphere's.
    EXPECT_EQ(slime.faceMaterials.back(), 1u);
    // Without vertexColours the part's colour goes into its material, and the vertices stay white.
    EXPECT_EQ(vertexColour(slime, 0), 0xFFFFFFFFu);  // its colour is its material's alone
    const TMeshFileData orlo = TMeshFile::Read(game / "char06/orlo.tob");
    EXPECT_EQ(orlo.keyCount, 3u);
    ASSERT_EQ(orlo.animations.size(), 1u);
    EXPECT_EQ(orlo.animations[0].keyIndices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(orlo.animations[0].steps, (std::vector<float>{0.25f, 0.25f, 0.25f}));
    // Key k's vertices come after k × vertexCount vertices; the highest y of each key shows its
    // shape.
    float top[3];
    for (std::uint32_t key = 0; key < 3; ++key) {
        top[key] = -1e9f;
        for (std::uint32_t i = 0; i < orlo.vertexCount; ++i) {
            float y;
            std::memcpy(&y, orlo.vertices.data() + (key * orlo.vertexCount + i) * TMeshFile::kVertexSize + 4, 4);
            top[key] = std::max(top[key], y);
        }
    }
    // The box 2 high has its top at 1; the first key scales y by 0.5 to 0.5, and the second moves
    // it up 1 to 2.
    EXPECT_FLOAT_EQ(top[0], 1.0f);
    EXPECT_FLOAT_EQ(top[1], 0.5f);
    EXPECT_FLOAT_EQ(top[2], 2.0f);
}

// The minimap has a picture for every map name of every pack, drawn from the collision mesh of
// the map's area, and drawn again when that mesh changes.
TEST(GameBuild, EveryMapGetsAMinimapPictureThatFollowsItsLayout) {
    kvtest::TempDir content, game;
    // Rewrites the model that holds the collision mesh of area yard.msh: an 8 by 8 grid at the
    // given place.
    const auto ground = [&](const char* at) {
        Put(content / "models/map06/_yard.json",
            std::string("{\"parts\": [{\"shape\": \"grid\", \"size\": [8, 8], \"cells\": [1, 1], \"at\": ") + at + "}]}\n");
    };
    ground("[20, 0, 0]");
    // The three %s fields are the map's name, its area and its mapName.
    const char* map = "{\"name\": \"%s\", \"kind\": \"town\", \"area\": \"%s\", \"collisionCell\": [8, 8], "
                      "\"areaCell\": [8, 8], \"projection\": [1, 100, 45], \"camera\": {\"follow\": [6, 3]}, \"mapName\": \"%s\"}\n";
    const auto line = [&](const char* name, const char* area, const char* mapName) {
        char text[512];
        std::snprintf(text, sizeof text, map, name, area, mapName);
        return std::string(text);
    };
    // m1 and m4 share the name yard and one area, m2 is yard2, and m3's empty name gets no
    // picture: two pictures in all.
    Put(content / "maps/a.jsonl", line("m1", "yard.msh", "yard") + line("m2", "yard.msh", "yard2") + line("m3", "yard.msh", ""));
    Put(content / "maps/b.jsonl", line("m4", "yard.msh", "yard"));
    auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    // Reads every picture of minimap.ptx, keyed by its entry name.
    const auto pictures = [&] {
        TFile file;
        std::vector<TPackEntry> entries;
        std::string error;
        std::map<std::string, TPtxEntry> out;
        EXPECT_TRUE(kvtools::OpenPackIndex(game / "data/ptx06/minimap.ptx", file, entries, error)) << error;
        for (const auto& e : entries) EXPECT_TRUE(TPtxEntry::Read(file, e.offset, out[e.name], error)) << error;
        return out;
    };
    // The pixel at world (20, 0): right of the middle.
    const auto yardAt20 = [](const TPtxEntry& p) { return p.indices.at(128u * p.width + 128u + 10u); };
    auto drawn = pictures();
    ASSERT_EQ(drawn.size(), 2u) << "one per name; an empty name has none";
    ASSERT_EQ(drawn.count("yard"), 1u);
    EXPECT_EQ(drawn["yard"].width, kvtools::kMinimapSide);
    // Palette indices are compared, not colours: ground and empty corner must differ in index.
    const std::uint8_t groundIndex = yardAt20(drawn["yard"]);
    EXPECT_NE(groundIndex, drawn["yard"].indices.at(0)) << "the ground differs from the empty corner";

    // The layout changes: the picture follows; of the maps, only the minimap is built again.
    ground("[-20, 0, 0]");
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"maps/minimap pictures", "models/map06/_yard.json"}));
    drawn = pictures();
    EXPECT_EQ(yardAt20(drawn["yard"]), drawn["yard"].indices.at(0)) << "the ground has moved away";

    // A name drawn from two areas, and an area without a collision mesh, are faults.
    Put(content / "maps/b.jsonl", line("m4", "hall.msh", "yard") + line("m5", "cave.msh", "cave"));
    Put(content / "models/map06/_hall.json", "{\"parts\": [{\"shape\": \"box\", \"size\": [1, 1, 1]}]}\n");
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_TRUE(HasError(r, "maps/b.jsonl:1: field mapName: its picture is drawn from the area yard.msh of ")) << Errors(r);
    Put(content / "maps/b.jsonl", line("m5", "cave.msh", "cave"));
    r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    EXPECT_TRUE(HasError(r, "maps/b.jsonl:1: field area: no collision mesh ")) << Errors(r);
}

// A turn must move a part's corners without turning its faces inside out.
TEST(GameBuild, TurnedPartsKeepTheirFacesLookingOutward) {
    kvtest::TempDir content, game;
    // A ramp rises toward +z; turned twice it rises toward -z, turned once toward +x.
    Put(content / "models/slopes.json",
        "{\"parts\": [{\"shape\": \"ramp\", \"size\": [2, 1, 4], \"at\": [0, 0, 10], \"turn\": 2},\n"
        "           {\"shape\": \"ramp\", \"size\": [2, 1, 4], \"turn\": 1}]}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    const TMeshFileData mesh = TMeshFile::Read(game / "data/msh06/slopes.msh");
    const auto corner = [&](std::uint32_t i) {
        std::array<float, 3> p;
        std::memcpy(p.data(), mesh.vertices.data() + i * TMeshFile::kVertexSize, 12);
        return p;
    };
    // The test takes the first half of the vertices as the first part's, the parts being written
    // in order.
    const std::uint32_t perRamp = mesh.vertexCount / 2;
    for (std::uint32_t i = 0; i < mesh.vertexCount; ++i) {
        const auto p = corner(i);
        // The ramps are 1 high, so corners under 0.5 lie on the low edge.
        if (p[1] < 0.5f) continue;  // only the high edge
        if (i < perRamp) {
            EXPECT_FLOAT_EQ(p[2], 8.0f) << i;
        } else {
            EXPECT_FLOAT_EQ(p[0], 2.0f) << i;
        }
    }
    // The slope's faces (corners at different heights, not upright) still face up by their
    // winding; without it the collision would take them for ceilings.
    int slopeFaces = 0;
    for (std::uint32_t f = 0; f < mesh.faceCount; ++f) {
        const auto a = corner(mesh.indices[3 * f]), b = corner(mesh.indices[3 * f + 1]), c = corner(mesh.indices[3 * f + 2]);
        // This is the y part of the cross product (b − a) × (c − a): positive when the winding
        // makes the face look up.
        const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        // Flat faces and upright faces are skipped, leaving only the slopes: 2 triangles on each
        // of the 2 ramps.
        if ((a[1] == b[1] && b[1] == c[1]) || std::fabs(ny) < 1e-4f) continue;
        EXPECT_GT(ny, 0.0f) << f;
        ++slopeFaces;
    }
    EXPECT_EQ(slopeFaces, 4);
}

// A map's sun is baked into each face's own vertices: full colour on the faces toward it, the
// ambient share on the others; a tiled texture repeats by world size along each face's axis.
TEST(GameBuild, LightIsBakedPerFaceAndTilesFollowTheWorld) {
    kvtest::TempDir content, game;
    // The sun is straight above; the box 4 by 2 by 8 at [10, 1, 0] spans x 8 to 12 and y 0 to 2,
    // and a tile of 2 repeats every 2 world units.
    Put(content / "models/lit.json",
        "{\"vertexColours\": true, \"light\": {\"from\": [0, 2, 0], \"ambient\": 0.5}, \"parts\": [\n"
        "  {\"shape\": \"box\", \"size\": [4, 2, 8], \"at\": [10, 1, 0], \"colour\": [1, 0.5, 0, 1], \"tile\": 2}]}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    const TMeshFileData mesh = TMeshFile::Read(game / "data/msh06/lit.msh");
    // Each face has its own three vertices, so faces that share a corner can still take different
    // light.
    ASSERT_EQ(mesh.vertexCount, mesh.faceCount * 3);  // no vertex shared between faces
    int top = 0, side = 0;
    for (std::uint32_t f = 0; f < mesh.faceCount; ++f) {
        kvtools::MeshVertex v[3];
        for (int k = 0; k < 3; ++k) v[k] = kvtools::GetVertex(mesh, 0, mesh.indices[3 * f + k]);
        for (int k = 0; k < 3; ++k) {
            // The top faces the sun and keeps the full colour; with a tile of 2 its texture
            // coordinates are x / 2 and −z / 2.
            if (v[0].y == 2 && v[1].y == 2 && v[2].y == 2) {  // the top: toward the sun
                EXPECT_EQ(v[k].colour, 0xFFFF7F00u) << f;
                EXPECT_FLOAT_EQ(v[k].u, v[k].x / 2) << f;
                EXPECT_FLOAT_EQ(v[k].v, -v[k].z / 2) << f;
                ++top;
            } else if (v[0].x == 12 && v[1].x == 12 && v[2].x == 12) {  // the +x side: half lit
                // The side gets the 0.5 ambient share: red 255 × 0.5 = 127.5 gives 7F, green 255 ×
                // 0.5 × 0.5 = 63.75 gives 3F.
                EXPECT_EQ(v[k].colour, 0xFF7F3F00u) << f;
                EXPECT_FLOAT_EQ(v[k].u, v[k].z / 2) << f;
                EXPECT_FLOAT_EQ(v[k].v, -v[k].y / 2) << f;
                ++side;
            }
        }
    }
    // Counted per vertex: the top and the +x side are 2 triangles each, 3 vertices apiece, 6 in
    // all.
    EXPECT_EQ(top, 6);
    EXPECT_EQ(side, 6);

    // A light without vertex colours has nothing to go into.
    Put(content / "models/lit.json", "{\"light\": {\"from\": [0, 1, 0]}, \"parts\": [{\"shape\": \"box\", \"size\": [1, 1, 1]}]}\n");
    const auto bad = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(Errors(bad).find("lit.json:1"), std::string::npos) << Errors(bad);
}

// The map surfaces wrap without a seam (the last column runs into the first as any two
// neighbours do), vary, and keep their joints: the bricks' mortar, the gaps between boards.
TEST(GameBuild, SurfaceTexturesWrapWithoutASeam) {
    kvtest::TempDir content, game;
    // Three 64 by 64 surfaces: noise in cells of 16 with seed 5, bricks 32 by 16 with mortar, and
    // planks 16 wide.
    Put(content / "textures/surface.jsonl",
        "{\"name\": \"noise\", \"size\": [64, 64], \"noise\": {\"cell\": 16, \"colours\": [\"FF000000\", \"FFFFFFFF\"], \"seed\": 5}}\n"
        "{\"name\": \"bricks\", \"size\": [64, 64], \"bricks\": {\"brick\": [32, 16], \"mortar\": \"FF102030\", \"colours\": [\"FF808080\", \"FFFFFFFF\"]}}\n"
        "{\"name\": \"planks\", \"size\": [64, 64], \"planks\": {\"width\": 16, \"colours\": [\"FF102030\", \"FFFFFFFF\"]}}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    TFile file;
    std::vector<TPackEntry> entries;
    std::string error;
    ASSERT_TRUE(kvtools::OpenPackIndex(game / "data/ptx06/surface.ptx", file, entries, error)) << error;
    TPtxEntry e[3];
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TPtxEntry::Read(file, entries[i].offset, e[i], error)) << error;
    // Reads the palette bytes of the pixel at (x, y) of a 64-wide picture; brightness adds the
    // four bytes.
    const auto pixel = [](const TPtxEntry& t, int x, int y) {
        const std::uint8_t* c = &t.palette[4 * t.indices[static_cast<std::size_t>(y * 64 + x)]];
        return std::array<int, 4>{c[0], c[1], c[2], c[3]};
    };
    const auto brightness = [&](const TPtxEntry& t, int x, int y) {
        const auto c = pixel(t, x, y);
        return c[0] + c[1] + c[2] + c[3];
    };
    // inside keeps the biggest step between neighbours within a row, seam the step from column 63
    // back to column 0.
    int inside = 0, seam = 0, low = 1 << 30, high = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int b = brightness(e[0], x, y);
            low = std::min(low, b), high = std::max(high, b);
            const int step = std::abs(brightness(e[0], (x + 1) % 64, y) - b);
            (x == 63 ? seam : inside) = std::max(x == 63 ? seam : inside, step);
        }
    // The wrap must be no harsher than any step inside, and the colours must spread over more than
    // 300.
    EXPECT_LE(seam, inside);
    EXPECT_GT(high - low, 300);
    // Row 0 is mortar all along, the same as the next course's mortar 16 rows down.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(pixel(e[1], x, 0), pixel(e[1], 0, 16)) << x;  // mortar between courses
    // Column 0 is a gap from top to bottom, the same as the next gap 16 columns over.
    for (int y = 0; y < 64; ++y) EXPECT_EQ(pixel(e[2], 0, y), pixel(e[2], 16, 0)) << y;  // gaps between boards
}

TEST(ContentSource, ValuesSpanLinesAndKeepTheLineOfEveryField) {
    const auto file = kvtools::SourceFile::Parse(
        "// a model\n"
        "{\"name\": \"m\", /* parts: */ \"parts\": [\n"
        "  {\"shape\": \"box\"},\n"
        "  {\"shape\": \"sphere\",\n"
        "   \"colour\": [1, 0.5,\n"
        "     0.25]}]}\n"
        "{\"name\": \"n\"}",
        "m.json");
    ASSERT_EQ(file.Size(), 2u);
    const kvtools::SourceValue parts = file.At(0)["parts"];
    // A value's line is where it begins, not where it ends.
    EXPECT_EQ(file.At(0).Line(), 2);
    EXPECT_EQ(parts.At(1).Line(), 4);
    EXPECT_EQ(parts.At(1)["colour"].Line(), 5);
    EXPECT_EQ(parts.At(1)["colour"].At(2).Line(), 6);
    // Field gives the path from the record down, as used in the build's fault messages.
    EXPECT_EQ(parts.At(1)["colour"].At(2).Field(), "parts[1].colour[2]");
    EXPECT_EQ(file.At(1)["name"].Text(), "n");
    EXPECT_EQ(file.At(1).Line(), 7);
    // A missing field throws, and the message names the line of the object it was asked of, with
    // the full path.
    try {
        parts.At(1)["size"];
        ADD_FAILURE();
    } catch (const kvtools::SourceError& e) {
        EXPECT_EQ(std::string(e.what()), "m.json:4: field parts[1].size: missing");
    }
}

}  // namespace

namespace {

TEST(GameBuild, CaptionsAreDrawnInTheGameGlyphsAndABadOneIsNamed) {
    kvtest::TempDir content, game;
    // The same caption twice: once from the picture's corner, once at x 40, past its 32-pixel
    // width.
    Put(content / "textures/caption.jsonl",
        "{\"name\": \"word\", \"kind\": 1, \"size\": [32, 16], \"fill\": \"FF000000\", \"text\": [{\"at\": [0, 0], \"text\": \"\\u306f\\u3044\"}]}\n"
        "{\"name\": \"off\", \"kind\": 1, \"size\": [32, 16], \"fill\": \"FF000000\", \"text\": [{\"at\": [40, 0], \"text\": \"\\u306f\\u3044\"}]}\n");
    const auto r = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_TRUE(r.Ok()) << Errors(r);
    TFile file;
    std::vector<TPackEntry> entries;
    std::string error;
    ASSERT_TRUE(kvtools::OpenPackIndex(game / "data/ptx06/caption.ptx", file, entries, error)) << error;
    TPtxEntry word, off;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[0].offset, word, error)) << error;
    ASSERT_TRUE(TPtxEntry::Read(file, entries[1].offset, off, error)) << error;
    // Counts pixels with a green byte above 80; the fill is black, so only glyph pixels can count.
    const auto lit = [](const TPtxEntry& e) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < e.indices.size(); ++i) n += e.palette[4 * e.indices[i] + 1] > 0x80;
        return n;
    };
    EXPECT_GT(lit(word), 20u);
    EXPECT_EQ(lit(off), 0u);  // a caption beyond the picture is cut off

    Put(content / "textures/caption.jsonl",
        "{\"name\": \"word\", \"size\": [8, 8], \"fill\": \"FF000000\", \"text\": [{\"text\": \"\\u306f\\u3044\"}]}\n");
    const auto bad = kvtools::BuildGameFolder(content.Path(), game.Path(), "t");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(Errors(bad).find("caption.jsonl:1"), std::string::npos) << Errors(bad);
}

}  // namespace
