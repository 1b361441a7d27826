// The general editor's record: decide keeps the changes in the scenario copy, cancel restores the working
// copy's snapshot and the scenario copy with it; typed numbers are clamped; a name with a control byte is
// never accepted; the registered generals are stored and a failed write is told.
#include "data/CEditWorkingData.h"
#include "data/CGeneralValidator.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/GameTables.h"
#include "data/PackedRecords.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/generals/CGeneralEditor.h"
#include "editor/generals/CReproduceStore.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/kit/IEditorData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The tests drive a CGeneralEditor without any screen: the fixture writes one general into the
// scenario tables, Open loads him into an editor, and the results are read back from the editor's
// record, the working copy or the scenario copy. The later tests go through the registered store
// and the reproduction list, with a stub in place of the file layer. The tables, working copy and
// store are reached through global accessors and outlive a test, so each test sets up what it
// depends on. Ages are counted from this base: born in 170, general 4 is 30.
constexpr uint16_t kEditorBase = 200;

class CGeneralEditorTest : public ::testing::Test {
protected:
    // Also called by hand inside loops, so it must bring the scenario tables back to the same
    // state however often it runs. It leaves the registered store and the running game's tables
    // alone; tests that use those prepare them themselves.
    void SetUp() override {
        SGameRecordTables& tables = GetScenarioTables();
        // Zero bytes are not an empty scenario: an owner of 0 would mean influence 0. The loops
        // that follow therefore put the real empty marks in.
        std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
        for (auto& g : tables.generals)
            ClearGeneralRecord(g);
        for (auto& c : tables.countries) {
            c.owner = 255;
        }
        // A free general of 30 in country 3, which has no owner. Name, reading and face are all
        // filled in, so he passes the registration checks until a test spoils one of them.
        SGeneralData& g = tables.generals[4];
        std::strcpy(g.name, "Bexa");
        std::strcpy(g.reading, "ABC");
        g.faceId = 5;
        g.status = GENERAL_STATUS_FREE;
        g.intellect = 40;
        g.birthYear = kEditorBase - 30;
        g.country = 3;
        SetScenarioStartYearBase(kEditorBase);
    }
    // Any question from the rules fails the test at once, and the answer given is no. Passing this
    // to an editor is itself a check that the edits made there ask nothing.
    static CGeneralMembershipRules::Ask NoQuestions() {
        return [](int32_t kind, int32_t) {
            ADD_FAILURE() << "unexpected question " << kind;
            return false;
        };
    }
    static CGeneralMembershipRules::Ask Answer(bool yes) {
        return [yes](int32_t, int32_t) { return yes; };
    }
    // The record and the index have to be in place before Begin, since the editing session starts
    // from them. Directly afterwards Modified() is expected to be false.
    void Open(CGeneralEditor& editor, uint16_t index) {
        GetScenarioGeneral(index, editor.Record());
        editor.SetEditIndex(index);
        editor.Begin();
    }
};

TEST_F(CGeneralEditorTest, DecideKeepsTheChangesAndCancelRestoresTheSnapshot) {
    for (const bool decide : {true, false}) {
        // The deciding pass leaves intellect 90 and the new name in the scenario copy, so the
        // cancelling pass needs the original general put back first.
        SetUp();
        CGeneralEditor editor(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), Answer(true));
        Open(editor, 4);
        ASSERT_FALSE(editor.Modified());
        // Button 0x04 is the intellect and 0x0a the birth year, as the checks on the record
        // further down show.
        EXPECT_TRUE(editor.EnterNumber(0x04, 90));
        editor.TypeText(false, "Corvathen");
        // Born after the start: the rules set him aside until he appears.
        EXPECT_TRUE(editor.EnterNumber(0x0a, kEditorBase + 5));
        // Born in 205 against a start of 200, he turns pending in the working copy before anything
        // is decided. Cancel therefore has a status to undo as well as the values entered.
        EXPECT_EQ(GetEditWorkingData().FindGeneral(4)->status, GENERAL_STATUS_PENDING);
        EXPECT_TRUE(editor.Modified());
        if (decide)
            editor.Decide();
        else
            editor.Cancel();
        // Read afresh from the scenario copy, because the editor's own record would not show
        // whether the decision or the cancel got through.
        SGeneralData after{};
        GetScenarioGeneral(4, after);
        EXPECT_EQ(after.intellect, decide ? 90 : 40) << decide;
        EXPECT_STREQ(after.name, decide ? "Corvathen" : "Bexa") << decide;
        EXPECT_EQ(after.birthYear, decide ? kEditorBase + 5 : kEditorBase - 30) << decide;
        EXPECT_EQ(after.status, decide ? GENERAL_STATUS_PENDING : GENERAL_STATUS_FREE) << decide;
        EXPECT_EQ(GetEditWorkingData().FindGeneral(4)->intellect, decide ? 90 : 40) << decide;
    }
}

