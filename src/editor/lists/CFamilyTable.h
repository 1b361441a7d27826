#pragma once
#include "data/SGeneralData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The families being edited: a private copy of the scenario's 999 generals whose family fields are
// edited, each family held as a chain of its members, and up to 500 family slots pointing at the chains.
// Only Commit writes back, and only the family fields.
//
// A family id is its head's general index (0-998). An id the table cannot index (999 or more, as a
// damaged scenario may carry) counts as no family, and families beyond the 500 slots are left out and
// counted, never written past the slots. Operations on a slot that is not one (such as the -1 of a
// failed CreateFamily) change nothing and say so.
// The family lists (CDlgEditFamilyList) show and edit a table; whoever loads it last decides its content.
class CFamilyTable {
public:
    static constexpr int32_t kGenerals = 999;
    static constexpr int32_t kSlots = 500;
    static constexpr uint16_t kNoFamily = 0xFFFF;

    CFamilyTable() : m_work(kGenerals) { m_next.fill(kEnd); m_first.fill(kEnd); }

    // The work table from the given generals (kGenerals of them), then the families rebuilt; the number
    // of families that found no slot comes back, as from Rebuild.
    int32_t Load(const SGeneralData* generals);
    // The slots and chains from the work table's family fields. The number of families that found no
    // slot comes back (0 normally).
    int32_t Rebuild();
    // Writes each work record's family field to the given generals (kGenerals of them).
    void Commit(SGeneralData* generals) const;

    // A new family headed by g in the lowest free slot; -1 (nothing changed) when every slot is taken.
    int32_t CreateFamily(int32_t g);
    bool ClearFamilyMembers(int32_t slot, bool keepHead);
    bool SetFamilyId(int32_t slot, uint16_t id);
    int32_t CountFamilyMembers(int32_t slot) const;
    int32_t CountFamilies() const;
    bool AnyFamily() const { return CountFamilies() > 0; }
    int32_t FindFamilySlot(uint16_t id) const;
    int32_t FindFamilySlotOfGeneral(int32_t g) const;
    bool IsFamilyMember(int32_t slot, int32_t g) const;
    // The lowest slot whose family has no head among its members, with the family field of its last
    // member; false when every family has its head.
    bool FindHeadlessFamily(int32_t* slot, uint16_t* id) const;
    // g joins the slot's family (the family of its first member) at the chain's end; false for a slot that
    // is free or out of range, or a g that is.
    bool AppendFamilyMember(int32_t slot, int32_t g);
    // g joins with the given id, at the chain's end or as the first member of a free slot.
    bool AddFamilyMember(int32_t slot, int32_t g, uint16_t id);
    bool RemoveFamilyMember(int32_t slot, int32_t g);

    // The chain of a slot in order (empty for a free slot).
    std::vector<int32_t> Members(int32_t slot) const;
    int32_t FirstMember(int32_t slot) const { return ValidSlot(slot) ? m_first[static_cast<size_t>(slot)] : -1; }
    const SGeneralData& Work(int32_t g) const { return m_work[static_cast<size_t>(g)]; }
    SGeneralData& Work(int32_t g) { return m_work[static_cast<size_t>(g)]; }

private:
    static constexpr int16_t kEnd = -1;
    static bool ValidGeneral(int32_t g) { return g >= 0 && g < kGenerals; }
    static bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }
    bool Occupied(int32_t slot) const { return ValidSlot(slot) && m_first[static_cast<size_t>(slot)] != kEnd; }
    void LinkAtEnd(int32_t slot, int32_t g);

    std::vector<SGeneralData> m_work;
    std::array<int16_t, kGenerals> m_next{};
    std::array<int16_t, kSlots> m_first{};
};
