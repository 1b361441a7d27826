#pragma once
#include "orvik_plume/MessageBoxLayout.h"

#include <cstdint>

namespace orvik_plume {
class CDialog;
}

// The sizing step shared by the message boxes: the text goes into its pane, is measured, and the framed
// background "ICON_BG_LINE" takes the box size for that many lines. Returns the extra lines.
int32_t LayoutMessageBox(orvik_plume::CDialog& dialog, const char* textPane, const char* text, EMessageBoxKind kind,
                         SMessageBoxSize* size);
// The counter now, in ticks, and its frequency (1000 when there is no high-resolution counter).
uint64_t MessageBoxTicks();
uint64_t MessageBoxTicksPerSecond();
// Whether the message wait (the services' setting, none without services) has passed since `startTicks`:
// the auto-closing boxes close then.
bool MessageWaitPassedSince(uint64_t startTicks);
