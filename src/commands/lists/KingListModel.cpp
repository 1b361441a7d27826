/*
 * Lists influences through their rulers: it gathers the candidates, drops those that fail the
 * requested flags, and supplies cell texts and sorting for the rest. Two viewpoints are in play:
 * alliance is judged from the influence whose turn it is, while hostility is read toward the
 * reference influence given to SetColumns. Fill stores its flags because the later human mark
 * depends on them. Sorting works on the rows already collected.
 */
#include "commands/lists/KingListModel.h"

#include "commands/lists/HeaderSort.h"

#include "app/util/ListSortCompare.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/FlagSortCompare.h"
#include "game/CRunningGame.h"
#include "game/CommandAvailability.h"
#include "game/GameDataOps.h"
#include "game/WorkingLists.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kAllyNameLine = 4;
constexpr uint32_t kNoHumanHostilityLine = 1763;
constexpr uint32_t kKingYesLine = 33;

}  // namespace

// Dropping the rows and the remembered column together means a new layout starts empty, and its
// first header click sorts forward.
void CKingListModel::SetColumns(const SInfluenceData* reference, std::span<const uint32_t> kinds) {
    m_reference = reference;
    m_count = static_cast<int32_t>(std::min<size_t>(kinds.size(), kMaxListColumns));
    std::copy_n(kinds.begin(), m_count, m_kinds);
    m_sort.lastColumn = -1;
    m_rows.clear();
}

// The current influence is not its own ally, and with no current influence nobody is one.
bool CKingListModel::IsAlly(const SInfluenceData* influence) const {
    const SInfluenceData* current = m_game.turn.currentInfluence;
    return current != nullptr && influence != current && IsAlliedWith(m_game, current, influence);
}

bool CKingListModel::Fill(uint32_t flags) {
    m_flags = flags;
    m_rows.clear();
    // Asking for wandering influences brings in the current one as well, even without its own
    // flag.
    const bool withCurrent = (flags & (KFILTER_WITH_CURRENT | KFILTER_WITH_WANDERING)) != 0;
    const int count = CollectInfluences(m_game, withCurrent, (flags & KFILTER_WITH_WANDERING) != 0);
    const SInfluenceData* current = m_game.turn.currentInfluence;
    for (int i = 0; i < count; ++i) {
        SInfluenceData* influence = m_game.lists.influences[i];
        const bool ally = IsAlly(influence);
        // The flags combine, so a row must satisfy each one that is set; asking for allies and
        // non-allies together leaves the list empty.
        if ((flags & KFILTER_RECEIVES_ENVOY) != 0 && !CanRulerReceiveEnvoy(m_game, influence))
            continue;
        if ((flags & KFILTER_ALLIES) != 0 && !ally)
            continue;
        if ((flags & KFILTER_NON_ALLIES) != 0 && ally)
            continue;
        if ((flags & KFILTER_JOINT_FRONT) != 0 && !(ally && CanProposeJointFrontTo(m_game, influence)))
            continue;
        // Testing ally first also guards the call: IsAlly is false without a current influence, so
        // current is never null when it is passed on here.
        if ((flags & KFILTER_CAN_HELP) != 0 &&
            !(ally && CanRequestHelpFrom(m_game, current, influence)))
            continue;
        // The index is the influence's own number, not its position in the collected list, so the
        // sort below orders by influence number.
        m_rows.push_back({m_game.IndexOf(influence), influence, false});
    }
    SortBy(kSortByIndex, false);
    return true;
}

// Depends on the flags of the latest Fill: in a list made without wandering influences, no row is
// marked, even for a human player.
bool CKingListModel::IsMarkedHuman(const SRow& row) const {
    return (m_flags & KFILTER_WITH_WANDERING) != 0 && IsHumanInfluence(m_game, row.influence);
}

std::string CKingListModel::Cell(const SRow& row, int32_t column) const {
    const SInfluenceData* influence = row.influence;
    char text[64];
    switch (KindOf(column)) {
    case KCOL_RULER: {
        if (influence->ruler == nullptr)
            return {};
        char name[32];
        CopyNameAsPlainText(name, sizeof(name), influence->ruler->name, sizeof(influence->ruler->name));
        // The name is made plain before it goes into the ally line, so that only the line's own
        // mark-up can take effect.
        if (m_allyMark && IsAlly(influence)) {
            FormatLine(text, sizeof(text), kAllyNameLine, static_cast<const char*>(name));
            return text;
        }
        return name;
    }
    case KCOL_HOSTILITY: {
        // A game played only by the computer has no human to be hostile to, so a fixed message
        // replaces the number.
        if (IsAllComputerGame(m_game))
            return GetMessageText(kNoHumanHostilityLine);
        const uint8_t toward = m_game.IndexOf(m_reference);
        // The reference may have no valid number, and the check keeps it from indexing past the
        // hostility array; the cell is then empty.
        return toward < INFLUENCE_COUNT ? std::to_string(influence->hostility[toward]) : std::string();
    }
    case KCOL_TRUST: return std::to_string(influence->trust);
    // The column marks the exception: it says yes when the ruler cannot receive an envoy and stays
    // blank otherwise.
    case KCOL_NO_ENVOY: return CanRulerReceiveEnvoy(m_game, influence) ? "" : GetMessageText(kKingYesLine);
    default: return {};
    }
}

int CKingListModel::CompareUnreversed(const SRow& a, const SRow& b, int32_t kind) const {
    switch (kind) {
    case kSortByIndex: return CompareNumbersForSort(a.index, b.index, false, false);
    case kSortBySelection: return CompareFlagsForSort(a.selected, b.selected, false);
    case KCOL_RULER: {
        // An influence without a ruler takes part with an empty reading, so the missing record is
        // never dereferenced.
        const char* ra = a.influence->ruler != nullptr ? a.influence->ruler->reading : "";
        const char* rb = b.influence->ruler != nullptr ? b.influence->ruler->reading : "";
        return CompareTextForSort(ra, rb, false);
    }
    case KCOL_HOSTILITY: {
        const uint8_t toward = m_game.IndexOf(m_reference);
        // Without a valid reference number all rows tie, and the stable sort keeps the order they
        // had.
        if (toward >= INFLUENCE_COUNT)
            return 0;
        return CompareNumbersForSort(a.influence->hostility[toward], b.influence->hostility[toward], true, false);
    }
    case KCOL_TRUST: return CompareNumbersForSort(a.influence->trust, b.influence->trust, true, false);
    case KCOL_NO_ENVOY:
        // Both flags are negated to match the cell, which puts the rows showing yes first.
        return CompareFlagsForSort(!CanRulerReceiveEnvoy(m_game, a.influence), !CanRulerReceiveEnvoy(m_game, b.influence),
                                   false);
    default: return 0;
    }
}

int CKingListModel::Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const {
    const int order = CompareUnreversed(a, b, kind);
    return reversed ? -order : order;
}

void CKingListModel::SortBy(int32_t kind, bool reversed) {
    // The direction goes to StableSortRows alone, so the comparison given to it must stay
    // unreversed.
    StableSortRows(m_rows, reversed, [&](const SRow& a, const SRow& b) { return CompareUnreversed(a, b, kind); });
}

bool CKingListModel::OnHeaderClick(int32_t column) {
    // Range-checking here keeps the m_kinds lookup below valid; the selection key is exempt
    // because it never reaches that array.
    if (column != kSortBySelection && (column < 0 || column >= m_count))
        return false;
    const bool reversed = m_sort.Click(column);
    SortBy(column == kSortBySelection ? kSortBySelection : static_cast<int32_t>(m_kinds[column]), reversed);
    return true;
}

}  // namespace commands
