/*
 * Keeps families as chains of general indices over a private copy of the records. m_first gives
 * the first member of each slot and m_next the general after each general, with kEnd closing a
 * chain. Load copies the records and Rebuild derives the chains from their family fields; the
 * editing methods then work on fields and chains, and Commit writes the fields back. A family
 * field changed directly through Work leaves the chains as they were until Rebuild runs.
 */
#include "editor/lists/CFamilyTable.h"

int32_t CFamilyTable::Load(const SGeneralData* generals) {
    for (int32_t g = 0; g < kGenerals; ++g) {
        m_work[static_cast<size_t>(g)] = generals[g];
        m_work[static_cast<size_t>(g)].next = nullptr;  // the chains are held apart from the records
    }
    return Rebuild();
}

// Works in two passes: the first gives each family a slot in the order its id is first met, the
// second links the members. If generals 5 and 12 both carry family 12, general 5 opens the slot,
// the slot starts with 12, and 5 is linked behind it.
int32_t CFamilyTable::Rebuild() {
    m_first.fill(kEnd);
    m_next.fill(kEnd);
    int32_t left = 0;
    const auto familyOf = [this](int32_t g) -> int32_t {
        const uint16_t f = m_work[static_cast<size_t>(g)].family;
        // An id past the table is no family: it names no general the chain could start with.
        return f < kGenerals ? f : -1;
    };
    int32_t used = 0;
    for (int32_t g = 0; g < kGenerals; ++g) {
        const int32_t f = familyOf(g);
        if (m_work[static_cast<size_t>(g)].name[0] == '\0' || f < 0)
            continue;
        // The slot starts with record F whatever its own name or family says.
        bool placed = false;
        for (int32_t s = 0; s < used; ++s)
            if (m_first[static_cast<size_t>(s)] == f)
                placed = true;
        if (placed)
            continue;
        if (used >= kSlots) {
            ++left;
            continue;
        }
        m_first[static_cast<size_t>(used++)] = static_cast<int16_t>(f);
    }
    // The head is skipped because it already starts its slot. Generals whose family got no slot
    // are not linked, but they keep their family field, so Commit writes it back unchanged.
    for (int32_t g = 0; g < kGenerals; ++g) {
        const int32_t f = familyOf(g);
        if (m_work[static_cast<size_t>(g)].name[0] == '\0' || f < 0 || f == g)
            continue;
        for (int32_t s = 0; s < used; ++s)
            if (m_first[static_cast<size_t>(s)] == f) {
                LinkAtEnd(s, g);
                break;
            }
    }
    return left;
}

// Records are matched by index, so the array must be in the same order as the one given to Load.
void CFamilyTable::Commit(SGeneralData* generals) const {
    for (int32_t g = 0; g < kGenerals; ++g)
        generals[g].family = m_work[static_cast<size_t>(g)].family;
}

// Follows a pointer to the link itself, so the same final write serves an empty slot and the end
// of a chain. The link of g is reset first, so g should not stand in a chain when this is called.
void CFamilyTable::LinkAtEnd(int32_t slot, int32_t g) {
    m_next[static_cast<size_t>(g)] = kEnd;
    int16_t* link = &m_first[static_cast<size_t>(slot)];
    // The chain holds each general at most once, so it ends within kGenerals steps.
    for (int32_t steps = 0; *link != kEnd && steps < kGenerals; ++steps) {
        if (*link == g)
            return;
        link = &m_next[static_cast<size_t>(*link)];
    }
    *link = static_cast<int16_t>(g);
}

int32_t CFamilyTable::CreateFamily(int32_t g) {
    if (!ValidGeneral(g))
        return -1;
    for (int32_t s = 0; s < kSlots; ++s)
        if (!Occupied(s)) {
            // The head's own index becomes the family id: general 42 founds family 42.
            m_work[static_cast<size_t>(g)].family = static_cast<uint16_t>(g);
            m_next[static_cast<size_t>(g)] = kEnd;
            m_first[static_cast<size_t>(s)] = static_cast<int16_t>(g);
            return s;
        }
    return -1;
}

std::vector<int32_t> CFamilyTable::Members(int32_t slot) const {
    std::vector<int32_t> members;
    if (!Occupied(slot))
        return members;
    // The size limit ends the walk even if the links should form a loop.
    for (int16_t g = m_first[static_cast<size_t>(slot)]; g != kEnd && members.size() < kGenerals;
         g = m_next[static_cast<size_t>(g)])
        members.push_back(g);
    return members;
}

