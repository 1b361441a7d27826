#include "orvik_plume/MessageBoxLayout.h"

#include <algorithm>

namespace {
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kLineStep = 30;
}  // namespace

const SYesNoPlacement kYesNoPlacements[kYesNoPlacementCount] = {
    {0, 0, 0, 652, 390}, {0, 0, 0, 652, 430}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500},
    {0, 0, 0, 652, 430}, {0, 0, 0, 652, 420}, {0, 0, 0, 652, 430}, {0, 0, 0, 652, 420}, {0, 0, 0, 652, 430},
    {0, 1, 0, 710, 540}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 420},
    {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 420}, {0, 0, 0, 652, 430},
    {0, 0, 0, 652, 420}, {0, 0, 0, 652, 430}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500},
    {1, 0, 0, 0, 0},     {0, 1, 0, 760, 452}, {0, 0, 0, 652, 420}, {1, 0, 0, 0, 0},     {1, 0, 0, 0, 0},
    {0, 0, 0, 652, 420}, {0, 0, 0, 652, 420}, {0, 0, 0, 652, 420}, {1, 0, 0, 0, 0},     {1, 0, 1, 0, 0},
    {0, 0, 0, 652, 500}, {0, 0, 0, 652, 500}, {0, 1, 0, 780, 500}, {0, 0, 0, 640, 480},
};

const SYesNoPlacement kYesNoAppPlacement = {1, 0, 0, 0, 0};

const SYesNoPlacement& GetYesNoPlacement(int32_t kind) {
    return (kind >= 0 && kind < kYesNoPlacementCount) ? kYesNoPlacements[kind] : kYesNoPlacements[0];
}

int32_t MessageExtraLines(int32_t textHeight) { return std::max(0, (textHeight + 23) / 24 - 1); }

SMessageBoxSize MessageBoxSize(EMessageBoxKind kind, int32_t extraLines) {
    const int32_t extra = kLineStep * std::max(extraLines, 0);
    switch (kind) {
    case EMessageBoxKind::Notice:
    case EMessageBoxKind::EventCaption:
        return {584, 50 + extra};
    case EMessageBoxKind::NoticeBattle:
        return {480, 50 + extra};
    case EMessageBoxKind::YesNo:
    case EMessageBoxKind::CloseQuestion:
        return {624, 105 + extra};
    case EMessageBoxKind::YesNoBattle:
        return {464, 105 + extra};
    case EMessageBoxKind::Tip:
        // Twenty characters a line: at 312 pixels a command's tip of fourteen or more broke with 「す。」 or
        // 「。」 alone on its last line.
        return {504, 48 + extra};
    }
    return {584, 50 + extra};
}

SQuestionButtons QuestionButtonPositions(bool battleStyle, int32_t extraLines) {
    const int32_t y = 43 - kLineStep * std::max(extraLines, 0);
    if (battleStyle)
        return {-146, -14, -80, y};
    return {-66, 66, 0, y};
}

namespace {
SMessagePoint Centre(SMessageBoxSize size) { return {(kScreenWidth - size.width) / 2, (kScreenHeight - size.height) / 2}; }
}  // namespace

SMessagePoint PlaceNotice(bool centred, bool anchored, bool battleStyle, SMessageBoxSize size, int32_t extraLines) {
    if (centred)
        return Centre(size);
    const int32_t x = battleStyle ? 766 : 662;
    if (anchored)
        return {x, 589};
    return {x, 589 - kLineStep * std::max(extraLines, 0)};
}

SMessagePoint PlaceQuestion(const SYesNoPlacement& placement, SMessageBoxSize size) {
    if (placement.centred != 0)
        return Centre(size);
    // The table's x puts the wide question's left edge at the screen's middle, so that it hangs off the
    // dialog that asks to the screen's right edge; it is taken as the line the box is centred on instead
    // (the narrow battle questions keep their left edge over the battle view's side panel). A box of many
    // lines moves up so that its buttons stay on the screen.
    const int32_t x = placement.battleStyle != 0 ? placement.x : placement.x - size.width / 2;
    return {std::clamp(x, 0, std::max(0, kScreenWidth - size.width)),
            std::clamp(placement.y, 0, std::max(0, kScreenHeight - size.height))};
}

SMessagePoint PlaceTipLeftOf(SMessagePoint item, SMessagePoint origin, STipFrame frame) {
    return {item.x + origin.x - frame.right, item.y + origin.y - frame.top};
}

SMessagePoint PlaceTipRightOf(SMessagePoint item, int32_t itemWidth, SMessagePoint origin, STipFrame frame) {
    return {item.x + itemWidth + origin.x - frame.left, item.y + origin.y - frame.top};
}

bool MessageWaitPassed(uint64_t startTicks, uint64_t nowTicks, uint64_t ticksPerSecond, uint32_t waitMs) {
    if (ticksPerSecond == 0)
        return true;
    // A counter that reads earlier than the start counts as no time passed.
    const uint64_t elapsed = nowTicks >= startTicks ? (nowTicks - startTicks) / ticksPerSecond : 0;
    return elapsed >= waitMs / 1000u;
}
