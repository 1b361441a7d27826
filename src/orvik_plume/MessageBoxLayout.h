#pragma once
#include <cstdint>

// Sizes and places the common message boxes around their text on the 1280 x 720 screen: the notice, the
// yes/no questions, the tip box and the event caption.

// One placement kind of the yes/no question: centred on the screen, or at (x, y): the top of a box centred on x
// (the narrow battle questions: its top-left), see PlaceQuestion.
struct SYesNoPlacement {
    int32_t centred;
    int32_t battleStyle;
    int32_t okOnly;
    int32_t x;
    int32_t y;
};

constexpr int32_t kYesNoPlacementCount = 39;
extern const SYesNoPlacement kYesNoPlacements[kYesNoPlacementCount];
// The close-the-program question has one placement: centred.
extern const SYesNoPlacement kYesNoAppPlacement;

// The placement of a kind; an unknown kind falls back to kind 0.
const SYesNoPlacement& GetYesNoPlacement(int32_t kind);

enum class EMessageBoxKind { Notice, NoticeBattle, YesNo, YesNoBattle, CloseQuestion, Tip, EventCaption };

struct SMessageBoxSize {
    int32_t width;
    int32_t height;
};

struct SMessagePoint {
    int32_t x;
    int32_t y;
};

// Lines beyond the first for a text of that measured height (24-pixel lines).
int32_t MessageExtraLines(int32_t textHeight);
SMessageBoxSize MessageBoxSize(EMessageBoxKind kind, int32_t extraLines);

// Layout-local positions of the question buttons.
struct SQuestionButtons {
    int32_t yesX;
    int32_t noX;
    int32_t okX;
    int32_t y;
};
SQuestionButtons QuestionButtonPositions(bool battleStyle, int32_t extraLines);

// The notice grows upwards from a fixed bottom line unless it is centred or anchored.
SMessagePoint PlaceNotice(bool centred, bool anchored, bool battleStyle, SMessageBoxSize size, int32_t extraLines);
SMessagePoint PlaceQuestion(const SYesNoPlacement& placement, SMessageBoxSize size);

// The tip box beside an item: item is the item pane's screen position, origin the tip layout's origin and
// frame the tip frame's screen rectangle (left, top, right).
struct STipFrame {
    int32_t left;
    int32_t top;
    int32_t right;
};
SMessagePoint PlaceTipLeftOf(SMessagePoint item, SMessagePoint origin, STipFrame frame);
SMessagePoint PlaceTipRightOf(SMessagePoint item, int32_t itemWidth, SMessagePoint origin, STipFrame frame);

// Whether the message wait has passed since start, both in counter ticks: whole elapsed seconds against the
// wait's whole seconds, so a wait under one second passes at once.
bool MessageWaitPassed(uint64_t startTicks, uint64_t nowTicks, uint64_t ticksPerSecond, uint32_t waitMs);
