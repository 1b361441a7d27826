/*
 * Builds a fixed table of button skins, each with a name, two flags and five texture numbers, and
 * hands out its rows by index. A row's number is simply its place in the sequence of add calls, so
 * inserting or moving a call renumbers the rows after it for whoever asks by number. The table is
 * built on the first request and stays unchanged afterwards.
 */
#include "orvik_plume/SButtonSkin.h"

#include <array>
#include <cstdio>

namespace orvik_plume {
namespace {

// Texture 492 fills the places a row has no texture for.
constexpr uint32_t kNone = 492;

std::array<SButtonSkin, kButtonSkinCount> MakeSkins() {
    std::array<SButtonSkin, kButtonSkinCount> skins{};
    int row = 0;
    // The five texture arguments go to slots 0 to 4 in the order given. The row index is not
    // checked here: the calls below make 54 rows, and kButtonSkinCount has to cover them.
    auto add = [&](const char* name, uint8_t a, uint8_t b, uint32_t n, uint32_t h, uint32_t p, uint32_t d, uint32_t f) {
        SButtonSkin& skin = skins[static_cast<size_t>(row++)];
        // A name longer than the field is cut, but still ends in a null.
        std::snprintf(skin.name, sizeof skin.name, "%s", name);
        skin.copySize = a;
        skin.hoverText = b;
        skin.textures[0] = n;
        skin.textures[1] = h;
        skin.textures[2] = p;
        skin.textures[3] = d;
        skin.textures[4] = f;
    };
    add("cmn_base_com_00", 0, 0, 5, 6, 7, 8, kNone);
    add("cmn_base_com_sub_00", 0, 0, 13, 14, 15, 16, kNone);
    add("cmn_base_com_yes_00", 0, 0, 17, 18, 19, 20, kNone);
    add("cmn_base_com_no_00", 0, 0, 9, 10, 11, 12, kNone);
    add("btl_btn_com_00", 0, 0, 403, 404, 405, 406, kNone);
    add("btl_btn_com_func_00", 0, 0, 414, 415, 416, 414, kNone);
    add("cmn_calc_sld_btn_b_00", 0, 0, 169, 170, 171, 172, kNone);
    add("cmn_calc_sld_btn_c_00", 0, 0, 173, 174, 175, 176, kNone);
    add("cmn_calc_sld_btn_d_00", 0, 0, 177, 178, 179, 180, kNone);
    add("cmn_calc_sld_btn_e_00", 0, 0, 183, 184, 185, 186, kNone);
    add("title_com_tex_road00_00", 1, 0, 159, 160, 161, 162, kNone);
    add("title_com_tex_new00_00", 1, 0, 153, 154, 155, kNone, kNone);
    add("title_com_tex_edit00_00", 1, 0, 149, 150, 151, 152, kNone);
    add("title_com_tex_over00_00", 1, 0, 156, 157, 158, kNone, kNone);
    add("edit_base_com_00", 0, 0, 87, 88, 89, 90, kNone);
    add("edit_btn_ex_font_00", 0, 0, 504, 505, 506, 504, 504);
    add("edit_base_ex_font_back_00", 0, 0, 91, 92, 93, 91, 91);
    add("edit_list_base_plate_00", 0, 0, 95, 96, 97, 98, 99);
    // Three textures a row: k = 4 gives edit_com_menu_04_00 with 520, 521 and 522.
    for (uint32_t k = 0; k < 5; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "edit_com_menu_%02u_00", k);
        add(name, 1, 0, 508 + 3 * k, 509 + 3 * k, 510 + 3 * k, kNone, kNone);
    }
    add("cmn_list_base_plate_00", 0, 0, 188, 189, 190, 192, 192);
    add("edit_menu_com_base00", 0, 1, 665, 666, 667, 668, kNone);
    // Four textures a row: k = 7 takes 697 to 700, and the next loop goes on at 701.
    for (uint32_t k = 0; k < 8; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "edit_menu_com_font_%02u_00", k);
        add(name, 0, 0, 669 + 4 * k, 670 + 4 * k, 671 + 4 * k, 672 + 4 * k, kNone);
    }
    for (uint32_t k = 0; k < 9; ++k) {
        char name[32];
        // These names run from 10 to 18, so no row is named with 08 or 09.
        std::snprintf(name, sizeof name, "edit_menu_com_font_%02u_00", 10 + k);
        add(name, 0, 0, 701 + 4 * k, 702 + 4 * k, 703 + 4 * k, 704 + 4 * k, kNone);
    }
    add("edit_force_color_00", 0, 0, 530, 531, 532, 533, kNone);
    add("edit_base_com_coun_00", 0, 0, 494, 495, 496, 497, kNone);
    add("edit_pull_base_mrk_00", 0, 0, 739, 740, 741, 739, kNone);
    add("edit_com_search_00", 0, 0, 523, 524, 525, 526, 523);
    add("edit_base_sp_00", 0, 0, 499, 500, 501, 502, 499);
    for (uint32_t k = 0; k < 7; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "cmn_base_icon_%02u", k);
        add(name, 0, 0, 24 + 4 * k, 25 + 4 * k, 26 + 4 * k, 27 + 4 * k, kNone);
    }
    return skins;
}

const std::array<SButtonSkin, kButtonSkinCount>& Skins() {
    // Initialised once even when several threads ask first, so the references handed out stay
    // valid.
    static const std::array<SButtonSkin, kButtonSkinCount> skins = MakeSkins();
    return skins;
}

}  // namespace

const SButtonSkin& GetButtonSkin(int row) {
    // A row out of range falls back to row 0, so the caller gets a usable skin in every case.
    if (row < 0 || row >= kButtonSkinCount)
        row = 0;
    return Skins()[static_cast<size_t>(row)];
}

}  // namespace orvik_plume
