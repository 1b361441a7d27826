#include "orvik_plume/MessageBoxPanes.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "platform/base/Clock.h"

#include <algorithm>

int32_t LayoutMessageBox(orvik_plume::CDialog& dialog, const char* textPane, const char* text, EMessageBoxKind kind,
                         SMessageBoxSize* size) {
    dialog.SetPaneText(textPane, text);
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    const int32_t height = services != nullptr ? services->MeasureTextHeight(dialog.GetLayoutSlot(), textPane) : 0;
    const int32_t extraLines = MessageExtraLines(height);
    *size = MessageBoxSize(kind, extraLines);
    if (services != nullptr)
        services->SetPaneSize(dialog.GetLayoutSlot(), "ICON_BG_LINE",
                              static_cast<uint16_t>(std::clamp(size->width, 0, 0xFFFF)),
                              static_cast<uint16_t>(std::clamp(size->height, 0, 0xFFFF)));
    return extraLines;
}

uint64_t MessageBoxTicks() {
    int64_t ticks = 0;
    if (platform::QueryPerformanceCounter(&ticks))
        return static_cast<uint64_t>(ticks);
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
