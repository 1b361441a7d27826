// The influence editor's rules on small record tables: who may rule, the write-back of an edited influence
// (new influence, officer promoted, a governor of another influence taken with his country after a yes),
// deletion (generals freed, countries released, main enemies cleared), the list's cells and sorts.
#include "editor/influence/InfluenceRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kStartBase = 1500;  // start-year base of the fixture

// Influence 0: ruler 10 governing country 0, strategist 11, officer 12, governor 13 of country 1, officer 14
// in country 0. Influence 1: ruler 20 governing country 2, officer 21 in country 2, governor 22 of country
// 3, strategist 23. Influence 2: ruler 30, no country, main enemy 0. Influence 3 names 1 its main enemy.
// Free general 40 lives in country 4; 41 is a free wise man; 42 is dead.
class InfluenceRules : public ::testing::Test {
protected:
    // Builds the tables in layers: zero bytes, then the "none" values, then the cast of the
    // comment above. The order matters, since General() and Country() overwrite the defaults and
    // LinkCountries() reads the owners that Country() has set.
    void SetUp() override {
        t = std::make_unique<SGameRecordTables>();
        // Zero bytes leave the ruler, strategist and governor pointers null. They are the wrong
        // default for index fields, because 0 is a real influence, country and general, so the
        // loops below put 255 or a NO_ constant there.
        std::memset(static_cast<void*>(t.get()), 0, sizeof(SGameRecordTables));
        for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
            SGeneralData& g = t->generals[n];
            g.faceId = NO_FACE;
            g.family = g.appearWith = NO_GENERAL;
            g.influence = g.country = g.sleeperFor = 255;
            g.status = GENERAL_STATUS_HIDDEN;
            // A birth year after kStartBase gives a negative age at the start, which keeps these
            // filler records out of the candidate searches even where a test changes other fields.
            g.birthYear = 9000;  // far from ruler age: only the fixture's generals are candidates
        }
        for (SInfluenceData& f : t->influences) {
            f.colour = f.mainEnemy = f.courtedAlly = 255;
            f.trust = 50;
        }
        for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
            t->countries[n].owner = 255;
            std::snprintf(t->countries[n].name, sizeof(t->countries[n].name), "C%d", static_cast<int>(n));
        }
        Influence(0, 5, 10, 11);
        Influence(1, 6, 20, 23);
        Influence(2, 7, 30, -1);
        t->influences[2].mainEnemy = 0;
        Country(0, 0, 10);
        Country(1, 0, 13);
        Country(2, 1, 20);
        Country(3, 1, 22);
        for (int n : {10, 11, 12, 14})
            General(n, 0, 0);
        General(13, 0, 1);
        for (int n : {20, 21, 23})
            General(n, 1, 2);
        General(22, 1, 3);
        // Country 5 has no owner, so this ruler stands in a country that his influence does not
        // hold. The strategist and deletion tests rely on that.
        General(30, 2, 5);
        General(40, 255, 4, GENERAL_STATUS_FREE);
        General(41, 255, 4, GENERAL_STATUS_FREE);
        t->generals[41].intellect = 90;
        General(42, 255, 4, GENERAL_STATUS_DEAD);
        // These values are nonzero so that the deletion test can tell a reset field from one that
        // was zero all along.
        for (int n : {10, 11, 12, 13, 14, 20, 21, 22, 23, 30}) {
            t->generals[n].soldiers = 500;
            t->generals[n].training = 60;
            t->generals[n].loyalty = 80;
        }
        // Must come after the Country() calls, because the chains are derived from the owner
        // fields.
        LinkCountries();
    }

    // Stores pointers into the generals table, so the records may be filled in later by General().
    // A negative strategist means none. Trust and main enemy keep the values from SetUp().
    void Influence(int i, uint8_t colour, int ruler, int strategist) {
        SInfluenceData& f = t->influences[i];
        f.colour = colour;
        f.ruler = &t->generals[ruler];
        f.strategist = strategist >= 0 ? &t->generals[strategist] : nullptr;
    }
    // Sets owner and governor only. A test that changes owners after SetUp() has to call
    // LinkCountries() again for the chains to agree.
    void Country(int c, uint8_t owner, int governor) {
        t->countries[c].owner = owner;
        t->countries[c].governor = &t->generals[governor];
    }
    // Makes the general 30 years old at the start (born 1470 with base 1500), inside the accepted
    // ruler ages, and names him by his number so that cell texts such as "G30" can be checked.
    void General(int n, uint8_t influence, uint8_t country, uint8_t status = GENERAL_STATUS_SERVING) {
        SGeneralData& g = t->generals[n];
        g.faceId = static_cast<uint16_t>(n);
        g.influence = influence;
        g.country = country;
        g.status = status;
        g.birthYear = kStartBase - 30;
        std::snprintf(g.name, sizeof(g.name), "G%d", n);
    }
    // The owners' country chains, as a loaded scenario has them.
    void LinkCountries() {
        for (SInfluenceData& f : t->influences)
            f.firstCountry = nullptr;
        // Walks the countries from last to first and pushes each one onto the front of its owner's
        // chain, so a chain ends up in ascending order. For influence 0, country 1 goes in first
        // and then country 0 before it, giving 0, 1.
        for (int c = COUNTRY_COUNT - 1; c >= 0; --c) {
            SCountryData& country = t->countries[c];
            // Unowned countries carry 255, which would index past the influences array below.
            if (country.owner >= INFLUENCE_COUNT)
                continue;
            country.nextCountry = t->influences[country.owner].firstCountry;
            t->influences[country.owner].firstCountry = &country;
        }
    }
    SGeneralData& G(int n) { return t->generals[n]; }

    std::unique_ptr<SGameRecordTables> t;
    // Collects the questions put during a test. It is not cleared between calls, so a second
    // ApplyInfluenceEdit() in the same test appends to it.
    std::vector<SInfluenceMoveQuestion> asked;
    // Stands in for the user's yes or no and keeps a copy of each question. The returned callback
    // holds a pointer to the fixture, so it must not outlive the test.
    InfluenceAsk Answer(bool yes) {
        return [this, yes](const SInfluenceMoveQuestion& q) {
            asked.push_back(q);
            return yes;
        };
    }
};

