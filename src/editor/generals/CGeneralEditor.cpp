/*
 * Holds the editing logic behind the general editor dialog: it reads and writes the fields of one
 * general record and decides which changes are allowed. In scenario mode a change goes to the
 * record and, when the general has an entry there, to the working copy as well; in registered mode
 * only the record changes. Begin must come first, since it sets the start year and takes the
 * snapshot that Cancel returns to. Changes of membership pass the rules object before they are
 * written, and the validator judges the finished record before Decide.
 */
#include "editor/generals/CGeneralEditor.h"

#include "data/CEditWorkingData.h"
#include "data/CFaceCatalog.h"
#include "data/CGeneralValidator.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"

#include <algorithm>
#include <cstring>
#include <string>

// Each row is title line, button item, minimum, maximum: {2399, 0x0a, 1, 9999} is the birth year.
// SetNumber narrows to 8 or 16 bits without a check, so a maximum must fit the width used there
// for its item.
const SBushouNumberField kBushouNumberFieldTable[kBushouNumberFields] = {
    {13, 0x04, 1, 100},     {14, 0x05, 1, 100},  {15, 0x06, 1, 100},    {16, 0x07, 1, 100},    {17, 0x08, 1, 100},
    {18, 0x09, 1, 100},     {2399, 0x0a, 1, 9999}, {2400, 0x0b, 1, 99}, {2401, 0x0c, 1, 100},  {592, 0x1e, 0, 100},
    {2402, 0x1f, 1, 9999},  {591, 0x22, 0, 10000}, {593, 0x23, 0, 10000}, {1717, 0x24, 0, 100},
};

namespace {

// Pairs of edit box item and button item. The two sets of numbers do not overlap, which lets
// FindBushouNumberField accept either kind.
constexpr int32_t kBoxToButton[][2] = {{0x12, 0x04}, {0x13, 0x05}, {0x14, 0x06}, {0x15, 0x07}, {0x16, 0x08},
                                       {0x17, 0x09}, {0x18, 0x0a}, {0x19, 0x0b}, {0x1a, 0x0c}, {0x28, 0x1e},
                                       {0x29, 0x1f}, {0x2a, 0x22}, {0x2b, 0x23}, {0x2c, 0x24}};
constexpr int32_t kBirthYearItem = 0x0a;

std::string WithoutControlBytes(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20)
            kept += c;
    return kept;
}

std::string_view FieldView(const char* field, size_t size) { return std::string_view(field, strnlen(field, size)); }

}  // namespace

const SBushouNumberField* FindBushouNumberField(int32_t item) {
    // Box 0x18 becomes button 0x0a and finds the birth year row; 0x0a itself is no box, so it is
    // looked up unchanged.
    const int32_t button = BushouNumberBoxButton(item) >= 0 ? BushouNumberBoxButton(item) : item;
    for (const SBushouNumberField& field : kBushouNumberFieldTable)
        if (field.item == button)
            return &field;
    return nullptr;
}

int32_t BushouNumberBoxButton(int32_t boxItem) {
    for (const auto& pair : kBoxToButton)
        if (pair[0] == boxItem)
            return pair[1];
    return -1;
}

// Reads leading digits and stops at the first other character, so "12ab" gives 12 and an empty
// text gives the minimum. The minimum must not exceed the maximum.
uint32_t ParseClampedUnsigned(std::string_view text, uint32_t minimum, uint32_t maximum) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '-')
        return maximum;
    if (i < text.size() && text[i] == '+')
        ++i;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Stopping as soon as the limit is passed keeps a long row of digits from overflowing:
        // with a maximum of 100, "250" goes 2, 25, 250 and returns 100.
        if (value > maximum)
            return maximum;
    }
    return static_cast<uint32_t>(std::clamp<uint64_t>(value, minimum, maximum));
}

bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The rules work on this object's own record, so a status, country or influence set through them
// needs no separate write here.
CGeneralEditor::CGeneralEditor(int32_t mode, CEditWorkingData& working, CGeneralMembershipRules::Ask ask)
    : m_mode(mode), m_working(working), m_rules(working, m_record, std::move(ask)) {
    ClearGeneralRecord(m_record);
    m_rules.SetScenarioMode(IsScenario());
}

