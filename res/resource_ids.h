/* Resource numbers of both programs. Shared by the resource scripts (through windres' C
   preprocessor) and by the C++ code, so only plain #defines live here. The two programs
   number their resources independently: the same number may mean different things in
   T7Mouse (T7_) and in Capturo (CAP_). */
#ifndef T7_RES_RESOURCE_IDS_H
#define T7_RES_RESOURCE_IDS_H

/* ---- T7Mouse: dialog templates (all empty; the windows build their controls in code) */
#define IDD_T7_MAIN               102 /* main window, borderless popup */
#define IDD_T7_MOUSE_PAGE         132 /* child pages */
#define IDD_T7_PERFORMANCE_PAGE   136
#define IDD_T7_LIGHTING_PAGE      140
#define IDD_T7_MACRO_PAGE         157
#define IDD_T7_INFO               150 /* borderless popups */
#define IDD_T7_PROGRESS           151
#define IDD_T7_COMBO              158
#define IDD_T7_MACRO_MANAGER      162

/* ---- T7Mouse: icons */
#define IDI_T7_APP                128 /* application and tray icon */
#define IDI_T7_TRAY_EXIT          152 /* tray menu entry "exit" */
#define IDI_T7_TRAY_CONFIG        153 /* tray menu entry "configure" */

/* ---- T7Mouse: window pictures (normal, hover, pressed looks) */
#define IDB_T7_MAIN_PRESSED       129 /* 822 x 544 */
#define IDB_T7_MAIN_NORMAL        130
#define IDB_T7_MAIN_HOVER         131
#define IDB_T7_MOUSE_HOVER        133 /* 822 x 342 */
#define IDB_T7_MOUSE_PRESSED      134
#define IDB_T7_MOUSE_NORMAL       135
#define IDB_T7_PERFORMANCE_HOVER  137 /* 822 x 342 */
#define IDB_T7_PERFORMANCE_PRESSED 138
#define IDB_T7_PERFORMANCE_NORMAL 139
#define IDB_T7_LIGHTING_HOVER     141 /* 822 x 342 */
#define IDB_T7_LIGHTING_PRESSED   142
#define IDB_T7_LIGHTING_NORMAL    143
#define IDB_T7_INFO_ONE_HOVER     144 /* 330 x 160, one-button form */
#define IDB_T7_INFO_ONE_PRESSED   146
#define IDB_T7_INFO_ONE_NORMAL    148
#define IDB_T7_INFO_TWO_PRESSED   145 /* 330 x 160, two-button form */
#define IDB_T7_INFO_TWO_NORMAL    147
#define IDB_T7_INFO_TWO_HOVER     149
#define IDB_T7_MACRO_HOVER        154 /* 820 x 450 */
#define IDB_T7_MACRO_PRESSED      155
#define IDB_T7_MACRO_NORMAL       156
#define IDB_T7_COMBO_HOVER        159 /* 349 x 185 */
#define IDB_T7_COMBO_PRESSED      160
#define IDB_T7_COMBO_NORMAL       161
#define IDB_T7_MACRO_MANAGER_HOVER   163 /* 241 x 256 */
#define IDB_T7_MACRO_MANAGER_PRESSED 164
#define IDB_T7_MACRO_MANAGER_NORMAL  165

/* ---- Capturo: dialog templates */
#define IDD_CAP_MAIN              102 /* hidden main window, 320 x 200 dialog units */
#define IDD_CAP_OVERLAY           130 /* full-screen overlay, popup without border */
#define IDD_CAP_MAGNIFIER         135 /* magnifier, popup with a thin border */
#define IDD_CAP_SAVE_BAR          142 /* save bar, popup without border */
#define IDC_CAP_ZOOM              1001 /* the magnifier's picture control */

/* ---- Capturo: icon, cursors, pictures, sound */
#define IDI_CAP_APP               128
#define IDCUR_CAP_WINDOW_PICK     133 /* pointing hand, hot spot (6, 0) */
#define IDCUR_CAP_REGION_PICK     143 /* arrow, hot spot (1, 1) */
#define IDB_CAP_SAVE_BAR_NORMAL   135 /* 154 x 29, symbols grey */
#define IDB_CAP_SAVE_BAR_HIGHLIGHT 145 /* 154 x 29, symbols cyan */
#define IDW_CAP_SHUTTER           4002 /* resource type "WAVE" */

#endif
