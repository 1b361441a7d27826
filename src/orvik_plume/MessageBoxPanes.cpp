/*
 * Fits the frame of a message box to its text and tells when a box's wait is over.
 * LayoutMessageBox turns the measured text height into extra lines, and those into a box size that
 * it also hands back to the caller. For the wait, a caller keeps a value of MessageBoxTicks and
 * passes it to MessageWaitPassedSince later.
 */
#include "orvik_plume/MessageBoxPanes.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "platform/base/Clock.h"

#include <algorithm>

void SetMessageBoxBackground(orvik_plume::CDialog& dialog, uint32_t picture) {
    orvik_plume::GetFrameworkHost().SetPaneTextureById(dialog.GetLayoutSlot(), kMessageBoxFrame, picture, false);
}

int32_t LayoutMessageBox(orvik_plume::CDialog& dialog, const char* textPane, const char* text, EMessageBoxKind kind,
                         SMessageBoxSize* size) {
    // The text must be in the pane before the pane is measured.
    dialog.SetPaneText(textPane, text);
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    const int32_t height = services != nullptr ? services->MeasureTextHeight(dialog.GetLayoutSlot(), textPane) : 0;
    // A height of 50 gives (50 + 23) / 24 - 1 = 2 extra lines, so a tip becomes 48 + 60 = 108
    // high. Without services the height is 0, which gives no extra lines.
    const int32_t extraLines = MessageExtraLines(height);
    *size = MessageBoxSize(kind, extraLines);
    if (services == nullptr)
        return extraLines;
    // The frame keeps its top-left corner: it grows to the right and downwards, whatever point of it the
    // layout places, so that the buttons placed below the text lines stay inside it.
    const int32_t slot = dialog.GetLayoutSlot();
    orvik_plume::IListPaneRects* rects = orvik_plume::GetListPaneRects();
    orvik_plume::SSlotRect before{};
    // Read before the resize, since this corner is what the frame is moved back to.
    const bool hadRect = rects != nullptr && rects->GetPaneScreenRect(slot, kMessageBoxFrame, &before);
    services->SetPaneSize(slot, kMessageBoxFrame, static_cast<uint16_t>(std::clamp(size->width, 0, 0xFFFF)),
                          static_cast<uint16_t>(std::clamp(size->height, 0, 0xFFFF)));
    orvik_plume::SSlotRect after{};
    // If the left edge went from 100 to 80 and the top from 50 to 40, the move is +20 across and
    // -10 down the second axis, whose difference is taken the other way round.
    if (hadRect && rects->GetPaneScreenRect(slot, kMessageBoxFrame, &after) &&
        (after.left != before.left || after.top != before.top))
        orvik_plume::GetFrameworkHost().MovePaneTranslation(slot, kMessageBoxFrame,
                                                            static_cast<float>(before.left - after.left),
                                                            static_cast<float>(after.top - before.top));
    return extraLines;
}

uint64_t MessageBoxTicks() {
    int64_t ticks = 0;
    if (platform::QueryPerformanceCounter(&ticks))
        return static_cast<uint64_t>(ticks);
    // Milliseconds go with the 1000 ticks per second that MessageBoxTicksPerSecond falls back to.
    return static_cast<uint64_t>(platform::MillisecondsSinceStart());
}

uint64_t MessageBoxTicksPerSecond() {
    int64_t frequency = 0;
    if (platform::QueryPerformanceFrequency(&frequency) && frequency > 0)
        return static_cast<uint64_t>(frequency);
    return 1000;
}

bool MessageWaitPassedSince(uint64_t startTicks) {
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    const uint32_t waitMs = services != nullptr ? services->GetMessageWaitMs() : 0;
    return MessageWaitPassed(startTicks, MessageBoxTicks(), MessageBoxTicksPerSecond(), waitMs);
}
