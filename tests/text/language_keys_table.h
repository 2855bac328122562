// The 143 keys of the language strings in the order they are loaded, written out by hand so
// that the tests compare the program's own list against it.
#pragma once

#include <array>
#include <string_view>

namespace t7::test {

// Holds the expected key names as compile-time views of string literals, so nothing has to be set
// up or freed before a test reads them. One test compares the length and then the names index by
// index with the program's list; others walk the table and ask for the text of each key. Position
// therefore matters: moving a name fails the comparison even when none is missing. Spelling counts
// to the letter, as in str_PL with its capitals, and the numbering has gaps: str_macro_msg4
// follows str_macro_msg2. Fewer than 143 names would leave empty views at the end; more would not
// compile.
inline constexpr std::array<std::string_view, 143> kLanguageKeysInLoadingOrder = {
    "str_program_title", "str_company", "str_config", "str_about", "str_exit", "str_mouse_page",
    "str_performance_page", "str_led_page", "str_macro_page", "str_msg1", "str_msg2", "str_msg3",
    "str_msg4", "str_msg5", "str_msg6", "str_msg7", "str_resetinfo", "str_reset", "str_ok",
    "str_cancel", "str_apply", "str_help", "str_combo_tips", "str_combo_title", "str_macro_manager",
    "str_macro_msg1", "str_macro_msg2", "str_macro_msg4", "str_macro_msg6", "str_macro_msg7",
    "str_macro_msg8", "str_macro_end", "str_macro_start", "str_new_macro", "str_del_macro",
    "str_macro_loop", "str_macro_delay", "str_macro_modify", "str_macro_list", "str_macro_editor",
    "str_macro_new", "str_macro_del", "str_macro_event", "str_click", "str_menu", "str_middle",
    "str_dbclick", "str_mac_def", "str_base_fun", "str_combokey", "str_advance", "str_media",
    "str_pre", "str_back", "str_scrollup", "str_scrolldw", "str_PL", "str_stop", "str_pre_media",
    "str_next_media", "str_vol_up", "str_vol_dw", "str_mute", "str_close", "str_lock", "str_run",
    "str_show", "str_zoomin", "str_zoomout", "str_cut", "str_copy", "str_past", "str_all",
    "str_find", "str_new", "str_print", "str_save", "str_undo", "str_dpititle", "str_rate",
    "str_sheight", "str_probar_title", "str_probar_msg1", "str_profile_title", "str_autopath",
    "str_autoswitch", "str_defaultname", "str_proname", "str_led_title", "str_led_off",
    "str_led_preSet", "str_led_diySet", "str_led_brealways", "str_led_norbre", "str_led_apmbre",
    "str_led_ledcycle", "str_advanced_open", "str_advanced_sound", "str_advanced_exe",
    "str_advanced_file", "str_advanced_dir", "str_advanced_web", "str_advanced_address",
    "str_onekeystart", "str_screenshot", "str_screenshot_screen", "str_screenshot_win",
    "str_screenshot_area", "str_mousefun", "str_win8", "str_disable", "str_win8_start",
    "str_win8_classic", "str_win8_switch", "str_win8_find", "str_win8_winp", "str_win8_winm",
    "str_profile1", "str_profile2", "str_profile3", "str_profile4", "str_profile5", "str_level1",
    "str_level2", "str_level3", "str_level4", "str_tips", "str_soft_version", "str_more",
    "str_pointer_speed_title", "str_pointer_improve", "str_led_brightness_adjustment",
    "str_led_speed_adjustment", "str_path_too_long", "str_led_red", "str_led_green",
    "str_led_blue", "str_led_brightness_up", "str_led_brightness_down", "str_led_speed_up",
    "str_led_speed_down", "str_window_minimise", "str_window_close",
};

}  // namespace t7::test
