#pragma once
#include "editor/kit/CEditorItemTip.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <string>

class CScreenManager;

// The scenario settings dialog (slot 125 EDIT_SCENARIO_CONFIG): a button per setting with the setting's
// value beside it, the title picture, decide, cancel and reset, and a help line for the item under the
// mouse (over decide, why it is refused), and the tip of the setting the mouse rests on. The name is typed
// into its own box as well as entered through its button.
class CDlgEditScenarioConfig : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 125;
    static constexpr int32_t kFirstId = 0x10000000;
    enum EItem : int32_t {
        ITEM_START = 0, ITEM_END, ITEM_NAME, ITEM_TITLE_PICTURE, ITEM_STORY, ITEM_COUNTRY, ITEM_REWARD,
        ITEM_OTHER_EDIT, ITEM_TITLE_PICTURE_DELETE, ITEM_COUNTRY_DELETE, ITEM_DECIDE, ITEM_CANCEL,
        ITEM_INITIALIZE, ITEM_NAME_BOX, ITEM_COUNT,
    };
    static constexpr int32_t kNoRow = 13;

    CDlgEditScenarioConfig();

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnItemMouseOver(int32_t id) override;
    // The name box typed into: its text (at most 32 bytes) becomes the name, and the step reports the box;
    // typing cancelled with a right click leaves the name as it was.
    void OnEditChange(int32_t id) override;

    // The clicked item's index once (-1 none); the enables follow the scenario and the view's state.
    int32_t Step(bool modified);
    void SetStatusCode(int32_t code) { m_status = code; }
    int32_t GetStatusCode() const { return m_status; }
    void SetHasImportantCountry(bool has) { m_hasCountry = has; }
    void SetRowText(int32_t row, const std::string& text);
    // The name as typed into its box (set with row 2).
    const std::string& GetName() const { return m_name; }
    // Shows the scenario's own title picture, or the empty picture while it has none.
    void ShowTitlePicture();
    // The screens the title picture is made on (null: the empty picture only).
    void SetScreens(CScreenManager* screens) { m_screens = screens; }

protected:
    void ApplyEnables(bool enable) override;

private:
    void ApplyItemEnables();
    std::string Message(int32_t line) { return Host().GetMessageText(line); }

    CScreenManager* m_screens = nullptr;
    bool m_hasCountry = false;
    bool m_modified = false;
    int32_t m_status = 13;
    int32_t m_hovered = kNoRow;
    int32_t m_helpShown = -2;
    std::string m_name;
    CEditorItemTip m_tip;
};
