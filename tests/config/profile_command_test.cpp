// t7tool profile show|new|map end to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "tests/tools/tool_runner.h"

namespace {

using namespace t7;
using t7::test::RunT7Tool;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each test gets a folder named after the process id. The tool is judged from outside, by exit
// code, output, error text and the files it leaves.
class ProfileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("t7tool-profile-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathTo(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the path is handed to the tool.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(PathTo(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return PathTo(name);
  }
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(ProfileCommandTest, NewWritesADefaultFileThatShowReadsBack) {
  const std::string path = PathTo("Profile1.cfg");
  // Old content of 0xEE: a byte left over from it would break the comparison of the whole file
  // below.
  Write("Profile1.cfg", std::vector<uint8_t>(30000, 0xEE));  // overwritten and truncated
  auto created = RunT7Tool({"profile", "new", path, "--name", "Caf\xc3\xa9"});
  ASSERT_EQ(0, created.exitCode) << created.err;
  EXPECT_EQ("", created.out);
  auto expected = EncodeProfileRecord(DefaultProfileRecord(u"Caf\u00e9"));
  // A new file is the encoded record plus one zero byte, which "show" reports as "trailing".
  expected.push_back(0);
  EXPECT_EQ(expected, Read(path));

  auto shown = RunT7Tool({"profile", "show", path});
  ASSERT_EQ(0, shown.exitCode) << shown.err;
  Json j = Json::parse(shown.out);
  // Compared as unsigned, since the value is above the range of a 32-bit signed int.
  EXPECT_EQ(0x8080BABAu, j["magic"]);
  EXPECT_EQ(0, j["trailing"]);
  // The name goes in as UTF-8, is held as UTF-16 in the record and comes out as UTF-8 again.
  EXPECT_EQ("Caf\xc3\xa9", j["name"]);
  EXPECT_EQ(Json::parse("[500, 1000, 2000]"), j["dpi"]);
  EXPECT_EQ(1, j["rate"]);
  EXPECT_EQ(255, j["customColour"]);
  EXPECT_EQ(255, j["presetColour"]);
  EXPECT_EQ(1, j["customInUse"]);
  EXPECT_EQ(0, j["presetIndex"]);
  EXPECT_EQ(4, j["lightMode"]);
  EXPECT_EQ(0, j["precision"]);
  EXPECT_EQ(10, j["pointerSpeed"]);
  EXPECT_EQ(5, j["brightness"]);
  EXPECT_EQ(3, j["lightSpeed"]);
  ASSERT_EQ(7u, j["buttons"].size());
  // The default function codes in slot order; the last two do not follow the doubling of the first
  // five.
  const int codes[] = {1, 2, 4, 8, 16, 11, 22};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(codes[i], j["buttons"][i]["code"]);
    EXPECT_EQ("", j["buttons"][i]["label"]);  // no language file
  }

  // Without --name the profile is still written, with an empty name.
  auto unnamed = RunT7Tool({"profile", "new", PathTo("Profile2.cfg")});
  ASSERT_EQ(0, unnamed.exitCode);
  EXPECT_EQ("", Json::parse(RunT7Tool({"profile", "show", PathTo("Profile2.cfg")}).out)["name"]);
}

