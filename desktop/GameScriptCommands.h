#pragma once

namespace engine {
class Harness;
class ScriptRunner;
}  // namespace engine

// The script commands that know the game:
//   state    records a `state` event with the game manager's fields, the
//            running scene and, during a play, `paused` and `scrolldetected`;
//   find K   taps entry K of the find list where it is drawn, panning the
//            picture first when it is out of view.
void addGameScriptCommands(engine::ScriptRunner& runner, engine::Harness& harness);
