// Load, index and the 143 language lookups, on the shipped language file and on a generated
// 4 MB document, beside pugixml parsing the same bytes and finding the same elements.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "base/utf.h"
#include "text/language.h"
#include "text/xml_index_doc.h"

namespace {

// The language file is read once, at start-up, into memory the process has not used yet. The
// allocator is set up so that every run of either reader gets such memory too: large blocks
// come fresh from the system and go back to it when freed. Left to itself the allocator keeps
// what one case freed for the next, and then which case runs after which decides how many
// pages each has to fault in, more than either reader does.
[[maybe_unused]] const bool kFreshMemory = [] {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  return true;
}();

std::string ShippedFile() {
  std::ifstream in(T7_SOURCE_DIR "/lang/language.xml", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sections of mixed markup under the root, then the config element with every key.
std::string GeneratedDocument() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
  for (int i = 0; xml.size() < 4 * 1024 * 1024 - 8 * 1024; ++i) {
    xml += "  <section id=\"" + std::to_string(i) + "\"><item name='a'>caf\xC3\xA9 &amp; cr\xC3\xA8me &#x41;</item>"
           "<!-- note --><item/><![CDATA[raw <data>]]><deep><deeper>text</deeper></deep></section>\n";
  }
  xml += "  <config>\n";
  for (const auto key : t7::LanguageKeys()) {
    const std::string name = t7::ToUtf8(key);
    xml += "    <" + name + ">Text of " + name + "</" + name + ">\n";
  }
  xml += "  </config>\n</language>\n";
  return xml;
}

const std::string& Input(int which) {
  static const std::string shipped = ShippedFile();
  static const std::string generated = GeneratedDocument();
  return which == 0 ? shipped : generated;
}

std::vector<std::string> Utf8Keys() {
  std::vector<std::string> keys;
  for (const auto key : t7::LanguageKeys()) keys.push_back(t7::ToUtf8(key));
  return keys;
}

void SetLabel(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "shipped language.xml" : "generated 4 MB");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_T7_LoadIndexLookups(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  size_t found = 0;
  for (auto _ : state) {
    t7::CXmlIndexDoc doc;
    doc.LoadBytes(bytes);
    doc.BuildIndex();
    for (const auto& text : t7::LookupTexts(doc, t7::LanguageKeys())) found += !text.empty();
  }
  benchmark::DoNotOptimize(found);
  SetLabel(state);
}

void BM_Pugixml_ParseLookups(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  const std::vector<std::string> keys = Utf8Keys();
  size_t found = 0;
  for (auto _ : state) {
    pugi::xml_document doc;
    doc.load_buffer(bytes.data(), bytes.size());
    const pugi::xml_node config = doc.document_element().child("config");
    for (const auto& key : keys) found += !std::string(config.child(key.c_str()).child_value()).empty();
  }
  benchmark::DoNotOptimize(found);
  SetLabel(state);
}

// The three steps of the reader on their own, and one key looked up the long way
// (position rewound, "config" sought again) for each of the 143.
void BM_T7_Load(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    t7::CXmlIndexDoc doc;
    doc.LoadBytes(bytes);
    benchmark::DoNotOptimize(doc.TextLength());
  }
  SetLabel(state);
}

void BM_T7_Index(benchmark::State& state) {
  t7::CXmlIndexDoc doc;
  doc.LoadBytes(Input(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(doc.BuildIndex());
  SetLabel(state);
}

void BM_T7_Lookups(benchmark::State& state) {
  t7::CXmlIndexDoc doc;
  doc.LoadBytes(Input(static_cast<int>(state.range(0))));
  doc.BuildIndex();
  size_t found = 0;
  for (auto _ : state)
    for (const auto& text : t7::LookupTexts(doc, t7::LanguageKeys())) found += !text.empty();
  benchmark::DoNotOptimize(found);
  SetLabel(state);
}

void BM_T7_LookupEachKey(benchmark::State& state) {
  t7::CXmlIndexDoc doc;
  doc.LoadBytes(Input(static_cast<int>(state.range(0))));
  doc.BuildIndex();
  size_t found = 0;
  for (auto _ : state)
    for (const auto key : t7::LanguageKeys()) found += !t7::LookupText(doc, key).empty();
  benchmark::DoNotOptimize(found);
  SetLabel(state);
}

BENCHMARK(BM_T7_LoadIndexLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pugixml_ParseLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_T7_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_T7_Index)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_T7_Lookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_T7_LookupEachKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
