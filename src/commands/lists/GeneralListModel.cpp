/*
 * Turns a country's or a battle side's generals into list rows, cell texts and a row order, with
 * no drawing of its own. SetColumns has to come first, because Fill hands the stored mode and side
 * to the candidate collector; the general to select must also be set before rows are added, as the
 * selected flag is worked out at that moment. Fill then keeps the candidates that pass the filter
 * and decides whether the country's details may be shown. Cells and comparisons both consult that
 * decision and the per-general reveal test. Header clicks reorder the existing rows without
 * collecting again.
 */
#include "commands/lists/GeneralListModel.h"

#include "commands/lists/HeaderSort.h"

#include "app/util/ListSortCompare.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/FlagSortCompare.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/WorkingLists.h"

#include <algorithm>
#include <cstring>

namespace commands {

namespace {

constexpr uint32_t kRulerWordLine = 27;
constexpr uint32_t kMemberWordLine = 32;
constexpr uint32_t kYesLine = 33;
constexpr uint32_t kNoLine = 34;

std::string GeneralNumberText(uint32_t value) { return std::to_string(value); }

// A record's text as the cell shows it: never mark-up of its own.
std::string PlainGeneralText(const char* text, size_t length) {
    char plain[40];
    CopyNameAsPlainText(plain, sizeof(plain), text, length);
    return plain;
}

// These two posts have neither service years nor loyalty to show, so both cells fall back to the
// secret text.
bool IsRulerOrFree(int32_t post) { return post == GENERAL_POST_RULER || post == GENERAL_POST_FREE; }

}  // namespace

void CGeneralListModel::SetColumns(std::span<const uint32_t> kinds, int32_t mode, int32_t side) {
    // Kinds beyond the array's size are dropped here, which keeps the copy below within m_kinds.
    m_count = static_cast<int32_t>(std::min<size_t>(kinds.size(), kMaxListColumns));
    std::copy_n(kinds.begin(), m_count, m_kinds);
    m_mode = mode;
    m_side = side;
    // No clickable column equals -1, so the first click after this sorts unreversed, whatever
    // direction was left over.
    m_sort.lastColumn = -1;
    m_rows.clear();
}

// Each set bit adds a condition and all of them must hold; a filter of 0 lets every general
// through. The general is dereferenced without a check, so callers must rule out null first, as
// Fill does.
bool CGeneralListModel::PassesFilter(const SGeneralData* general, uint32_t filter) const {
    const SInfluenceData* current = m_game.turn.currentInfluence;
    const uint8_t us = m_game.IndexOf(current);
    // The NO_INFLUENCE test stops a general who is a sleeper for nobody from matching when there
    // is no current influence number either.
    if ((filter & GFILTER_OUR_SLEEPER) != 0 &&
        !((general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor == us && us != NO_INFLUENCE))
        return false;
    if ((filter & GFILTER_NOT_ACTED) != 0 && HasGeneralActed(general))
        return false;
    if ((filter & GFILTER_IDLE) != 0 && !IsGeneralIdle(general))
        return false;
    if ((filter & GFILTER_FULL_LOYALTY) != 0 && general->loyalty != 100)
        return false;
    if ((filter & GFILTER_RULER) != 0 && (current == nullptr || current->ruler != general))
        return false;
    // Looks only at whom the general is a sleeper for, not at the sleeper flag that the first test
    // also demands.
    if ((filter & GFILTER_SLEEPER_FOR_US) != 0 && (us == NO_INFLUENCE || general->sleeperFor != us))
        return false;
    return true;
}

bool CGeneralListModel::Fill(const SCountryData* country, uint32_t filter, const SGeneralData* leaveOut,
                             bool showAll) {
    const SInfluenceData* current = m_game.turn.currentInfluence;
    const uint8_t index = m_game.IndexOf(country);
    // Details are open for the current influence's own country, for an influence that holds no
    // country at all, and for a country already known. The index is checked before the lookup so
    // that NO_COUNTRY is never passed on.
    m_details = (country != nullptr && current != nullptr && country->owner == m_game.IndexOf(current)) ||
                (current != nullptr && current->firstCountry == nullptr) ||
                (index != NO_COUNTRY && IsCountryKnown(m_game, index));
    m_showAll = showAll;
    m_rows.clear();
    // The collector leaves its result in the game's shared candidate list and returns the count,
    // so the loop must read that list before anything else refills it.
    const int count = CollectGenerals(m_game, country, filter & GFILTER_COLLECT_MASK, m_mode, m_side);
    m_rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SGeneralData* general = m_game.lists.candidates[i];
        if (general == nullptr || general == leaveOut || !PassesFilter(general, filter))
            continue;
        // The index is the position among the candidates, not among the rows. If the second of
        // three candidates is filtered out, the rows carry 0 and 2.
        m_rows.push_back({i, general, general == m_toSelect});
    }
    SortBy(kSortByIndex, false);
    return true;
}

// Applies no filter and does not sort. The details decision stays as the last Fill left it; only
// the show-all switch is replaced, and that happens even when the general is null and no row is
// added.
void CGeneralListModel::AddRow(SGeneralData* general, bool showAll, int32_t position) {
    m_showAll = showAll;
    if (general != nullptr)
        m_rows.push_back({position, general, general == m_toSelect});
}

// Returns the first of the four battle sides whose units include the general, or -1 when none
// does.
int CGeneralListModel::SideOf(const SGeneralData* general) const {
    for (int side = 0; side < 4; ++side)
        if (IsGeneralInList(m_game.battle.sides[side].units, general))
            return side;
    return -1;
}

bool CGeneralListModel::IsOnSideOfUnitInAction(const SGeneralData* general) const {
    const int own = SideOf(m_unitInAction);
    // Without the check on own, two generals who are on no side would both yield -1 and count as
    // comrades.
    return own >= 0 && SideOf(general) == own;
}

// Mode 3 reveals the side of the unit in action plus known generals, mode 2 known generals only.
// In the other modes nothing is held back per general, and only the details rule applies.
bool CGeneralListModel::IsRevealed(const SGeneralData* general) const {
    if (m_mode == 3) {
        const int own = SideOf(m_unitInAction);
        return (own >= 0 && SideOf(general) == own) || IsGeneralKnown(m_game, general);
    }
    if (m_mode == 2)
        return IsGeneralKnown(m_game, general);
    return true;
}

int32_t CGeneralListModel::PostOf(const SGeneralData* general) const {
    return static_cast<int32_t>(GetGeneralStatus(m_game, general));
}

// Counts the birth year as age 1: born in 180, a general is 21 in the year 200. The result stays
// within 0 to 99; a birth year after the current year gives 0, and a birth year of 0 stands for
// unknown and gives 99.
int32_t CGeneralListModel::AgeOf(const SGeneralData* general) const {
    const int32_t age = static_cast<int32_t>(m_game.calendar.year) - static_cast<int32_t>(general->birthYear) + 1;
    return age >= 99 || general->birthYear == 0 ? 99 : std::max(age, 0);
}

std::string CGeneralListModel::CellOfKind(const SGeneralData* general, uint32_t kind) const {
    if (general == nullptr)
        return {};
    // These four columns are public. Every other kind is masked here before its own rule runs, so
    // a new column is secret by default unless it is added to this line.
    const bool always = kind == GCOL_NAME || kind == GCOL_READING || kind == GCOL_AGE || kind == GCOL_POST;
    if (!always && !DetailsShown())
        return kSecretCell;
    const bool revealed = IsRevealed(general);
    const int32_t post = PostOf(general);
    switch (kind) {
    case GCOL_NAME: return PlainGeneralText(general->name, sizeof(general->name));
    case GCOL_READING: return PlainGeneralText(general->reading, sizeof(general->reading));
    case GCOL_AGE: return GeneralNumberText(static_cast<uint32_t>(AgeOf(general)));
    case GCOL_POST:
        if (m_rulerList)
            return GetMessageText(post == GENERAL_POST_RULER ? kRulerWordLine : kMemberWordLine);
        // Posts above 5 are capped so that the sum cannot run past the member word into unrelated
        // messages.
        return GetMessageText(kRulerWordLine + static_cast<uint32_t>(std::min(post, 5)));
    case GCOL_SERVICE: return IsRulerOrFree(post) ? kSecretCell : GeneralNumberText(general->serviceYears);
    case GCOL_INTELLECT: return revealed ? GeneralNumberText(general->intellect) : kSecretCell;
    case GCOL_POWER: return revealed ? GeneralNumberText(general->power) : kSecretCell;
    case GCOL_CHARM: return revealed ? GeneralNumberText(general->charm) : kSecretCell;
    case GCOL_DUTY: return GeneralNumberText(general->duty);
    case GCOL_VIRTUE: return GeneralNumberText(general->virtue);
    case GCOL_AMBITION: return GeneralNumberText(general->ambition);
    case GCOL_LOYALTY:
        return revealed && !IsRulerOrFree(post) ? GeneralNumberText(general->loyalty) : kSecretCell;
    case GCOL_SOLDIERS: return revealed ? GeneralNumberText(general->soldiers) : kSecretCell;
    case GCOL_ARMED: return GeneralNumberText(general->armedSoldiers);
    case GCOL_ARMS: return revealed ? GeneralNumberText(GetGeneralArmsPercent(general)) : kSecretCell;
    case GCOL_TRAINING: return revealed ? GeneralNumberText(general->training) : kSecretCell;
    case GCOL_MOVEMENT: return GeneralNumberText(general->movePoints);
    case GCOL_IDLE: return GetMessageText(IsGeneralIdle(general) ? kYesLine : kNoLine);
    case GCOL_AVAILABLE:
        // Availability is not answered for a free general, so the cell shows the secret text
        // rather than yes or no.
        if (post == GENERAL_POST_FREE)
            return kSecretCell;
        return GetMessageText(IsGeneralAvailable(general) ? kYesLine : kNoLine);
    default: return {};
    }
}

std::string CGeneralListModel::Cell(const SRow& row, int32_t column) const { return CellOfKind(row.general, KindOf(column)); }

// Past the first test at least one general is unrevealed, so equal flags can only mean that both
// are.
int CGeneralListModel::CompareReveal(const SGeneralData* a, const SGeneralData* b) const {
    const bool ra = IsRevealed(a);
    const bool rb = IsRevealed(b);
    if (ra && rb)
        return 2;
    if (ra == rb)
        return 0;
    return ra ? -1 : 1;
}

int CGeneralListModel::CompareUnreversed(const SRow& ra, const SRow& rb, int32_t kind) const {
    const SGeneralData* a = ra.general;
    const SGeneralData* b = rb.general;
    const bool details = DetailsShown();
    const auto larger = [](int64_t x, int64_t y) { return CompareNumbersForSort(x, y, true, false); };
    // Reveal-aware, then the details rule, then the values.
    const auto revealed = [&](int64_t x, int64_t y) {
        // Modes other than 2 and 3 skip the reveal step by starting from 2, the result that lets
        // the values decide.
        const int reveal = m_mode == 2 || m_mode == 3 ? CompareReveal(a, b) : 2;
        if (reveal != 2)
            return reveal;
        // With details hidden the rows tie and the stable sort leaves them in place; ordering by
        // value would give away what the cells conceal.
        return details ? larger(x, y) : 0;
    };
    switch (kind) {
    case kSortByIndex: return CompareNumbersForSort(ra.index, rb.index, false, false);
    case kSortBySelection: return CompareFlagsForSort(ra.selected, rb.selected, false);
    case GCOL_NAME:
    // The name column is ordered by the reading too, not by the characters it displays.
    case GCOL_READING: return CompareTextForSort(a->reading, b->reading, false);
    case GCOL_AGE: return larger(AgeOf(a), AgeOf(b));
    case GCOL_POST:
        if (m_rulerList)
            return CompareFlagsForSort(PostOf(a) == GENERAL_POST_RULER, PostOf(b) == GENERAL_POST_RULER, false);
        return larger(PostOf(a), PostOf(b));
    case GCOL_SERVICE: {
        const bool ha = IsRulerOrFree(PostOf(a));
        const bool hb = IsRulerOrFree(PostOf(b));
        // Rulers and free generals, whose cell holds no number, go after the rest. A reversed sort
        // negates this as well and brings them to the top.
        if (ha != hb)
            return ha ? 1 : -1;
        return details ? larger(a->serviceYears, b->serviceYears) : 0;
    }
    case GCOL_INTELLECT: return revealed(a->intellect, b->intellect);
    case GCOL_POWER: return revealed(a->power, b->power);
    case GCOL_CHARM: return revealed(a->charm, b->charm);
    case GCOL_SOLDIERS: return revealed(a->soldiers, b->soldiers);
    case GCOL_TRAINING: return revealed(a->training, b->training);
    case GCOL_LOYALTY: {
        const bool ha = PostOf(a) == GENERAL_POST_RULER;
        const bool hb = PostOf(b) == GENERAL_POST_RULER;
        if (ha != hb)
            return ha ? 1 : -1;
        return revealed(a->loyalty, b->loyalty);
    }
    case GCOL_DUTY: return larger(a->duty, b->duty);
    case GCOL_VIRTUE: return larger(a->virtue, b->virtue);
    case GCOL_AMBITION: return larger(a->ambition, b->ambition);
    case GCOL_ARMED: return details ? larger(a->armedSoldiers, b->armedSoldiers) : 0;
    case GCOL_MOVEMENT: return larger(a->movePoints, b->movePoints);
    case GCOL_ARMS: {
        const int reveal = m_mode == 3 ? CompareReveal(a, b) : 2;
        if (reveal != 2)
            return reveal;
        return details ? larger(GetGeneralArmsPercent(a), GetGeneralArmsPercent(b)) : 0;
    }
    case GCOL_IDLE: return CompareFlagsForSort(IsGeneralIdle(a), IsGeneralIdle(b), false);
    case GCOL_AVAILABLE: return CompareFlagsForSort(IsGeneralAvailable(a), IsGeneralAvailable(b), false);
    default: return 0;
    }
}

int CGeneralListModel::Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const {
    const int order = CompareUnreversed(a, b, kind);
    return reversed ? -order : order;
}

void CGeneralListModel::SortBy(int32_t kind, bool reversed) {
    // Passes the unreversed comparison because StableSortRows applies the direction itself; using
    // Compare with the same flag would negate twice and cancel the reversal. Ties keep their
    // previous order in both directions.
    StableSortRows(m_rows, reversed, [&](const SRow& a, const SRow& b) { return CompareUnreversed(a, b, kind); });
}

bool CGeneralListModel::OnHeaderClick(int32_t column) {
    // The selection key 999 is no column position, so it is let through ahead of the range check.
    // A rejected click returns before Click and leaves the remembered column and direction alone.
    if (column != kSortBySelection && (column < 0 || column >= m_count))
        return false;
    // Click remembers the position, while SortBy needs the kind stored there. Clicking column 2
    // twice sorts it forward and then reversed; clicking 999 next starts forward again.
    const bool reversed = m_sort.Click(column);
    SortBy(column == kSortBySelection ? kSortBySelection : static_cast<int32_t>(m_kinds[column]), reversed);
    return true;
}

}  // namespace commands
