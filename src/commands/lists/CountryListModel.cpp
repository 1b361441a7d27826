#include "commands/lists/CountryListModel.h"

#include "commands/lists/HeaderSort.h"

#include "app/util/ListSortCompare.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/FlagSortCompare.h"
#include "commands/lists/WarTarget.h"
#include "data/CBgmTitleTable.h"
#include "data/GameTables.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/CommandAvailability.h"
#include "game/CommandEffects.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"

#include <algorithm>
#include <cstdio>

namespace commands {

namespace {

constexpr uint32_t kCountryYesLine = 33;
constexpr uint32_t kTargetLine = 90;
constexpr uint32_t kNoTargetLine = 91;

// Columns that never hide their value.
constexpr uint32_t kOpenCountryColumns = CCOL_NUMBER | CCOL_NAME | CCOL_EMPTY | CCOL_UNDER_ATTACK | CCOL_SCENARIO_NUMBER;

bool IsOwnerRuler(CRunningGame& game, const SCountryData* country, const SGeneralData* general) {
    const SInfluenceData* owner = game.OwnerOf(country);
    return owner != nullptr && general != nullptr && owner->ruler == general;
}

// Owned, not under attack and not of the reference country's owner.
bool IsForeignTargetFrom(const SCountryData* country, const SCountryData* reference) {
    return country->owner != NO_INFLUENCE && !IsCountryUnderAttack(country) &&
           (reference == nullptr || country->owner != reference->owner);
}

bool HasNeighbourOwnedBy(CRunningGame& game, const SCountryData* country, uint8_t owner) {
    for (uint8_t n : country->neighbours)
        if (const SCountryData* neighbour = game.Country(n); neighbour != nullptr && neighbour->owner == owner)
            return true;
    return false;
}

}  // namespace

bool PassesCountryFilter(CRunningGame& game, const SCountryData* c, const SCountryFilter& filter) {
    const SCountryData* cur = filter.reference;
    const uint8_t curOwner = cur != nullptr ? cur->owner : NO_INFLUENCE;
    const SInfluenceData* curInfluence = game.Influence(curOwner);
    const SGeneralData* curRuler = curInfluence != nullptr ? curInfluence->ruler : nullptr;
    const bool owned = c->owner != NO_INFLUENCE;
    const bool sameOwner = owned && c->owner == curOwner;
    const bool attacked = IsCountryUnderAttack(c);
    const bool neighbour = cur != nullptr && IsNeighbourCountry(cur, game.IndexOf(c));
    switch (filter.mode) {
    case 0: return true;
    case 1: return owned;
    case 2: return !owned;
    case 3: return sameOwner;
    case 4: return sameOwner && !attacked;
    case 5: return sameOwner && !attacked && c->governor != curRuler;
    case 6: return owned && c->owner != curOwner && !attacked;
    case 7: return neighbour && !attacked && (!owned || sameOwner);
    case 8: return neighbour && !attacked;
    case 9: return sameOwner && c != cur && !attacked;
    case 10: return IsWarTarget(game, cur, c);
    case 11: return sameOwner && c != cur;
    case 12: return owned && c->owner != curOwner && !attacked && !IsOwnerRuler(game, c, c->governor);
    case 13: return sameOwner && c->governor != curRuler;
    case 14: return sameOwner && (c != cur || CountGeneralsInList(c->governor) != 1);
    case 15: {
        const SCountryData* r = filter.other;
        if (r == nullptr || !owned || c->owner == r->owner || c->owner == curOwner || attacked ||
            IsCountryUnderAttack(r))
            return false;
        return HasNeighbourOwnedBy(game, c, curOwner) && HasNeighbourOwnedBy(game, c, r->owner);
    }
    case 16:
        if (!owned || attacked)
            return false;
        if (c == cur)
            return c->freeGenerals != nullptr;
        if (c->owner != curOwner)
            return !IsOwnerRuler(game, c, c->governor) || CountGeneralsInList(c->governor) > 1;
        return false;
    case 17: return IsForeignTargetFrom(c, cur) && !IsOwnerRuler(game, c, c->governor);
    case 18:
        return IsForeignTargetFrom(c, cur) &&
               (!IsOwnerRuler(game, c, c->governor) || CountGeneralsInList(c->governor) > 1);
    case 19: return IsForeignTargetFrom(c, cur) && HasOurSleeperServing(game, c);
    case 20: return IsForeignTargetFrom(c, cur) && HasOurSleeperFree(game, c);
    case 21:
        return filter.helpingInfluence != nullptr && c->owner == game.IndexOf(filter.helpingInfluence) &&
               CanCountryHelpAtWar(game, c, false);
    default: return false;
    }
}

void CCountryListModel::SetColumns(std::span<const uint32_t> kinds, bool showAll) {
    m_count = static_cast<int32_t>(std::min<size_t>(kinds.size(), kMaxListColumns));
    std::copy_n(kinds.begin(), m_count, m_kinds);
    m_showAll = showAll;
    m_sort.lastColumn = -1;
    m_rows.clear();
}

bool CCountryListModel::Accept(SCountryData* country, const SCountryFilter& filter) {
    if (country == nullptr || !PassesCountryFilter(m_game, country, filter))
        return false;
    return !m_callback || m_callback(m_game.IndexOf(country));
}

bool CCountryListModel::FillGameRows(int32_t mode) { return FillGameRowsFor(m_game.turn.currentCountry, mode); }

bool CCountryListModel::FillGameRowsFor(const SCountryData* reference, int32_t mode) {
    const SCountryFilter filter{mode, reference, m_other, m_helping};
    m_rows.clear();
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
        if (SCountryData* country = m_game.Country(i); Accept(country, filter))
            m_rows.push_back({i, country, false});
    SelectFirstRow();
    return true;
}

bool CCountryListModel::FillInfluenceRows(const SInfluenceData* influence, int32_t mode) {
    const SCountryFilter filter{mode, m_game.turn.currentCountry, m_other, m_helping};
    m_rows.clear();
    int steps = 0;
    for (SCountryData* country = influence != nullptr ? influence->firstCountry : nullptr;
         country != nullptr && steps < COUNTRY_COUNT; country = country->nextCountry, ++steps)
        if (Accept(country, filter))
            m_rows.push_back({m_game.IndexOf(country), country, false});
    SelectFirstRow();
    return true;
}

bool CCountryListModel::FillRows(int32_t mode) {
    m_rows.clear();
    if (mode < 0 || mode > 2) {
        SelectFirstRow();
        return true;
    }
    SGameRecordTables& scenario = GetScenarioTables();
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData* country = &scenario.countries[i];
        const bool owned = country->owner != NO_INFLUENCE;
        if ((mode == 1 && !owned) || (mode == 2 && owned) || (m_callback && !m_callback(i)))
            continue;
        m_rows.push_back({i, country, false});
    }
    SelectFirstRow();
    return true;
}

