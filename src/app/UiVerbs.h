#pragma once
// The script's interface commands. They go through engine::Input exactly as a finger would, so
// whatever the event system and the game make of a touch, they make of these:
//   tap <path>                     press and release on the centre of a widget (2 frames); a widget
//                                  not there or not shown yet is waited for (up to 600 frames)
//   touch down|move|up X Y [ID]    one touch event, delivered in the frame that follows (1 frame)
//   drag X0 Y0 X1 Y1 SECONDS [ID]  press, move in a straight line over the frames of that time,
//                                  release in the frame after the last move
// Positions are pixels of the render resolution from the top left; ID is the finger (0, the mouse,
// by default). The "ui" section of the dump lists the widgets of the shown canvases; widgets
// sharing a path (pooled texts) are listed as "path", "path#2", ...
#include "engine/automation/Script.h"

namespace app {

void AddUiVerbs(engine::Script& script);

} // namespace app
