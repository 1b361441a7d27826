#pragma once
#include "editor/lists/CFamilyTable.h"

#include <cstdint>
#include <vector>

// What deciding the family editor's member pick does to the family table: the checked generals (in row
// order) become the edited family (or found a new one), taking them from the families they were in;
// families left with fewer than two members are dissolved, and families that lost their head wait for a
// head pick.
class CFamilyMemberPick {
public:
    enum EResult {
        PICK_APPLIED,      // the edited family is in editedSlot, its head to be picked
        PICK_NO_SLOT,      // a new family found no free slot (or the edited family none): nothing changed
        PICK_TOO_FEW,      // fewer than two generals checked: nothing changed
    };

    // headIndex: the edited family's id, -1 for a new family.
    CFamilyMemberPick(CFamilyTable& table, std::vector<int32_t> checked, int32_t headIndex)
        : m_table(table), m_checked(std::move(checked)), m_headIndex(headIndex) {}

    // Counts the families the pick dissolves and those it leaves headless.
    void Count();
    int32_t Dissolved() const { return static_cast<int32_t>(m_dissolve.size()); }
    int32_t Headless() const { return m_headless; }
    bool NeedsQuestion() const { return Dissolved() > 0 || m_headless > 0; }
    // The question's message lines: 2537, 2614 (1-9) or 2615 (10 or more) for the dissolved, 2616 or 2617
    // for the headless, 2143.
    std::vector<int32_t> QuestionLines() const;

    // Whether the pick can be applied without writing outside the family slots.
    EResult Check() const;
    // Applies the pick (the caller has asked where NeedsQuestion). Nothing changes unless PICK_APPLIED.
    EResult Apply();
    int32_t EditedSlot() const { return m_editedSlot; }
    int32_t HeadIndex() const { return m_headIndex; }

private:
    bool IsChecked(int32_t g) const;

    CFamilyTable& m_table;
    std::vector<int32_t> m_checked;
    int32_t m_headIndex;
    std::vector<int32_t> m_dissolve;
    int32_t m_headless = 0;
    int32_t m_editedSlot = -1;
};

// The head pick: g heads the slot's family; then the next family without head, if any, is to be picked.
// True with slot and id set when another family waits for its head.
bool PickFamilyHead(CFamilyTable& table, int32_t slot, int32_t g, int32_t* nextSlot, uint16_t* nextId);
