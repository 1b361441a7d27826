// Screenshots: the keys and the overlay's button ask for one; the render thread saves the next composed
// frame and flashes the screen.
#include "app/screen/CScreenManager.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/input/CDX9StandardKeyboard.h"
#include "engine/system/DebugPrintf.h"

void CScreenManager::RequestScreenshot() { m_screenshots.Request(); }

void CScreenManager::CheckScreenshotKeys(const plume::CDX9StandardKeyboard& keyboard) {
    const bool tweetButton = m_tweetButtonShown && m_tweetButtonShown();
    m_screenshots.CheckKeys(keyboard.keyCounters, keyboard.modifierBits, tweetButton);
}

void CScreenManager::SaveRequestedScreenshot() {
    bool tweet = false;
    if (!m_screenshots.TakePending(&tweet))
        return;
    std::string path;
    const bool saved = m_screenshotSaver && m_device != nullptr && m_screenshotSaver(m_device->GetD3DDevice(), &path);
    m_lastScreenshotSaved.store(saved);
    if (!saved) {
        // Nothing was written, so neither the flash nor the overlay's note claims a shot.
        plume::DebugPrintf("screenshot not saved: %s\n", path.empty() ? "no screenshot folder" : path.c_str());
        return;
    }
    if (tweet)
        m_screenshots.NoteTweetShotTaken();
    FlashScreenshot();
}
