/*
 * Composes the strategist's spoken advice from numbered message lines, general names and country
 * numbers. ComposeStrategistAdvice draws a mode and runs topic helpers, which collect candidates,
 * pick one at random and build a sentence; when no topic applies, a stock line is given. The
 * generals are gathered in the game's shared candidate list, which each new collection overwrites,
 * so a pick must be used before collecting again. A helper changes the caller's words only when it
 * returns true, and the mode that tries several topics depends on this.
 */
#include "commands/advice/StrategistWords.h"

#include "util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/StrategistAdvice.h"
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"

#include <cstdio>

namespace commands {

namespace {

constexpr size_t kWordsSize = 256;
constexpr uint32_t kPoolNoTopicLoyal[] = {105, 106, 109};
constexpr uint32_t kPoolNoTopicRivals[] = {117, 118, 119};
constexpr uint32_t kPoolAdvisedAlready[] = {157, 158};
constexpr uint32_t kPoolOwnSleepers[] = {122, 123};
// Indexed by the test that found the general instead of being drawn: 125 goes with loyalty, 126
// with intellect and 127 with power.
constexpr uint32_t kPoolOtherGeneral[] = {125, 126, 127};
constexpr uint32_t kPoolFlagged[] = {148, 149};
constexpr uint32_t kNeighbourReportFirst = 130;
constexpr uint32_t kCountryLead = 128;
constexpr uint32_t kWeakCountryLead = 138;
constexpr uint32_t kCountrySuffix = 71;
constexpr uint32_t kGeneralOfCountry = 129;
constexpr uint32_t kDisloyalOwn = 124;
constexpr uint32_t kAmbitious = 146;
constexpr uint32_t kDutiless = 145;
constexpr uint32_t kRivalAnd = 142;
constexpr uint32_t kRivalFirst = 143;
constexpr uint32_t kRivalSecond = 144;
// Only the high four bits of busy count: 0x10 matches, 0x0F does not.
constexpr uint8_t kBusyTurnedMask = 0xF0;

// The words being put together: bounded, cut at a character boundary.
struct SWords {
    char text[kWordsSize] = {};
    void Line(uint32_t line) { AppendText(text, sizeof(text), GetMessageText(line)); }
    void Name(const SGeneralData* general) {
        char name[32];
        CopyNameAsPlainText(name, sizeof(name), general->name, sizeof(general->name));
        AppendText(text, sizeof(text), name);
    }
    void Number(uint32_t value) {
        // A 32-bit value has at most 10 digits, so they fit with the terminator.
        char digits[12];
        std::snprintf(digits, sizeof(digits), "%u", value);
        AppendText(text, sizeof(text), digits);
    }
};

SGeneralData* Candidate(CRunningGame& game, uint32_t index) { return game.lists.candidates[index]; }

// Tries two of the four report kinds, the drawn one and the one after it modulo 4, so start 3
// tries 3 and then 0. For each kind the neighbours are walked in list order and the first foreign
// one that fits is reported. False therefore does not mean that the two untried kinds would have
// failed too.
bool AdviseNeighbourCountry(CRunningGame& game, SWords& words) {
    SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return false;
    CollectNeighbourCountries(game, country);
    const uint32_t start = RandBelow(game, 4);
    for (uint32_t step = 0; step < 2; ++step) {
        const uint32_t kind = (start + step) % 4;
        for (SCountryData** it = game.lists.neighbours; *it != nullptr; ++it) {
            SCountryData* neighbour = *it;
            if (!IsForeignTargetCountry(game, neighbour))
                continue;
            bool hit = false;
            switch (kind) {
            // Less rice than half the soldiers: with 10000 soldiers, 4999 rice hits and 5000 does
            // not. The cast makes the comparison signed, so a rice value below zero still counts
            // as less.
            case 0: hit = neighbour->rice < static_cast<int64_t>(SumCountrySoldiers(neighbour) / 2); break;
            // Our troops are below half of the neighbour's, rounded down: against 101 hundreds, 49
            // hits and 50 does not.
            case 1: hit = GetCountryTroopsInHundreds(country) < GetCountryTroopsInHundreds(neighbour) / 2; break;
            // The reverse case asks for less than a third: with 100 of ours the limit is 33, so a
            // neighbour with 32 hits and one with 33 does not.
            case 2: hit = GetCountryTroopsInHundreds(neighbour) < GetCountryTroopsInHundreds(country) / 3; break;
            default: {
                uint32_t serving = 0;
                for (const SGeneralData* g = neighbour->governor; g != nullptr; g = g->next)
                    ++serving;
                hit = serving >= 20;
                break;
            }
            }
            if (!hit)
                continue;
            const uint32_t coin = RandBelow(game, 2);
            SWords made;
            made.Line(kind == 2 && coin == 0 ? kWeakCountryLead : kCountryLead);
            // Country numbers count from 0 in the data and are spoken from 1.
            made.Number(game.IndexOf(neighbour) + 1u);
            made.Line(kCountrySuffix);
            made.Line(kNeighbourReportFirst + kind * 2 + coin);
            words = made;
            return true;
        }
    }
    return false;
}

// Draws one influence and one test, then names a random general who fits. There is no second try
// with another influence or test, so this can fail although another draw would have found
// somebody.
bool AdviseOtherInfluenceGeneral(CRunningGame& game, SWords& words) {
    const int count = CollectInfluences(game, false, false);
    if (count <= 0)
        return false;
    // A passed 70 percent roll selects 0, low loyalty. Otherwise the draw of 0 or 1 is raised by
    // one to select intellect (1) or power (2).
    const uint32_t predicate = RollPercent(game, 70) ? 0 : RandBelow(game, 2) + 1;
    SInfluenceData* influence = game.lists.influences[RandMod(game, static_cast<uint32_t>(count))];
    const int found = CollectOwnGeneralsMatching(game, influence, [predicate](const SGeneralData& g) {
        if (predicate == 0)
            return g.loyalty <= 50;
        if (predicate == 1)
            return g.intellect > 94;
        return g.power > 94;
    });
    if (found <= 0)
        return false;
    SGeneralData* general = Candidate(game, RandBelowWord(game, static_cast<uint32_t>(found)));
    SWords made;
    made.Line(kCountryLead);
    // The lookup skips countries under attack just as the collection did, so both walk the same
    // part of the chain.
    made.Number(FindCountryOfOwnGeneral(game, influence, general) + 1u);
    made.Line(kGeneralOfCountry);
    made.Name(general);
    made.Line(kPoolOtherGeneral[predicate]);
    words = made;
    return true;
}

// A strategist who is himself a sleeper, or has a high bit set in busy, says nothing here, so he
// never reports on men in his own state. Otherwise such men are looked for first, and generals
// with loyalty of 50 or less are named only when there are none.
bool AdviseOwnSleepers(CRunningGame& game, const SGeneralData* strategist, SWords& words) {
    if (strategist == nullptr || (strategist->flags & GENERAL_FLAG_SLEEPER) != 0 ||
        (strategist->busy & kBusyTurnedMask) != 0)
        return false;
    const SInfluenceData* own = game.turn.currentInfluence;
    int found = CollectOwnGeneralsMatching(game, own, [](const SGeneralData& g) {
        return (g.flags & GENERAL_FLAG_SLEEPER) != 0 || (g.busy & kBusyTurnedMask) != 0;
    });
    SWords made;
    if (found > 0) {
        made.Name(Candidate(game, RandMod(game, static_cast<uint32_t>(found))));
        made.Line(kPoolOwnSleepers[RandMod(game, 2)]);
        words = made;
        return true;
    }
    found = CollectOwnGeneralsMatching(game, own, [](const SGeneralData& g) { return g.loyalty <= 50; });
    if (found <= 0)
        return false;
    made.Name(Candidate(game, RandBelowWord(game, static_cast<uint32_t>(found))));
    made.Line(kDisloyalOwn);
    words = made;
    return true;
}

bool AdviseOwnMatching(CRunningGame& game, const std::function<bool(const SGeneralData&)>& predicate,
                       uint32_t line, SWords& words) {
    const int found = CollectOwnGeneralsMatching(game, game.turn.currentInfluence, predicate);
    if (found <= 0)
        return false;
    SWords made;
    made.Name(Candidate(game, RandMod(game, static_cast<uint32_t>(found))));
    made.Line(line);
    words = made;
    return true;
}

bool AdviseFlaggedGenerals(CRunningGame& game, SWords& words) {
    const int found = CollectOwnGeneralsMatching(game, game.turn.currentInfluence, [](const SGeneralData& g) {
        return (g.flags & GENERAL_FLAG_DOOMED) != 0;
    });
    if (found <= 0)
        return false;
    SWords made;
    made.Name(Candidate(game, RandMod(game, static_cast<uint32_t>(found))));
    made.Line(kPoolFlagged[RandMod(game, 2)]);
    words = made;
    return true;
}

// Names the ruler of the given influence together with the ruler of its main enemy. mainEnemy is
// an index into the influence table, so values from INFLUENCE_COUNT up are turned away before the
// lookup. Nothing is said if either one is the current influence, is wandering or has no ruler.
bool AdviseRivalRulers(CRunningGame& game, SInfluenceData* first, SWords& words) {
    const SInfluenceData* current = game.turn.currentInfluence;
    if (first == nullptr || first == current || first->mainEnemy >= INFLUENCE_COUNT)
        return false;
    SInfluenceData* second = &game.Tables().influences[first->mainEnemy];
    if (second == current || second->ruler == nullptr || first->ruler == nullptr || IsWanderingInfluence(first) ||
        IsWanderingInfluence(second))
        return false;
    SWords made;
    // The order of the names decides the closing line: 143 when the given influence's ruler comes
    // first, 144 when his enemy does. Names and line have to be changed together.
    if (RollPercent(game, 50)) {
        made.Name(first->ruler);
        made.Line(kRivalAnd);
        made.Name(second->ruler);
        made.Line(kRivalFirst);
    } else {
        made.Name(second->ruler);
        made.Line(kRivalAnd);
        made.Name(first->ruler);
        made.Line(kRivalSecond);
    }
    words = made;
    return true;
}

// Discards whatever the words held. The line is a position in the pool, so the caller's draw must
// stay below that pool's size, 2 or 3.
void StockReply(SWords& words, const uint32_t* pool, uint32_t line) {
    words = SWords{};
    words.Line(pool[line]);
}

}  // namespace

// Refills the candidate list from its start, walking each country's serving list from the governor
// on. A null influence gives an empty list and 0, and the list is ended with a null in every case.
int CollectOwnGeneralsMatching(CRunningGame& game, const SInfluenceData* influence,
                               const std::function<bool(const SGeneralData&)>& predicate) {
    int count = 0;
    if (influence != nullptr) {
        for (SCountryData* country = influence->firstCountry; country != nullptr; country = country->nextCountry) {
            if (IsCountryUnderAttack(country))
                continue;
            for (SGeneralData* general = country->governor; general != nullptr; general = general->next) {
                // The break leaves only this country's list. Later countries stop at the same test
                // on their first general, so the count stays at the limit and further matches are
                // dropped.
                if (count >= CANDIDATE_LIST_SIZE)
                    break;
                if (!IsRuler(game, general) && predicate(*general))
                    game.lists.candidates[count++] = general;
            }
        }
    }
    game.lists.candidates[count] = nullptr;
    return count;
}

uint8_t FindCountryOfOwnGeneral(CRunningGame& game, const SInfluenceData* influence, const SGeneralData* general) {
    if (influence == nullptr)
        return NO_COUNTRY;
    for (const SCountryData* country = influence->firstCountry; country != nullptr; country = country->nextCountry)
        if (!IsCountryUnderAttack(country) && IsGeneralServingIn(general, country))
            return game.IndexOf(country);
    return NO_COUNTRY;
}

// Without a current influence the result stays at its defaults, with no draw made and no flag set.
SStrategistWords ComposeStrategistAdvice(CRunningGame& game, SGeneralData* strategist) {
    SStrategistWords result;
    SInfluenceData* influence = game.turn.currentInfluence;
    if (influence == nullptr)
        return result;
    // Read before this talk can set the flag, so it tells of earlier talks only.
    const bool advised = (influence->flags & INFLUENCE_FLAG_ADVICE_GIVEN) != 0;
    const auto markAdvised = [influence] { influence->flags |= INFLUENCE_FLAG_ADVICE_GIVEN; };
    result.mode = ChooseAdviceMode(RandBelow(game, 100), strategist);
    SWords words;
    switch (result.mode) {
    case 0: {
        // The loyalty roll stands last, so it is made only for a strategist who has not yet been
        // heard. A failed roll leaves the flag clear, and asking again brings a new mode and a new
        // roll.
        if (advised || strategist == nullptr || !RollPercent(game, strategist->loyalty)) {
            StockReply(words, kPoolAdvisedAlready, RandMod(game, 2));
            break;
        }
        // Every topic is tried; the last one that found something speaks.
        const uint32_t start = RandBelow(game, 3);
        bool any = false;
        // With start 2 the topics run 2, 0, 1. If 2 and 0 find something and 1 does not, the words
        // of 0 are given, because a failed topic leaves the earlier words alone.
        for (uint32_t i = 0; i < 3; ++i) {
            bool spoke = false;
            switch ((start + i) % 3) {
            case 0: spoke = AdviseNeighbourCountry(game, words); break;
            case 1: spoke = AdviseOtherInfluenceGeneral(game, words); break;
            default: spoke = AdviseOwnSleepers(game, strategist, words); break;
            }
            if (spoke) {
                markAdvised();
                any = true;
            }
        }
        if (!any)
            StockReply(words, kPoolAdvisedAlready, RandMod(game, 2));
        break;
    }
    case 1: {
        if (advised) {
            StockReply(words, kPoolAdvisedAlready, RandMod(game, 2));
            break;
        }
        // Doomed generals take precedence. Only when there are none does a 50 percent roll open
        // one of two further topics, ambition of 80 or more or duty of 50 or less.
        bool spoke = AdviseFlaggedGenerals(game, words);
        if (!spoke && RollPercent(game, 50)) {
            if (RandMod(game, 2) == 0)
                spoke = AdviseOwnMatching(game, [](const SGeneralData& g) { return g.ambition >= 80; }, kAmbitious, words);
            else
                spoke = AdviseOwnMatching(game, [](const SGeneralData& g) { return g.duty <= 50; }, kDutiless, words);
        }
        if (!spoke)
            StockReply(words, kPoolNoTopicLoyal, RandMod(game, 3));
        // Set after the stock line too, unlike mode 0, where only a topic that spoke sets it.
        markAdvised();
        break;
    }
    default: {
        if (advised) {
            StockReply(words, kPoolAdvisedAlready, RandMod(game, 2));
            break;
        }
        bool spoke = false;
        const int count = CollectInfluences(game, false, false);
        if (count > 0) {
            SInfluenceData* rival = game.lists.influences[RandMod(game, static_cast<uint32_t>(count))];
            if (rival->mainEnemy != 255)
                spoke = AdviseRivalRulers(game, rival, words);
        }
        if (!spoke)
            StockReply(words, kPoolNoTopicRivals, RandMod(game, 3));
        markAdvised();
        break;
    }
    }
    result.text = words.text;
    return result;
}

}  // namespace commands
