#pragma once
#include "orvik_plume/MessageBoxLayout.h"

#include <cstdint>

namespace orvik_plume {
class CDialog;
}

// The framed background of every message box.
inline constexpr const char* kMessageBoxFrame = "ICON_BG_LINE";
// The background pictures of the frames: the notice and the event caption, the questions, the tip box.
inline constexpr uint32_t kNoticeBackground = 0;
inline constexpr uint32_t kQuestionBackground = 21;
inline constexpr uint32_t kTipBackground = 23;

// Puts the background picture on the box's frame.
void SetMessageBoxBackground(orvik_plume::CDialog& dialog, uint32_t picture);

// The sizing step shared by the message boxes: the text goes into its pane, is measured, and the framed
// background "ICON_BG_LINE" takes the box size for that many lines, keeping its top-left corner. Returns the extra lines.
int32_t LayoutMessageBox(orvik_plume::CDialog& dialog, const char* textPane, const char* text, EMessageBoxKind kind,
                         SMessageBoxSize* size);
// The counter now, in ticks, and its frequency (1000 when there is no high-resolution counter).
uint64_t MessageBoxTicks();
uint64_t MessageBoxTicksPerSecond();
// Whether the message wait (the services' setting, none without services) has passed since `startTicks`:
// the auto-closing boxes close then.
bool MessageWaitPassedSince(uint64_t startTicks);
