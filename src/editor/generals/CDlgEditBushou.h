#pragma once
#include "editor/generals/CGeneralEditor.h"
#include "editor/generals/CGeneralEditorMinimap.h"
#include "editor/kit/CEditorItemTip.h"
#include "editor/lists/GeneralListRules.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <string>

class CReproduceStore;
class CScreenManager;
class IEditorData;
struct SFaceListFilter;

// The general editor (slot 117 EDIT_BUSHOU), modal, in one of two modes: a general of the scenario being
// edited (every change also goes to the working copy, the membership rules guard the scenario, decide puts
// the working copy into the scenario copy and cancel restores its snapshot), or a registered general (only
// the record changes; the caller stores it). The caller fills the record (and the edit index) before
// DoModal and reads the record after it: IDOK after Decide, IDCANCEL after Back or a right click.
//
// The numbers are typed into their boxes or entered on the keypad beside their buttons; the face comes from
// the face list; name and reading from the text entry; country, influence and companion from their lists;
// status from the pop-up menu of the states the age allows; the family from the family list. A scenario
// general's editor shows the minimap of the countries beside it, his own country pulsing; it steps aside
// while a list or the text entry is open.
class CDlgEditBushou : public orvik_plume::CDialog {
public:
    static constexpr int32_t kFirstId = 0x10000000;

    CDlgEditBushou(int32_t mode, CScreenManager* screens, IEditorData* data, SFaceListFilter& faceFilter);
    ~CDlgEditBushou() override;
    CDlgEditBushou(const CDlgEditBushou&) = delete;
    CDlgEditBushou& operator=(const CDlgEditBushou&) = delete;

    SGeneralData* GetGeneral() { return &m_editor.Record(); }
    void SetEditIndex(uint16_t index) { m_editor.SetEditIndex(index); }
    CGeneralEditor& Editor() { return m_editor; }
    // The text of a membership question (empty when it names a general that is not there).
    std::string BuildConfirmText(int32_t kind, int32_t general);
    // The generals the reproduce button offers (none: the button does nothing).
    void SetReproduceStore(CReproduceStore* store) { m_reproduce = store; }
    // The written result of the last output to the registered generals.
    bool LastOutputWritten() const { return m_outputWritten; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnItemMouseOver(int32_t id) override;
    void OnEditChange(int32_t id) override;

private:
    void Refresh();
    void UpdateButtons();
    void Enable(int32_t n, bool enable);
    void CloseAsked(bool withSound);
    void PickFace();
    void EnterName();
    void PickStatus();
    void PickFamily();
    // The minimap steps aside while another dialog is open.
    void ShowMinimap(bool show);
    void EditNumber(int32_t n);
    void PickCountry();
    void PickInfluence();
    void PickAppearsWith();
    void AutoGenerate(int mode);
    void AutoFromFace();
    void ReadRegistered();
    void OutputToRegistered();
    void Reproduce();
    void ShowFace();
    std::string Message(int32_t line);
    std::string GeneralName(int32_t general);
    int32_t HelpLine(int32_t n);

    CGeneralEditor m_editor;
    CScreenManager* m_screens;
    IEditorData* m_data;
    SFaceListFilter& m_faceFilter;
    uint16_t m_shownFace = 0xFFFE;
    int32_t m_appearsTop = 0;
    CEditorItemTip m_tip;
    bool m_outputWritten = false;
    CReproduceStore* m_reproduce = nullptr;
    CGeneralEditorMinimap m_minimap;
    // The family lists' sort direction while the editor is open.
    SListSortState m_familySort = kFamilyListSortStart;
};