TEST_F(ProfileCommandTest, NewTakesTheLabelsFromALanguageFile) {
  const std::string language = PathTo("language.xml");
  std::ofstream(language) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language><config>"
                             "<str_click>Left click</str_click><str_menu>Men\xc3\xbc</str_menu>"
                             "<str_scrolldw>Down</str_scrolldw></config></language>\n";
  auto created = RunT7Tool({"profile", "new", PathTo("p.cfg"), "--lang", language, "--name", "n"});
  ASSERT_EQ(0, created.exitCode) << created.err;
  EXPECT_EQ("", created.out);
  Json j = Json::parse(RunT7Tool({"profile", "show", PathTo("p.cfg")}).out);
  // str_click fills slot 0, str_menu slot 1 and str_scrolldw slot 6. Texts absent from the
  // language file leave empty labels and are no error.
  const char* labels[] = {"Left click", "Men\xc3\xbc", "", "", "", "", "Down"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(labels[i], j["buttons"][i]["label"]) << i;
  EXPECT_EQ("n", j["name"]);

  // The language file in the source tree must supply a text for all seven default slots.
  auto shipped = RunT7Tool({"profile", "new", PathTo("q.cfg"), "--lang", T7_SOURCE_DIR "/lang/language.xml"});
  ASSERT_EQ(0, shipped.exitCode) << shipped.err;
  Json q = Json::parse(RunT7Tool({"profile", "show", PathTo("q.cfg")}).out);
  for (size_t i = 0; i < 7; ++i) EXPECT_NE("", q["buttons"][i]["label"]) << i;

  auto missing = RunT7Tool({"profile", "new", PathTo("r.cfg"), "--lang", PathTo("none.xml")});
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_NE(std::string::npos, missing.err.find(PathTo("none.xml")));
  // A language file that cannot be read stops the command before the profile is created, so no
  // half-made file stays behind.
  EXPECT_FALSE(fs::exists(dir_ / "r.cfg"));
}

// Fills one combo slot and one action slot by hand, so that fields empty in a default profile show
// up in the output.
TEST_F(ProfileCommandTest, ShowPrintsEveryFieldOfASlotAndTheTrailingByte) {
  ProfileRecord r = DefaultProfileRecord(u"x");
  ButtonSlot& combo = r.buttons[2];
  combo.functionCode = kFunctionCombo;
  combo.macroPosition = 4;
  combo.label = u"Ctrl + C";
  combo.function.modifiers = kModCtrl;
  combo.function.key = 0x43;
  combo.function.comboWord = MakeComboWord(kModCtrl, 0x43);
  ButtonSlot& action = r.buttons[5];
  action.functionCode = kFunctionAction;
  action.function.actionWord = MakeActionWord(kActionProgram, 5);
  action.function.path = u"C:\\Games\\game.exe";
  auto bytes = EncodeProfileRecord(r);
  // 0x7F is the byte straight after the record and prints as 127. The ten bytes of 0x55 after it
  // must not change that.
  bytes.push_back(0x7F);
  bytes.resize(bytes.size() + 10, 0x55);  // a longer file: the rest is ignored
  Json j = Json::parse(RunT7Tool({"profile", "show", Write("p.cfg", bytes)}).out);
  EXPECT_EQ(127, j["trailing"]);
  // Words print as hex in byte order, while the key prints as a decimal number, 0x43 as 67. In the
  // combo word the second byte is the modifier, 01, and the third is 06 for that key.
  EXPECT_EQ(Json::parse(R"({"code":5,"macroPosition":4,"label":"Ctrl + C","modifiers":1,"key":67,)"
                        R"("comboWord":"00010600","actionWord":"00000000","path":""})"),
            j["buttons"][2]);
  EXPECT_EQ("0600d500", j["buttons"][5]["actionWord"]);
  EXPECT_EQ("C:\\Games\\game.exe", j["buttons"][5]["path"]);
}

// The default rate is 1 and the name was "short", so 0 and "" can only come from padding. The last
// dpi step and the last button lie before the cut and keep their values.
TEST_F(ProfileCommandTest, ShortFileReadsAsZeroPadded) {
  auto bytes = EncodeProfileRecord(DefaultProfileRecord(u"short"));
  bytes.resize(22024);  // up to the rate
  auto shown = RunT7Tool({"profile", "show", Write("short.cfg", bytes)});
  ASSERT_EQ(0, shown.exitCode) << shown.err;
  Json j = Json::parse(shown.out);
  EXPECT_EQ(0, j["trailing"]);
  EXPECT_EQ(0, j["rate"]);
  EXPECT_EQ("", j["name"]);
  EXPECT_EQ(2000, j["dpi"][2]);
  EXPECT_EQ(22, j["buttons"][6]["code"]);
}

TEST_F(ProfileCommandTest, UnreadableOrForeignFilesExit1NamingTheFile) {
  auto wrongMagic = EncodeProfileRecord(DefaultProfileRecord(u""));
  // The magic 0x8080BABA is stored low byte first, so index 3 is its top byte and the file now
  // starts with 0x8180BABA.
  wrongMagic[3] = 0x81;
  const std::string files[] = {
      PathTo("missing.cfg"),
      Write("foreign.cfg", wrongMagic),
      Write("empty.cfg", {}),
      Write("tiny.cfg", {0xBA, 0xBA}),
      dir_.string(),  // a folder
  };
  for (const std::string& file : files) {
    for (const char* command : {"show", "map"}) {
      auto r = RunT7Tool({"profile", command, file});
      EXPECT_EQ(1, r.exitCode) << command << " " << file;
      // Nothing may reach standard output on failure, so a script never takes a partial result for
      // JSON. The message names the file on the error stream.
      EXPECT_EQ("", r.out) << command << " " << file;
      EXPECT_NE(std::string::npos, r.err.find(file)) << command << " " << file;
    }
  }
  auto cannotWrite = RunT7Tool({"profile", "new", PathTo("no-folder/p.cfg")});
  EXPECT_EQ(1, cannotWrite.exitCode);
  EXPECT_NE(std::string::npos, cannotWrite.err.find(PathTo("no-folder/p.cfg")));
}

// Code 2 marks a wrong command line, code 1 a file that cannot be used. An option without its
// value, such as --name at the end, counts as the former.
TEST_F(ProfileCommandTest, UsageErrorsExit2) {
  const std::vector<std::vector<std::string>> cases = {
      {"profile"}, {"profile", "show"}, {"profile", "map"}, {"profile", "new"},
      {"profile", "frobnicate", "x"}, {"profile", "new", PathTo("a.cfg"), "--name"}, {"profile", "new", PathTo("a.cfg"), "--lang"},
  };
  for (const auto& args : cases) EXPECT_EQ(2, RunT7Tool(args).exitCode) << args.size();
}

TEST_F(ProfileCommandTest, MapOfTheDefaultsAndOfStoredWords) {
  // The result is not checked here: if the file were missing, "map" would exit with 1 and the next
  // assertion would fail.
  RunT7Tool({"profile", "new", PathTo("d.cfg")});
  auto map = RunT7Tool({"profile", "map", PathTo("d.cfg")});
  ASSERT_EQ(0, map.exitCode) << map.err;
  // The map is 64 bytes, or 16 words of eight hex digits: six words, eight empty ones, then two
  // more. Both sides are parsed, so spacing in the output does not matter.
  EXPECT_EQ(Json::parse(R"({"map":"0100f0000100f1000100f200070003000100f4000100f300)"
                        R"(0000000000000000000000000000000000000000000000000000000000000000)"
                        R"(0100f7000100f800"})"),
            Json::parse(map.out));

  ProfileRecord r = DefaultProfileRecord(u"");
  r.buttons[0].functionCode = kFunctionMacro;  // no macros are loaded: no word
  r.buttons[1].functionCode = kFunctionCombo;
  r.buttons[1].function.comboWord = MakeComboWord(kModWin | kModAlt, 0x43);
  r.buttons[6].functionCode = 65;
  // The record is written without the trailing byte, and "map" accepts it.
  Json j = Json::parse(RunT7Tool({"profile", "map", Write("m.cfg", EncodeProfileRecord(r))}).out);
  const std::string hex = j["map"];
  ASSERT_EQ(128u, hex.size());
  EXPECT_EQ("00000000", hex.substr(0, 8));
  // The second word belongs to button 1. Its 0c holds the two modifiers combined, and 06 stands
  // for key 0x43 as in the combo word of the "show" test.
  EXPECT_EQ("000c0600", hex.substr(8, 8));
  // Digit 120 starts the last of the 16 words, which belongs to button 6 although that is only the
  // seventh slot. Code 65 gives this word by itself, without a stored combo word.
  EXPECT_EQ("00010600", hex.substr(120, 8));
}

}  // namespace
