/*
 * Keeps one text for each key in a table whose positions match the key list, and fills it from a
 * language document. Loading clears the table, reads and indexes the document, looks up all keys
 * together and moves the results in by position; reading a text is then a search for the key's
 * position. The table and the document are function-local statics, created on first use.
 * LookupText walks the document by its moving position, while LookupTexts reads the index of a
 * const document.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "text/language.h"
#include "text/xml_index_doc.h"

namespace t7 {

namespace {

// Sizes both the key list and the table. A longer list does not compile, while a shorter one would
// leave empty keys at its end.
constexpr size_t kKeyCount = 143;

constexpr std::array<std::u16string_view, kKeyCount> kKeys{
    u"str_program_title", u"str_company", u"str_config", u"str_about", u"str_exit",
    u"str_mouse_page", u"str_performance_page", u"str_led_page", u"str_macro_page", u"str_msg1",
    u"str_msg2", u"str_msg3", u"str_msg4", u"str_msg5", u"str_msg6", u"str_msg7",
    u"str_resetinfo", u"str_reset", u"str_ok", u"str_cancel", u"str_apply", u"str_help",
    u"str_combo_tips", u"str_combo_title", u"str_macro_manager", u"str_macro_msg1",
    u"str_macro_msg2", u"str_macro_msg4", u"str_macro_msg6", u"str_macro_msg7",
    u"str_macro_msg8", u"str_macro_end", u"str_macro_start", u"str_new_macro", u"str_del_macro",
    u"str_macro_loop", u"str_macro_delay", u"str_macro_modify", u"str_macro_list",
    u"str_macro_editor", u"str_macro_new", u"str_macro_del", u"str_macro_event", u"str_click",
    u"str_menu", u"str_middle", u"str_dbclick", u"str_mac_def", u"str_base_fun", u"str_combokey",
    u"str_advance", u"str_media", u"str_pre", u"str_back", u"str_scrollup", u"str_scrolldw",
    u"str_PL", u"str_stop", u"str_pre_media", u"str_next_media", u"str_vol_up", u"str_vol_dw",
    u"str_mute", u"str_close", u"str_lock", u"str_run", u"str_show", u"str_zoomin",
    u"str_zoomout", u"str_cut", u"str_copy", u"str_past", u"str_all", u"str_find", u"str_new",
    u"str_print", u"str_save", u"str_undo", u"str_dpititle", u"str_rate", u"str_sheight",
    u"str_probar_title", u"str_probar_msg1", u"str_profile_title", u"str_autopath",
    u"str_autoswitch", u"str_defaultname", u"str_proname", u"str_led_title", u"str_led_off",
    u"str_led_preSet", u"str_led_diySet", u"str_led_brealways", u"str_led_norbre",
    u"str_led_apmbre", u"str_led_ledcycle", u"str_advanced_open", u"str_advanced_sound",
    u"str_advanced_exe", u"str_advanced_file", u"str_advanced_dir", u"str_advanced_web",
    u"str_advanced_address", u"str_onekeystart", u"str_screenshot", u"str_screenshot_screen",
    u"str_screenshot_win", u"str_screenshot_area", u"str_mousefun", u"str_win8", u"str_disable",
    u"str_win8_start", u"str_win8_classic", u"str_win8_switch", u"str_win8_find",
    u"str_win8_winp", u"str_win8_winm", u"str_profile1", u"str_profile2", u"str_profile3",
    u"str_profile4", u"str_profile5", u"str_level1", u"str_level2", u"str_level3", u"str_level4",
    u"str_tips", u"str_soft_version", u"str_more", u"str_pointer_speed_title",
    u"str_pointer_improve", u"str_led_brightness_adjustment", u"str_led_speed_adjustment",
    u"str_path_too_long", u"str_led_red", u"str_led_green", u"str_led_blue",
    u"str_led_brightness_up", u"str_led_brightness_down", u"str_led_speed_up",
    u"str_led_speed_down", u"str_window_minimise", u"str_window_close",
};

// The table the system keeps for the whole run, and the document it was read from.
std::array<std::u16string, kKeyCount>& Texts() {
  static std::array<std::u16string, kKeyCount> texts;
  return texts;
}

CXmlIndexDoc& LanguageDocument() {
  static CXmlIndexDoc document;
  return document;
}

// The position in kKeys is the position in the table. The search is linear because the list
// follows the loading order and is not sorted.
std::u16string* Slot(std::u16string_view key) {
  const auto it = std::find(kKeys.begin(), kKeys.end(), key);
  return it == kKeys.end() ? nullptr : &Texts()[static_cast<size_t>(it - kKeys.begin())];
}

}  // namespace

std::span<const std::u16string_view> LanguageKeys() { return kKeys; }

std::u16string LookupText(CXmlIndexDoc& document, std::u16string_view key) {
  document.Rewind();
  // Each round goes one level deeper: a key missing in one "config" is looked for in the first
  // "config" inside it, not in its siblings.
  while (document.SeekChild(u"config")) {
    document.EnterChild();
    if (document.SeekChild(key)) return document.ChildText();
  }
  return {};
}

std::vector<std::u16string> LookupTexts(const CXmlIndexDoc& document,
                                        std::span<const std::u16string_view> keys) {
  // Every lookup passes the same "config" elements: the root's first one, the first one
  // inside that, and so on down. Each key is looked up in them in turn.
  std::vector<uint32_t> configs;
  // Index 0 means "none" in this function: an empty document leaves root at 0, no "config" is
  // collected and every text stays empty.
  const uint32_t root = document.Elements().size() > 0 ? document.Elements()[0].firstChild : 0;
  for (uint32_t c = root ? document.FirstChildNamed(root, u"config") : 0; c != 0;
       c = document.FirstChildNamed(c, u"config"))
    configs.push_back(c);
  std::vector<std::u16string> texts(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    // The outermost "config" comes first, so a key found there hides the same key deeper down.
    for (const uint32_t config : configs) {
      if (const uint32_t element = document.FirstChildNamed(config, keys[i])) {
        texts[i] = document.ElementText(element);
        break;
      }
    }
  }
  return texts;
}

void LoadLanguage(const std::u16string& path) {
  // Done before loading, so that a failed load leaves no texts of an earlier file.
  ClearLanguageTexts();
  CXmlIndexDoc& document = LanguageDocument();
  if (!document.LoadDocument(path)) return;
  document.BuildIndex();  // a malformed file is used as far as it could be indexed
  std::vector<std::u16string> texts = LookupTexts(document, kKeys);
  // texts has one entry per key in the order of kKeys, so it fills the table exactly.
  std::move(texts.begin(), texts.end(), Texts().begin());
}

// The reference points into the table, so a later load or SetLanguageText changes what it shows.
// Unknown keys share a static empty string, since a reference to a local one would dangle.
const std::u16string& LanguageText(std::u16string_view key) {
  static const std::u16string empty;
  const std::u16string* slot = Slot(key);
  return slot ? *slot : empty;
}

void SetLanguageText(std::u16string_view key, std::u16string text) {
  if (std::u16string* slot = Slot(key)) *slot = std::move(text);
}

void ClearLanguageTexts() {
  for (auto& text : Texts()) text.clear();
}

}  // namespace t7