// EnterNumber in the first test turned a birth year of 205 into a pending status; TypeNumber only
// clamps and stores. NoQuestions fails the test if the rules are consulted after all.
TEST_F(CGeneralEditorTest, TypedNumbersAreClampedAndPassNoRules) {
    CGeneralEditor editor(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    // Text boxes and number buttons have separate numbers for the same value: box 0x18 and button
    // 0x0a both mean the birth year. The limits differ by value, 1 to 9999 for the birth year and
    // 1 to 100 for the intellect, while box 0x28 accepts 0. Text without digits is not ignored:
    // "abc" replaces the 100 left by "101" with 1.
    const struct {
        int32_t box;
        const char* text;
        int32_t button;
        uint32_t value;
    } cases[] = {
        {0x18, "0", 0x0a, 1},          {0x18, "123456", 0x0a, 9999}, {0x18, "-5", 0x0a, 9999},
        {0x12, "0", 0x04, 1},          {0x12, "101", 0x04, 100},     {0x19, "100", 0x0b, 99},
        {0x2a, "20000", 0x22, 10000},  {0x28, "0", 0x1e, 0},         {0x12, "abc", 0x04, 1},
    };
    for (const auto& c : cases) {
        editor.TypeNumber(c.box, c.text);
        EXPECT_EQ(editor.GetNumber(c.button), c.value) << c.text;
    }
    // A typed birth year of 9,999 set him far after the start without a question; the record shows it.
    EXPECT_EQ(GetEditWorkingData().FindGeneral(4)->status, GENERAL_STATUS_FREE);
}

TEST_F(CGeneralEditorTest, ClearingTheCompanionIsNoModification) {
    CGeneralEditor editor(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    editor.SetAppearsWith(7);
    EXPECT_TRUE(editor.Modified());
    // A second editor is needed because the first already counts as modified after
    // SetAppearsWith(7) and could not show that clearing leaves the flag alone.
    CGeneralEditor other(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), NoQuestions());
    Open(other, 4);
    other.ClearAppearsWith();
    EXPECT_FALSE(other.Modified());
    EXPECT_EQ(GetEditWorkingData().FindGeneral(4)->appearWith, NO_GENERAL);
}

TEST_F(CGeneralEditorTest, RegistrationChecksOnlyNameReadingAndFace) {
    CGeneralEditor editor(GENERAL_EDIT_REGISTERED, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    editor.Record().birthYear = 1;  // far beyond the age limit: only a scenario cares
    editor.Record().soldiers = 500;
    EXPECT_TRUE(editor.CanDecide());
    // The help line follows the first check that fails: 2242 when he can be decided, 2261 for the
    // face, and 2259 for the name in the next test.
    EXPECT_EQ(editor.DecideHelpLine(), 2242);
    editor.SetFace(40000);
    EXPECT_FALSE(editor.CanDecide());
    EXPECT_EQ(editor.DecideHelpLine(), 2261);
}

// The name is checked when deciding as well as when typing, since a record can be filled without
// passing through TypeText. The literals are split after \x1b because a hex escape takes in every
// hex digit that follows, and C01B would be swallowed by it.
TEST_F(CGeneralEditorTest, ANameWithAControlByteIsNeverAccepted) {
    CGeneralEditor editor(GENERAL_EDIT_REGISTERED, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    // Straight into the record, as a damaged scenario or store could bring it.
    std::strcpy(editor.Record().name, "A\x1b" "C01B");
    EXPECT_FALSE(editor.CanDecide());
    EXPECT_FALSE(editor.PassesRegistrationChecks());
    EXPECT_EQ(editor.DecideHelpLine(), 2259);
    // Typed, the control byte is dropped.
    editor.TypeText(false, "A\x1b" "C01B");
    EXPECT_STREQ(editor.Record().name, "AC01B");
    EXPECT_TRUE(editor.CanDecide());
}

TEST_F(CGeneralEditorTest, StatusChoicesFollowTheAge) {
    CGeneralEditor editor(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    // The rows sit on both sides of each limit. At 97 everything but serving is open, at 98 only
    // state 3 is left; at -1 a general may still be free, at -2 (born in 202) only dead or
    // pending.
    const struct {
        int32_t age;  // start-year base minus birth year
        bool free, dead, pending;
    } cases[] = {{30, true, true, true}, {97, true, true, true}, {98, false, true, false}, {-1, true, true, true},
                 {-2, false, true, true}};
    for (const auto& c : cases) {
        // Written straight into the record, so no birth-year rule changes the status in between
        // and each row tests the age alone.
        editor.Record().birthYear = static_cast<uint16_t>(kEditorBase - c.age);
        EXPECT_EQ(editor.IsStatusChoiceAllowed(1), c.free) << c.age;
        EXPECT_EQ(editor.IsStatusChoiceAllowed(2), c.free) << c.age;
        EXPECT_EQ(editor.IsStatusChoiceAllowed(3), c.dead) << c.age;
        EXPECT_EQ(editor.IsStatusChoiceAllowed(4), c.pending) << c.age;
        // Country 3 has no influence: serving is never offered.
        EXPECT_FALSE(editor.IsStatusChoiceAllowed(0)) << c.age;
    }
}

// Stands in for the file layer. Only the table reset and the registered write have a result a test
// can steer; the other calls answer false, 0 or empty.
class WriteCountingData : public IEditorData {
public:
    bool ListScenarios(std::vector<SScenarioListEntry>&) override { return false; }
    bool LoadBuiltInScenario(int32_t) override { return false; }
    bool LoadUserScenario(const std::string&) override { return false; }
    bool StartScenarioSave(const std::string&) override { return false; }
    bool IsSaveBusy() override { return false; }
    bool GetSaveResult() override { return false; }
    bool DeleteUserScenario(const std::string&) override { return false; }
    uint64_t CurrentUserId() override { return 0; }
    std::string NewScenarioFileName() override { return {}; }
    // Reports success without touching the tables, so the built-in generals a test has put into
    // GetRunningGameTables() are still there when the store loads them.
    bool ResetRunningGameTables() override { return builtInReadable; }
    bool WriteRegisteredGenerals() override {
        // Counted before the result is returned, so a failed write counts too.
        ++writes;
        return writeWorks;
    }
    int writes = 0;
    bool writeWorks = true;
    bool builtInReadable = true;
};

TEST_F(CGeneralEditorTest, StoredGeneralsTakeTheFirstFreeSlotAndAFailedWriteIsTold) {
    GetRegisteredGeneralStore().ResetGenerals();
    // Every slot is marked free so that the first free one is known to be slot 0.
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
        SetRegisteredGeneralUsed(slot, false);
    WriteCountingData files;
    SGeneralData record{};
    GetScenarioGeneral(4, record);
    EXPECT_EQ(StoreRegisteredGeneral(record, kNewRegisteredGeneral, files), ERegisterResult::Stored);
    // The same record again is accepted and takes slot 1; duplicates are not refused.
    EXPECT_EQ(StoreRegisteredGeneral(record, kNewRegisteredGeneral, files), ERegisterResult::Stored);
    EXPECT_EQ(DeleteRegisteredGenerals({0}, files), ERegisterResult::Stored);
    std::strcpy(record.name, "Third");
    files.writeWorks = false;
    EXPECT_EQ(StoreRegisteredGeneral(record, kNewRegisteredGeneral, files), ERegisterResult::WriteFailed);
    // Two stores, one deletion and the failed store: each operation writes once.
    EXPECT_EQ(files.writes, 4);
    // The list is indexed by slot and keeps empty ones. "Third" is in it although its write
    // failed, so WriteFailed does not mean the change was taken back in memory.
    const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
    EXPECT_STREQ(list[0].name, "Third");  // the freed slot is taken again
    EXPECT_STREQ(list[1].name, "Bexa");
    EXPECT_TRUE(IsGeneralEmpty(list[2]));
    EXPECT_EQ(CountRegisteredGenerals(false), 2);
    // A birth-year shift keeps every year inside 1..9,999.
    record.birthYear = 9995;
    files.writeWorks = true;
    // An explicit slot number overwrites that slot instead of looking for a free one, so slot 1
    // now holds the birth year 9995.
    EXPECT_EQ(StoreRegisteredGeneral(record, 1, files), ERegisterResult::Stored);
    EXPECT_EQ(ShiftRegisteredBirthYears({0, 1}, 10, files), ERegisterResult::Stored);
    // 9995 + 10 would be 10005 and is held at 9999, while slot 0 moves from 170 to 180.
    EXPECT_EQ(LoadRegisteredGeneralsToList()[1].birthYear, 9999);
    EXPECT_EQ(LoadRegisteredGeneralsToList()[0].birthYear, kEditorBase - 30 + 10);
}

}  // namespace

namespace {

// The birth-year rule, the status choices and the validator agree on the age limits: whatever state a birth
// year leads to, the general passes the age checks that decide him.
TEST_F(CGeneralEditorTest, BirthYearRulesAndChecksAgreeOnTheAgeLimits) {
    // The range runs past both limits, 97 to 98 and -1 to -2, with birth years from 204 down to
    // 99.
    for (int32_t age = -4; age <= 101; ++age) {
        SetUp();
        CGeneralEditor editor(GENERAL_EDIT_SCENARIO, GetEditWorkingData(), Answer(true));
        Open(editor, 4);
        const auto year = static_cast<uint16_t>(kEditorBase - age);
        ASSERT_TRUE(editor.EnterNumber(0x0a, year)) << age;
        const CGeneralValidator check(&editor.Record());
        EXPECT_TRUE(check.CheckAgeLimit()) << age;
        EXPECT_TRUE(check.CheckBirthNotLate()) << age;
        for (uint8_t status = 0; status <= 4; ++status) {
            if (!editor.IsStatusChoiceAllowed(status))
                continue;
            // A copy, because the editor's record must keep the status the birth-year rule gave it
            // while the remaining choices are tried.
            SGeneralData chosen = editor.Record();
            chosen.status = status;
            EXPECT_TRUE(CGeneralValidator(&chosen).CheckAgeLimit()) << age << " " << int{status};
            // Dead at the start is offered whatever the age; for a general not yet born the decide button's
            // help line then names the birth check.
            if (status != GENERAL_STATUS_DEAD || age >= -1) {
                EXPECT_TRUE(CGeneralValidator(&chosen).CheckBirthNotLate()) << age << " " << int{status};
            }
        }
    }
}

}  // namespace

namespace {

// Candidate numbers run through the registered slots first and the built-in generals after them,
// so kRegistered + 0 is built-in general 0. Built-in generals 1 to 3 each have one defect, in
// name, face or reading, and must all be left out.
TEST_F(CGeneralEditorTest, ReproductionOffersOnlyWholeGeneralsAndCopiesThem) {
    GetRegisteredGeneralStore().ResetGenerals();
    WriteCountingData files;
    SGeneralData registered{};
    GetScenarioGeneral(4, registered);
    registered.lifespan = 77;
    ASSERT_EQ(StoreRegisteredGeneral(registered, kNewRegisteredGeneral, files), ERegisterResult::Stored);
    SGameRecordTables& builtIn = GetRunningGameTables();
    for (SGeneralData& g : builtIn.generals)
        ClearGeneralRecord(g);
    builtIn.generals[0] = registered;
    std::strcpy(builtIn.generals[0].name, "Keld");
    builtIn.generals[1] = registered;
    std::strcpy(builtIn.generals[1].name, "K\x1b" "C01");  // a mark-up escape in the name
    builtIn.generals[2] = registered;
    builtIn.generals[2].faceId = 40000;  // no face
    builtIn.generals[3] = registered;
    builtIn.generals[3].reading[0] = '\0';  // no reading

    CReproduceStore store;
    EXPECT_TRUE(store.Candidates().empty());
    files.builtInReadable = false;
    // If the built-in tables cannot be read the whole load fails: even the registered general
    // stored above is not offered.
    EXPECT_FALSE(store.Load(files));
    EXPECT_TRUE(store.Candidates().empty());
    files.builtInReadable = true;
    ASSERT_TRUE(store.Load(files));
    EXPECT_EQ(store.Candidates(), (std::vector<uint32_t>{0, CReproduceStore::kRegistered}));

    CGeneralEditor editor(GENERAL_EDIT_REGISTERED, GetEditWorkingData(), NoQuestions());
    Open(editor, 4);
    // Lifespan and soldiers are set to values the source does not have, so a copied field (77) can
    // be told from a kept one (321).
    editor.Record().lifespan = 10;
    editor.Record().soldiers = 321;
    editor.Reproduce(*store.Record(CReproduceStore::kRegistered));
    EXPECT_STREQ(editor.Record().name, "Keld");
    EXPECT_EQ(editor.Record().lifespan, 77);
    EXPECT_EQ(editor.Record().soldiers, 321);  // not his own: kept
    EXPECT_TRUE(editor.Modified());
}

}  // namespace

namespace {

// Every whole general of the store is offered, the 9,999 registered and the 999 built-in ones together.
TEST_F(CGeneralEditorTest, ReproductionOffersAllTheStoresWholeGenerals) {
    GetRegisteredGeneralStore().ResetGenerals();
    WriteCountingData files;
    SGeneralData whole{};
    GetScenarioGeneral(4, whole);
    ASSERT_EQ(StoreRegisteredGeneral(whole, kNewRegisteredGeneral, files), ERegisterResult::Stored);
    CRegisteredGeneralStore& registered = GetRegisteredGeneralStore();
    uint32_t first = 0;
    // Looks up the slot the store chose rather than assuming it.
    while (first < CReproduceStore::kRegistered && !registered.IsSlotUsed(first))
        ++first;
    // With no used slot, first would equal kRegistered and the read that follows would go past the
    // last slot.
    ASSERT_LT(first, CReproduceStore::kRegistered);
    // The packed bytes are copied out because the loop also writes to the slot they come from.
    std::vector<uint8_t> packed(registered.GetGeneralSlot(first), registered.GetGeneralSlot(first) + PACKED_GENERAL_SIZE);
    for (uint32_t slot = 0; slot < CReproduceStore::kRegistered; ++slot) {
        registered.SetGeneralSlot(slot, packed.data());
        // Bytes and used mark are set separately; a slot needs both to count as a stored general.
        registered.SetSlotUsed(slot, true);
    }
    for (SGeneralData& g : GetRunningGameTables().generals)
        g = whole;
    CReproduceStore store;
    ASSERT_TRUE(store.Load(files));
    EXPECT_EQ(store.CandidateRecords().size(), size_t{CReproduceStore::kRecords});
    // The store outlives the test, and left full it would have no free slot for a later one.
    GetRegisteredGeneralStore().ResetGenerals();
}

}  // namespace
