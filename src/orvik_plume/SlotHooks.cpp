/*
 * Adjusts a freshly loaded layout according to its slot number: tints named panes, makes texts
 * shrink to their boxes, hides a pane, empties texts or sets the draw order. RunSlotHook checks
 * the range, RunHook's switch picks the work, and the small helpers carry it out on the current
 * pane screen, looking panes up by name. Without a screen nothing happens, and a name the layout
 * lacks is passed over. A slot with no case stays as it was loaded.
 */
#include "orvik_plume/SlotHooks.h"

#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/LongText.h"
#include "orvik_plume/PanePool.h"

#include <initializer_list>

namespace orvik_plume {
namespace {

constexpr uint32_t kCaptionGrey = 0xFF696969;
constexpr uint32_t kOlive = 0xFF6B5F1F;
constexpr uint32_t kBlue = 0xFF305A79;
constexpr uint32_t kPlum = 0xFF863561;
constexpr uint32_t kGreen = 0xFF366030;

// One colour and the panes that take it. The name lists are temporaries of the calling expression,
// so a row must not be kept after Colour returns.
struct SColourRow {
    uint32_t colour;
    std::initializer_list<const char*> panes;
};

// Rows are applied in order, so a pane named in two rows ends up with the later colour.
void Colour(int32_t slot, std::initializer_list<SColourRow> rows) {
    IPaneScreen* screen = GetPaneScreen();
    if (screen == nullptr) return;
    for (const SColourRow& row : rows) {
        for (const char* name : row.panes) {
            plume::scl::CPaneBase* pane = screen->FindPane(slot, name);
            // A missing pane skips just its own name; the rest of the row and the later rows are
            // still coloured.
            if (pane == nullptr) continue;
            // Reached only for a pane that was found, so a slot in which no name matches is not
            // invalidated.
            screen->InvalidateSlot(slot);
            screen->SetPaneColour(slot, pane, row.colour);
        }
    }
}

// The text style's fit mode 2 (the text shrinks to its box).
void FitText(int32_t slot, const char* name) {
    IPaneScreen* screen = GetPaneScreen();
    plume::scl::CPaneBase* pane = screen != nullptr ? screen->FindPane(slot, name) : nullptr;
    if (pane == nullptr) return;
    // A pane without a text style is left alone, and its slot is not invalidated.
    if (plume::scl::S_TEXT_STYLE* style = pane->GetTextStyle()) {
        screen->InvalidateSlot(slot);
        style->fitMode = 2;
    }
}

// The format must take exactly one int, which runs from 0 to count - 1: "face_txt_%03d" with count
// 18 gives face_txt_000 to face_txt_017. A gap in the numbers does not end the loop, because
// FitText ignores an absent pane.
void FitNumbered(int32_t slot, const char* format, int count) {
    char name[kLongTextSize];
    for (int i = 0; i < count; ++i) {
        FormatLongText(name, format, i);
        FitText(slot, name);
    }
}

// A layout without a FACE pane is left unchanged.
void HideFace(int32_t slot) {
    IPaneScreen* screen = GetPaneScreen();
    if (screen == nullptr) return;
    if (plume::scl::CPaneBase* pane = screen->FindPane(slot, "FACE")) screen->ShowPane(slot, pane, false, false);
}

// Pane names have a meaning only within their slot, so each slot needs its own table:
// CAPTION_BASE_03 is grey in slot 12, olive in 13, green in 14 and blue in 16.
void RunHook(int32_t slot) {
    switch (slot) {
    case 9:
        Colour(slot, {{kOlive, {"ICON_BG_PEOPLE", "ICON_BG_SOLDIERNUM"}},
                      {kBlue, {"ICON_BG_MONEY", "ICON_BG_RICE", "ICON_BG_RICEMARKET", "ICON_BG_HORSE"}},
                      {kPlum, {"ICON_BG_GENEKIBUSYOU", "ICON_BG_ZAIYABUSYOU"}},
                      {kGreen, {"ICON_BG_PEOPLELOYALTY", "ICON_BG_LANDVALUE", "ICON_BG_RIVERIMPROVEMENT",
                                "ICON_BG_FORTRESS"}}});
        break;
    case 12:
        Colour(slot, {{kCaptionGrey, {"CAPTION_BASE_01", "CAPTION_BASE_02", "CAPTION_BASE_03", "CAPTION_BASE_04",
                               "CAPTION_BASE_05", "CAPTION_BASE_06", "CAPTION_BASE_07"}},
                      {kOlive, {"CAPTION_BASE_08"}},
                      {kBlue, {"CAPTION_BASE_09", "CAPTION_BASE_10"}}});
        break;
    case 13:
        // Captions five apart share a colour here: 01 with 06, 02 with 07, and so on up to 05 with
        // 10. A change to one of a pair belongs in the other too.
        Colour(slot, {{kCaptionGrey, {"CAPTION_BASE_01", "CAPTION_BASE_06"}},
                      {kOlive, {"CAPTION_BASE_03", "CAPTION_BASE_08"}},
                      {kBlue, {"CAPTION_BASE_04", "CAPTION_BASE_05", "CAPTION_BASE_09", "CAPTION_BASE_10"}},
                      {kPlum, {"CAPTION_BASE_02", "CAPTION_BASE_07"}}});
        break;
    case 14:
        // CAPTION_BASE_08 keeps the colour its layout gives it.
        Colour(slot, {{kCaptionGrey, {"CAPTION_BASE_01", "CAPTION_BASE_06"}},
                      {kBlue, {"CAPTION_BASE_04", "CAPTION_BASE_05", "CAPTION_BASE_09", "CAPTION_BASE_10"}},
                      {kPlum, {"CAPTION_BASE_02", "CAPTION_BASE_07"}},
                      {kGreen, {"CAPTION_BASE_03"}}});
        break;
    // Both slots use the same pane names and so share one table. It covers the unnumbered pane and
    // 000 to 010, with 007 and 008 as the olive exceptions.
    case 15:
    case 80:
        Colour(slot, {{kCaptionGrey, {"ICON_BG_TRAINING", "ICON_BG_TRAINING_000", "ICON_BG_TRAINING_001",
                               "ICON_BG_TRAINING_002", "ICON_BG_TRAINING_003", "ICON_BG_TRAINING_004",
                               "ICON_BG_TRAINING_005", "ICON_BG_TRAINING_006", "ICON_BG_TRAINING_009",
                               "ICON_BG_TRAINING_010"}},
                      {kOlive, {"ICON_BG_TRAINING_007", "ICON_BG_TRAINING_008"}}});
        break;
    case 16:
        Colour(slot, {{kCaptionGrey, {"CAPTION_BASE_01", "CAPTION_BASE_02"}}, {kBlue, {"CAPTION_BASE_03", "CAPTION_BASE_04"}}});
        break;
    case 17:
        Colour(slot, {{kCaptionGrey, {"IMG_LINE_BG1", "IMG_LINE_BG2", "IMG_LINE_BG3"}}, {kBlue, {"IMG_LINE_BG4", "IMG_LINE_BG5"}}});
        break;
    case 18: Colour(slot, {{kCaptionGrey, {"WndBaseLine"}}}); break;
    case 19:
        Colour(slot, {{kCaptionGrey, {"IMG_GUN", "IMG_KUNREN_BG", "IMG_BUSOU_BG", "IMG_NENREI_BG", "IMG_TIRYOKU_BG",
                               "IMG_BURYOKU_BG", "IMG_MIRYOKU_BG"}},
                      {kOlive, {"IMG_TYUSEI_BG", "IMG_HEISHI_BG"}}});
        break;
    case 20:
        Colour(slot, {{kCaptionGrey, {"IMG_BUSHOU", "IMG_NENREI_BG", "IMG_BURYOKU_BG", "IMG_TIRYOKU_BG", "IMG_MIRYOKU_BG"}},
                      {kOlive, {"IMG_HEISHI_BG"}}});
        break;
    case 38:
        Colour(slot, {{kOlive, {"BG_HEI"}}, {kBlue, {"BG_KOMI", "BG_KIN"}}, {kPlum, {"BG_BUSHOU"}}});
        break;
    case 102: Colour(slot, {{kPlum, {"BG_02"}}, {kGreen, {"BG_03", "BG_04"}}}); break;
    case 103:
        Colour(slot, {{kCaptionGrey, {"LABEL_TXT_BASE_000", "LABEL_TXT_BASE_001", "LABEL_TXT_BASE_002", "LABEL_TXT_BASE_003"}}});
        break;
    case 109:
        FitNumbered(slot, "face_txt_%03d", 18);
        FitText(slot, "CTG_TXT");
        break;
    case 117:
        Colour(slot, {{kCaptionGrey, {"_STATUS", "_KUNI", "_FORCE", "_SEINEN", "_JUMYOU", "_TOUJOUNEN", "_TOUJOUSAKI",
                               "_FAMILY", "_EXFLAG1", "_EXFLAG2", "_EXFLAG3", "_SCENARIO"}}});
        break;
    case 123: Colour(slot, {{kCaptionGrey, {"MONEY", "POWER", "ENEMY_RULER"}}}); break;
    case 125:
        Colour(slot, {{kCaptionGrey, {"WND_EDIT_START", "WND_EDIT_END", "WND_EDIT_STORY", "WND_EDIT_COUNTRY",
                               "WND_EDIT_REWARD_ITEM", "WND_EDIT_OTHER_EDIT"}}});
        break;
    case 126:
        HideFace(slot);
        // The format fixes the row item at 000, so just that item's texts 000 to 010 are fitted.
        FitNumbered(slot, "NLIST_ROW_ITEM_000_TXT_%03d", 11);
        break;
    case 127:
    case 128: HideFace(slot); break;
    case 133:
        Colour(slot, {{kCaptionGrey, {"IMG_BASE_C_003", "IMG_BASE_C_007", "IMG_BASE_C_008", "IMG_BASE_C_009",
                               "IMG_BASE_C_010", "IMG_BASE_C_012"}}});
        break;
    case 136: Colour(slot, {{kCaptionGrey, {"BG_EDIT_EFFECT"}}}); break;
    // This constant must differ from the numbers used as cases here, or the switch does not
    // compile, and must stay below kSlotHookCount, or RunSlotHook turns it away.
    case kSpriteSlot:
        // Root panes sorted by depth on every update, so pool panes draw in their sprites' order: the
        // farthest first, since each blends over those drawn before it. Drawn nearest first, the text
        // pane's clear texels would pass the depth test and hide the input box behind them.
        if (IPaneScreen* screen = GetPaneScreen()) {
            if (plume::scl::CLayout* layout = screen->GetLayout(slot)) {
                // The flag asks for the sort and the next call sets its direction; the drawing
                // order described above needs both.
                layout->flags |= plume::scl::CLayout::kFlagDepthSort;
                layout->SetFarthestFirst(true);
            }
        }
        break;
    case 156:
        if (IPaneScreen* screen = GetPaneScreen()) {
            if (plume::scl::CLayout* layout = screen->GetLayout(slot)) {
                // Each pane that has a parent gets the empty text, whatever its kind, while root
                // panes are left out. Nodes without an element are skipped.
                const auto& panes = layout->GetPanes();
                for (auto* node = panes.First(); node != nullptr; node = panes.Next(node))
                    if (node->element != nullptr && node->element->GetParent() != nullptr)
                        screen->SetTextBoxText(slot, node->element, "");
            }
        }
        // Stands outside the layout check and finds its panes by name, 0000 to 0014, so it does
        // not depend on the clearing above.
        FitNumbered(slot, "BTN_CTG_TXT_%04d", 15);
        break;
    default: break;
    }
}

}  // namespace

void RunSlotHook(int32_t slot) {
    // The bound is tested before the switch, so a case for slot 173 or higher would not run until
    // kSlotHookCount is raised.
    if (slot < 0 || slot >= kSlotHookCount) return;
    RunHook(slot);
}

}  // namespace orvik_plume
