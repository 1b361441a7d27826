/*
 * Looks up one of the editor's own messages by enum value and converts it from UTF-8 to Shift-JIS
 * on each call.
 */
#include "editor/kit/EditorStrings.h"

#include "platform/files/ShiftJisText.h"

std::string GetEditorString(EEditorString text) {
    // The enum value is the index, so texts must keep the enum's order. The families text comes
    // back with its %d unfilled.
    static constexpr const char* kTexts[EDITOR_STRING_COUNT] = {
        "この編集画面はまだ用意されていません。",
        "シナリオを保存できませんでした。フォルダの空きと書き込みの許可を確かめてください。",
        "シナリオを読み込めませんでした。",
        "削除できなかったシナリオがあります。",
        "登録武将を保存できませんでした。フォルダの空きと書き込みの許可を確かめてください。",
        "顔を保存できませんでした。フォルダの空きと書き込みの許可を確かめてください。",
        "元に戻せなかった顔があります。元の顔はFace_Backupフォルダに残しました。",
        "戦場を保存できませんでした。フォルダの空きと書き込みの許可を確かめてください。",
        "一門の枠が足りないため、%d組の一門は一覧に出せません。その一門はシナリオにそのまま残ります。",
        "選んだ画像の場所を示す文字列が長すぎるため、読み込めません。短い名前のフォルダに置いて選び直してください。",
        "画像を選ぶ画面を開けませんでした。zenityかkdialogを入れるか、デスクトップのファイル選択(xdg-desktop-portal)を使える状態にしてください。",
        "この国で流す曲を選んでください。",
        "この国の戦闘で流す曲を選んでください。",
        "軍師にできる武将がいません。",
        "シナリオのあらすじを入力してください。",
    };
    // A value outside the enum's range, such as -1 or EDITOR_STRING_COUNT, gives an empty string.
    if (text < 0 || text >= EDITOR_STRING_COUNT)
        return {};
    return platform::Utf8ToShiftJis(kTexts[text]);
}