void CCountryListModel::SelectFirstRow() {
    SortBy(kSortByIndex, false);
    if (!m_rows.empty())
        m_rows.front().selected = true;
}

bool CCountryListModel::IsCountryDetailVisible(const SCountryData* country) const {
    if (m_showAll)
        return true;
    const SInfluenceData* current = m_game.turn.currentInfluence;
    if (current != nullptr && current->firstCountry != nullptr && current->firstCountry->owner == country->owner)
        return true;
    return IsCountryKnown(m_game, m_game.IndexOf(country));
}

bool CCountryListModel::IsHidden(const SCountryData* country, uint32_t kind) const {
    if ((kind & kOpenCountryColumns) != 0)
        return false;
    return IsCountryUnderAttack(country) || !IsCountryDetailVisible(country);
}

std::string CCountryListModel::CellOfKind(const SCountryData* c, uint32_t kind) const {
    return CellOf(c, m_game.IndexOf(c), kind);
}

std::string CCountryListModel::CellOf(const SCountryData* c, int32_t countryNumber, uint32_t kind) const {
    if (c == nullptr)
        return {};
    if (IsHidden(c, kind))
        return kSecretCell;
    char text[64];
    const auto number = [&](int64_t value) { return std::to_string(value); };
    switch (kind) {
    case CCOL_NUMBER:
    case CCOL_SCENARIO_NUMBER:
        std::snprintf(text, sizeof(text), "%2d", static_cast<int>(countryNumber) + 1);
        return text;
    case CCOL_NAME: return PlainName(c->name, sizeof(c->name));
    case CCOL_GOVERNOR:
        return c->governor != nullptr ? PlainName(c->governor->name, sizeof(c->governor->name)) : std::string();
    case CCOL_SOLDIERS: return number(SumCountrySoldiers(c));
    case CCOL_SERVING: return number(CountGeneralsInList(c->governor));
    case CCOL_FREE: return number(CountGeneralsInList(c->freeGenerals));
    case CCOL_RICE: return number(c->rice);
    case CCOL_GOLD: return number(c->gold);
    case CCOL_HORSES: return number(c->horses);
    case CCOL_POPULATION: std::snprintf(text, sizeof(text), "%d00", static_cast<int>(c->population)); return text;
    case CCOL_PEOPLE_LOYALTY: return number(c->peopleLoyalty);
    case CCOL_LAND_VALUE: return number(c->landValue);
    case CCOL_FLOOD_CONTROL: return number(c->floodControl);
    case CCOL_FORTRESS: return number(c->countryByte36);
    case CCOL_RICE_PRICE: return number(c->ricePrice);
    case CCOL_SUPPLY_TARGET:
    case CCOL_WAR_TARGET: {
        if (!IsCountryDelegated(c))
            return kSecretCell;
        const uint8_t target = kind == CCOL_SUPPLY_TARGET ? c->countryByte30 : c->warTarget;
        if (target == NO_COUNTRY)
            return GetMessageText(kNoTargetLine);
        FormatLine(text, sizeof(text), kTargetLine, static_cast<int32_t>(target) + 1);
        return text;
    }
    case CCOL_UNDER_ATTACK: return IsCountryUnderAttack(c) ? GetMessageText(kCountryYesLine) : "";
    case CCOL_UNOWNED: return c->owner == NO_INFLUENCE ? GetMessageText(kCountryYesLine) : "";
    case CCOL_BGM: return GetBgmTitleTable().GetTitle(c->bgm);
    case CCOL_BATTLE_BGM: return GetBgmTitleTable().GetTitle(c->battleBgm);
    default: return {};
    }
}

