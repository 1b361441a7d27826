/*
 * Builds the shots of the editor's lists, pickers, menus and notices from sample records made on
 * the spot. Modal dialogs go through the stage's modal run. The modeless ones are opened, stepped
 * together with the screen for a few frames, shot and closed by hand. Records and tables are
 * locals declared before the dialog that points into them, so they are destroyed after it. The
 * country picker is the exception: it reads the shared working data, which its entry clears before
 * and after use.
 */
#include "EditorListShots.h"

#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/FacePictures.h"
#include "data/GameTables.h"
#include "data/SBattleFieldData.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "editor/kit/EditorStrings.h"
#include "editor/lists/CDlgEditFamilyList.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/lists/CFamilyTable.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "platform/files/ShiftJisText.h"
#include "support/UiDriver.h"

#include <cstdio>
#include <memory>
#include <string>

namespace gallery {

namespace list_shots {

// Twelve generals with long names, two families among them.
std::vector<SGeneralData> SampleGenerals(SGameRecordTables& tables) {
    // The lists expect a full table of kBushouListRecordCount records, so the vector has that size
    // though only the first twelve are filled in.
    std::vector<SGeneralData> records(kBushouListRecordCount);
    const char* const names[] = {"霜谷 景房", "青淵 晴安", "白砂 輝綱", "岩棚 義澄", "桐舟 信影", "柊堂 刻助"};
    for (SGeneralData& r : records) {
        // Every record first gets the marks of an unused one, 255 or 0xFFFF depending on the
        // field's width; zero would read as country 0 or family 0.
        r.country = 255;
        r.family = 0xFFFF;
        r.influence = 255;
        r.appearWith = 0xFFFF;
    }
    // Six names serve twelve records, so record 6 repeats the name of record 0. The values spread
    // so that sorting has an effect: record 5 gets intellect 75, power 70, charm 70, status 2 and
    // country 1. At record 11 they reach 93, 46 and 94, still within a uint8_t.
    for (int i = 0; i < 12; ++i) {
        SGeneralData& r = records[static_cast<size_t>(i)];
        std::snprintf(r.name, sizeof(r.name), "%s", Sjis(names[i % 6]).c_str());
        std::snprintf(r.reading, sizeof(r.reading), "%s", Sjis("ｼﾓﾀﾆ ｶｹﾞﾌｻ").c_str());
        r.intellect = static_cast<uint8_t>(60 + i * 3);
        r.power = static_cast<uint8_t>(90 - i * 4);
        r.charm = static_cast<uint8_t>(50 + i * 4);
        r.status = static_cast<uint8_t>(i % 3);
        r.country = static_cast<uint8_t>(i % 4);
        // Records 0 to 3 share family 0, records 4 to 6 share family 4, and 7 to 11 keep the mark
        // for no family.
        r.family = static_cast<uint16_t>(i < 4 ? 0 : i < 7 ? 4 : 0xFFFF);
        // Countries 0 to 3 are each named three times with the same text, which is harmless. The
        // names go into the caller's tables, which is why the family entries make tables too.
        std::snprintf(tables.countries[i % 4].name, sizeof(tables.countries[0].name), "%s", Sjis("相模").c_str());
    }
    return records;
}

}  // namespace list_shots

std::vector<SGalleryEntry> EditorListEntries() {
    using namespace list_shots;
    return {
        {"editor_general_check_list",
         [](CGalleryStage& s) {
             auto tables = std::make_unique<SGameRecordTables>();
             std::vector<SGeneralData> records = SampleGenerals(*tables);
             // A local copy of the starting order, so each run of the entry begins with the same
             // sorting.
             SListSortState sort = kGeneralListSortStart;
             CEditBushouSelectMulti select(records.data(), kBushouListRecordCount, tables.get(), false, sort, 999);
             select.SetTitleKind(1);
             // The tick is set at frame 20, leaving twenty frames before the default shot at 40.
             s.ShootModal(select, "editor_general_check_list", LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, [&](int frame) {
                 if (frame == 20)
                     select.SetIndexCheck(2, true);
             });
         }},
        {"editor_general_list_face",
         [](CGalleryStage& s) {
             // The reader is set before the dialog runs, so that face pictures can be fetched once
             // a row asks for one.
             s.Screens().SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels); });
             CFaceCatalog& catalog = GetFaceCatalog();
             // The catalog is shared, so it is loaded only when entry 0 is absent or has a
             // negative picture number; a catalog that an earlier entry loaded is kept.
             const SFaceCatalogEntry* first = catalog.GetEntry(0);
             if (first == nullptr || first->picture < 0)
                 LoadFaceCatalog(catalog);
             auto tables = std::make_unique<SGameRecordTables>();
             std::vector<SGeneralData> records = SampleGenerals(*tables);
             // Faces 0 to 11 are given to the twelve filled records before the dialog receives the
             // array.
             for (int i = 0; i < 12; ++i)
                 records[static_cast<size_t>(i)].faceId = static_cast<uint16_t>(i);
             SListSortState sort = kGeneralListSortStart;
             CEditBushouSelectMulti select(records.data(), kBushouListRecordCount, tables.get(), false, sort, 999);
             select.SetTitleKind(1);
             // The pointer rests on row 3 after ticking it: his face shows beside the row.
             s.ShootModal(select, "editor_general_list_face", LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, [&](int frame) {
                 if (frame == 20)
                     s.Ui().ClickPane(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_003_CELLS");
             }, 60);
         }},
        {"editor_country_battlefield_info",
         [](CGalleryStage& s) {
             CDlgEditSelBattleFieldInfo info;
             CDlgEditSelBattleFieldList list;
             // Layout 105 goes up before the two panels are opened, to serve as the screen behind
             // them.
             s.Screens().ShowLayout(105, true, false);
             info.Open();
             list.Open();
             SBattleFieldData field{};
             // Country 6 matches the first row of the list filled below, and so does the name, so
             // both panels speak of the same battlefield.
             field.country = 6;
             std::snprintf(field.name, sizeof(field.name), "%s", Sjis("川中島").c_str());
             info.ShowEntry(field);
             list.Fill({{6, 7, Sjis("川中島")}, {106, 107, Sjis("三方ヶ原")}, {120, 121, Sjis("長篠")}});
             // No modal loop drives these panels, so each is stepped by hand before every frame;
             // without this the shot would come straight after opening.
             for (int i = 0; i < 12; ++i) {
                 info.Step();
                 list.Step();
                 s.Ui().Frame();
             }
             s.Shoot("editor_country_battlefield_info", LAYOUT_EDIT_COUNTRY_INFO, {LAYOUT_EDIT_COUNTRY_LIST});
             // Both must be closed here, since nothing ends a modeless panel for the entry.
             list.Close();
             info.Close();
         }},
        {"editor_family_picker",
         [](CGalleryStage& s) {
             auto tables = std::make_unique<SGameRecordTables>();
             std::vector<SGeneralData> records = SampleGenerals(*tables);
             auto table = std::make_unique<CFamilyTable>();
             SListSortState sort = kFamilyListSortStart;
             CDlgEditFamilyList picker(*table, records.data(), sort, false, true);
             s.ShootModal(picker, "editor_family_picker", LAYOUT_EDIT_FAMILY_LIST);
         }},
        {"editor_family_delete",
         [](CGalleryStage& s) {
             auto tables = std::make_unique<SGameRecordTables>();
             std::vector<SGeneralData> records = SampleGenerals(*tables);
             auto table = std::make_unique<CFamilyTable>();
             // The family table is built from the generals' records, so it is loaded before the
             // list is opened on it.
             table->Load(records.data());
             SListSortState sort = kFamilyListSortStart;
             CDlgEditFamilyList list(*table, records.data(), sort, true, false);
             s.Screens().ShowLayout(105, true, false);
             list.Open();
             // Row 1 is selected before the frames run, so the selection is in the picture.
             list.List().SetItemState(1, orvik_plume::kListStateSelected, orvik_plume::kListStateSelected);
             for (int i = 0; i < 12; ++i) {
                 list.StepModeless(true);
                 s.Ui().Frame();
             }
             s.Shoot("editor_family_delete", LAYOUT_EDIT_FAMILY_LIST_MUL);
             list.Close();
         }},
        {"editor_choice_menu",
         [](CGalleryStage& s) {
             CDlgEditVersatileMenu menu(2);
             s.Screens().ShowLayout(105, true, false);
             s.ShootModal(menu, "editor_choice_menu", 129);
         }},
        {"editor_country_picker",
         [](CGalleryStage& s) {
             // This is the editor's shared working data, not a copy. Clearing it first removes
             // what another entry may have left.
             CEditWorkingData& working = GetEditWorkingData();
             working.Clear();
             auto& parts = working.Parts();
             // Every general gets its own index as number, status 3 and country 255; only general
             // 0 receives a name, as he is the one the countries refer to.
             for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
                 parts.generals[i].number = i;
                 parts.generals[i].status = 3;
                 parts.generals[i].country = 255;
             }
             std::snprintf(parts.generals[0].name, sizeof(parts.generals[0].name), "%s", Sjis("桐舟 信影").c_str());
             // Countries 0 to 2 belong to owner 0 with general 0 as governor, and the others carry
             // the marks for none. The figures differ by row: country 2 has population 114 and
             // gold 978. Gold stays positive up to country 90 (1000 - 990 = 10); beyond that the
             // cast would wrap.
             for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
                 SWorkingCountry& country = parts.countries[c];
                 country.number = c;
                 country.owner = c < 3 ? 0 : 255;
                 country.governor = c < 3 ? 0 : 0xFFFF;
                 std::snprintf(country.name, sizeof(country.name), "%s", Sjis(c % 2 ? "尾張" : "美濃").c_str());
                 country.population = static_cast<uint16_t>(100 + c * 7);
                 country.gold = static_cast<uint16_t>(1000 - c * 11);
             }
             CDlgEditCountrySelect2 picker(true);
             picker.SetCaptionKind(1);
             s.ShootModal(picker, "editor_country_picker", LAYOUT_EDIT_SELCOUNTRY2);
             // Cleared only after the run, because the picker shows this data while it is open.
             working.Clear();
         }},
        // The notices of a custom battlefields' write that failed and of families that found no slot.
        {"editor_battlefield_save_failed",
         [](CGalleryStage& s) {
             // Held in a named string so that the pointer given to the box stays valid for the
             // whole run.
             const std::string text = GetEditorString(EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED);
             CCommonNotifyMessageDialog box(text.c_str(), false, true, 0, 0, false);
             s.ShootModal(box, "editor_battlefield_save_failed", CCommonNotifyMessageDialog::kSlot);
         }},
        {"editor_families_left_out",
         [](CGalleryStage& s) {
             char text[256];
             // The format string is a temporary that lasts until this call returns; the finished
             // notice is in text, which outlives the box. 12 is the sample value put into it.
             FormatText(text, sizeof(text), GetEditorString(EDITOR_STRING_FAMILIES_LEFT_OUT).c_str(), 12);
             CCommonNotifyMessageDialog box(text, false, true, 0, 0, false);
             s.ShootModal(box, "editor_families_left_out", CCommonNotifyMessageDialog::kSlot);
         }},
    };
}

}  // namespace gallery
