// t7tool lang FILE: reads a language file as the configurator does and prints what it got.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/utf.h"
#include "text/language.h"
#include "text/xml_index_doc.h"
#include "tools/t7tool/commands.h"

namespace {

void PrintLanguageFile(const std::string& file) {
  t7::CXmlIndexDoc document;
  // A file that cannot be loaded gives exit code 1, a message on stderr and nothing on stdout.
  if (!document.LoadDocument(t7::FromUtf8(file))) {
    std::cerr << "cannot read " << file << ": " << t7::ToUtf8(document.ResultText()) << "\n";
    t7tool::SetExitCode(1);
    return;
  }
  // The index is built before the lookups. A false result does not stop the command: it is printed
  // as wellFormed, beside whatever texts LookupText gives, and the exit code is still 0.
  const bool wellFormed = document.BuildIndex();
  nlohmann::ordered_json strings = nlohmann::ordered_json::object();
  for (const auto key : t7::LanguageKeys())
    strings[t7::ToUtf8(key)] = t7::ToUtf8(t7::LookupText(document, key));
  nlohmann::ordered_json out;
  out["wellFormed"] = wellFormed;
  out["result"] = t7::ToUtf8(document.ResultText());
  out["strings"] = std::move(strings);
  std::cout << out.dump(2) << "\n";
  t7tool::SetExitCode(0);
}

const bool registered = t7tool::Register([](CLI::App& app) {
  auto* command = app.add_subcommand("lang", "Read a language file and print its 143 texts as JSON");
  // Shared with the callback, because the option writes to it after this function has returned.
  auto file = std::make_shared<std::string>();
  command->add_option("FILE", *file, "the language file")->required();
  command->callback([file] { PrintLanguageFile(*file); });
});

}  // namespace
