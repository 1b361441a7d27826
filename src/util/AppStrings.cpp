/*
 * Serves fixed strings by row number, gated by a flag: between LoadAppStrings and FreeAppStrings a
 * lookup returns the row's text, and otherwise an empty string.
 */
#include "util/AppStrings.h"

#include <array>

namespace {

// The built-in table, Shift-JIS. Rows 1-4 and 14-29 are not read by the program; 30-49 are empty.
constexpr std::array<const char*, kAppStringRows> kAppStringTable = {
    "Kavrel Vornet",
    "Kavrel Vornet",
    "KAVREL VORNET",
    "Kavrel Vornet 1.0",
    "\x83\x66\x81[\x83^\x83t\x83@\x83\x43\x83\x8B\x82\xAA\x95s\x90\xB3\x82\xC8\x8C`\x8E\xAE\x82\xC5\x82\xB7\x81\x42\x8F\x88\x97\x9D\x82\xF0\x91\xB1\x8Ds\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",  // データファイルが不正な形式です。処理を続行できません
    "Halvane",
    "Dellmoor",
    "Play",
    "Scenario",
    "PlayData%02d.dat",
    "ScnData_%04d%02d%02d_%02d%02d%02d.dat",
    "SystemSave.dat",
    "NewBushouSave.dat",
    "NewHexDataSave.dat",
    "\x83I\x83\x93",  // オン
    "\x83I\x83t",  // オフ
    "\x8F\x89\x8A\xFA\x89\xBB",  // 初期化
    "\x8C\x88\x92\xE8",  // 決定
    "\x96\xDF\x82\xE9",  // 戻る
    "\x92\x86\x8E~",  // 中止
    "\x83Q\x81[\x83\x80\x82\xF0\x8FI\x97\xB9\x82\xB5\x81\x41Windows\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x82\xA9\x81H",  // ゲームを終了し、Windowsに戻りますか？
    "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1",  // バージョン情報
    "\x83o\x81[\x83W\x83\x87\x83\x93\x81\x46\x82P\x81\x44\x82O",  // バージョン：１．０
    "VARN",
    "",
    "",
    "(C) VARN",
    "\x83T\x83\x45\x83\x93\x83h\x90\xDD\x92\xE8",  // サウンド設定
    "\x83T\x83\x45\x83\x93\x83h",  // サウンド
    "Kavrel Vornet\x82\xCC\x8BN\x93\xAE\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8",  // Kavrel Vornetの起動環境設定
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

// Only this flag changes at run time; the table itself is constant and is neither built nor
// released.
bool g_appStringsLoaded = false;

}  // namespace

bool LoadAppStrings() {
    g_appStringsLoaded = true;
    return true;
}

// Pointers handed out earlier stay valid, since they point at string literals.
void FreeAppStrings() { g_appStringsLoaded = false; }

// Rows 9 and 10 are returned as printf-style patterns for the caller to fill: with 3, row 9 gives
// PlayData03.dat.
const char* GetAppString(uint32_t row) {
    // The row is unsigned, so a negative number passed in becomes a large one and also gets the
    // empty string.
    if (!g_appStringsLoaded || row >= kAppStringRows)
        return "";
    return kAppStringTable[row];
}
