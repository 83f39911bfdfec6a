/*
 * Converts key presses to and from their text names by table lookup. Letters, digits and function
 * keys lie in unbroken runs of KeyCode, so their tables hold names only, and inRun and findInRun
 * go between code and name by offset; the other keys are paired with their names. fromName lowers
 * the text, takes modifiers off the front at each '+' and looks up what is left. name() does the
 * reverse, and its result reads back as an equal press unless the key has no name.
 */
#include "engine/input/KeyPress.h"

#include <utility>

namespace engine {
namespace {

constexpr std::pair<KeyCode, std::string_view> kNamedKeys[] = {
    {KeyCode::Left, "left"},     {KeyCode::Right, "right"},       {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},     {KeyCode::Escape, "escape"},     {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"},   {KeyCode::Tab, "tab"},           {KeyCode::Backspace, "backspace"},
    {KeyCode::Delete, "delete"}, {KeyCode::Home, "home"},         {KeyCode::End, "end"},
    {KeyCode::PageUp, "pageup"}, {KeyCode::PageDown, "pagedown"},
};

// name() writes modifiers in the order of this table, not of their bits.
constexpr std::pair<KeyPress::Modifier, std::string_view> kModifierNames[] = {
    {KeyPress::kCtrl, "ctrl"},
    {KeyPress::kShift, "shift"},
    {KeyPress::kAlt, "alt"},
};

// The letters, digits and function keys by their place in KeyCode.
constexpr std::string_view kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                         "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                         "s", "t", "u", "v", "w", "x", "y", "z"};
// Entries must keep the order of the enum, as the index is the distance from Digit0.
constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kFunctionKeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                              "f7", "f8", "f9", "f10", "f11", "f12"};

// Gives an empty view for a code outside the run. The offset is signed so that a code before
// `first` comes out negative and fails the test; C against A gives 2, hence "c".
template <size_t N>
std::string_view inRun(KeyCode code, KeyCode first, const std::string_view (&names)[N]) {
    const int offset = static_cast<int>(code) - static_cast<int>(first);
    return offset >= 0 && offset < static_cast<int>(N) ? names[offset] : std::string_view();
}

template <size_t N>
std::optional<KeyCode> findInRun(std::string_view name, KeyCode first,
                                 const std::string_view (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<KeyCode>(static_cast<int>(first) + static_cast<int>(i));
    }
    return std::nullopt;
}

// Changes only ASCII capitals, whatever the locale; other bytes pass through.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::optional<KeyCode> keyForName(std::string_view name) {
    if (auto code = findInRun(name, KeyCode::A, kLetters))
        return code;
    if (auto code = findInRun(name, KeyCode::Digit0, kDigits))
        return code;
    if (auto code = findInRun(name, KeyCode::F1, kFunctionKeys))
        return code;
    for (const auto& [code, keyName] : kNamedKeys) {
        if (keyName == name)
            return code;
    }
    // These two spellings are only read: keyName gives "enter" and "escape".
    if (name == "return")
        return KeyCode::Enter;
    if (name == "esc")
        return KeyCode::Escape;
    return std::nullopt;
}

}  // namespace

std::string_view KeyPress::keyName(KeyCode code) {
    for (std::string_view name :
         {inRun(code, KeyCode::A, kLetters), inRun(code, KeyCode::Digit0, kDigits),
          inRun(code, KeyCode::F1, kFunctionKeys)}) {
        if (!name.empty())
            return name;
    }
    for (const auto& [named, name] : kNamedKeys) {
        if (named == code)
            return name;
    }
    return "unknown";
}

std::optional<KeyPress> KeyPress::fromName(std::string_view name) {
    const std::string text = lowered(name);
    // A view into `text`, which therefore has to live as long as the parsing does.
    std::string_view rest = text;
    unsigned modifiers = kNoModifier;
    // "Ctrl+Shift+Z" becomes "ctrl+shift+z"; the loop takes "ctrl" (bits 2), then "shift" (bits
    // 3), and leaves "z" for keyForName.
    for (size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const std::string_view word = rest.substr(0, plus);
        unsigned modifier = kNoModifier;
        for (const auto& [bit, modifierName] : kModifierNames) {
            if (modifierName == word)
                modifier = bit;
        }
        // An empty word matches no modifier, so "+z" ends here; "ctrl+" passes and fails below, on
        // an empty key name.
        if (modifier == kNoModifier || (modifiers & modifier) != 0)
            return std::nullopt;
        modifiers |= modifier;
        rest = rest.substr(plus + 1);
    }
    const std::optional<KeyCode> code = keyForName(rest);
    if (!code)
        return std::nullopt;
    return KeyPress(*code, modifiers);
}

std::string KeyPress::name() const {
    std::string result;
    for (const auto& [bit, modifierName] : kModifierNames) {
        if ((modifiers_ & bit) != 0) {
            result += modifierName;
            result += '+';
        }
    }
    result += keyName(code_);
    return result;
}

}  // namespace engine
