// The button skin table: the textures a button pane switches among by its state.
#include "app/screen/CScreenManager.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

using SButtonSkin = CScreenManager::SButtonSkin;

// Fills the texture places for which a row has no texture, such as the fifth of row 0.
constexpr uint16_t kNone = 492;

// Rows whose names and textures run on in steps of one name and four textures.
struct SRun {
    // Takes one int, firstName + k, padded to two digits.
    const char* format;
    int32_t firstRow;
    int32_t count;
    int32_t firstName;
    uint16_t firstTexture;
};
// These rows fill the gaps in the fixed list: 25 to 32, 33 to 41 and 47 to 53. With the fixed rows
// 0 to 24 and 42 to 46, rows 0 to 53 are each written once. A new row must keep clear of these
// ranges.
constexpr SRun kRuns[] = {
    {"edit_menu_com_font_%02d_00", 25, 8, 0, 669},
    {"edit_menu_com_font_%02d_00", 33, 9, 10, 701},
    {"cmn_base_icon_%02d", 47, 7, 0, 24},
};

// Row numbers index the array unchecked, so kButtonSkinCount has to be above the highest row used,
// 53.
std::array<SButtonSkin, CScreenManager::kButtonSkinCount> MakeTable() {
    std::array<SButtonSkin, CScreenManager::kButtonSkinCount> table{};
    const struct {
        int32_t row;
        const char* name;
        // a becomes copySize and b becomes hoverText.
        uint8_t a, b;
        // Must match SButtonSkin::textures in type and length, because the copy below takes
        // sizeof(row.textures) bytes from here.
        uint16_t t[5];
    } fixed[] = {
        {0, "cmn_base_com_00", 0, 0, {5, 6, 7, 8, kNone}},
        {1, "cmn_base_com_sub_00", 0, 0, {13, 14, 15, 16, kNone}},
        {2, "cmn_base_com_yes_00", 0, 0, {17, 18, 19, 20, kNone}},
        {3, "cmn_base_com_no_00", 0, 0, {9, 10, 11, 12, kNone}},
        {4, "btl_btn_com_00", 0, 0, {403, 404, 405, 406, kNone}},
        {5, "btl_btn_com_func_00", 0, 0, {414, 415, 416, 414, kNone}},
        {6, "cmn_calc_sld_btn_b_00", 0, 0, {169, 170, 171, 172, kNone}},
        {7, "cmn_calc_sld_btn_c_00", 0, 0, {173, 174, 175, 176, kNone}},
        {8, "cmn_calc_sld_btn_d_00", 0, 0, {177, 178, 179, 180, kNone}},
        {9, "cmn_calc_sld_btn_e_00", 0, 0, {183, 184, 185, 186, kNone}},
        {10, "title_com_tex_road00_00", 1, 0, {159, 160, 161, 162, kNone}},
        {11, "title_com_tex_new00_00", 1, 0, {153, 154, 155, kNone, kNone}},
        {12, "title_com_tex_edit00_00", 1, 0, {149, 150, 151, 152, kNone}},
        {13, "title_com_tex_over00_00", 1, 0, {156, 157, 158, kNone, kNone}},
        {14, "edit_base_com_00", 0, 0, {87, 88, 89, 90, kNone}},
        {15, "edit_btn_ex_font_00", 0, 0, {504, 505, 506, 504, 504}},
        {16, "edit_base_ex_font_back_00", 0, 0, {91, 92, 93, 91, 91}},
        {17, "edit_list_base_plate_00", 0, 0, {95, 96, 97, 98, 99}},
        {18, "edit_com_menu_00_00", 1, 0, {508, 509, 510, kNone, kNone}},
        {19, "edit_com_menu_01_00", 1, 0, {511, 512, 513, kNone, kNone}},
        {20, "edit_com_menu_02_00", 1, 0, {514, 515, 516, kNone, kNone}},
        {21, "edit_com_menu_03_00", 1, 0, {517, 518, 519, kNone, kNone}},
        {22, "edit_com_menu_04_00", 1, 0, {520, 521, 522, kNone, kNone}},
        {23, "cmn_list_base_plate_00", 0, 0, {188, 189, 190, 192, 192}},
        {24, "edit_menu_com_base00", 0, 1, {665, 666, 667, 668, kNone}},
        {42, "edit_force_color_00", 0, 0, {530, 531, 532, 533, kNone}},
        {43, "edit_base_com_coun_00", 0, 0, {494, 495, 496, 497, kNone}},
        {44, "edit_pull_base_mrk_00", 0, 0, {739, 740, 741, 739, kNone}},
        {45, "edit_com_search_00", 0, 0, {523, 524, 525, 526, 523}},
        {46, "edit_base_sp_00", 0, 0, {499, 500, 501, 502, 499}},
    };
    for (const auto& f : fixed) {
        SButtonSkin& row = table[static_cast<size_t>(f.row)];
        // A name longer than the field is cut short, and FindButtonSkin would then miss it under
        // its full name.
        std::snprintf(row.name, sizeof(row.name), "%s", f.name);
        row.copySize = f.a;
        row.hoverText = f.b;
        std::memcpy(row.textures, f.t, sizeof(row.textures));
    }
    for (const SRun& run : kRuns) {
        for (int32_t k = 0; k < run.count; ++k) {
            SButtonSkin& row = table[static_cast<size_t>(run.firstRow + k)];
            // For the first run, k = 1 gives row 26, the name edit_menu_com_font_01_00 and the
            // textures 673 to 676.
            std::snprintf(row.name, sizeof(row.name), run.format, run.firstName + k);
            for (int i = 0; i < 4; ++i)
                row.textures[i] = static_cast<uint16_t>(run.firstTexture + 4 * k + i);
            // A run supplies four textures for each row, so the fifth place is always empty.
            row.textures[4] = kNone;
        }
    }
    return table;
}

const std::array<SButtonSkin, CScreenManager::kButtonSkinCount>& Table() {
    // Built on the first call and kept until the program ends, so the row pointers GetButtonSkin
    // gives out stay valid.
    static const auto table = MakeTable();
    return table;
}

}  // namespace

// Gives null for a row below 0 or past the end. The caller doesn't own the result.
const CScreenManager::SButtonSkin* CScreenManager::GetButtonSkin(int32_t row) {
    return row >= 0 && row < kButtonSkinCount ? &Table()[static_cast<size_t>(row)] : nullptr;
}

// Searches from row 0 and gives the first exact match, capitals and small letters being distinct.
// A null or unknown name gives -1, which GetButtonSkin in turn answers with null.
int32_t CScreenManager::FindButtonSkin(const char* name) {
    if (name == nullptr)
        return -1;
    for (int32_t row = 0; row < kButtonSkinCount; ++row)
        if (std::strcmp(Table()[static_cast<size_t>(row)].name, name) == 0)
            return row;
    return -1;
}