TEST_F(InfluenceRules, RulerAndStrategistCandidatesFollowAgeStatusAndPost) {
    struct Case {
        int birthOffset;  // age at the start
        uint8_t status;
        // The cases pin both age limits: 0 is refused and 1 accepted, 99 accepted and 100 refused.
        // At a fixed age of 30, statuses 0 and 2 pass while 3 and 4 do not.
        bool ruler;
    } const cases[] = {{0, 1, false}, {1, 1, true}, {99, 1, true}, {100, 1, false}, {30, 2, true}, {30, 3, false},
                       {30, 4, false}, {30, 0, true}};
    for (const Case& c : cases) {
        G(40).birthYear = static_cast<uint16_t>(kStartBase - c.birthOffset);
        G(40).status = c.status;
        EXPECT_EQ(CanBeInfluenceRuler(*t, kStartBase, &G(40), true), c.ruler) << c.birthOffset << " " << int(c.status);
    }
    // The last argument decides whether a general who already rules is turned down: with true
    // ruler 10 is refused, with false he passes.
    EXPECT_FALSE(CanBeInfluenceRuler(*t, kStartBase, &G(10), true));  // already rules
    EXPECT_TRUE(CanBeInfluenceRuler(*t, kStartBase, &G(10), false));
    EXPECT_FALSE(CanBeInfluenceRuler(*t, kStartBase, nullptr, false));
    EXPECT_TRUE(CanBeInfluenceStrategist(*t, kStartBase, &G(41)));
    // The strategist needs enough intellect as well: 90 passed above, 79 is too low.
    G(41).intellect = 79;
    EXPECT_FALSE(CanBeInfluenceStrategist(*t, kStartBase, &G(41)));
}

TEST_F(InfluenceRules, PostsAreClassifiedOnTheTables) {
    // General 10 both rules influence 0 and governs country 0, so the result 0 shows that ruling
    // counts before governing. The codes are 0 ruler, 1 governor, 2 strategist, 3 other, 4 free,
    // and a null general falls under 3.
    EXPECT_EQ(ClassifyInfluencePost(*t, &G(10)), 0);
    EXPECT_EQ(ClassifyInfluencePost(*t, &G(13)), 1);
    EXPECT_EQ(ClassifyInfluencePost(*t, &G(11)), 2);
    EXPECT_EQ(ClassifyInfluencePost(*t, &G(12)), 3);
    EXPECT_EQ(ClassifyInfluencePost(*t, &G(40)), 4);
    EXPECT_EQ(ClassifyInfluencePost(*t, nullptr), 3);
}

