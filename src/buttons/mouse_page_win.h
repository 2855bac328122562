// CButtonDlg, the mouse page: the picture of the mouse with seven markers, seven function
// buttons showing the active profile's labels, and the assignment menu that the skinned-menu
// library shows for a button. Its rules live in the assignment menu model; the page shows the
// menu, runs the dialogs a choice asks for and shows the new labels.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "app/page_context_win.h"
#include "buttons/button_menu.h"
#include "buttons/keyboard_layout.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

class CButtonDlg final : public ConfiguratorPage {
 public:
  static constexpr int kTemplate = 132;
  static constexpr UINT_PTR kHoverTimer = 17;

  // The page's dialogs and pickers; the page's own when none are given.
  CButtonDlg(const PageContext& context, std::unique_ptr<PathPicker> picker = nullptr);

  void RefreshFromProfile() override;
  bool Busy() const override { return busy_; }
  void RelabelMacroSlots() override { RefreshFromProfile(); }
  void ReleasePictures() override;
  void ScalePictures(win::DpiScale scale) override;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  class Dialogs;
  friend class Dialogs;

  void OnCommandFrom(HWND control);
  void OpenMenu(int slot);
  void OnMenuChoice(uint32_t item, uint32_t group);
  void OnHoverTick();
  void CloseMenu() const;
  void ShowLabel(size_t slot);
  void Paint(HDC dc);
  HWND TopWindow() const { return GetAncestor(hwnd_, GA_ROOT); }

  PageContext context_;
  std::unique_ptr<PathPicker> picker_;
  WindowsKeyboardLayout layout_;
  win::SkinPicture normal_;
  win::SkinPicture hover_;
  win::SkinPicture pressed_;
  std::array<CGDIBitmapBtn, kSlotCount> functionButtons_;
  std::array<CGDIBitmapBtn, kSlotCount> markers_;
  int currentSlot_ = -1;
  bool busy_ = false;
  AssignmentMenu menu_;
  CreateCorvelFn createCorvel_ = nullptr;
  DestroyCorvelFn destroyCorvel_ = nullptr;
};

}  // namespace t7
