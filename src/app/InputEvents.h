#pragma once
// Keys and game controllers from SDL into engine::Input, and the script lines that press keys and
// drive controllers headless (`key down|up NAME`; `gamepad attach`, `gamepad detach N`,
// `gamepad N AXIS VALUE` on SDL's virtual controllers, so the same SDL path is exercised).
#include <SDL.h>

#include "engine/automation/Script.h"
#include "engine/core/Input.h"

namespace app {

// True when the event was a key or a controller event (and has been fed to engine::Input).
bool FeedInputEvent(const SDL_Event& e);
engine::Key KeyFromScancode(SDL_Scancode code);
// Opens every controller plugged in that the game has not opened (once SDL's controllers are up).
void OpenGamepads();
// Closes every controller the game opened (before SDL shuts down).
void CloseGamepads();
void AddInputVerbs(engine::Script& script);

} // namespace app
