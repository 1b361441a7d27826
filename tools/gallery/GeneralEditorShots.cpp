/*
 * Puts the general editor and its face list on screen for the gallery. The scenario shots write a
 * small fixed scenario into the global scenario tables, read general 1 from it into the editor's
 * own record and run the editor modally. Those tables are shared state, so they are wiped and
 * refilled before each scenario shot and nothing carries over from an earlier one. The registered
 * shot fills the editor's record directly and the face list needs no record. Where a keypad or
 * menu is wanted, clicks at set frames open it before the picture and dismiss it afterwards.
 */
#include "GeneralEditorShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/Random.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/faces/CDlgEditFaceList.h"
#include "editor/generals/CDlgEditBushou.h"
#include "platform/files/ShiftJisText.h"
#include "support/UiDriver.h"

#include <cstdio>
#include <functional>
#include <vector>
#include <cstring>

namespace gallery {

namespace general_shots {

// A small scenario: a ruler in country 0 and the edited officer beside him.
void FillScenario() {
    SGameRecordTables& tables = GetScenarioTables();
    // The wipe has to come first, because the loops below write non-zero values that it would
    // erase.
    std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
    for (SGeneralData& g : tables.generals)
        ClearGeneralRecord(g);
    for (SInfluenceData& f : tables.influences)
        f.colour = 255;
    for (uint32_t c = 0; c < COUNTRY_COUNT; ++c) {
        // Owner 0 is influence 0, the ruler's, so the wiped zeros would hand him every country;
        // 255 replaces them, and only country 0 is given back to him below.
        tables.countries[c].owner = 255;
        std::snprintf(tables.countries[c].name, sizeof(tables.countries[c].name), "%s", Sjis("相模").c_str());
    }
    SetScenarioStartYearBase(200);
    SGeneralData& ruler = tables.generals[0];
    std::snprintf(ruler.name, sizeof(ruler.name), "%s", Sjis("霜谷 景房").c_str());
    ruler.status = 0;
    ruler.influence = 0;
    ruler.country = 0;
    ruler.birthYear = 170;
    ruler.faceId = 0;
    // The links run both ways in different forms: the general holds his influence and country as
    // index numbers, while the influence and the country hold pointers to his row in these same
    // tables.
    tables.influences[0].ruler = &ruler;
    tables.influences[0].colour = 3;
    tables.countries[0].owner = 0;
    tables.countries[0].governor = &ruler;
    SGeneralData& officer = tables.generals[1];
    std::snprintf(officer.name, sizeof(officer.name), "%s", Sjis("柊堂 刻助").c_str());
    std::snprintf(officer.reading, sizeof(officer.reading), "%s", Sjis("ﾔﾏﾓﾄ").c_str());
    officer.status = 0;
    officer.influence = 0;
    officer.country = 0;
    // Against the base year of 200, a birth in 175 makes the officer 25 by plain subtraction, and
    // his appearance in 201 falls one year after it.
    officer.birthYear = 175;
    officer.lifespan = 65;
    officer.appearYear = 201;
    officer.appearWith = 0xFFFF;
    officer.family = 0xFFFF;
    officer.faceId = 1;
    officer.intellect = 95;
    officer.power = 60;
    officer.charm = 70;
    officer.soldiers = 3000;
}

// The general editor on the small scenario's officer, run modally and shot (see CGalleryStage::ShootModal).
void ShootScenarioEditor(CGalleryStage& s, const char* name, int32_t top, const std::function<void(int)>& during,
                         int shootAt, const std::vector<int32_t>& beside) {
    // The refill must precede GetScenarioGeneral below, which reads general 1 out of the tables.
    FillScenario();
    SFaceListFilter filter;
    CDlgEditBushou editor(GENERAL_EDIT_SCENARIO, &s.Screens(), nullptr, filter);
    GetScenarioGeneral(1, *editor.GetGeneral());
    // The same index as the record just read, so the editor's position and its data speak of one
    // general.
    editor.SetEditIndex(1);
    s.ShootModal(editor, name, top, during, shootAt, beside);
}

}  // namespace general_shots

std::vector<SGalleryEntry> GeneralEditorEntries() {
    using namespace general_shots;
    return {
        {"editor_general_editor_registered",
         [](CGalleryStage& s) {
             SFaceListFilter filter;
             CDlgEditBushou editor(GENERAL_EDIT_REGISTERED, &s.Screens(), nullptr, filter);
             // Initialising comes first, so that the name, reading and face set below are the ones
             // that stay.
             InitRegisteredGeneral(*editor.GetGeneral(), GetMainRandom15());
             // The bounds count bytes with the closing zero: in Shift-JIS this name takes 4 * 2 +
             // 1 = 9 bytes plus the zero, 10 of 13, and the half-width reading takes 11 plus the
             // zero, 12 of 18.
             std::snprintf(editor.GetGeneral()->name, 13, "%s", Sjis("柊堂 刻助").c_str());
             std::snprintf(editor.GetGeneral()->reading, 18, "%s", Sjis("ｼｭｳﾄﾞｳ ｺｸｽｹ").c_str());
             editor.GetGeneral()->faceId = 2;
             s.ShootModal(editor, "editor_general_editor_registered", LAYOUT_EDIT_BUSHOU);
         }},
        {"editor_general_editor_scenario",
         [](CGalleryStage& s) {
             ShootScenarioEditor(s, "editor_general_editor_scenario", LAYOUT_EDIT_BUSHOU, {}, 40, {LAYOUT_EDIT_MINIMAP});
         }},
        {"editor_general_editor_keypad",
         [](CGalleryStage& s) {
             // The soldiers' keypad opened beside its button, then cancelled once shot.
             ShootScenarioEditor(
                 s, "editor_general_editor_keypad", commands::CDlgNumKeyboard::kSlot,
                 [&s](int frame) {
                     // The click at frame 30 leaves 50 frames before the shot at 80, and the
                     // cancel at 90 comes late enough to keep the keypad in the picture.
                     if (frame == 30)
                         s.Ui().ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_HEI");
                     if (frame == 90)
                         s.Ui().ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_CANCEL");
                 },
                 80, {LAYOUT_EDIT_BUSHOU, LAYOUT_EDIT_MINIMAP});
         }},
        {"editor_general_editor_status_menu",
         [](CGalleryStage& s) {
             // The status menu over the editor, then closed by a right click once shot.
             ShootScenarioEditor(
                 s, "editor_general_editor_status_menu", LAYOUT_EDIT_VERSATILE_MENU,
                 [&s](int frame) {
                     if (frame == 30)
                         s.Ui().ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_STATUS");
                     // On the 1280 by 720 screen this point is the middle of the width, 20 pixels
                     // above the bottom edge.
                     if (frame == 90)
                         s.Ui().RightClickAt(640, 700);
                 },
                 80, {LAYOUT_EDIT_BUSHOU, LAYOUT_EDIT_MINIMAP});
         }},
        {"editor_face_list",
         [](CGalleryStage& s) {
             SFaceListFilter filter;
             CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, filter, &s.Screens());
             s.ShootModal(list, "editor_face_list", LAYOUT_EDIT_FACE_ENTRY);
         }},
    };
}

}  // namespace gallery
