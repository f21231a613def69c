#pragma once
// Keys the game reacts to, and the event a key listener receives. The window backend maps Escape to
// Back, so releasing Escape on the desktop is the phone's back key.
#include <cstdint>

namespace platform {

enum class KeyCode : std::uint16_t {
    None,
    Back,  // the phone's back key; Escape on the desktop
    Menu,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// The digit key for 0-9 and the letter key for a-z or A-Z; None for anything else. Backends use it to
// map printable keys.
constexpr KeyCode keyCodeForChar(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (c - '0'));
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    }
    return KeyCode::None;
}

// Passed along the key listeners of one key press or release; a listener may stop it going further.
class KeyEvent {
  public:
    KeyEvent(KeyCode key, bool pressed) : key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }
    void stopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }

  private:
    KeyCode key_;
    bool pressed_;
    bool stopped_ = false;
};

}  // namespace platform
