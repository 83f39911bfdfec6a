#pragma once

#include "engine/base/Geometry.h"

// Where a player taps on the menu screens, in the 960 x 640 design points.
namespace menupoints {

// The main menu's Play button.
inline constexpr engine::Vec2 kPlay(480, 268);
// The level selection's page arrows and its back button.
inline constexpr engine::Vec2 kNextArrow(920, 320);
inline constexpr engine::Vec2 kPrevArrow(40, 320);
inline constexpr engine::Vec2 kBack(480, 33);
// The centre of the level selection's place `index`: 3 columns 960 / 3.4 apart around x 480,
// rows at y 430 and 210, six places a page.
inline engine::Vec2 place(int index) {
    return {480 + (index % 3 - 1) * (960 / 3.4f), index % 6 < 3 ? 430.0f : 210.0f};
}
// The level selection's first place, rounded to whole points.
inline constexpr engine::Vec2 kTopLeftLevel(198, 430);
// The mode choice's first button: easy, then picture.
inline constexpr engine::Vec2 kFirstChoice(323, 299);

}  // namespace menupoints
