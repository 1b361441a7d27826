#pragma once
// The screen gallery: the program's screen stack on the demo data set (the headless UI driver's), a table of
// entries that each open a screen or dialog with sample content, and for each a picture of the presented
// frame with the faults a person would see (GalleryChecks). Later screens add themselves with one line in
// the table of CScreenGallery.cpp.
#include "GalleryChecks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CScreenManager;
class ITitleScenarios;
namespace orvik_plume {
class CDialog;
}
namespace test_support {
class UiDriver;
}

namespace gallery {

// A sample text written in UTF-8 here, in the Shift-JIS the screens draw.
std::string Sjis(const char* utf8);

struct SGalleryShot {
    std::string name;
    std::vector<uint32_t> pixels;  // 1280 x 720, 0xAARRGGBB, empty unless pictures are kept
    std::vector<std::string> faults;
};

class CGalleryStage {
public:
    // keepPixels: read each shot's frame back (for the pictures); the checks need only the panes.
    explicit CGalleryStage(bool keepPixels);
    ~CGalleryStage();
    CGalleryStage(const CGalleryStage&) = delete;
    CGalleryStage& operator=(const CGalleryStage&) = delete;

    bool Started() const;
    const std::string& Error() const;
    test_support::UiDriver& Ui();
    CScreenManager& Screens();
    // Sample scenarios for the title's dialogs: twenty to scroll through, twelve rulers.
    ITitleScenarios& Scenarios();
    // A line of the demo data's message file (Shift-JIS).
    std::string Message(uint32_t line) const;

    // Takes what is on the screen now: the frame (when kept) and the checks, `top` being the slot the shot
    // opens (-1 for none).
    // `beside` names slots the opened one shows next to itself (an information panel), which may lie above it.
    void Shoot(const std::string& name, int32_t top, const std::vector<int32_t>& beside = {});
    // Runs the dialog modally and shoots it at frame `shootAt` (once it has faded in and settled; -1: never),
    // then ends it; `during` runs each frame (scripted input). A dialog that ends by itself ends the run.
    void ShootModal(orvik_plume::CDialog& dialog, const std::string& name, int32_t top,
                    const std::function<void(int)>& during = {}, int shootAt = 40,
                    const std::vector<int32_t>& beside = {});
    // Hides every slot, so that the next entry starts on an empty screen.
    void Clear();
    // Adds a fault to the last shot.
    void AddFault(const std::string& fault);

    const std::vector<SGalleryShot>& Shots() const { return m_shots; }

private:
    std::vector<SShownSlot> ShownSlots();

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    bool m_keepPixels;
    std::vector<std::string> m_messages;
    std::vector<SGalleryShot> m_shots;
    // Layouts that show nothing on their own by design (a fade, a cover, an overlay drawn over another screen,
    // a picture given only at run time): their one-coloured shots are what they should be.
    std::set<std::string> m_plainShots = {"layout_STARTEND",      "layout_FADE",          "layout_MAINBG",
                                          "layout_MAINMAP_CLOUD", "layout_BTLMAP_RAIN",   "layout_BLACK_MASK",
                                          "layout_FADE_SCREENSHOT", "layout_EDIT_TITLE_DISPLAY", "layout_BTLONEVSONE",
                                          "layout_BTLONEVSONE_TALK"};
};

// One entry of the gallery: a name (the pictures' file names start with it) and what it opens.
struct SGalleryEntry {
    std::string name;
    std::function<void(CGalleryStage&)> run;
};

// The screens and dialogs with their sample content, then one entry per layout of the demo data set shown on
// its own.
std::vector<SGalleryEntry> GalleryEntries(CGalleryStage& stage);

}  // namespace gallery
