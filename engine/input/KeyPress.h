#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The keys the engine passes on to the game; the platform drops the others.
enum class KeyCode {
    Unknown,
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
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// One press of a key with the modifiers held down at the time. Its name is the
// modifiers, then the key, joined by '+': "z", "ctrl+z", "ctrl+shift+z",
// "shift+up", "f11". Modifiers are ctrl, shift and alt.
class KeyPress final {
public:
    enum Modifier : unsigned { kNoModifier = 0, kShift = 1u << 0, kCtrl = 1u << 1, kAlt = 1u << 2 };

    KeyPress() = default;
    explicit KeyPress(KeyCode code, unsigned modifiers = kNoModifier)
        : code_(code), modifiers_(modifiers & (kShift | kCtrl | kAlt)) {}

    KeyCode code() const { return code_; }
    unsigned modifiers() const { return modifiers_; }
    bool shift() const { return (modifiers_ & kShift) != 0; }
    bool ctrl() const { return (modifiers_ & kCtrl) != 0; }
    bool alt() const { return (modifiers_ & kAlt) != 0; }

    // True for `code` held with exactly `modifiers`.
    bool is(KeyCode code, unsigned modifiers = kNoModifier) const {
        return code_ == code && modifiers_ == modifiers;
    }

    // Reads a name such as "ctrl+shift+z": modifiers in any order and letters in
    // any case; nullopt for an unknown key or modifier, a repeated modifier, or
    // no key at all.
    static std::optional<KeyPress> fromName(std::string_view name);
    // The name in its usual spelling: ctrl, shift and alt in that order, lower case.
    std::string name() const;

    // The name of a key alone ("z", "left", "f11"); "unknown" for Unknown.
    static std::string_view keyName(KeyCode code);

    bool operator==(const KeyPress& other) const = default;

private:
    KeyCode code_ = KeyCode::Unknown;
    unsigned modifiers_ = kNoModifier;
};

}  // namespace engine