TEST_F(InfluenceRules, NewButtonIsRefusedWhenFullOrWithoutCandidate) {
    // -1 means that founding is allowed. The other results name the reason for refusal: 1 when
    // nobody qualifies as ruler, 0 when no influence slot is left.
    EXPECT_EQ(NewInfluenceRefusal(*t, kStartBase), -1);
    EXPECT_EQ(FindFreeInfluence(*t), 3);
    // Only rulers and the dead are of age: no one may found an influence.
    for (int n : {11, 12, 13, 14, 21, 22, 23, 40, 41})
        G(n).birthYear = kStartBase;
    EXPECT_EQ(NewInfluenceRefusal(*t, kStartBase), 1);
    // Gives each slot a ruler of its own, generals 100 to 140, which also replaces the fixture's
    // three influences. With all 41 slots listed there is no free index, hence -1 below.
    for (int i = 0; i < INFLUENCE_COUNT; ++i) {
        General(100 + i, static_cast<uint8_t>(i), 6);
        Influence(i, static_cast<uint8_t>(i), 100 + i, -1);
    }
    EXPECT_EQ(CountListedInfluences(*t), 41);
    EXPECT_EQ(NewInfluenceRefusal(*t, kStartBase), 0);
    EXPECT_EQ(FindFreeInfluence(*t), -1);
}

TEST_F(InfluenceRules, FormFieldsAndDecideGate) {
    const struct {
        int64_t typed;
        uint8_t trust;
    } trust[] = {{0, 0}, {100, 100}, {57, 57}, {250, 100}, {-5, 100}, {101, 100}};
    for (const auto& c : trust)
        EXPECT_EQ(ClampTypedTrust(c.typed), c.trust) << c.typed;

    SInfluenceData edited{};
    // Zero initialisation leaves the ruler null but the colour 0, which is a valid colour, so "no
    // colour" has to be set explicitly.
    edited.colour = 255;
    EXPECT_FALSE(CanDecideInfluence(edited));
    // The help line tells which choice is still open: 2057 for both, or for no record at all, 2055
    // for the colour, 2056 for the ruler. 0 means that nothing is missing, and only then does
    // CanDecideInfluence() agree.
    EXPECT_EQ(DecideHelpLine(nullptr), 2057);
    EXPECT_EQ(DecideHelpLine(&edited), 2057);
    edited.ruler = &G(40);
    EXPECT_EQ(DecideHelpLine(&edited), 2055);
    edited.ruler = nullptr;
    edited.colour = 3;
    EXPECT_EQ(DecideHelpLine(&edited), 2056);
    edited.ruler = &G(40);
    EXPECT_EQ(DecideHelpLine(&edited), 0);
    EXPECT_TRUE(CanDecideInfluence(edited));

    const std::array<bool, 60> used = UsedInfluenceColours(*t);
    EXPECT_TRUE(used[5] && used[6] && used[7]);
    EXPECT_FALSE(used[0] || used[8]);
}

TEST_F(InfluenceRules, CellsNameRulersAndEnemies) {
    const SInfluenceData* two = &t->influences[2];
    EXPECT_EQ(FormatInfluenceField(*t, two, 0, "-", "Y", "N"), "");
    // The colour is padded to two characters, hence the leading blank.
    EXPECT_EQ(FormatInfluenceField(*t, two, 1, "-", "Y", "N"), " 7");
    EXPECT_EQ(FormatInfluenceField(*t, two, 2, "-", "Y", "N"), "G30");
    EXPECT_EQ(FormatInfluenceField(*t, two, 3, "-", "Y", "N"), "-");
    EXPECT_EQ(FormatInfluenceField(*t, two, 4, "-", "Y", "N"), "50");
    EXPECT_EQ(FormatInfluenceField(*t, two, 5, "-", "Y", "N"), "N");
    t->influences[2].influenceByte2 = 1;
    EXPECT_EQ(FormatInfluenceField(*t, two, 6, "-", "Y", "N"), "Y");
    // The enemy cell shows the name of the enemy influence's ruler, not an index: influence 2 has
    // enemy 0, whose ruler is G10.
    EXPECT_EQ(FormatInfluenceField(*t, two, 7, "-", "Y", "N"), "G10");
    EXPECT_EQ(FormatInfluenceField(*t, &t->influences[0], 7, "-", "Y", "N"), "-");
    // 41 is the first index past the influence table. It must read as "no enemy" and not be looked
    // up.
    t->influences[0].mainEnemy = 41;
    EXPECT_EQ(FormatInfluenceField(*t, &t->influences[0], 7, "-", "Y", "N"), "-");
    EXPECT_EQ(FormatInfluenceField(*t, nullptr, 2, "-", "Y", "N"), "");
}

