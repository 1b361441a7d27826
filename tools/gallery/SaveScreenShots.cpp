/*
 * Shoots the save, load and comment dialogs and the settings dialog without a real save folder or
 * sound. CGalleryMessages holds the message table loaded while an entry runs, and the slot dialogs
 * work on a fake slot store that passes their cover on to the stage's screens. In an entry the
 * messages are declared first and so are destroyed last, after the dialogs that read them.
 */
#include "SaveScreenShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/saves/CLoadGameDialog.h"
#include "commands/saves/CSaveGameCommentDialog.h"
#include "commands/saves/CSaveGameDialog.h"
#include "commands/saves/CSettingEnvironmentDialog.h"
#include "commands/saves/FakeSaveSlots.h"

namespace gallery {

namespace save_shots {

constexpr uint32_t kMessagesResource = 135;

// The message file the dialogs read, for one entry.
class CGalleryMessages {
public:
    explicit CGalleryMessages(CGalleryStage& stage) {
        std::vector<uint8_t> bytes;
        // A resource that cannot be read leaves m_loaded false; the entry still runs, but without
        // this table.
        if (stage.Screens().ReadResource(kMessagesResource, bytes))
            m_loaded = LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Frees the table only if this object loaded it, so a failed load frees nothing.
    ~CGalleryMessages() {
        if (m_loaded)
            FreeMessageTable();
    }
    // A copy would carry m_loaded along, and the table would be freed twice.
    CGalleryMessages(const CGalleryMessages&) = delete;
    CGalleryMessages& operator=(const CGalleryMessages&) = delete;

private:
    bool m_loaded = false;
};

// Takes the volume changes of the settings dialog and drops them, so shooting it alters no sound.
struct SampleVolumes : commands::ILiveVolumes {
    void ApplyMusic(bool, int32_t) override {}
    void ApplyEffects(bool, int32_t) override {}
};

// Slots as a player's saves leave them: a few used, one with a comment as long as the entry takes.
void FillSampleSlots(savestest::FakeSaveSlots& slots) {
    // The literals are split after \x4e because a hex escape runs on over following hex digits:
    // joined, the 3 would be read as part of it.
    slots.Use(0, "\x8a\xd6\x93\x8c\x82\xf0\x95\xbd\x92\xe8", "1560\x94\x4e" "3\x8c\x8e", "\x91\x9a\x92\x4a \x8c\x69\x96\x5b",
              "2026/12/01 21:04");
    // This comment has 39 characters and is the text that save_comment shows in the entry box too.
    slots.Use(3, "Before the river crossing at full force", "1561\x94\x4e" "11\x8c\x8e", "Arven",
              "2026/12/14 08:15");
    slots.Use(9, "Autumn", "1563\x94\x4e" "9\x8c\x8e", "Arven", "2026/12/15 10:30");
}

// The sample slots with the dialogs' cover shown on the stage's screens, as the program shows it.
class CCoveredSampleSlots : public savestest::FakeSaveSlots {
public:
    explicit CCoveredSampleSlots(CGalleryStage& stage) : m_stage(stage) { FillSampleSlots(*this); }
    void ShowCover(int32_t slot) override {
        // The fake's own handling runs first, so its state stays in step with what the screens
        // show.
        FakeSaveSlots::ShowCover(slot);
        m_stage.Screens().ShowCover(slot);
    }
    void HideCover() override {
        FakeSaveSlots::HideCover();
        m_stage.Screens().HideCover();
    }

private:
    CGalleryStage& m_stage;
};

}  // namespace save_shots

std::vector<SGalleryEntry> SaveScreenEntries() {
    using save_shots::CGalleryMessages;
    return {
        {"save_dialog",
         [](CGalleryStage& s) {
             CGalleryMessages messages(s);
             save_shots::CCoveredSampleSlots slots(s);
             commands::CSaveGameDialog dialog(slots);
             s.ShootModal(dialog, "save_dialog", LAYOUT_SAVE_LOAD);
         }},
        {"load_dialog",
         [](CGalleryStage& s) {
             CGalleryMessages messages(s);
             save_shots::CCoveredSampleSlots slots(s);
             commands::CLoadGameDialog dialog(slots);
             s.ShootModal(dialog, "load_dialog", LAYOUT_SAVE_LOAD);
         }},
        {"save_comment",
         [](CGalleryStage& s) {
             CGalleryMessages messages(s);
             commands::CSaveGameCommentDialog dialog(11, "Before the river crossing at full force", "Demo");
             s.ShootModal(dialog, "save_comment", LAYOUT_SAVE_LOAD_COMMENT);
         }},
        {"settings",
         [](CGalleryStage& s) {
             CGalleryMessages messages(s);
             ICommandScreens::SSettingsValues values;
             values.bgmOn = true;
             values.bgmVolume10 = 7;
             values.seOn = true;
             values.seVolume10 = 4;
             values.messageSpeed = 5;
             values.horseSpeed = 2;
             values.horseSpeedNonZero = true;
             save_shots::SampleVolumes live;
             commands::CSettingEnvironmentDialog dialog(values, false, live);
             s.ShootModal(dialog, "settings", LAYOUT_SETTING);
             // The second dialog differs only in its flag. Its shot has a name of its own but
             // belongs to the entry settings, which is the name to filter by.
             commands::CSettingEnvironmentDialog locked(values, true, live);
             s.ShootModal(locked, "settings_under_attack", LAYOUT_SETTING);
         }},
    };
}

}  // namespace gallery
