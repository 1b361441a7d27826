/*
 * Turns a set of checked generals into one family and works out what that costs the families they
 * leave. Count comes first, because QuestionLines, Check and Apply all read the dissolve list or
 * the headless count it fills. Check compares the free slots with the need, and Apply repeats that
 * check before it touches the table. PickFamilyHead sets the id of one slot's family and reports
 * the next family that has no head.
 */
#include "editor/family/FamilyMemberPick.h"

#include <algorithm>

namespace {

constexpr int32_t kFewLimit = 10;  // from this many on the question uses its "many" line

}  // namespace

bool CFamilyMemberPick::IsChecked(int32_t g) const {
    return std::find(m_checked.begin(), m_checked.end(), g) != m_checked.end();
}

void CFamilyMemberPick::Count() {
    std::vector<int32_t> taken(CFamilyTable::kSlots, 0);
    std::vector<bool> headTaken(CFamilyTable::kSlots, false);
    for (int32_t g : m_checked) {
        if (g < 0 || g >= CFamilyTable::kGenerals)
            continue;
        const uint16_t family = m_table.Work(g).family;
        // Members of the edited family itself are not taken from anywhere, so they must not count
        // as a loss.
        if (family == CFamilyTable::kNoFamily || family == m_headIndex)
            continue;
        const int32_t slot = m_table.FindFamilySlot(family);
        if (slot < 0)
            continue;
        ++taken[static_cast<size_t>(slot)];
        // A family's id is the index of its head, so this general is the head being taken away.
        if (g == family)
            headTaken[static_cast<size_t>(slot)] = true;
    }
    m_dissolve.clear();
    m_headless = 0;
    for (int32_t s = 0; s < CFamilyTable::kSlots; ++s) {
        if (taken[static_cast<size_t>(s)] == 0)
            continue;
        // Of five members with four checked, one remains and the family dissolves. With three
        // checked two remain, and it counts as headless if the head was taken.
        if (m_table.CountFamilyMembers(s) - taken[static_cast<size_t>(s)] < 2)
            m_dissolve.push_back(s);
        else if (headTaken[static_cast<size_t>(s)])
            ++m_headless;
    }
}

std::vector<int32_t> CFamilyMemberPick::QuestionLines() const {
    std::vector<int32_t> lines{2537};
    if (Dissolved() > 0)
        lines.push_back(Dissolved() < kFewLimit ? 2614 : 2615);
    if (m_headless > 0)
        lines.push_back(m_headless < kFewLimit ? 2616 : 2617);
    lines.push_back(2143);
    return lines;
}

CFamilyMemberPick::EResult CFamilyMemberPick::Check() const {
    if (m_checked.size() < 2)
        return PICK_TOO_FEW;
    // A new family needs a slot once the dissolved ones are free: without one the members would leave
    // their families and join none.
    if (m_headIndex < 0)
        return m_table.CountFamilies() - Dissolved() < CFamilyTable::kSlots ? PICK_APPLIED : PICK_NO_SLOT;
    return m_table.FindFamilySlot(static_cast<uint16_t>(m_headIndex)) >= 0 ? PICK_APPLIED : PICK_NO_SLOT;
}

CFamilyMemberPick::EResult CFamilyMemberPick::Apply() {
    const EResult result = Check();
    if (result != PICK_APPLIED)
        return result;
    // Goes first because Check counted these slots as free for CreateFamily.
    for (int32_t slot : m_dissolve)
        m_table.ClearFamilyMembers(slot, false);
    m_editedSlot = -1;
    if (m_headIndex < 0) {
        m_headIndex = m_checked.front();
        for (int32_t g : m_checked) {
            if (m_table.Work(g).family != CFamilyTable::kNoFamily)
                m_table.RemoveFamilyMember(m_table.FindFamilySlotOfGeneral(g), g);
            // The slot is still -1 for the first general, who founds the family; the rest join it.
            if (m_editedSlot < 0)
                m_editedSlot = m_table.CreateFamily(g);
            else
                m_table.AppendFamilyMember(m_editedSlot, g);
        }
        return PICK_APPLIED;
    }
    const auto head = static_cast<uint16_t>(m_headIndex);
    m_editedSlot = m_table.FindFamilySlot(head);
    // The loop below skips the head, so whether it stays is settled here.
    m_table.ClearFamilyMembers(m_editedSlot, IsChecked(m_headIndex));
    for (int32_t g : m_checked) {
        if (g == m_headIndex)
            continue;
        const uint16_t family = m_table.Work(g).family;
        if (family != CFamilyTable::kNoFamily && family != head)
            m_table.RemoveFamilyMember(m_table.FindFamilySlotOfGeneral(g), g);
        m_table.AddFamilyMember(m_editedSlot, g, head);
    }
    return PICK_APPLIED;
}

bool PickFamilyHead(CFamilyTable& table, int32_t slot, int32_t g, int32_t* nextSlot, uint16_t* nextId) {
    // An index out of range leaves the id alone, yet the search still runs.
    if (g >= 0 && g < CFamilyTable::kGenerals)
        table.SetFamilyId(slot, static_cast<uint16_t>(g));
    return table.FindHeadlessFamily(nextSlot, nextId);
}