TEST_F(InfluenceRules, EnemyColumnSortsByNameWithNoneLast) {
    t->influences[1].mainEnemy = 2;  // G30
    t->influences[0].mainEnemy = 1;  // G20
    std::vector<SInfluenceRow> rows = ListInfluenceRows(*t);
    ASSERT_EQ(rows.size(), 3u);
    rows.push_back(rows[0]);  // a fourth row without enemy
    rows[3].number = 3;
    // Copying the whole record gives the extra row a ruler and colour, leaving the missing enemy
    // as the difference that matters for the enemy sort. The row's record pointer has to be moved
    // as well, since it still points at influence 0.
    t->influences[3] = t->influences[2];
    t->influences[3].mainEnemy = 255;
    rows[3].record = &t->influences[3];
    t->influences[2].mainEnemy = 0;  // G10
    const auto order = [&](int32_t key, bool reversed) {
        std::vector<SInfluenceRow> sorted = rows;
        // The comparison returns a signed number, so "less than zero" turns it into the ordering
        // that std::stable_sort expects.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const SInfluenceRow& a, const SInfluenceRow& b) {
            return CompareInfluenceRows(*t, a, b, key, reversed) < 0;
        });
        std::vector<int32_t> numbers;
        for (const SInfluenceRow& r : sorted)
            numbers.push_back(r.number);
        return numbers;
    };
    // Enemy names by row are G20 for 0, G30 for 1, G10 for 2 and none for 3, so ascending order is
    // 2, 0, 1, 3. Reversing turns the whole list round, which brings the row without an enemy to
    // the front.
    EXPECT_EQ(order(128, false), (std::vector<int32_t>{2, 0, 1, 3}));
    EXPECT_EQ(order(128, true), (std::vector<int32_t>{3, 1, 0, 2}));
    // The running number starts reversed: smaller first.
    EXPECT_EQ(order(-1, true), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(order(1, false), (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST_F(InfluenceRules, FreeGeneralFoundsANewInfluenceKeepingHisCountry) {
    // A leftover value in the free slot, to show that MakeNewInfluence() resets the record instead
    // of handing it out as it was.
    t->influences[3].trust = 7;
    const int32_t free = MakeNewInfluence(*t);
    ASSERT_EQ(free, 3);
    EXPECT_EQ(t->influences[free].colour, 255);
    EXPECT_EQ(t->influences[free].trust, 50);
    EXPECT_EQ(t->influences[free].mainEnemy, 255);
    // Edits are made on a copy and reach the tables through ApplyInfluenceEdit(). The copy must be
    // taken after MakeNewInfluence(), or it would carry the slot's old contents.
    SInfluenceData edited = t->influences[free];
    edited.ruler = &G(40);
    edited.colour = 9;
    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, free, Answer(false)));
    // A free general brings no country along, so no question is put and the prepared "no" has no
    // effect.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(G(40).influence, free);
    EXPECT_EQ(G(40).status, GENERAL_STATUS_SERVING);
    EXPECT_EQ(G(40).country, 4);
    // The ruler stays in country 4, but founding an influence there does not claim the country.
    EXPECT_EQ(t->countries[4].owner, 255);
    EXPECT_EQ(t->influences[free].ruler, &G(40));
    EXPECT_EQ(t->influences[free].colour, 9);
}

TEST_F(InfluenceRules, OfficerReplacingTheRulerGovernsHisCountry) {
    SInfluenceData edited = t->influences[0];
    edited.ruler = &G(12);
    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, 0, Answer(false)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(t->countries[0].governor, &G(12));
    EXPECT_EQ(t->influences[0].ruler, &G(12));
    EXPECT_EQ(G(10).influence, 0);  // the former ruler stays
}

TEST_F(InfluenceRules, GovernorOfAnotherInfluenceAsRulerIsAskedAndBringsHisCountry) {
    SInfluenceData edited = t->influences[0];
    edited.ruler = &G(22);
    const SInfluenceTablesSnapshot* before = nullptr;
    SInfluenceTablesSnapshot snapshot;
    // Taken before the refused edit, so that the byte comparison below can prove that a "no"
    // leaves countries and generals exactly as they were.
    snapshot.Take(*t);
    before = &snapshot;
    EXPECT_FALSE(ApplyInfluenceEdit(*t, &edited, 0, Answer(false)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].strategist);
    EXPECT_EQ(asked[0].general, &G(22));
    EXPECT_EQ(asked[0].country, 3);
    // The count includes the governor himself, as general 22 is the only one serving in country 3.
    EXPECT_EQ(asked[0].servingCount, 1);
    EXPECT_EQ(std::memcmp(before->countries.data(), t->countries, sizeof(t->countries)), 0);
    EXPECT_EQ(std::memcmp(before->generals.data(), t->generals, sizeof(t->generals)), 0);
    EXPECT_EQ(t->influences[0].ruler, &G(10));

    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, 0, Answer(true)));
    EXPECT_EQ(G(22).influence, 0);
    EXPECT_EQ(t->countries[3].owner, 0);
    // The influence keeps the land it had: country 3 is added to country 0, not exchanged for it.
    EXPECT_EQ(t->countries[0].owner, 0);
    EXPECT_EQ(t->influences[0].ruler, &G(22));
}

