#pragma once
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>

namespace sonel {
class IGameSoundService;
}

namespace orvik_plume {

// What the common message boxes need of the shell beyond the framework host: text measuring, pane sizes and
// layout-local positions, whether the hex-battle view is current, and the player's message wait. A host
// that can give them implements this beside IFrameworkHost; without it a box keeps its layout's size, sits
// where its placement puts a one-line box, and closes by itself at once.
class IMessageBoxServices {
public:
    virtual ~IMessageBoxServices() = default;
    // Height in pixels of the pane's current text as drawn (mark-up honoured).
    virtual int32_t MeasureTextHeight(int32_t slot, const char* pane) = 0;
    virtual void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) = 0;
    // The pane's translation within its layout (y grows upwards).
    virtual void SetPaneLocalPosition(int32_t slot, const char* pane, int32_t x, int32_t y) = 0;
    // The text-position byte of a text pane's style (high nibble horizontal, low nibble vertical: 0 left or
    // top, 1 centre, 2 right or bottom); the pane draws its next text with it.
    virtual void SetPaneTextPosition(int32_t /*slot*/, const char* /*pane*/, uint8_t /*position*/) {}
    // A face picture (by its face id, through the face cache slot) on a picture pane; nothing without faces.
    virtual void ShowFace(int32_t /*slot*/, const char* /*pane*/, uint16_t /*faceCacheSlot*/, uint16_t /*faceId*/) {}
    virtual bool IsBattleViewCurrent() = 0;
    virtual uint32_t GetMessageWaitMs() = 0;
    // The game's sound (music and effects), null when there is none; the music option (game option bit
    // 0x02) and fast mode decide whether an event waits for its music.
    virtual sonel::IGameSoundService* GetSound() { return nullptr; }
    virtual bool IsMusicOptionOn() { return false; }
    virtual bool IsFastMode() { return false; }

    // What the game-event message does around its box: the numbered still picture on a picture pane, the
    // command view's panels it hides while it shows (with the message line), the flags it raises on the
    // main map and makes blink (kind 2) and the shooting star it waits for (kind 9). Without them the
    // picture stays, nothing is hidden or raised, and the star counts as done.
    virtual void ShowStillPicture(int32_t /*slot*/, const char* /*pane*/, int32_t /*index*/) {}
    virtual void HideMainCommandPanels(bool /*withMessageLine*/) {}
    virtual void ShowMainCommandPanels(bool /*withMessageLine*/) {}
    virtual void PlaceEventFlags() {}
    virtual void RunEventMapBlink(bool /*on*/) {}
    virtual void StepEventMapBlink() {}
    virtual void ResetEventSprite() {}
    virtual void RunEventSpriteAnimation(bool /*on*/) {}
    virtual void StepEventSprite() {}
    virtual bool IsEventSpriteDone() { return true; }
};

// The text positions of the boxes' text panes: top-left, or centred across the top.
constexpr uint8_t kTextPositionTopLeft = 0x00;
constexpr uint8_t kTextPositionTopCentre = 0x10;

inline IMessageBoxServices* GetMessageBoxServices() {
    return dynamic_cast<IMessageBoxServices*>(&GetFrameworkHost());
}

}  // namespace orvik_plume
