/*
 * Defines the one shared editor flag, off at program start.
 */
#include "data/EditorModeFlag.h"

uint8_t EditorModeFlag = 0;
