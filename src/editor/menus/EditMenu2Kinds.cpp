/*
 * Holds the fixed contents of the six-button menu in two tables indexed by kind, with
 * range-checked lookups that take kinds from 0 and buttons from 1. A new kind needs a row at the
 * same place in both tables.
 */
#include "editor/menus/EditMenu2Kinds.h"

namespace {

// Among the icons this hides the button; among the help lines it means an empty line.
constexpr int32_t N = -1;
// The rows follow EEditMenu2Kind. A row left out at the end would still compile, filled with
// zeros: icon 0 would show on all six buttons, and the label pointers would be null.
constexpr SEditMenu2Kind kMenu2Kinds[EDIT_MENU2_KIND_COUNT] = {
    {2231, 2232, {6, 1, 7, 9, N, N}, {2233, 2234, 2235, 2283, N, N}, {N, 2237, 2237, N, N, N}, 4, true,
     {false, true, true, false, false, false}},
    {2488, 2232, {6, 1, 9, N, N, N}, {2489, 2490, 2236, N, N, N}, {N, N, N, N, N, N}, 4, false,
     {false, true, false, false, false, false}},
    {2199, 2232, {4, 5, 1, 9, N, N}, {2149, 2150, 2151, 2152, N, N}, {2232, 2232, 2232, 2232, 2232, 2232}, 4, false,
     {false, true, true, false, false, false}},
    {2209, 2328, {0, 1, 2, 3, 16, 9}, {2329, 2330, 2331, 2332, 2333, 2334}, {N, N, N, N, N, N}, 6, true,
     {false, false, false, false, false, false}},
    {2288, 2232, {6, 1, 8, 9, N, N}, {2290, 2291, 2292, 2293, N, N}, {N, 2294, 2294, N, N, N}, 4, true,
     {false, true, true, false, false, false}},
    {2045, 2232, {6, 1, 9, N, N, N}, {2031, 2499, 2236, N, N, N}, {2575, 2230, N, N, N, N}, 3, true,
     {true, true, false, false, false, false}},
    {2493, 2232, {6, 1, 9, N, N, N}, {2494, 2495, 2236, N, N, N}, {N, N, N, N, N, N}, 3, true,
     {false, true, false, false, false, false}},
};

// By kind, the names of buttons 1-6, in the order of the table above.
constexpr const char* kMenu2Labels[EDIT_MENU2_KIND_COUNT][6] = {
    {"作成・編集", "削除", "生年の一括変更", "戻る", "", ""},
    {"作成・編集", "削除", "戻る", "", "", ""},
    {"新しいシナリオ", "シナリオを編集", "シナリオを削除", "戻る", "", ""},
    {"武将の編集・追加", "武将の削除", "一括変更", "一門の編集", "登録武将を加える", "戻る"},
    {"アイテムの変更", "アイテムの削除", "登場アイテム", "戻る", "", ""},
    {"作成・編集", "削除", "戻る", "", "", ""},
    {"作成・編集", "削除", "戻る", "", "", ""},
};

}  // namespace

// Kind 2, button 4 reads entry [2][3]. A bad argument gives an empty string, not null, so the
// result can be used as text at once.
const char* GetEditMenu2Label(int32_t kind, int32_t button) {
    if (kind < 0 || kind >= EDIT_MENU2_KIND_COUNT || button < 1 || button > 6)
        return "";
    return kMenu2Labels[kind][button - 1];
}

const SEditMenu2Kind* GetEditMenu2Kind(int32_t kind) {
    return kind >= 0 && kind < EDIT_MENU2_KIND_COUNT ? &kMenu2Kinds[kind] : nullptr;
}
