// The programs and libraries as they ship in the Windows build's dist/ folder, read from their
// PE headers field by field: a relocatable image with its relocation table (ASLR), no-execute
// data (DEP), no COFF symbol table, the stack protector linked in, a subsystem version of at
// least 6.0, and both programs asking the heap to end them on corruption. The folder is only
// read. T7_DIST_DIR names another folder to check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace t7 {
namespace {

namespace fs = std::filesystem;

fs::path DistFolder() {
  if (const char* dir = std::getenv("T7_DIST_DIR")) return dir;
  return fs::path(T7_SOURCE_DIR) / "build" / "win32" / "dist";
}

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kPe32Magic = 0x010B;
constexpr uint16_t kRelocsStripped = 0x0001;      // COFF characteristics
constexpr uint16_t kDynamicBase = 0x0040;         // DLL characteristics
constexpr uint16_t kNxCompat = 0x0100;
constexpr size_t kImportDirectory = 1;
constexpr size_t kRelocationDirectory = 5;

struct Section {
  std::string name;
  uint32_t virtualAddress = 0, virtualSize = 0, rawOffset = 0, rawSize = 0;
};

// The header fields the checks need, each read at its offset in the PE32 layout.
struct PeImage {
  std::vector<uint8_t> bytes;
  uint16_t machine = 0, characteristics = 0, magic = 0, dllCharacteristics = 0;
  uint32_t symbolTable = 0, symbolCount = 0;
  uint16_t subsystemMajor = 0, subsystemMinor = 0;
  std::vector<std::pair<uint32_t, uint32_t>> directories;  // RVA, size
  std::vector<Section> sections;

  bool Has(size_t at, size_t size) const { return at <= bytes.size() && size <= bytes.size() - at; }
  uint16_t U16(size_t at) const { return Has(at, 2) ? ReadU16(bytes, at) : 0; }
  uint32_t U32(size_t at) const { return Has(at, 4) ? ReadU32(bytes, at) : 0; }

  std::optional<size_t> FileOffset(uint32_t rva) const {
    for (const Section& s : sections) {
      if (rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize))
        return size_t(s.rawOffset) + (rva - s.virtualAddress);
    }
    return std::nullopt;
  }
  std::string TextAt(uint32_t rva) const {
    std::string text;
    auto at = FileOffset(rva);
    for (size_t i = at.value_or(bytes.size()); i < bytes.size() && bytes[i]; ++i) text += char(bytes[i]);
    return text;
  }
  const Section* SectionOf(uint32_t rva) const {
    for (const Section& s : sections)
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.virtualSize) return &s;
    return nullptr;
  }
  // "DLL!function" for every function imported by name.
  std::set<std::string> Imports() const {
    std::set<std::string> names;
    if (directories.size() <= kImportDirectory || directories[kImportDirectory].first == 0) return names;
    auto at = FileOffset(directories[kImportDirectory].first);
    for (size_t d = at.value_or(bytes.size()); Has(d, 20); d += 20) {
      uint32_t lookup = U32(d), nameRva = U32(d + 12), thunks = U32(d + 16);
      if (nameRva == 0) break;
      std::string dll = TextAt(nameRva);
      std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return char(std::toupper(c)); });
      auto t = FileOffset(lookup ? lookup : thunks);
      for (size_t e = t.value_or(bytes.size()); Has(e, 4) && U32(e) != 0; e += 4) {
        if (U32(e) & 0x80000000u) continue;  // by ordinal
        names.insert(dll + "!" + TextAt(U32(e) + 2));  // after the two-byte hint
      }
    }
    return names;
  }
};

std::optional<PeImage> ReadImage(const fs::path& path, std::string& problem) {
  PeImage pe;
  std::ifstream in(path, std::ios::binary);
  pe.bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (!pe.Has(0, 64) || pe.bytes[0] != 'M' || pe.bytes[1] != 'Z') {
    problem = "no MZ header";
    return std::nullopt;
  }
  const size_t pe00 = pe.U32(0x3C);
  if (!pe.Has(pe00, 24) || pe.U32(pe00) != 0x00004550) {
    problem = "no PE signature";
    return std::nullopt;
  }
  const size_t coff = pe00 + 4;
  pe.machine = pe.U16(coff);
  const uint16_t sectionCount = pe.U16(coff + 2);
  pe.symbolTable = pe.U32(coff + 8);
  pe.symbolCount = pe.U32(coff + 12);
  const uint16_t optionalSize = pe.U16(coff + 16);
  pe.characteristics = pe.U16(coff + 18);
  const size_t opt = coff + 20;
  if (!pe.Has(opt, optionalSize) || optionalSize < 96) {
    problem = "optional header cut short";
    return std::nullopt;
  }
  pe.magic = pe.U16(opt);
  pe.subsystemMajor = pe.U16(opt + 48);
  pe.subsystemMinor = pe.U16(opt + 50);
  pe.dllCharacteristics = pe.U16(opt + 70);
  const uint32_t directoryCount = std::min<uint32_t>(pe.U32(opt + 92), (optionalSize - 96) / 8);
  for (uint32_t i = 0; i < directoryCount; ++i)
    pe.directories.emplace_back(pe.U32(opt + 96 + 8 * i), pe.U32(opt + 100 + 8 * i));
  for (size_t i = 0, s = opt + optionalSize; i < sectionCount && pe.Has(s, 40); ++i, s += 40) {
    Section section;
    for (size_t c = 0; c < 8 && pe.bytes[s + c]; ++c) section.name += char(pe.bytes[s + c]);
    // A name longer than eight bytes is "/offset" into the string table after the symbols.
    if (section.name.size() > 1 && section.name[0] == '/') {
      size_t at = size_t(pe.symbolTable) + 18 * size_t(pe.symbolCount) +
                  std::strtoul(section.name.c_str() + 1, nullptr, 10);
      section.name.clear();
      for (; pe.Has(at, 1) && pe.bytes[at]; ++at) section.name += char(pe.bytes[at]);
    }
    section.virtualSize = pe.U32(s + 8);
    section.virtualAddress = pe.U32(s + 12);
    section.rawSize = pe.U32(s + 16);
    section.rawOffset = pe.U32(s + 20);
    pe.sections.push_back(section);
  }
  return pe;
}