template <typename Write>
void CGeneralEditor::WriteBoth(Write write) {
    write(m_record);
    if (IsScenario() && EditIndex() != kNewGeneral)
        if (SWorkingGeneral* g = m_working.FindGeneral(EditIndex()))
            write(*g);
}

void CGeneralEditor::Begin() {
    m_modified = false;
    // Needed in both modes, because the age test in IsStatusChoiceAllowed counts from this year.
    m_base = GetScenarioStartYearBase();
    m_rules.SetStartYearBase(m_base);
    if (!IsScenario())
        return;
    m_working.FromScenarioTables();
    // Must follow the load above: the snapshot has to hold the state at opening, since Cancel
    // restores it with Snapshot(true).
    m_working.Snapshot(false);
}

void CGeneralEditor::Decide() {
    if (IsScenario())
        m_working.ToScenarioTables();
}

void CGeneralEditor::Cancel() {
    if (!IsScenario())
        return;
    m_working.Snapshot(true);
    // Writing back is needed even though Decide never ran, because DeleteFamily, DeleteInfluence
    // and PickFamily already put the working copy into the scenario tables. The record itself is
    // not rolled back.
    m_working.ToScenarioTables();
}

uint32_t CGeneralEditor::GetNumber(int32_t item) const {
    const SGeneralData& r = m_record;
    switch (item) {
    case 0x04: return r.intellect;
    case 0x05: return r.power;
    case 0x06: return r.charm;
    case 0x07: return r.duty;
    case 0x08: return r.virtue;
    case 0x09: return r.ambition;
    case 0x0a: return r.birthYear;
    case 0x0b: return r.lifespan;
    case 0x0c: return r.compatibility;
    case 0x1e: return r.loyalty;
    case 0x1f: return r.appearYear;
    case 0x22: return r.soldiers;
    case 0x23: return r.armedSoldiers;
    case 0x24: return r.training;
    default: return 0;
    }
}

// Applies no range: the value is cut to the field's width, so 300 for an 8-bit field would become
// 44. Clamp before calling. An unknown item changes nothing.
void CGeneralEditor::SetNumber(int32_t item, uint32_t value) {
    const auto b = static_cast<uint8_t>(value);
    const auto w = static_cast<uint16_t>(value);
    WriteBoth([&](auto& g) {
        switch (item) {
        case 0x04: g.intellect = b; break;
        case 0x05: g.power = b; break;
        case 0x06: g.charm = b; break;
        case 0x07: g.duty = b; break;
        case 0x08: g.virtue = b; break;
        case 0x09: g.ambition = b; break;
        case 0x0a: g.birthYear = w; break;
        case 0x0b: g.lifespan = b; break;
        case 0x0c: g.compatibility = b; break;
        case 0x1e: g.loyalty = b; break;
        case 0x1f: g.appearYear = w; break;
        case 0x22: g.soldiers = w; break;
        case 0x23: g.armedSoldiers = w; break;
        case 0x24: g.training = b; break;
        default: break;
        }
    });
}

// Pass the button's item number. A box number would find its row, but the birth year test and the
// setter know only button numbers.
bool CGeneralEditor::EnterNumber(int32_t item, uint32_t value) {
    const SBushouNumberField* field = FindBushouNumberField(item);
    if (field == nullptr)
        return false;
    value = std::clamp(value, field->minimum, field->maximum);
    if (item == kBirthYearItem && IsScenario()) {
        // A refusal leaves both copies and the modified flag as they were. The rules are asked
        // before the write, while the old birth year is still in place.
        if (!m_rules.ChangeBirthYear(static_cast<uint16_t>(value)))
            return false;
        SetNumber(item, value);
        m_modified = true;
        return true;
    }
    // Compared before writing, so entering 80 over a loyalty of 80 does not count as a change.
    if (GetNumber(item) != value)
        m_modified = true;
    SetNumber(item, value);
    return true;
}

void CGeneralEditor::TypeNumber(int32_t boxItem, std::string_view text) {
    const int32_t button = BushouNumberBoxButton(boxItem);
    const SBushouNumberField* field = FindBushouNumberField(button);
    if (field == nullptr)
        return;
    // The clamped value is stored at once, so an emptied birth year box stores 1 until digits are
    // typed.
    SetNumber(button, ParseClampedUnsigned(text, field->minimum, field->maximum));
    m_modified = true;
}

