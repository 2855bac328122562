// The keyboard layout that names the keys without a fixed name: the unshifted character a
// virtual key produces. Windows asks the user's layout; elsewhere a US layout table serves.
#pragma once

#include <cstdint>

namespace t7 {

class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // The low 8 bits of the first character the key produces with no key held (no Shift, no
  // Caps Lock); 0 when it produces none.
  virtual uint8_t UnshiftedCharacter(uint8_t virtualKey) const = 0;
};

class UsKeyboardLayout final : public KeyboardLayout {
 public:
  uint8_t UnshiftedCharacter(uint8_t virtualKey) const override;
};

#ifdef _WIN32
// MapVirtualKeyW and ToAscii with an all-zero keyboard state.
class WindowsKeyboardLayout final : public KeyboardLayout {
 public:
  uint8_t UnshiftedCharacter(uint8_t virtualKey) const override;
};
#endif

}  // namespace t7