std::string CCountryListModel::Cell(const SRow& row, int32_t column) const {
    return CellOf(row.country, row.index, KindOf(column));
}

int64_t CCountryListModel::NumberOf(const SCountryData* c, uint32_t kind) const {
    switch (kind) {
    case CCOL_SOLDIERS: return SumCountrySoldiers(c);
    case CCOL_SERVING: return CountGeneralsInList(c->governor);
    case CCOL_FREE: return CountGeneralsInList(c->freeGenerals);
    case CCOL_RICE: return c->rice;
    case CCOL_GOLD: return c->gold;
    case CCOL_HORSES: return c->horses;
    case CCOL_POPULATION: return c->population;
    case CCOL_PEOPLE_LOYALTY: return c->peopleLoyalty;
    case CCOL_LAND_VALUE: return c->landValue;
    case CCOL_FLOOD_CONTROL: return c->floodControl;
    case CCOL_FORTRESS: return c->countryByte36;
    case CCOL_RICE_PRICE: return c->ricePrice;
    case CCOL_BGM: return c->bgm;
    case CCOL_BATTLE_BGM: return c->battleBgm;
    default: return 0;
    }
}

int CCountryListModel::CompareUnreversed(const SRow& ra, const SRow& rb, int32_t kind) const {
    const SCountryData* a = ra.country;
    const SCountryData* b = rb.country;
    if (kind == kSortByIndex)
        return CompareNumbersForSort(ra.index, rb.index, false, false);
    if (kind == kSortBySelection)
        return CompareFlagsForSort(ra.selected, rb.selected, false);
    const uint32_t column = static_cast<uint32_t>(kind);
    // A hidden value goes after a shown one; two hidden ones by number. The free generals compare anyway.
    if (column != CCOL_FREE) {
        const bool ha = IsHidden(a, column);
        const bool hb = IsHidden(b, column);
        if (ha || hb) {
            if (ha != hb)
                return ha ? 1 : -1;
            return CompareNumbersForSort(ra.index, rb.index, false, false);
        }
    }
    switch (column) {
    case CCOL_NAME: return CompareTextForSort(a->name, b->name, false);
    case CCOL_GOVERNOR: {
        const char* ga = a->governor != nullptr ? a->governor->reading : "";
        const char* gb = b->governor != nullptr ? b->governor->reading : "";
        return CompareTextForSort(ga, gb, false);
    }
    case CCOL_SUPPLY_TARGET:
    case CCOL_WAR_TARGET: {
        // Smaller first, none last (255 is the largest number).
        const auto target = [&](const SCountryData* c) {
            if (!IsCountryDelegated(c))
                return int64_t{256};
            return static_cast<int64_t>(column == CCOL_SUPPLY_TARGET ? c->countryByte30 : c->warTarget);
        };
        return CompareNumbersForSort(target(a), target(b), false, false);
    }
    case CCOL_UNDER_ATTACK: return CompareFlagsForSort(IsCountryUnderAttack(a), IsCountryUnderAttack(b), false);
    case CCOL_UNOWNED:
        return CompareFlagsForSort(a->owner == NO_INFLUENCE, b->owner == NO_INFLUENCE, false);
    case CCOL_NUMBER:
    case CCOL_SCENARIO_NUMBER: return CompareNumbersForSort(ra.index, rb.index, true, false);
    case CCOL_EMPTY:
    case CCOL_EMPTY_SECRET: return 0;
    default: return CompareNumbersForSort(NumberOf(a, column), NumberOf(b, column), true, false);
    }
}

int CCountryListModel::Compare(const SRow& a, const SRow& b, int32_t kind, bool reversed) const {
    const int order = CompareUnreversed(a, b, kind);
    return reversed ? -order : order;
}

void CCountryListModel::SortBy(int32_t kind, bool reversed) {
    StableSortRows(m_rows, reversed, [&](const SRow& a, const SRow& b) { return CompareUnreversed(a, b, kind); });
}

bool CCountryListModel::OnHeaderClick(int32_t column) {
    if (column != kSortBySelection && (column < 0 || column >= m_count))
        return false;
    const bool reversed = m_sort.Click(column);
    SortBy(column == kSortBySelection ? kSortBySelection : static_cast<int32_t>(m_kinds[column]), reversed);
    return true;
}

}  // namespace commands