void CGeneralEditor::TypeText(bool reading, std::string_view text) {
    // Control bytes go first, so the cut to the field length counts only bytes that are kept.
    const std::string kept = WithoutControlBytes(text);
    WriteBoth([&](auto& g) {
        if (reading)
            CopyShiftJisField(g.reading, sizeof(g.reading), kept);
        else
            CopyShiftJisField(g.name, sizeof(g.name), kept);
    });
    m_modified = true;
}

void CGeneralEditor::SetNameAndReading(std::string_view name, std::string_view reading) {
    TypeText(false, name);
    TypeText(true, reading);
}

void CGeneralEditor::ToggleExFlag(int32_t which) {
    WriteBoth([&](auto& g) {
        uint8_t& flag = which == 1 ? g.exFlag1 : which == 2 ? g.exFlag2 : g.exFlag3;
        // Each copy flips its own value, so the record and the working copy must agree beforehand.
        // A nonzero flag becomes 0, and a number other than 1 or 2 selects the third flag.
        flag = flag == 0 ? 1 : 0;
    });
    m_modified = true;
}

void CGeneralEditor::SetFace(uint16_t faceId) {
    WriteBoth([&](auto& g) { g.faceId = faceId; });
    m_modified = true;
}

void CGeneralEditor::ClearAppearsWith() {
    // Taking the companion off is not a change worth asking about on cancel.
    WriteBoth([](auto& g) { g.appearWith = NO_GENERAL; });
}

void CGeneralEditor::SetAppearsWith(uint16_t general) {
    WriteBoth([&](auto& g) { g.appearWith = general; });
    m_modified = true;
}

bool CGeneralEditor::DeleteFamily() {
    // The rules may refuse, and then nothing is written. Once they agree, the scenario tables
    // follow immediately in scenario mode; only that mode raises the modified flag here.
    if (!m_rules.RemoveFromFamily())
        return false;
    WriteBoth([](auto& g) { g.family = NO_GENERAL; });
    if (IsScenario()) {
        m_modified = true;
        m_working.ToScenarioTables();
    }
    return true;
}

bool CGeneralEditor::DeleteInfluence() {
    if (!m_rules.LeaveInfluence())
        return false;
    // 255 stands for no influence, as NO_GENERAL does for the family.
    WriteBoth([](auto& g) { g.influence = 255; });
    if (IsScenario()) {
        m_modified = true;
        m_working.ToScenarioTables();
    }
    return true;
}

bool CGeneralEditor::PickStatus(uint8_t status) {
    // The order counts: ChangeStatus comes last, so the rules are consulted only for a status that
    // exists and that age and country allow.
    if (status > GENERAL_STATUS_PENDING || !IsStatusChoiceAllowed(status) || !m_rules.ChangeStatus(status))
        return false;
    m_rules.SetStatus(status);
    m_modified = true;
    return true;
}

bool CGeneralEditor::PickCountry(uint8_t country) {
    // Ask first, set afterwards. As with the status and the influence, this method does not push
    // to the scenario tables itself and leaves that to Decide.
    if (!m_rules.ChangeCountry(country))
        return false;
    m_rules.SetCountry(country);
    m_modified = true;
    return true;
}

bool CGeneralEditor::PickInfluence(uint8_t influence) {
    if (!m_rules.ChangeInfluence(influence))
        return false;
    m_rules.SetInfluence(influence);
    m_modified = true;
    return true;
}

bool CGeneralEditor::PickFamily(uint16_t family) {
    if (!m_rules.ChangeFamily(family))
        return false;
    WriteBoth([&](auto& g) { g.family = family; });
    m_modified = true;
    // The family is pushed to the scenario tables at once instead of waiting for Decide; Cancel
    // takes it back through the snapshot.
    if (IsScenario())
        m_working.ToScenarioTables();
    return true;
}

// The array order is fixed by these indexes, with compatibility at 6 before lifespan at 7. Values
// are stored unclamped, so the caller must supply them in range.
void CGeneralEditor::ApplyAbilities(const uint8_t values[11]) {
    WriteBoth([&](auto& g) {
        g.intellect = values[0];
        g.power = values[1];
        g.charm = values[2];
        g.duty = values[3];
        g.virtue = values[4];
        g.ambition = values[5];
        g.compatibility = values[6];
        g.lifespan = values[7];
        g.exFlag1 = values[8];
        g.exFlag2 = values[9];
        g.exFlag3 = values[10];
    });
    m_modified = true;
}

