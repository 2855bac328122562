// t7tool profile show|new|map: profile files as JSON, new default files, and the button map
// a profile gives.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/hex.h"
#include "base/pacer.h"
#include "base/utf.h"
#include "buttons/button_map.h"
#include "config/default_profile.h"
#include "config/disk_profile_files.h"
#include "text/file_bytes.h"
#include "text/language.h"
#include "tools/t7tool/commands.h"

namespace {

using Json = nlohmann::ordered_json;


// trailingByte is the byte right after the record, and stays 0 when the file ends before it.
struct ProfileFile {
  t7::ProfileRecord record;
  uint8_t trailingByte = 0;
};

// Reports on stderr and sets exit code 1 when the file cannot be read or is no profile.
std::optional<ProfileFile> ReadProfile(const std::string& path) {
  t7::DiskProfileFiles files;
  t7::FileReadResult read = files.Read(t7::FromUtf8(path), t7::kProfileFileSize);
  if (read.error != t7::FileError::None) {
    std::cerr << "t7tool: cannot read " << path << "\n";
    t7tool::SetExitCode(1);
    return std::nullopt;
  }
  ProfileFile file;
  file.record = t7::DecodeProfileRecord(read.data);  // a short file reads as zero-padded
  if (read.data.size() > t7::kProfileRecordSize) file.trailingByte = read.data[t7::kProfileRecordSize];
  // Tested after decoding, since a file too short is padded and not refused by the decoder; the
  // magic is what tells a profile from other files.
  if (file.record.magic != t7::kProfileMagic) {
    std::cerr << "t7tool: " << path << " is not a profile file\n";
    t7tool::SetExitCode(1);
    return std::nullopt;
  }
  return file;
}

// comboWord and actionWord go out as hex text, the other numbers as JSON numbers; the label and
// path are converted because JSON output is UTF-8.
Json SlotJson(const t7::ButtonSlot& slot) {
  const t7::FunctionRecord& f = slot.function;
  return Json{{"code", slot.functionCode},
              {"macroPosition", slot.macroPosition},
              {"label", t7::ToUtf8(slot.label)},
              {"modifiers", f.modifiers},
              {"key", f.key},
              {"comboWord", t7::WordHex(f.comboWord)},
              {"actionWord", t7::WordHex(f.actionWord)},
              {"path", t7::ToUtf8(f.path)}};
}

Json ProfileJson(const ProfileFile& file) {
  const t7::ProfileRecord& r = file.record;
  Json buttons = Json::array();
  for (const auto& slot : r.buttons) buttons.push_back(SlotJson(slot));
  return Json{{"magic", r.magic},
              {"trailing", file.trailingByte},
              {"name", t7::ToUtf8(r.profileName)},
              {"dpi", r.dpiLevels},
              {"rate", r.reportRate},
              {"customColour", r.customColour},
              {"presetColour", r.presetColour},
              {"customInUse", r.customColourInUse},
              {"presetIndex", r.presetIndex},
              {"lightMode", r.lightingMode},
              {"precision", r.enhancePointerPrecision},
              {"pointerSpeed", r.pointerSpeed},
              {"brightness", r.lightingBrightness},
              {"lightSpeed", r.lightingSpeed},
              {"buttons", buttons}};
}

void Show(const std::string& path) {
  // On failure ReadProfile has already written the message and set exit code 1, so nothing is
  // printed and nothing more is needed here.
  if (auto file = ReadProfile(path)) std::cout << ProfileJson(*file).dump() << "\n";
}

// The labels come from the language file when one is given; without one they are empty.
void New(const std::string& path, const std::string& name, const std::string& languageFile) {
  if (!languageFile.empty()) {
    std::string bytes;
    std::u16string error;
    // The file is read here just for its error text; the bytes are not used, and LoadLanguage is
    // given the path instead. Returning here also leaves an existing profile file untouched.
    if (!t7::ReadFileBytes(t7::FromUtf8(languageFile), bytes, error)) {
      std::cerr << "t7tool: cannot read " << languageFile << ": " << t7::ToUtf8(error) << "\n";
      t7tool::SetExitCode(1);
      return;
    }
    // Has to come before DefaultProfileRecord, which takes its labels from the loaded language.
    t7::LoadLanguage(t7::FromUtf8(languageFile));
  }
  std::vector<uint8_t> bytes = t7::EncodeProfileRecord(t7::DefaultProfileRecord(t7::FromUtf8(name)));
  // One zero byte follows the record; show reports it as trailing.
  bytes.push_back(0);
  t7::DiskProfileFiles files;
  if (files.CreateOrTruncate(t7::FromUtf8(path), bytes) != t7::FileError::None) {
    std::cerr << "t7tool: cannot write " << path << "\n";
    t7tool::SetExitCode(1);
  }
}

void Map(const std::string& path) {
  auto file = ReadProfile(path);
  if (!file) return;
  // BuildButtonMap needs a macro writer and a pacer besides the record; this command opens no
  // mouse, so it passes these two and a default ProfileEntry, and prints just the map returned.
  t7::NoMacroSlotWriter noMacros;
  t7::RecordingPacer noWaiting;
  t7::ButtonMap map = t7::BuildButtonMap(file->record, t7::ProfileEntry{}, noMacros, noWaiting);
  std::cout << Json{{"map", t7::HexBytes(map)}}.dump() << "\n";
}

// Runs as a static initialiser and just queues the lambda; main calls it later with the app.
const bool registered = t7tool::Register([](CLI::App& app) {
  CLI::App* profile = app.add_subcommand("profile", "Profile files");
  profile->require_subcommand(1);

  auto* show = profile->add_subcommand("show", "Print a profile file as JSON");
  // The option stores into this string when the command line is parsed, after this lambda has
  // returned; the callback's copy of the pointer keeps it alive until then. newPath, name,
  // language and mapPath work the same way.
  auto showPath = std::make_shared<std::string>();
  show->add_option("FILE", *showPath, "Profile file")->required();
  show->callback([showPath] { Show(*showPath); });

  auto* create = profile->add_subcommand("new", "Write a default profile file");
  auto newPath = std::make_shared<std::string>();
  auto name = std::make_shared<std::string>();
  auto language = std::make_shared<std::string>();
  create->add_option("FILE", *newPath, "Profile file to write or overwrite")->required();
  // This option and --lang may be left out: the strings then stay empty, and New takes an empty
  // language path as no language file.
  create->add_option("--name", *name, "Profile name");
  create->add_option("--lang", *language, "Language file giving the button labels");
  create->callback([newPath, name, language] { New(*newPath, *name, *language); });

  auto* map = profile->add_subcommand("map", "Print the button map of a profile file");
  auto mapPath = std::make_shared<std::string>();
  map->add_option("FILE", *mapPath, "Profile file")->required();
  map->callback([mapPath] { Map(*mapPath); });
});

}  // namespace
