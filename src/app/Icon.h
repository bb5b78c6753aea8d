#pragma once
// The game's icon: a drawn bow with an arrow nocked over the meadow's sky, made by the game's own
// renderer from vector shapes at any size. The build writes the desktop's PNG sizes from it
// (packaging/quiver_dist), and the window shows it in its title bar.
#include <SDL.h>

#include "engine/draw/Image.h"

namespace app {

// A square RGBA picture, `size` pixels on a side (16 to 1024); transparent outside the rounded
// square, colours not premultiplied. Empty on failure.
engine::Image RenderIcon(int size);
// The window's icon from RenderIcon; false (logged) when it could not be made.
bool SetWindowIcon(SDL_Window* window);

} // namespace app