TEST_F(InfluenceRules, GovernorAsStrategistBringsHisCountryAndTheRulerMovesThere) {
    // The ruler of influence 2 owns no country: he moves into the new strategist's country and governs it.
    SInfluenceData edited = t->influences[2];
    edited.strategist = &G(13);
    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, 2, Answer(true)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].strategist);
    EXPECT_EQ(asked[0].country, 1);
    EXPECT_EQ(G(13).influence, 2);
    EXPECT_EQ(t->countries[1].owner, 2);
    EXPECT_EQ(G(30).country, 1);
    // The ruler takes over the governor's post from general 13, who brought the country and is now
    // strategist.
    EXPECT_EQ(t->countries[1].governor, &G(30));
}

TEST_F(InfluenceRules, StrategistOfAnotherInfluenceLosesThatPost) {
    SInfluenceData edited = t->influences[0];
    edited.strategist = &G(23);
    // General 23 governs nothing, so he changes influence without a question, and even a prepared
    // "no" does not stop the edit. He moves to country 0, where the ruler is.
    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, 0, Answer(false)));
    EXPECT_EQ(t->influences[1].strategist, nullptr);
    EXPECT_EQ(t->influences[0].strategist, &G(23));
    EXPECT_EQ(G(23).influence, 0);
    EXPECT_EQ(G(23).country, 0);
    EXPECT_EQ(ApplyInfluenceEdit(*t, nullptr, 0, Answer(true)), false);
    // 41 is one past the last influence, and like a null record it makes the call return false.
    EXPECT_EQ(ApplyInfluenceEdit(*t, &edited, 41, Answer(true)), false);
}

TEST_F(InfluenceRules, DeletingFreesEveryGeneralAndReleasesCountries) {
    DeleteInfluences(*t, {0});
    for (int n : {10, 11, 12, 13, 14}) {
        EXPECT_EQ(G(n).status, GENERAL_STATUS_FREE) << n;
        EXPECT_EQ(G(n).influence, 255) << n;
        EXPECT_EQ(G(n).soldiers, 0) << n;
        EXPECT_EQ(G(n).training, 0) << n;
        EXPECT_EQ(G(n).loyalty, 0) << n;
    }
    for (int c : {0, 1}) {
        EXPECT_EQ(t->countries[c].owner, 255) << c;
        EXPECT_EQ(t->countries[c].governor, nullptr) << c;
    }
    EXPECT_EQ(t->influences[0].ruler, nullptr);
    EXPECT_EQ(t->influences[0].colour, 255);
    EXPECT_EQ(t->influences[2].mainEnemy, 255);  // pointed at the deleted influence
    EXPECT_EQ(G(20).influence, 1);                // others untouched
    EXPECT_EQ(t->countries[2].owner, 1);
}

