// Compiled with the game library's usage requirements by the layering test, which expects it to fail:
// SDL's include folder belongs to the platform library alone.
#include <SDL.h>