// Status, country, influence, family, companion, loyalty and troops are not copied, so the general
// keeps his place in the scenario while his person is replaced.
void CGeneralEditor::Reproduce(const SGeneralData& source) {
    WriteBoth([&](auto& g) {
        g.compatibility = source.compatibility;
        g.reservedWord = source.reservedWord;
        g.exFlag1 = source.exFlag1;
        g.exFlag2 = source.exFlag2;
        g.exFlag3 = source.exFlag3;
        g.lifespan = source.lifespan;
        g.birthYear = source.birthYear;
        g.intellect = source.intellect;
        g.power = source.power;
        g.charm = source.charm;
        g.duty = source.duty;
        g.virtue = source.virtue;
        g.ambition = source.ambition;
        g.faceId = source.faceId;
        CopyShiftJisField(g.name, sizeof(g.name), std::string_view(source.name, strnlen(source.name, sizeof(source.name))));
        CopyShiftJisField(g.reading, sizeof(g.reading),
                          std::string_view(source.reading, strnlen(source.reading, sizeof(source.reading))));
    });
    m_modified = true;
}

bool CGeneralEditor::IsStatusChoiceAllowed(int32_t status) const {
    // The birth year counts as age 1: with a start year of 190, birth in 170 gives 21. Birth in
    // 191 gives 0, which still counts as young; birth in 192 gives -1, which does not.
    const int32_t age = m_base - static_cast<int32_t>(m_record.birthYear) + 1;
    const bool young = age >= 0 && age <= 98;
    switch (status) {
    case GENERAL_STATUS_SERVING: {
        if (!young)
            return false;
        // The working copy's country is preferred; a new or registered general has no entry to
        // look up, so the record's own country is used. Serving also needs that country to exist
        // and to have an owner below INFLUENCE_COUNT.
        const SWorkingGeneral* g = IsScenario() && EditIndex() != kNewGeneral ? m_working.FindGeneral(EditIndex()) : nullptr;
        const uint8_t countryNumber = g != nullptr ? g->country : m_record.country;
        const SWorkingCountry* country = m_working.FindCountry(countryNumber);
        return country != nullptr && country->owner < INFLUENCE_COUNT;
    }
    case GENERAL_STATUS_FREE:
    case GENERAL_STATUS_HIDDEN: return young;
    case GENERAL_STATUS_DEAD: return true;
    // There is no lower bound, so a general not yet born may be pending. At age 99, a birth in 92
    // for a start year of 190, only dead remains.
    case GENERAL_STATUS_PENDING: return age + 1 <= 99;
    default: return false;
    }
}

// Names and readings that hold control bytes would reach the text drawing's mark-up; they are refused here
// although the name rules let them through as two-byte characters.
bool CGeneralEditor::TextAcceptable() const {
    return !HasControlBytes(FieldView(m_record.name, sizeof(m_record.name))) &&
           !HasControlBytes(FieldView(m_record.reading, sizeof(m_record.reading)));
}

bool CGeneralEditor::CanDecide() const { return TextAcceptable() && CGeneralValidator(&m_record, !IsScenario()).CheckAll(); }

bool CGeneralEditor::PassesRegistrationChecks() const {
    // Asks for the registration checks whatever the mode, so a scenario general can be tested
    // before he is copied to the registered ones.
    return TextAcceptable() && CGeneralValidator(&m_record, true).CheckAll();
}

int32_t CGeneralEditor::DecideHelpLine() const {
    if (CanDecide())
        return IsScenario() ? 2462 : 2242;
    // The validator is built with the same mode as in CanDecide, so the line explains the refusal
    // that the decide check gave.
    const CGeneralValidator check(&m_record, !IsScenario());
    // The order of the tests picks the line when several fail: a record with a bad face and a bad
    // age gets 2261, not 3103.
    if (!check.IsNameValid() || !check.IsReadingValid() || !TextAcceptable())
        return 2259;
    if (!check.HasValidName() || !check.HasValidReading())
        return 2260;
    if (!check.CheckFace())
        return 2261;
    if (!check.CheckAffiliation())
        return 3100;
    if (!check.CheckSoldiersStatus())
        return 3101;
    if (!check.CheckUnaffiliated())
        return 3102;
    if (!check.CheckAgeLimit())
        return 3103;
    // Reached when the full check fails although none of the tests above does.
    return 3104;
}
