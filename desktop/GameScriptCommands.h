#pragma once

namespace engine {
class ScriptRunner;
}

// The script commands that know the game:
//   state   records a `state` event with the game manager's fields and the
//           running scene.
void addGameScriptCommands(engine::ScriptRunner& runner);
