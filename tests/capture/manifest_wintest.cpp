// The manifests of both shipped programs, read from the built files as Windows reads them:
// both programs are DPI aware per monitor with the older declarations behind, name the
// Windows versions they support and ask for no execution level.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <set>
#include <string>

#include "tests/harness/harness.h"

namespace {

using t7::harness::DistDir;
using t7::harness::JoinPath;

// The manifest resource (number 1) of a program file, loaded as data without running it.
std::optional<std::string> ManifestOf(const std::wstring& program) {
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!file) return std::nullopt;
  std::optional<std::string> text;
  if (HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    HGLOBAL loaded = LoadResource(file, found);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (bytes) text = std::string(bytes, SizeofResource(file, found));
  }
  FreeLibrary(file);
  return text;
}

// An element by its name: its start tag and its text.
struct Element {
  std::string tag;
  std::string text;
};

std::vector<Element> Elements(const std::string& xml, const std::string& name) {
  std::vector<Element> found;
  for (size_t at = xml.find("<" + name); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
    const char next = xml[at + name.size() + 1];
    if (next != ' ' && next != '>' && next != '/') continue;
    const size_t tagEnd = xml.find('>', at);
    if (tagEnd == std::string::npos) break;
    Element e{xml.substr(at, tagEnd - at + 1), ""};
    if (xml[tagEnd - 1] != '/') {
      const size_t close = xml.find("</" + name + ">", tagEnd);
      if (close != std::string::npos) e.text = xml.substr(tagEnd + 1, close - tagEnd - 1);
    }
    found.push_back(e);
  }
  return found;
}

std::set<std::string> SupportedSystems(const std::string& xml) {
  std::set<std::string> ids;
  for (const Element& e : Elements(xml, "supportedOS")) {
    const size_t at = e.tag.find("Id=\"");
    if (at != std::string::npos) ids.insert(e.tag.substr(at + 4, e.tag.find('"', at + 4) - at - 4));
  }
  return ids;
}

// Vista, 7, 8, 8.1, and 10 (which 11 shares).
const std::set<std::string> kEveryWindows = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};

void ExpectNoExecutionLevel(const std::string& xml) {
  EXPECT_TRUE(Elements(xml, "requestedExecutionLevel").empty());
  EXPECT_TRUE(Elements(xml, "requestedPrivileges").empty());
  EXPECT_TRUE(Elements(xml, "trustInfo").empty());
}

// Per-monitor v2, per-monitor on Windows 8.1 and system-aware before it, each in its own
// namespace as Windows reads them.
void ExpectAwarePerMonitorWithTheOlderDeclarationsBehind(const std::string& xml) {
  auto awareness = Elements(xml, "dpiAwareness");
  ASSERT_EQ(awareness.size(), 1u);
  EXPECT_EQ(awareness[0].text, "PerMonitorV2, PerMonitor");
  EXPECT_NE(awareness[0].tag.find("xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\""),
            std::string::npos);
  auto aware = Elements(xml, "dpiAware");
  ASSERT_EQ(aware.size(), 1u);
  EXPECT_EQ(aware[0].text, "true/pm");
  EXPECT_NE(aware[0].tag.find("xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\""),
            std::string::npos);
}

TEST(ProgramManifest, CapturoIsAwarePerMonitorWithTheOlderDeclarationsBehind) {
  auto xml = ManifestOf(JoinPath(DistDir(), L"Capturo.exe"));
  ASSERT_TRUE(xml.has_value());
  ExpectAwarePerMonitorWithTheOlderDeclarationsBehind(*xml);
  EXPECT_EQ(SupportedSystems(*xml), kEveryWindows);
  ExpectNoExecutionLevel(*xml);
}

TEST(ProgramManifest, TheConfiguratorIsAwarePerMonitorWithTheOlderDeclarationsBehind) {
  for (const std::wstring& folder : {DistDir(), t7::harness::DistVirtualDir()}) {
    auto xml = ManifestOf(JoinPath(folder, L"T7Mouse.exe"));
    ASSERT_TRUE(xml.has_value());
    ExpectAwarePerMonitorWithTheOlderDeclarationsBehind(*xml);
    EXPECT_EQ(SupportedSystems(*xml), kEveryWindows);
    ExpectNoExecutionLevel(*xml);
  }
}

}  // namespace