// The strings of the COFF string table, which follows the symbols.
std::vector<std::string> StringTable(const PeImage& pe) {
  std::vector<std::string> strings;
  if (pe.symbolTable == 0) return strings;
  const size_t start = size_t(pe.symbolTable) + 18 * size_t(pe.symbolCount);
  const uint32_t size = pe.U32(start);
  std::string text;
  for (size_t at = start + 4; at < start + size && pe.Has(at, 1); ++at) {
    if (pe.bytes[at]) {
      text += char(pe.bytes[at]);
    } else {
      strings.push_back(text);
      text.clear();
    }
  }
  return strings;
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(ShippedBinaries, EveryProgramAndLibraryIsHardened) {
  const fs::path dist = DistFolder();
  ASSERT_TRUE(fs::is_directory(dist)) << dist << " is missing: build the win32 preset first";
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(std::tolower(c)); });
    if (!entry.is_regular_file() || (ext != ".exe" && ext != ".dll")) continue;
    const std::string name = fs::relative(entry.path(), dist).generic_string();
    found.insert(name);
    SCOPED_TRACE(name);
    std::string problem;
    std::optional<PeImage> pe = ReadImage(entry.path(), problem);
    ASSERT_TRUE(pe.has_value()) << problem;

    EXPECT_EQ(kMachineI386, pe->machine);
    EXPECT_EQ(kPe32Magic, pe->magic);
    EXPECT_NE(0, pe->dllCharacteristics & kDynamicBase) << "DYNAMIC_BASE";
    EXPECT_NE(0, pe->dllCharacteristics & kNxCompat) << "NX_COMPAT";
    EXPECT_EQ(0, pe->characteristics & kRelocsStripped) << "relocations stripped";
    ASSERT_GT(pe->directories.size(), kRelocationDirectory);
    const auto [relocRva, relocSize] = pe->directories[kRelocationDirectory];
    EXPECT_GT(relocSize, 0u) << "no base relocation table";
    const Section* relocs = pe->SectionOf(relocRva);
    ASSERT_NE(nullptr, relocs) << "the relocation table lies in no section";
    EXPECT_GT(relocs->rawSize, 0u);
    EXPECT_EQ(0u, pe->symbolCount) << "COFF symbol table";
    // What may stay is the string table that section names longer than eight bytes need.
    std::vector<std::string> strings = StringTable(*pe);
    std::erase_if(strings, [&](const std::string& text) {
      return std::any_of(pe->sections.begin(), pe->sections.end(),
                         [&](const Section& s) { return s.name == text; });
    });
    EXPECT_TRUE(strings.empty()) << strings.size() << " symbol names, the first "
                                 << (strings.empty() ? "" : strings.front());
    EXPECT_TRUE(pe->subsystemMajor > 6 || (pe->subsystemMajor == 6 && pe->subsystemMinor >= 0))
        << "subsystem version " << pe->subsystemMajor << "." << pe->subsystemMinor;
    // The canary check's failure handler, which only a stack-protected build links in.
    EXPECT_TRUE(Contains(pe->bytes, "*** stack smashing detected ***")) << "no stack protector";
    EXPECT_FALSE(pe->Imports().contains("LIBSSP-0.DLL!__stack_chk_fail")) << "needs a DLL not shipped";
    // The canary comes from the random generator, not through the CryptoAPI, which would load
    // its providers into the process with every module.
    EXPECT_FALSE(pe->Imports().contains("ADVAPI32.DLL!CryptAcquireContextA")) << "CryptoAPI at load";
    if (ext == ".exe") {
      EXPECT_TRUE(pe->Imports().contains("KERNEL32.DLL!HeapSetInformation"))
          << "the heap is not set to end the process on corruption";
    }
  }
  EXPECT_EQ((std::set<std::string>{"Capturo.exe", "Corvel.dll", "Pavlix.dll", "T7Mouse.exe", "Tessor.dll"}),
            found);
}

}  // namespace
}  // namespace t7
