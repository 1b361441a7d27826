#pragma once
#include "editor/faces/FaceListRules.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CPaneScrollBar.h"

#include <cstdint>
#include <vector>

class CScreenManager;
struct SFaceCatalogEntry;

// The grid of faces (slot 109 EDIT_FACE_ENTRY): 18 face buttons in lines of six over a scroll bar. In the
// selection mode it lists the face catalogue's entries that pass the session's filters, sorted by category,
// each button showing the face's name and picture; run modally it ends with the clicked face button's id,
// decide or cancel, and the caller reads the entry (FaceButtonToIndex with TopLine, then Entry).
// The category and name-head buttons open their pull-downs; the search opens the text entry.
// In the registration mode the face editor keeps it open beside itself and steps it once a frame
// (PumpInput): the 9,999 user face slots in slot order, each button with the slot's number and face, and
// the count of registered faces; the clicked button, decide or cancel comes back to the view.
class CDlgEditFaceList : public orvik_plume::CDialog {
public:
    enum EMode : int32_t { MODE_REGISTRATION = 0, MODE_SELECTION = 1 };
    static constexpr int32_t kCategoryId = 0x1000006c;
    static constexpr int32_t kNameHeadId = 0x1000006d;
    static constexpr int32_t kSearchId = 0x1000006e;

    CDlgEditFaceList(int32_t mode, SFaceListFilter& filter, CScreenManager* screens);

    int32_t TopLine() const { return m_topLine; }
    int32_t EntryCount() const {
        return m_mode == MODE_REGISTRATION ? kUserFaceSlots : static_cast<int32_t>(m_entries.size());
    }
    // The listed entry, null past the end.
    const SFaceCatalogEntry* Entry(int32_t index) const;
    // The face id the ended run chose (a face button's entry), 0xFFFF when none.
    uint16_t ChosenFace(int32_t result) const;
    void ScrollTo(int32_t line);

    // The registration mode, kept open beside the face editor: opened and closed with the view, stepped
    // once a frame; the clicked face button, decide or cancel comes back once (else -1).
    bool Open();
    void Close();
    int32_t PumpInput(bool enable);
    // The next step takes no click (the one that closed the cut-out screen).
    void SkipNextFrame() { m_skipNextFrame = true; }
    // Makes the next step enable the items again.
    void ForgetEnables() { m_itemsEnabled = -1; }
    // Shows the faces again from their files (after one was stored).
    void ReloadFaces();

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;

private:
    void Refilter();
    void FillButtons();
    void FillSlotButtons(bool newPage);
    void StepCategory();
    void StepNameHead();
    void RunSearch();

    int32_t m_mode;
    SFaceListFilter& m_filter;
    CScreenManager* m_screens;
    orvik_plume::CPaneScrollBar m_scrollBar;
    bool m_scrollActive = false;
    int32_t m_topLine = 0;
    int32_t m_shownTop = -1;
    std::vector<const SFaceCatalogEntry*> m_entries;
    int32_t m_lastCommand = -1;
    int32_t m_itemsEnabled = -1;
    bool m_skipNextFrame = false;
};
