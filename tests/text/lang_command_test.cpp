/*
 * Runs the command-line tool's "lang" command as a separate process and checks its exit code, its
 * JSON output and its error text. Malformed XML still exits 0 and is reported inside the JSON,
 * while an unreadable file gives 1 and a missing argument 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/text/language_keys_table.h"
#include "tests/tools/tool_runner.h"

namespace {

using t7::test::RunT7Tool;

TEST(LangCommand, PrintsEveryKeyInLoadingOrder) {
  const auto run = RunT7Tool({"lang", T7_SOURCE_DIR "/lang/language.xml"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  // ordered_json keeps the printed order; plain json would sort the keys and break the comparison
  // below.
  const auto json = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(true, json["wellFormed"]);
  EXPECT_EQ("UTF-8length ", json["result"].get<std::string>().substr(0, 12));
  const auto& strings = json["strings"];
  ASSERT_EQ(t7::test::kLanguageKeysInLoadingOrder.size(), strings.size());
  size_t i = 0;
  for (const auto& [key, value] : strings.items()) {
    EXPECT_EQ(t7::test::kLanguageKeysInLoadingOrder[i++], key);
    EXPECT_FALSE(value.get<std::string>().empty()) << key;
  }
  EXPECT_EQ("OK", strings["str_ok"]);
}

TEST(LangCommand, MalformedFileAndLoneSurrogate) {
  const auto path = std::filesystem::temp_directory_path() / "t7-lang-command.xml";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool opens it.
  std::ofstream(path, std::ios::binary) << "<l><config><str_ok>&#xD800;x</str_ok><str_cancel>\xC3\xA9";
  const auto run = RunT7Tool({"lang", path.string()});
  std::filesystem::remove(path);
  ASSERT_EQ(0, run.exitCode);
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(false, json["wellFormed"]);
  EXPECT_NE(std::string::npos, json["result"].get<std::string>().find("not ended"));
  // A lone surrogate has no UTF-8 form, so U+FFFD (EF BF BD) is printed in its place.
  EXPECT_EQ("\xEF\xBF\xBDx", json["strings"]["str_ok"]);
  EXPECT_EQ("\xC3\xA9", json["strings"]["str_cancel"]);
  // A key absent from the file is still printed, with an empty text.
  EXPECT_EQ("", json["strings"]["str_exit"]);
}

TEST(LangCommand, UnreadableFileExitsOne) {
  const auto run = RunT7Tool({"lang", "/no/such/language.xml"});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(std::string::npos, run.err.find("No such file or directory"));
  EXPECT_EQ(2, RunT7Tool({"lang"}).exitCode);
}

}  // namespace