TEST_F(InfluenceRules, DeletingReleasesACountryItsOwnerLeftWithoutGovernor) {
    // Country 6 belongs to influence 1 but nobody governs it: once the influence is gone, no country may
    // still name it as owner.
    t->countries[6].owner = 1;
    t->countries[6].governor = nullptr;
    // The owner was changed by hand, so the chains are rebuilt to include country 6 before the
    // deletion.
    LinkCountries();
    DeleteInfluences(*t, {1});
    EXPECT_EQ(t->countries[6].owner, 255);
    for (const SCountryData& country : t->countries)
        EXPECT_NE(country.owner, 1);
}

TEST_F(InfluenceRules, DeletingFreesTheMembersOfAnInfluenceWithoutCountries) {
    // Influence 2 owns no country, so its members cannot be found by way of its land. They have to
    // be found by the influence number in their own records.
    General(31, 2, 5);
    DeleteInfluences(*t, {2});
    EXPECT_EQ(G(31).influence, 255);
    EXPECT_EQ(G(31).status, GENERAL_STATUS_FREE);
    EXPECT_EQ(G(30).influence, 255);
}

TEST_F(InfluenceRules, SnapshotRestoresAllThreeTables) {
    SInfluenceTablesSnapshot a;
    a.Take(*t);
    DeleteInfluences(*t, {0, 1});
    a.Restore(*t);
    // The restored pointer still fits because the tables stay at the same address and only their
    // contents are put back.
    EXPECT_EQ(t->influences[0].ruler, &G(10));
    EXPECT_EQ(G(13).status, GENERAL_STATUS_SERVING);
    EXPECT_EQ(t->countries[3].owner, 1);
}

}  // namespace

// The game follows the influences' country chains: after a write-back or a deletion each owned country is on
// its owner's chain (the ruler's own first) and on no other.
TEST_F(InfluenceRules, CountryChainsFollowTheOwnersAfterAWriteBackAndADeletion) {
    LinkCountries();
    const auto chainsMatchOwners = [&] {
        for (int i = 0; i < INFLUENCE_COUNT; ++i) {
            int onChain = 0;
            // The counter bounds the walk in case the chain loops. It then stops at COUNTRY_COUNT
            // + 1, which can't equal the number of owned countries, so a loop is reported as a
            // mismatch.
            for (const SCountryData* c = t->influences[i].firstCountry; c != nullptr && onChain <= COUNTRY_COUNT;
                 c = c->nextCountry, ++onChain)
                if (c->owner != i)
                    return false;
            int owned = 0;
            for (const SCountryData& country : t->countries)
                owned += country.owner == i ? 1 : 0;
            // Each link was checked for its owner above, so equal counts mean that no owned
            // country is missing from the chain.
            if (owned != onChain)
                return false;
        }
        return true;
    };
    // A new influence whose ruler is influence 1's governor of country 3: the country comes with him.
    const int32_t index = MakeNewInfluence(*t);
    // Stops the test here when no slot is free, since -1 would index before the table in the next
    // line.
    ASSERT_GE(index, 0);
    SInfluenceData edited = t->influences[index];
    edited.ruler = &G(22);
    edited.colour = 30;
    ASSERT_TRUE(ApplyInfluenceEdit(*t, &edited, index, Answer(true)));
    ASSERT_EQ(t->countries[3].owner, index);
    EXPECT_EQ(t->influences[index].firstCountry, &t->countries[3]) << "the new influence is not without land";
    EXPECT_TRUE(chainsMatchOwners());

    // Influence 1 has already lost country 3, so this deletion releases country 2 and must leave
    // the new influence's chain intact.
    DeleteInfluences(*t, {1});
    EXPECT_EQ(t->influences[1].firstCountry, nullptr);
    EXPECT_TRUE(chainsMatchOwners());
}
