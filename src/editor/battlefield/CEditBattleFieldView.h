#pragma once
#include "editor/battlefield/CBattleFieldListDialog.h"
#include "editor/battlefield/CBattleFieldPainter.h"
#include "editor/battlefield/CDlgEditBattleFieldCommand.h"
#include "editor/battlefield/CScreenBattleMapDisplay.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditBattleMapMsg.h"
#include "editor/menus/CDlgEditMenu2.h"

#include <cstdint>
#include <string>

// The battlefield editor (view type 8): makes, edits and deletes the custom battlefields. A sub-menu leads
// to the custom map list (edit one, or create one from a country's or a custom map) and to the delete list;
// editing paints terrain and zones on the battle map with the palette beside it, and Decide stores the map
// once it passes the check.
class CEditBattleFieldView : public CEditorViewBase {
public:
    enum EMode : int32_t {
        MODE_MENU = 0,
        MODE_SELECT = 1,
        MODE_TEMPLATE = 2,
        MODE_EDIT = 3,
        MODE_COUNTRY = 4,
        MODE_DELETE = 5,
    };

    explicit CEditBattleFieldView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonHeld(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

    int32_t Mode() const { return m_mode; }
    const CBattleFieldPainter& Painter() const { return m_painter; }
    int32_t MapId() const { return m_mapId; }

private:
    void ShowModeSlots(int32_t mode);
    void ShowGuide(int32_t kind);
    void EnterMenu();
    void EnterSelect();
    void EnterTemplateSelect();
    void EnterEdit(bool keep, bool copy);
    void EnterCountrySelect();
    void EnterDeleteList();
    void GoBack();
    void StepMenu();
    void StepSelect();
    void StepTemplateSelect();
    void StepEdit();
    void StepCountrySelect();
    void StepDeleteList();
    void SaveMap();
    void InitMap();
    void PaintAt(int32_t x, int32_t y);
    void PaintDrag();
    void UpdateHover();
    void ShowPreview(int32_t mapId);
    void ShowPaletteCountry();
    void ClearEditing();
    void FinishWrite(bool written);

    CScreenBattleMapDisplay m_display;
    CBattleFieldPainter m_painter;
    CDlgEditMenu2 m_menu;
    CEditBattleFieldSelect m_select;
    CEditCountrySelect m_templateSelect{true};
    CEditCountrySelect m_countrySelect{false};
    CDlgEditBattleFieldDeleteList m_deleteList;
    CDlgEditBattleFieldCommand m_palette;
    CDlgEditBattleMapMsg m_message;

    int32_t m_mode = MODE_MENU;
    int32_t m_country = -1;
    int32_t m_mapId = -1;        // the map shown: 0-40 a country's, 100-199 custom, -1 none
    int32_t m_target = -1;       // where Decide stores: 200 a new slot, else the custom map's id
    int32_t m_previewMap = -1;
    std::string m_nameAtEntry;
    bool m_newMap = false;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_leftHeld = false;
    int32_t m_pointX = 0, m_pointY = 0;
    int32_t m_lastX = 0, m_lastY = 0;
    bool m_rightPending = false;
    int32_t m_hoverColumn = -1, m_hoverRow = -1;
    int32_t m_guide = -1;
};