bool CFamilyTable::ClearFamilyMembers(int32_t slot, bool keepHead) {
    if (!Occupied(slot))
        return false;
    // Works from a copy of the chain, because the loop resets the very links it would otherwise
    // have to follow.
    const std::vector<int32_t> members = Members(slot);
    for (size_t i = 1; i < members.size(); ++i) {
        m_work[static_cast<size_t>(members[i])].family = kNoFamily;
        m_next[static_cast<size_t>(members[i])] = kEnd;
    }
    m_next[static_cast<size_t>(members[0])] = kEnd;
    // A kept head retains its family field and the slot stays occupied with one member; otherwise
    // the slot becomes free for CreateFamily.
    if (!keepHead) {
        m_work[static_cast<size_t>(members[0])].family = kNoFamily;
        m_first[static_cast<size_t>(slot)] = kEnd;
    }
    return true;
}

// Changes only the family fields, not the chain. The id is not compared with the members, so
// FindHeadlessFamily may report the slot afterwards.
bool CFamilyTable::SetFamilyId(int32_t slot, uint16_t id) {
    if (!Occupied(slot))
        return false;
    for (int32_t g : Members(slot))
        m_work[static_cast<size_t>(g)].family = id;
    return true;
}

int32_t CFamilyTable::CountFamilyMembers(int32_t slot) const { return static_cast<int32_t>(Members(slot).size()); }

int32_t CFamilyTable::CountFamilies() const {
    int32_t count = 0;
    for (int32_t s = 0; s < kSlots; ++s)
        count += Occupied(s) ? 1 : 0;
    return count;
}

int32_t CFamilyTable::FindFamilySlot(uint16_t id) const {
    // Compares the first member's family field, not its index: a slot starting with general 12
    // whose field says 30 is found under 30.
    for (int32_t s = 0; s < kSlots; ++s)
        if (Occupied(s) && m_work[static_cast<size_t>(m_first[static_cast<size_t>(s)])].family == id)
            return s;
    return -1;
}

int32_t CFamilyTable::FindFamilySlotOfGeneral(int32_t g) const {
    // Without the kNoFamily test, a general without a family would match a slot whose first member
    // carries kNoFamily too.
    if (!ValidGeneral(g) || m_work[static_cast<size_t>(g)].family == kNoFamily)
        return -1;
    return FindFamilySlot(m_work[static_cast<size_t>(g)].family);
}

bool CFamilyTable::IsFamilyMember(int32_t slot, int32_t g) const {
    for (int32_t member : Members(slot))
        if (member == g)
            return true;
    return false;
}

bool CFamilyTable::FindHeadlessFamily(int32_t* slot, uint16_t* id) const {
    for (int32_t s = 0; s < kSlots; ++s) {
        const std::vector<int32_t> members = Members(s);
        if (members.empty())
            continue;
        bool headed = false;
        // A head is a member whose family field is its own index. Members 5 and 9 that both carry
        // 12 have none, and 12 is returned. The outputs are written only when true is returned.
        for (int32_t g : members)
            headed = headed || m_work[static_cast<size_t>(g)].family == g;
        if (!headed) {
            *slot = s;
            *id = m_work[static_cast<size_t>(members.back())].family;
            return true;
        }
    }
    return false;
}

bool CFamilyTable::AppendFamilyMember(int32_t slot, int32_t g) {
    if (!Occupied(slot) || !ValidGeneral(g))
        return false;
    // Takes the index of the first member, not its family field, which may differ.
    m_work[static_cast<size_t>(g)].family = static_cast<uint16_t>(m_first[static_cast<size_t>(slot)]);
    LinkAtEnd(slot, g);
    return true;
}

bool CFamilyTable::AddFamilyMember(int32_t slot, int32_t g, uint16_t id) {
    // Asks only for a valid slot, so a free one can be started here; the id is stored as given.
    if (!ValidSlot(slot) || !ValidGeneral(g))
        return false;
    m_work[static_cast<size_t>(g)].family = id;
    LinkAtEnd(slot, g);
    return true;
}

bool CFamilyTable::RemoveFamilyMember(int32_t slot, int32_t g) {
    // The membership test guarantees that the walk below meets g; otherwise it would run past the
    // end and index with -1.
    if (!IsFamilyMember(slot, g))
        return false;
    int16_t* link = &m_first[static_cast<size_t>(slot)];
    while (*link != g)
        link = &m_next[static_cast<size_t>(*link)];
    *link = m_next[static_cast<size_t>(g)];
    // When the first member goes, the next one takes its place or the slot becomes free. Removing
    // 12 from 12, 5, 9 leaves 5 in front, with 5 and 9 still carrying family 12.
    m_next[static_cast<size_t>(g)] = kEnd;
    m_work[static_cast<size_t>(g)].family = kNoFamily;
    return true;
}
