#pragma once
#include "data/SGeneralData.h"
#include "editor/generals/CGeneralMembershipRules.h"

#include <cstdint>
#include <string_view>

class CEditWorkingData;

// What the general editor dialog edits, apart from its panes: the record, the edit index, the modified
// flag, the fields with their ranges, the rules that guard the scenario's structure, and the working
// copy's snapshot that a cancel goes back to.
enum EGeneralEditMode : int32_t { GENERAL_EDIT_REGISTERED = 0, GENERAL_EDIT_SCENARIO = 1 };

// A number field: its keypad title (a message line), its button's item number and its range.
struct SBushouNumberField {
    int32_t title;
    int32_t item;
    uint32_t minimum;
    uint32_t maximum;
};
inline constexpr int32_t kBushouNumberFields = 14;
extern const SBushouNumberField kBushouNumberFieldTable[kBushouNumberFields];
// The row of a number button's item number (0x04..0x24), or of its edit box's; null for other items.
const SBushouNumberField* FindBushouNumberField(int32_t item);
// The button item number that an edit box's item number stands for; -1 when it is no number box.
int32_t BushouNumberBoxButton(int32_t boxItem);
// The typed number: read as unsigned (a minus sign makes it the largest), clamped into the range.
uint32_t ParseClampedUnsigned(std::string_view text, uint32_t minimum, uint32_t maximum);
// Whether the text holds a control byte (below 0x20): such a byte is never part of a name.
bool HasControlBytes(std::string_view text);

class CGeneralEditor {
public:
    static constexpr uint16_t kNewGeneral = NO_GENERAL;

    CGeneralEditor(int32_t mode, CEditWorkingData& working, CGeneralMembershipRules::Ask ask);

    int32_t Mode() const { return m_mode; }
    bool IsScenario() const { return m_mode == GENERAL_EDIT_SCENARIO; }
    SGeneralData& Record() { return m_record; }
    const SGeneralData& Record() const { return m_record; }
    void SetEditIndex(uint16_t index) { m_rules.SetEditIndex(index); }
    uint16_t EditIndex() const { return m_rules.EditIndex(); }
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    CGeneralMembershipRules& Rules() { return m_rules; }
    int32_t StartYearBase() const { return m_base; }

    // The dialog opens: not modified; in scenario mode the working copy is made from the scenario copy and
    // its snapshot taken.
    void Begin();
    // Decide: the working copy goes into the scenario copy.
    void Decide();
    // Cancel: the working copy goes back to its snapshot, and that into the scenario copy.
    void Cancel();

    uint32_t GetNumber(int32_t item) const;
    // The field's setter: the record and, for a scenario general, the working copy.
    void SetNumber(int32_t item, uint32_t value);
    // The keypad's value: a birth year in scenario mode passes the rules first. True when it was taken.
    bool EnterNumber(int32_t item, uint32_t value);
    // A number typed into its box: clamped, no rules.
    void TypeNumber(int32_t boxItem, std::string_view text);
    // A typed name or reading, without control bytes, cut to its field.
    void TypeText(bool reading, std::string_view text);
    void SetNameAndReading(std::string_view name, std::string_view reading);
    void ToggleExFlag(int32_t which);  // 1..3
    void SetFace(uint16_t faceId);
    void ClearAppearsWith();
    void SetAppearsWith(uint16_t general);
    // The family and influence delete buttons, through the rules; true when they were taken.
    bool DeleteFamily();
    bool DeleteInfluence();
    bool PickStatus(uint8_t status);
    bool PickCountry(uint8_t country);
    bool PickInfluence(uint8_t influence);
    bool PickFamily(uint16_t family);
    // The eleven values drawn for a general (three abilities, three personalities, compatibility,
    // lifespan, three special flags).
    void ApplyAbilities(const uint8_t values[11]);
    // A general made again: his values, lifespan, birth year, face, name and reading.
    void Reproduce(const SGeneralData& source);

    bool IsStatusChoiceAllowed(int32_t status) const;
    // Whether the record may be decided (registration checks only the name, reading and face).
    bool CanDecide() const;
    // Whether it may be written into the registered generals (store and faces not full is the caller's).
    bool PassesRegistrationChecks() const;
    // The help line of the decide button: the first failing check's line, or the mode's ready line.
    int32_t DecideHelpLine() const;

private:
    template <typename Write>
    void WriteBoth(Write write);
    bool TextAcceptable() const;

    int32_t m_mode;
    CEditWorkingData& m_working;
    SGeneralData m_record{};
    CGeneralMembershipRules m_rules;
    bool m_modified = false;
    int32_t m_base = 0;
};
