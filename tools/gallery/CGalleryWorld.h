#pragma once
#include "CScreenGallery.h"
#include "game/CRunningGame.h"

namespace gallery {

// The demo scenario as a running game with the first ruler in command at home, and the demo message file
// loaded for the commands' texts while it lives: the world the command screens' shots open on.
class CGalleryWorld {
public:
    explicit CGalleryWorld(CGalleryStage& stage);
    ~CGalleryWorld();
    CGalleryWorld(const CGalleryWorld&) = delete;
    CGalleryWorld& operator=(const CGalleryWorld&) = delete;

    bool Ready() const { return m_ready; }
    CRunningGame game;

private:
    bool m_messages = false;
    bool m_ready = false;
};

}  // namespace gallery
