/*
 * Shoots the influence editor's dialogs without a modal loop. Each entry refills the global
 * scenario tables, shows layout 105, opens its dialog, lets it settle for twelve frames, takes the
 * picture and closes the dialog by hand. The refill comes first because the dialogs are given
 * those tables or values read from them. It also makes the entries independent of the order they
 * run in.
 */
#include "InfluenceEditorShots.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/influence/CDlgDeleteInfluence.h"
#include "editor/influence/CDlgEditInfluence.h"
#include "editor/influence/CDlgSelectColorInfluence.h"
#include "editor/influence/CDlgSelectInfluence.h"
#include "platform/files/ShiftJisText.h"
#include "support/UiDriver.h"

#include <cstdio>
#include <cstring>

namespace gallery {

namespace influence_shots {

// Three influences with the longest names the records hold; the second has a strategist and an enemy.
void FillInfluences() {
    SGameRecordTables& tables = GetScenarioTables();
    std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
    for (SGeneralData& g : tables.generals)
        ClearGeneralRecord(g);
    // Influence 1 is given main enemy 0 further down, so zero is a value in use and the wiped rows
    // need 255 instead.
    for (SInfluenceData& f : tables.influences) {
        f.colour = 255;
        f.mainEnemy = 255;
    }
    for (uint32_t c = 0; c < COUNTRY_COUNT; ++c)
        tables.countries[c].owner = 255;
    SetScenarioStartYearBase(200);
    const char* names[] = {"霜谷 景房", "青淵 晴安", "白砂 輝綱", "柊堂 刻助"};
    for (int i = 0; i < 4; ++i) {
        SGeneralData& g = tables.generals[i];
        std::snprintf(g.name, sizeof(g.name), "%s", Sjis(names[i]).c_str());
        std::snprintf(g.reading, sizeof(g.reading), "%s", Sjis("ｼﾓﾀﾆ ｶｹﾞﾌｻ").c_str());
        g.status = 0;
        g.birthYear = 170;
        g.intellect = 90;
        // Generals 0, 1 and 2 each go to the influence of their own number; general 3 goes to
        // influence 1, where he becomes the strategist.
        g.influence = static_cast<uint8_t>(i < 3 ? i : 1);
        g.faceId = static_cast<uint16_t>(i);
    }
    for (int i = 0; i < 3; ++i) {
        tables.influences[i].ruler = &tables.generals[i];
        // Gives the colours 3, 10 and 17, and the trust values 40, 60 and 80, so the three rows
        // can be told apart.
        tables.influences[i].colour = static_cast<uint8_t>(3 + 7 * i);
        tables.influences[i].trust = static_cast<uint8_t>(40 + 20 * i);
    }
    tables.influences[1].strategist = &tables.generals[3];
    tables.influences[1].mainEnemy = 0;
    tables.influences[1].influenceByte1 = 1;
}

// A free function whose address the form and the colour picker are given; it passes the index on
// unchecked.
uint32_t GalleryRulerColour(int32_t index) { return CScreenManager::RulerColour(index); }

// Stands in for the modal loop: input is pumped before each frame is run, so a frame shows what
// the dialog did with it. The dialog must already be open. Being a template, it accepts any dialog
// with a PumpInput that takes a bool, with no shared base needed.
template <class Dialog>
void Settle(CGalleryStage& s, Dialog& dialog) {
    for (int i = 0; i < 12; ++i) {
        dialog.PumpInput(true);
        s.Ui().Frame();
    }
}

}  // namespace influence_shots

std::vector<SGalleryEntry> InfluenceEditorEntries() {
    using namespace influence_shots;
    return {
        {"editor_influence_list",
         [](CGalleryStage& s) {
             FillInfluences();
             SListSortState sort{-1, true};
             CDlgSelectInfluence list(GetScenarioTables(), GetScenarioStartYearBase(), sort);
             s.Screens().ShowLayout(105, true, false);
             list.Open();
             Settle(s, list);
             s.Shoot("editor_influence_list", LAYOUT_EDIT_SELECT_INFLUENCE);
             list.Close();
         }},
        {"editor_influence_form",
         [](CGalleryStage& s) {
             FillInfluences();
             // A copy of row 1, the one with a strategist and an enemy. The form opens on the
             // copy, while SetOriginal gets the address of the row in the tables, so the edited
             // and the stored record stay apart.
             SInfluenceData edited = GetScenarioTables().influences[1];
             CDlgEditInfluence form(GetScenarioTables(), GetScenarioStartYearBase(), &GalleryRulerColour);
             form.SetOriginal(&GetScenarioTables().influences[1]);
             s.Screens().ShowLayout(105, true, false);
             form.Open(&edited);
             Settle(s, form);
             s.Shoot("editor_influence_form", LAYOUT_EDIT_INFLUENCE);
             form.Close();
         }},
        {"editor_influence_colours",
         [](CGalleryStage& s) {
             FillInfluences();
             CDlgSelectColorInfluence colours(&GalleryRulerColour);
             s.Screens().ShowLayout(105, true, false);
             // The colours in use are gathered from the tables as they stand, so this must follow
             // the fill; the three influences hold 3, 10 and 17.
             colours.Open(UsedInfluenceColours(GetScenarioTables()));
             Settle(s, colours);
             s.Shoot("editor_influence_colours", LAYOUT_EDIT_SELECT_COLOR_INFLUENCE);
             colours.Close();
         }},
        {"editor_influence_delete",
         [](CGalleryStage& s) {
             FillInfluences();
             SListSortState sort{-1, true};
             CDlgDeleteInfluence list(GetScenarioTables(), sort);
             s.Screens().ShowLayout(105, true, false);
             list.Open();
             Settle(s, list);
             s.Shoot("editor_influence_delete", LAYOUT_EDIT_SELECT_INFLUENCE_MUL);
             // No modal loop ends the dialog here, so it is closed by hand once the picture is
             // taken.
             list.Close();
         }},
    };
}

}  // namespace gallery
