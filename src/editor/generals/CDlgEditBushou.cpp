/*
 * Runs the dialog that edits one general, either of a scenario or from the registered ones. A
 * click arrives in OnCommand, which opens a picker, a keypad or a generator and hands the result
 * to m_editor; typed text takes the path through OnEditChange. The record lives in m_editor and
 * the panes are a view of it, so after a change Refresh writes them again and UpdateButtons
 * decides which items can be used. Pickers that read the scenario tables need the working copy
 * written there first. OnFrame keeps the face picture and the minimap in step with the record.
 */
#include "editor/generals/CDlgEditBushou.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/Random.h"
#include "data/CEditWorkingData.h"
#include "data/CGeneralValidator.h"
#include "data/FaceAbilityGenerator.h"
#include "data/FacePictures.h"
#include "data/GameTables.h"
#include "data/RandomNames.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/faces/CDlgEditFaceList.h"
#include "editor/generals/CReproduceStore.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorPaneText.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/lists/CDlgEditFamilyList.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "editor/lists/CFamilyTable.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "app/util/Clock.h"
#include "editor/lists/CEditBushouSelect.h"
#include "editor/text/CDlgEditAnyName.h"
#include "orvik_plume/CDlgItemBase.h"
#include "util/FormatText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace orvik_plume;

namespace {

// Item n of the editor is id 0x10000000 + n.
constexpr SDlgItemId kBushouIds[] = {
    {"BTN_KAO", 0x10000001},          {"BTN_NAME", 0x10000002},        {"BTN_KANA", 0x10000003},
    {"BTN_NOURYOKU_0", 0x10000004},   {"BTN_NOURYOKU_1", 0x10000005},  {"BTN_NOURYOKU_2", 0x10000006},
    {"BTN_SEIKAKU_0", 0x10000007},    {"BTN_SEIKAKU_1", 0x10000008},   {"BTN_SEIKAKU_2", 0x10000009},
    {"BTN_SEINEN", 0x1000000a},       {"BTN_JUMYOU", 0x1000000b},      {"BTN_AISHOU", 0x1000000c},
    {"BTN_EXFLAG1", 0x1000000d},      {"BTN_EXFLAG2", 0x1000000e},     {"BTN_EXFLAG3", 0x1000000f},
    {"ED_NAME", 0x10000010},          {"ED_KANA", 0x10000011},         {"ED_NOURYOKU_0", 0x10000012},
    {"ED_NOURYOKU_1", 0x10000013},    {"ED_NOURYOKU_2", 0x10000014},   {"ED_SEIKAKU_0", 0x10000015},
    {"ED_SEIKAKU_1", 0x10000016},     {"ED_SEIKAKU_2", 0x10000017},    {"ED_SEINEN", 0x10000018},
    {"ED_JUMYOU", 0x10000019},        {"ED_AISHOU", 0x1000001a},       {"BTN_STATUS", 0x1000001b},
    {"BTN_COUNTRY", 0x1000001c},      {"BTN_FORCE", 0x1000001d},       {"BTN_CHUSEI", 0x1000001e},
    {"BTN_TOUJOUNEN", 0x1000001f},    {"BTN_TOUJOUSAKI", 0x10000020},  {"BTN_FAMILY", 0x10000021},
    {"BTN_HEI", 0x10000022},          {"BTN_BUKI", 0x10000023},        {"BTN_KUNREN", 0x10000024},
    {"BTN_DEL_TOUJOUSAKI", 0x10000025}, {"BTN_DEL_FAMILY", 0x10000026}, {"BTN_DEL_FORCE", 0x10000027},
    {"ED_CHUSEI", 0x10000028},        {"ED_TOUJOUNEN", 0x10000029},    {"ED_HEI", 0x1000002a},
    {"ED_BUKI", 0x1000002b},          {"ED_KUNREN", 0x1000002c},       {"BTN_READ", 0x1000002d},
    {"BTN_OUTPUT", 0x1000002e},       {"BTN_AUTO_KAO", 0x1000002f},    {"BTN_AUTO_BUNKAN", 0x10000030},
    {"BTN_AUTO_FREE", 0x10000031},    {"BTN_AUTO_BUKAN", 0x10000032},  {"BTN_REPRODUCE", 0x10000033},
    {"BTN_DECIDE", 0x10000034},       {"BTN_MODORU", 0x10000035},
};

// A fixed caption: the pane and the message line shown in it. OnInitDialog fills these once, as
// they do not depend on the record.
struct SLabel {
    const char* pane;
    int32_t line;
};
constexpr SLabel kBushouLabels[] = {
    {"BTN_KAO_TXT", 2396},      {"BTN_NAME_TXT", 2543},      {"BTN_KANA_TXT", 2544},      {"BTN_NOURYOKU_0_TXT", 2545},
    {"BTN_NOURYOKU_1_TXT", 2546}, {"BTN_NOURYOKU_2_TXT", 2547}, {"BTN_STATUS_TXT", 2397},   {"BTN_CHUSEI_TXT", 2552},
    {"BTN_SEIKAKU_0_TXT", 2548}, {"BTN_SEIKAKU_1_TXT", 2549}, {"BTN_SEIKAKU_2_TXT", 2550}, {"BTN_SEINEN_TXT", 2399},
    {"BTN_JUMYOU_TXT", 2400},   {"BTN_AISHOU_TXT", 2401},    {"BTN_TOUJOUNEN_TXT", 2402}, {"BTN_TOUJOUSAKI_TXT", 2403},
    {"BTN_FAMILY_TXT", 2404},   {"BTN_EXFLAG1_TXT", 2414},   {"BTN_EXFLAG2_TXT", 2415},   {"BTN_EXFLAG3_TXT", 2416},
    {"BTN_HEI_TXT", 2551},      {"BTN_BUKI_TXT", 2553},      {"BTN_KUNREN_TXT", 2554},
    {"BTN_FORCE_TXT", 2398},    {"BTN_READ_TXT", 2408},      {"BTN_OUTPUT_TXT", 2409},    {"AUTO_TXT", 2458},
    {"BTN_AUTO_KAO_TXT", 2410}, {"BTN_AUTO_BUNKAN_TXT", 2460}, {"BTN_AUTO_FREE_TXT", 2459}, {"BTN_AUTO_BUKAN_TXT", 2461},
    {"BTN_REPRODUCE_TXT", 2481}, {"TITLE_TXT", 2202},        {"BTN_DECIDE_TXT", 1771},    {"BTN_MODORU_TXT", 1764},
};

// The boxes and their fields' button items.
constexpr int32_t kNumberBoxes[] = {0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x28, 0x29, 0x2a, 0x2b, 0x2c};
// Boxes from this number on belong to scenario fields. Refresh fills 0x1a in both modes but skips
// 0x28 and above for a registered general.
constexpr int32_t kScenarioOnlyBoxes = 0x28;
constexpr int32_t kAppearanceYearBox = 0x29;

// A run of items, both ends included, whose help messages are numbered in the same order, starting
// at help.
struct SHelp {
    int32_t first, last, help;
};
// HelpLine looks here before its switch, so an item added to a range would no longer reach its own
// case there.
constexpr SHelp kHelpLines[] = {
    {0x01, 0x01, 2243}, {0x02, 0x03, 2244}, {0x04, 0x0c, 2245}, {0x0d, 0x0f, 2254}, {0x1b, 0x1e, 2347},
    {0x1f, 0x24, 2351}, {0x2f, 0x2f, 2257},
};

// The format is a message looked up at run time, so the compiler cannot match the arguments to its
// placeholders. Each caller has to pass what its line expects, in order, with strings as C
// strings. The text has to fit the 256-byte buffer.
template <class... Args>
std::string FormatLine(const std::string& format, const Args&... args) {
    char text[256];
    FormatText(text, sizeof text, format.c_str(), args...);
    return text;
}

// Reverses kFirstId + n, so that the tables and switches here can work with small item numbers.
int32_t ItemOf(int32_t id) { return id - CDlgEditBushou::kFirstId; }

}  // namespace

// The editor gets a callback for its questions: it passes a kind and a general, and this dialog
// makes the text and asks. The callback holds this, and BuildConfirmText reads m_editor in turn,
// so it must not be called before m_editor is constructed.
CDlgEditBushou::CDlgEditBushou(int32_t mode, CScreenManager* screens, IEditorData* data, SFaceListFilter& faceFilter)
    : CDialog(LAYOUT_EDIT_BUSHOU, 0),
      m_editor(mode, GetEditWorkingData(),
               [this](int32_t kind, int32_t general) { return AskEditorQuestion(BuildConfirmText(kind, general)); }),
      m_screens(screens), m_data(data), m_faceFilter(faceFilter) {
    SetDlgItemIdList(kBushouIds, static_cast<int32_t>(sizeof(kBushouIds) / sizeof(kBushouIds[0])));
}

// Takes down a minimap that is still up. The member is asked directly, so the mode plays no part
// here.
CDlgEditBushou::~CDlgEditBushou() {
    if (m_minimap.IsShown())
        m_minimap.Show(false);
}

// Does nothing for a registered general, so callers can put the map aside and back without asking
// for the mode.
void CDlgEditBushou::ShowMinimap(bool show) {
    if (m_editor.IsScenario())
        m_minimap.Show(show);
}

std::string CDlgEditBushou::Message(int32_t line) { return Host().GetMessageText(line); }

std::string CDlgEditBushou::GeneralName(int32_t general) {
    // The range is tested before the cast: -1 would otherwise turn into 65535. An index outside 0
    // to 998 gives an empty name, as does a general the working copy does not find.
    if (general < 0 || general >= 999)
        return {};
    const SWorkingGeneral* g = GetEditWorkingData().FindGeneral(static_cast<uint16_t>(general));
    // The name may fill its array with no terminating zero, so the length is bounded by the array
    // size. The other name and reading fields are read the same way.
    return g != nullptr ? std::string(g->name, strnlen(g->name, sizeof(g->name))) : std::string();
}

// Puts together the lines for one question kind from the current record and the general the editor
// names. The result is empty when the kind is not listed or when someone the text must name cannot
// be found.
std::string CDlgEditBushou::BuildConfirmText(int32_t kind, int32_t general) {
    CEditWorkingData& w = GetEditWorkingData();
    const SGeneralData& r = m_editor.Record();
    const std::string own(r.name, strnlen(r.name, sizeof(r.name)));
    const SWorkingCountry* country = w.FindCountry(r.country);
    const std::string countryName = country != nullptr ? std::string(country->name, strnlen(country->name, sizeof(country->name))) : "";
    const std::string g = GeneralName(general);
    auto m = [&](int32_t line) { return Message(line); };
    auto f = [&](int32_t line, const std::string& a) { return FormatLine(Message(line), a.c_str()); };
    const std::string rank = m(m_editor.Rules().IsRuler() ? 27 : 28);
    const std::string yesNo = m(2143);
    // Apart from the last one, these numbered kinds put the passed general's name into their text.
    // With a negative index they return nothing rather than a sentence with a gap where the name
    // belongs.
    const bool needsGeneral = kind == 5 || kind == 7 || (kind >= 8 && kind <= 9) || (kind >= 13 && kind <= 16) || kind == 27;
    if (needsGeneral && general < 0)
        return {};
    std::vector<std::string> lines;
    switch (kind) {
    case 0: case 6: lines = {f(2629, rank), m(2630)}; break;
    case 1: lines = {m(2631), f(2599, own), yesNo}; break;
    case 2: lines = {m(2631), m(2632), yesNo}; break;
    case 3: lines = {m(2631), yesNo}; break;
    case 4: lines = {m(2633), f(2634, countryName), yesNo}; break;
    case 5: lines = {f(2635, g), yesNo}; break;
    case 7: lines = {f(2629, rank), m(2630), f(3108, g)}; break;
    case 8: lines = {f(2636, g), f(2599, own), yesNo}; break;
    case 9: lines = {f(2636, g), m(2632), yesNo}; break;
    case 10: {
        // This kind ignores the passed general and names the ruler found through the country's
        // owner. A missing country, influence or ruler ends it with an empty text.
        const SWorkingInfluence* influence = country != nullptr ? w.FindInfluence(country->owner) : nullptr;
        if (influence == nullptr || w.FindGeneral(influence->ruler) == nullptr)
            return {};
        lines = {f(2635, GeneralName(influence->ruler)), yesNo};
        break;
    }
    case 11: lines = {f(2599, own), yesNo}; break;
    case 12: lines = {m(2632), f(2634, countryName), yesNo}; break;
    case 13: lines = {f(2645, g), yesNo}; break;
    case 14: {
        // Here the influence comes from the record itself, not through the country as in kind 10.
        // If it is missing, the first name stays empty and the question is still built.
        const SWorkingInfluence* influence = w.FindInfluence(r.influence);
        lines = {FormatLine(m(2598), influence != nullptr ? GeneralName(influence->ruler).c_str() : "", g.c_str()), yesNo};
        break;
    }
    case 15: lines = {FormatLine(m(2642), own.c_str(), countryName.c_str()), f(2643, g), f(2644, g), yesNo}; break;
    case 16: lines = {f(2635, g), f(2645, g), yesNo}; break;
    case 17: lines = {f(2637, own), f(2599, own), yesNo}; break;
    case 18: lines = {f(2637, own), m(2632), yesNo}; break;
    case 19: lines = {f(2637, own), yesNo}; break;
    case 20: lines = {m(2646), f(2648, m(2393)), f(2599, own), yesNo}; break;
    case 21: lines = {m(2646), f(2648, m(2393)), m(2632), f(2634, countryName), yesNo}; break;
    case 22: lines = {m(2646), f(2648, m(2393)), yesNo}; break;
    case 23: lines = {m(2647), f(2648, m(2392)), f(2599, own), yesNo}; break;
    case 24: lines = {m(2647), f(2648, m(2392)), m(2632), f(2634, countryName), yesNo}; break;
    case 25: lines = {m(2647), f(2648, m(2392)), yesNo}; break;
    case CGeneralMembershipRules::kFamilyPairQuestion: lines = {f(2638, g), yesNo}; break;
    case CGeneralMembershipRules::kFamilyHeadQuestion: lines = {f(2649, own), yesNo}; break;
    default: return {};
    }
    return JoinQuestionLines(lines);
}

bool CDlgEditBushou::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const bool scenario = m_editor.IsScenario();
    // Group_000 and Group_001 are alternatives, one for each mode. The two groups after them stay
    // hidden until EditNumber shows them for the compatibility field.
    ShowPaneGroup("Group_000", scenario);
    ShowPaneGroup("Group_001", !scenario);
    ShowPaneGroup("Group_002", false);
    ShowPaneGroup("Group_FADE", false);
    for (const SLabel& label : kBushouLabels)
        SetPaneText(label.pane, Message(label.line).c_str());
    // The resting help text of the mode; OnItemMouseLeave puts the same line back.
    SetPaneText("_NARE_TXT", Message(scenario ? 2339 : 2242).c_str());
    if (scenario) {
        // A long name shows on one line, cut, rather than rising over the window's top in two lines.
        SetPaneText("_SCENARIO_TXT_2", OneLinePaneText(GetLayoutSlot(), "_SCENARIO_TXT_2", GetScenarioName()).c_str());
        SetPaneText("_SCENARIO_TXT_0", Message(1955).c_str());
        char year[16];
        std::snprintf(year, sizeof year, "%d", static_cast<int>(GetScenarioStartYear()));
        SetPaneText("_SCENARIO_TXT_1", year);
    }
    // The scenario's own items are not offered to a registered general.
    for (int32_t n : {0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a,
                      0x2b, 0x2c})
        if (CDlgItemBase* item = GetDlgItem(kFirstId + n))
            item->ShowWindow(scenario, false);
    // Refresh and UpdateButtons read the editor's record, so the edit has to begin before they
    // run.
    m_editor.Begin();
    ShowMinimap(true);
    Refresh();
    UpdateButtons();
    return true;
}

// Writes the boxes and value panes from the record and changes nothing in it. The fields common to
// both modes come first; the return in the middle leaves the scenario panes alone for a registered
// general.
void CDlgEditBushou::Refresh() {
    const SGeneralData& r = m_editor.Record();
    const bool scenario = m_editor.IsScenario();
    SetDlgItemText(kFirstId + 0x10, std::string(r.name, strnlen(r.name, sizeof(r.name))).c_str());
    SetDlgItemText(kFirstId + 0x11, std::string(r.reading, strnlen(r.reading, sizeof(r.reading))).c_str());
    for (const int32_t box : kNumberBoxes) {
        if (box >= kScenarioOnlyBoxes && !scenario)
            continue;
        char number[16];
        // The editor knows a number by its button, not by its box, so the box is translated first.
        const uint32_t value = m_editor.GetNumber(BushouNumberBoxButton(box));
        // An appearance year of 0xFFFF means none was set: the box stays empty rather than show the mark.
        if (box == kAppearanceYearBox && value == 0xFFFF)
            number[0] = '\0';
        else
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(value));
        SetDlgItemText(kFirstId + box, number);
    }
    SetPaneText("_EXFLAG1_TXT", Message(r.exFlag1 != 0 ? 33 : 34).c_str());
    SetPaneText("_EXFLAG2_TXT", Message(r.exFlag2 != 0 ? 33 : 34).c_str());
    SetPaneText("_EXFLAG3_TXT", Message(r.exFlag3 != 0 ? 33 : 34).c_str());
    if (!scenario)
        return;
    CEditWorkingData& w = GetEditWorkingData();
    static constexpr int32_t kStatusNames[] = {30, 31, 2391, 2392, 2393};
    // The array has names for status 0 to 4. The test has to come before the index; a higher
    // status empties the pane.
    SetPaneText("_STATUS_TXT", r.status <= 4 ? Message(kStatusNames[r.status]).c_str() : "");
    std::string rank;
    // A new general holds no post yet, so the rules are not asked and the rank stays empty.
    if (m_editor.EditIndex() != CGeneralEditor::kNewGeneral) {
        CGeneralMembershipRules& rules = m_editor.Rules();
        if (rules.IsRuler())
            rank = Message(27);
        else {
            if (rules.IsGovernor())
                rank = Message(28);
            // One general can be both governor and strategist: the two words are then joined by a
            // space. A ruler shows only the ruler's word.
            if (rules.IsStrategist())
                rank += (rank.empty() ? "" : " ") + Message(29);
        }
    }
    SetPaneText("_STATUS_RANK_TXT", rank.c_str());
    const SWorkingCountry* country = w.FindCountry(r.country);
    SetPaneText("_KUNI_TXT", country != nullptr ? std::string(country->name, strnlen(country->name, sizeof(country->name))).c_str()
                                                : Message(1763).c_str());
    const SWorkingInfluence* influence = w.FindInfluence(r.influence);
    const std::string ruler = influence != nullptr ? GeneralName(influence->ruler) : std::string();
    SetPaneText("_FORCE_TXT", !ruler.empty() ? ruler.c_str() : Message(1763).c_str());
    SetPaneText("BTN_DEL_FORCE_TXT", Message(2198).c_str());
    // The order matters: a ruler name that is not empty proves that influence is not null, so its
    // colour can be read. Colour 255 gets no flag.
    const bool flag = !ruler.empty() && influence->colour != 255;
    ShowPane("_FORCE_FLAG", flag);
    if (flag)
        Host().SetPaneColour(GetLayoutSlot(), "_FORCE_FLAG", CScreenManager::RulerColour(influence->colour));
    const int32_t base = m_editor.StartYearBase();
    char text[64];
    // The game counts a general's age as the start year minus the birth year plus one: the same here.
    const int32_t age = base - static_cast<int32_t>(r.birthYear) + 1;
    if (age >= 1 && age <= 99)
        SetPaneText("_SEINEN_TXT", FormatLine(Message(1476), age).c_str(), 33);
    else
        SetPaneText("_SEINEN_TXT", Message(1763).c_str(), 1);
    // The year of birth counts as the first year of life: born in 170 with a lifespan of 50, the
    // last year is 219, in which the age reckoned as above is 50.
    const int32_t death = static_cast<int32_t>(r.birthYear) + r.lifespan - 1;
    if (death >= 1 && death <= 9999) {
        std::snprintf(text, sizeof text, "%d%s", static_cast<int>(death), Message(2395).c_str());
        SetPaneText("_JUMYOU_TXT", text);
    } else {
        SetPaneText("_JUMYOU_TXT", Message(1763).c_str());
    }
    const int32_t appear = static_cast<int32_t>(r.appearYear) - base - 1;
    if (appear >= 1 && appear <= 9999) {
        std::snprintf(text, sizeof text, "%d%s", static_cast<int>(appear), Message(2394).c_str());
        SetPaneText("_TOUJOUNEN_TXT", text, 33);
    } else {
        SetPaneText("_TOUJOUNEN_TXT", Message(1763).c_str(), 1);
    }
    const std::string with = r.appearWith != NO_GENERAL ? GeneralName(r.appearWith) : Message(1763);
    SetPaneText("_TOUJOUSAKI_TXT", with.c_str());
    // A family's id is the index of a general, so that general's name serves as the family's name.
    const std::string family = r.family != NO_GENERAL ? GeneralName(r.family) : Message(1763);
    SetPaneText("_FAMILY_TXT", family.c_str());
    SetPaneText("BTN_DEL_TOUJOUSAKI_TXT", Message(2198).c_str());
    SetPaneText("BTN_DEL_FAMILY_TXT", Message(2198).c_str());
}

// An item the layout does not have is passed over, so callers need not test for it.
void CDlgEditBushou::Enable(int32_t n, bool enable) {
    if (CDlgItemBase* item = GetDlgItem(kFirstId + n))
        item->EnableWindow(enable);
}

// Has to run after each change, since the conditions depend on the record as well as on the
// registered generals and the faces.
void CDlgEditBushou::UpdateButtons() {
    const SGeneralData& r = m_editor.Record();
    // Output needs room for a general, room for a user face and a record that passes the checks.
    // HelpLine tests the same three to say which kind of obstacle there is, so the two must stay
    // alike.
    Enable(0x2e, !IsRegisteredGeneralStoreFull() && !IsUserFaceCountFull() && m_editor.PassesRegistrationChecks());
    Enable(0x2d, CountRegisteredGenerals(false) > 0);
    // An influence of 255 means none, so there is nothing to delete.
    Enable(0x27, r.influence != 255);
    Enable(0x1d, CountActiveInfluences() > 0);
    Enable(0x21, AnyGeneralHasFamily());
    Enable(0x33, m_reproduce != nullptr);
    Enable(0x25, r.appearWith != NO_GENERAL);
    Enable(0x26, r.family != NO_GENERAL);
    // Generating from the face needs a face number the validator accepts; AutoFromFace still copes
    // with pixels it cannot get.
    Enable(0x2f, CGeneralValidator(&r).CheckFace());
    Enable(0x34, m_editor.CanDecide());
}

// Gives the help message of an item, or -1 when it has none. Where a button may be switched off,
// the line depends on the same conditions as in UpdateButtons, so that the user can read why.
int32_t CDlgEditBushou::HelpLine(int32_t n) {
    // Inside a range the message moves on with the item: 0x05 lies in the range from 0x04 and
    // gives 2245 + 1 = 2246. Items 0x02 and 0x03 are the exception and share 2244, as both open
    // the same name entry.
    for (const SHelp& help : kHelpLines)
        if (n >= help.first && n <= help.last)
            return help.help + (help.first == 0x02 ? 0 : n - help.first);
    switch (n) {
    case 0x25: return 2465;
    case 0x26: return 2466;
    case 0x27: return 2464;
    case 0x2d: return CountRegisteredGenerals(false) > 0 ? 2346 : 2237;
    case 0x2e:
        if (IsRegisteredGeneralStoreFull() || IsUserFaceCountFull())
            return 2344;
        return m_editor.PassesRegistrationChecks() ? 2343 : 2345;
    case 0x30: return 2467;
    case 0x31: return 2469;
    case 0x32: return 2468;
    case 0x33: return 2470;
    case 0x34: return m_editor.DecideHelpLine();
    case 0x35: return m_editor.IsScenario() ? 2463 : 2482;
    default: return -1;
    }
}

namespace {

// The tip of item n held under the pointer (0 none) and whether it lies left of the item.
int32_t BushouTipLine(int32_t n, bool& left) {
    // Left is the default, and just the two ranges that set it to false differ. Within a range the
    // tips are numbered like the items: 0x04 gives 3066 + 3 = 3069.
    left = true;
    if (n >= 0x01 && n <= 0x06) {
        left = false;
        return 3066 + (n - 0x01);
    }
    if (n >= 0x07 && n <= 0x0f)
        return 3072 + (n - 0x07);
    if (n >= 0x1b && n <= 0x1e) {
        left = false;
        return 3088 + (n - 0x1b);
    }
    if (n >= 0x1f && n <= 0x24)
        return 3092 + (n - 0x1f);
    switch (n) {
    case 0x2d: return 3086;
    case 0x2e: return 3087;
    case 0x2f: return 3081;
    case 0x30: return 3083;
    case 0x31: return 3082;
    case 0x32: return 3084;
    case 0x33: return 3085;
    default: return 0;
    }
}

// The commands before which the tip is hidden: those that open another screen.
bool HidesTip(int32_t n) {
    // The range from 0x01 includes the number buttons, which open the keypad. The generators 0x2f
    // to 0x32 work in place and keep their tip.
    return (n >= 0x01 && n <= 0x0c) || (n >= 0x1b && n <= 0x24) || n == 0x2d || n == 0x2e || n == 0x33;
}

}  // namespace

void CDlgEditBushou::OnItemMouseOver(int32_t id) {
    bool left = true;
    const int32_t line = BushouTipLine(ItemOf(id), left);
    m_tip.Over(*this, id, line, left);
}

void CDlgEditBushou::OnItemMouseEnter(int32_t id) {
    const int32_t line = HelpLine(ItemOf(id));
    // An item without help leaves the text that is already there.
    if (line >= 0)
        SetPaneText("_NARE_TXT", Message(line).c_str());
}

void CDlgEditBushou::OnItemMouseLeave(int32_t) {
    m_tip.Hide();
    SetPaneText("_NARE_TXT", Message(m_editor.IsScenario() ? 2339 : 2242).c_str());
}

void CDlgEditBushou::OnEditChange(int32_t id) {
    const int32_t n = ItemOf(id);
    CDlgItemBase* item = GetDlgItem(id);
    if (item == nullptr)
        return;
    // Filled with zeros, so the text is empty and terminated even if nothing is copied into it.
    char buffer[64] = {};
    item->GetWindowText(buffer, static_cast<int>(sizeof(buffer)));
    // The flag tells the reading box from the name box. Another item counts only if it is the box
    // of a number button; otherwise the method returns with the record unchanged.
    if (n == 0x10 || n == 0x11)
        m_editor.TypeText(n == 0x11, buffer);
    else if (BushouNumberBoxButton(n) >= 0)
        m_editor.TypeNumber(n, buffer);
    else
        return;
    // Writes the boxes back from the record, so that they show what the editor made of the typing
    // rather than the raw text.
    Refresh();
    UpdateButtons();
}

// Runs one command and then brings the panes and buttons up to date. A completed decide and the
// close command return early instead, as they may have ended the dialog.
void CDlgEditBushou::OnCommand(int32_t id) {
    const int32_t n = ItemOf(id);
    if (HidesTip(n))
        m_tip.Hide();
    SGeneralData& r = m_editor.Record();
    // The lists and the text entry open where the minimap lies.
    const bool mapAside = n == 0x01 || n == 0x02 || n == 0x03 || n == 0x1c || n == 0x1d || n == 0x20 || n == 0x21 || n == 0x2d;
    // The map is put back after the switch. The two cases that return early are not among the
    // mapAside items, so the map cannot stay hidden through them; a new early return must keep to
    // that.
    if (mapAside)
        ShowMinimap(false);
    switch (n) {
    case 0x01: PickFace(); break;
    case 0x02:
    case 0x03: EnterName(); break;
    case 0x0d:
    case 0x0e:
    // Items 0x0d to 0x0f become flags 1 to 3.
    case 0x0f: m_editor.ToggleExFlag(n - 0x0c); break;
    case 0x1b: PickStatus(); break;
    case 0x1c: PickCountry(); break;
    case 0x1d: PickInfluence(); break;
    case 0x20: PickAppearsWith(); break;
    case 0x21: PickFamily(); break;
    case 0x25: m_editor.ClearAppearsWith(); break;
    case 0x26: m_editor.DeleteFamily(); break;
    case 0x27: m_editor.DeleteInfluence(); break;
    case 0x2d: ReadRegistered(); break;
    case 0x2e: OutputToRegistered(); break;
    case 0x2f: AutoFromFace(); break;
    // The argument is the generator's mode, and it does not follow the item order: 0x30 passes 1,
    // 0x31 passes 0 and 0x32 passes 2.
    case 0x30: AutoGenerate(1); break;
    case 0x31: AutoGenerate(0); break;
    case 0x32: AutoGenerate(2); break;
    case 0x33: Reproduce(); break;
    case 0x34:
        // Tested again here, so the command cannot store a record that may not be decided,
        // whatever state the button is in.
        if (!m_editor.CanDecide())
            break;
        m_editor.Decide();
        if (IsRunning())
            EndDialog(IDOK);
        return;
    case 0x35: CloseAsked(false); return;
    default:
        // The item must have a number field without being a box itself: the buttons open the
        // keypad, while the boxes are typed into.
        if (FindBushouNumberField(n) != nullptr && BushouNumberBoxButton(n) < 0)
            EditNumber(n);
        break;
    }
    static_cast<void>(r);
    if (mapAside)
        ShowMinimap(true);
    Refresh();
    UpdateButtons();
}

void CDlgEditBushou::OnCancel() { CloseAsked(true); }

// Common way out for OnCancel, which asks for the sound, and for command 0x35, which does not.
void CDlgEditBushou::CloseAsked(bool withSound) {
    m_tip.Hide();
    if (withSound)
        Host().PlaySe(1);
    // An unchanged record closes without a question. If the user declines, the dialog stays open
    // and the record keeps its changes.
    if (m_editor.Modified() && !AskEditorQuestion(JoinQuestionLines({Message(2533), Message(2143)})))
        return;
    // The editor drops the edit before the dialog ends, and only after the question has been
    // settled.
    m_editor.Cancel();
    if (IsRunning())
        EndDialog(IDCANCEL);
}

void CDlgEditBushou::ShowFace() {
    const uint16_t face = m_editor.Record().faceId;
    // OnFrame calls this again and again. Without this test the face textures would be released
    // and made anew each time.
    if (face == m_shownFace || m_screens == nullptr)
        return;
    // The face cache keeps one picture per number: the editor's own number is made again for a new face.
    constexpr int32_t kEditorFaceCache = 998;
    // The release has to come first: the picture is cached under the fixed number below, so the
    // old face would otherwise remain in its place.
    m_screens->ReleaseFaceTextures();
    // Face numbers from 40000 on are passed as NO_FACE.
    m_screens->SetPaneFaceImage(GetLayoutSlot(), "FACE_STILL", 0, face < 40000 ? face : NO_FACE, 0, 0, kEditorFaceCache);
    m_shownFace = face;
}

void CDlgEditBushou::OnFrame(SMouseSnapshot*) {
    ShowFace();
    // The country is read from the record each time, so a newly picked one reaches the map without
    // a call of its own.
    if (m_editor.IsScenario())
        m_minimap.Update(GetEditWorkingData(), m_editor.Record().country, GetTickMilliseconds());
    // The values drawn later depend on the time the user spent here.
    NextRandom();
}

void CDlgEditBushou::PickFace() {
    // The face list's layout lies below the editor's: the editor steps aside while it is open, so that the
    // list is seen and takes the clicks.
    Host().ShowLayout(GetLayoutSlot(), false, false);
    CDlgEditFaceList list(CDlgEditFaceList::MODE_SELECTION, m_faceFilter, m_screens);
    // Returns when the list is closed. The editor's layout is shown again straight afterwards,
    // before the result is looked at, so a cancelled pick brings it back too.
    const int32_t result = list.DoModal();
    Host().ShowLayout(GetLayoutSlot(), true, false);
    const uint16_t face = list.ChosenFace(result);
    // A value unlike the record's face makes the next ShowFace set the picture again, even if the
    // same face was kept or the list was cancelled.
    m_shownFace = 0xFFFE;
    // 0xFFFF means that no face was chosen.
    if (face != 0xFFFF)
        m_editor.SetFace(face);
}

// Name and reading are edited together, which is why both buttons lead here. They are taken over
// in one call, and only on OK.
void CDlgEditBushou::EnterName() {
    const SGeneralData& r = m_editor.Record();
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_NAME_READING, std::string(r.name, strnlen(r.name, sizeof(r.name))).c_str(),
                          std::string(r.reading, strnlen(r.reading, sizeof(r.reading))).c_str(), 0);
    entry.SetCaption(Message(2212).c_str());
    entry.SetCoverScreens(m_screens);
    if (entry.DoModal() != IDOK)
        return;
    m_editor.SetNameAndReading(entry.GetText(), entry.GetSecondText());
}

void CDlgEditBushou::PickStatus() {
    CDlgEditVersatileMenu menu(2);
    // The menu position is the status value itself, from 0 to GENERAL_STATUS_PENDING, so the
    // menu's order must follow the status numbers.
    for (int32_t status = 0; status <= GENERAL_STATUS_PENDING; ++status)
        menu.SetItemEnabled(status, m_editor.IsStatusChoiceAllowed(status));
    const int result = menu.DoModal();
    const int32_t choice = menu.GetSelectedPosition();
    // The position is checked for range before it is narrowed to a byte; a negative one would turn
    // into a large status.
    if (result != IDCANCEL && choice >= 0 && choice <= GENERAL_STATUS_PENDING)
        m_editor.PickStatus(static_cast<uint8_t>(choice));
}

void CDlgEditBushou::PickFamily() {
    // The family table is read from the scenario copy, which takes the working copy's changes first.
    GetEditWorkingData().ToScenarioTables();
    Host().ShowLayout(GetLayoutSlot(), false, false);
    int32_t picked = -1;
    {
        // The list refers to the table, so the table is declared first and destroyed last. Both
        // are gone before the editor's layout comes back.
        auto table = std::make_unique<CFamilyTable>();
        CDlgEditFamilyList list(*table, GetScenarioTables().generals, m_familySort, false, true);
        if (list.DoModal() == CDlgEditFamilyList::kListId)
            picked = list.GetPickedFamily();
    }
    Host().ShowLayout(GetLayoutSlot(), true, false);
    // This also catches the -1 that stands for no pick, which the cast would turn into 65535.
    if (picked >= 0 && picked < CFamilyTable::kGenerals)
        m_editor.PickFamily(static_cast<uint16_t>(picked));
}

void CDlgEditBushou::EditNumber(int32_t n) {
    const SBushouNumberField* field = FindBushouNumberField(n);
    if (field == nullptr)
        return;
    // The compatibility keypad shows its chart beside it instead of the screen cover.
    const bool compatibility = n == 0x0c;
    if (compatibility) {
        // The chart is shown just while the keypad is open, and hidden again below whether or not
        // a number was entered.
        ShowPaneGroup("Group_002", true);
        ShowPaneGroup("Group_FADE", true);
    }
    SEditorNumberAsk ask;
    ask.caption = Message(field->title);
    ask.minimum = field->minimum;
    ask.maximum = field->maximum;
    // The keypad starts from the current value, with the limits taken from the field's entry.
    ask.initial = m_editor.GetNumber(n);
    ask.owner = this;
    ask.itemId = kFirstId + n;
    ask.cover = compatibility ? nullptr : m_screens;
    const std::optional<uint32_t> value = AskEditorNumber(ask);
    if (compatibility) {
        ShowPaneGroup("Group_002", false);
        ShowPaneGroup("Group_FADE", false);
    }
    // There is no value when the entry was called off, and the record then stays as it is.
    if (value.has_value())
        m_editor.EnterNumber(n, *value);
}

void CDlgEditBushou::PickCountry() {
    // The country list works on the working copy, as the rules do; a click picks the country.
    Host().ShowLayout(GetLayoutSlot(), false, false);
    uint8_t picked = CDlgEditCountrySelect2::kNoCountry;
    {
        CDlgEditCountrySelect2 picker(true);
        picker.SetCaptionKind(1);
        // Only this result counts as a choice. Closing the list in another way leaves kNoCountry,
        // and the record is not touched.
        if (picker.DoModal() == CDlgEditCountrySelect2::kNextId)
            picked = picker.ChosenCountry();
    }
    Host().ShowLayout(GetLayoutSlot(), true, false);
    if (picked != CDlgEditCountrySelect2::kNoCountry)
        m_editor.PickCountry(picked);
}

void CDlgEditBushou::PickInfluence() {
    // The picker reads the scenario tables, not the working copy. Without this step it would miss
    // what has been changed in the working copy since the last transfer.
    GetEditWorkingData().ToScenarioTables();
    Host().ShowLayout(GetLayoutSlot(), false, false);
    CDlgSelectInfluenceNoNew picker(GetScenarioTables());
    const bool picked = picker.DoModal() == CDlgSelectInfluenceNoNew::kListId;
    Host().ShowLayout(GetLayoutSlot(), true, false);
    // Both are needed: the list closed by a pick, and an influence actually chosen.
    if (picked && picker.GetChosenInfluenceId() != CDlgSelectInfluenceNoNew::kNone)
        m_editor.PickInfluence(picker.GetChosenInfluenceId());
}

void CDlgEditBushou::PickAppearsWith() {
    GetEditWorkingData().ToScenarioTables();
    Host().ShowLayout(GetLayoutSlot(), false, false);
    // The sort order starts afresh each time the list is opened, while the scroll position is
    // carried over in m_appearsTop.
    SListSortState sort = kGeneralListSortStart;
    SGameRecordTables& tables = GetScenarioTables();
    CEditBushouSelect select(tables.generals, GENERAL_COUNT, &tables, false, false, sort, 1024);
    select.SetListKind(BUSHOU_LIST_RECORDS);
    select.SetTitle(14, m_appearsTop);
    const bool picked = select.DoModal() == CEditBushouSelect::kListId;
    // Kept after a cancel too, so the list opens next time at the row where the user left it.
    m_appearsTop = select.GetTopRow();
    if (picked && select.GetPickedIndex() != CEditBushouSelect::kNone)
        m_editor.SetAppearsWith(select.GetPickedIndex());
    Host().ShowLayout(GetLayoutSlot(), true, false);
}

void CDlgEditBushou::AutoGenerate(int mode) {
    std::string name, reading;
    // If no name can be made, the old name and reading stay, and the abilities are still
    // generated.
    if (GenerateRandomName(name, reading, false))
        m_editor.SetNameAndReading(name, reading);
    uint8_t values[FACE_ABILITY_COUNT] = {10, 10, 10, 10, 10, 10, 1, 67, 0, 0, 0};
    auto work = std::make_unique<SFaceWorkArea>();
    // No pixels are passed here, so the abilities do not come from the general's picture;
    // AutoFromFace passes them and fixes the mode at 0.
    GenerateAbilitiesFromFace(*work, values, nullptr, mode);
    m_editor.ApplyAbilities(values);
}

void CDlgEditBushou::AutoFromFace() {
    auto pixels = std::make_unique<uint8_t[]>(FACE_PIXEL_BYTES);
    // Without the face's pixels there is nothing to work from, so the record stays unchanged.
    if (!GetFacePixels(pixels.get(), m_editor.Record().faceId))
        return;
    uint8_t values[FACE_ABILITY_COUNT] = {10, 10, 10, 10, 10, 10, 1, 67, 0, 0, 0};
    auto work = std::make_unique<SFaceWorkArea>();
    GenerateAbilitiesFromFace(*work, values, pixels.get(), 0);
    m_editor.ApplyAbilities(values);
}

void CDlgEditBushou::ReadRegistered() {
    Host().ShowLayout(GetLayoutSlot(), false, false);
    // This vector owns the rows the list is given by pointer, so it has to live until the picked
    // record has been copied.
    const std::vector<SGeneralData> registered = LoadRegisteredGeneralsToList();
    SListSortState sort = kGeneralListSortStart;
    CEditBushouSelect select(registered.data(), static_cast<int32_t>(registered.size()), &GetRunningGameTables(), true,
                             false, sort, static_cast<int32_t>(registered.size()));
    select.SetListKind(BUSHOU_LIST_REGISTERED);
    select.SetTitleKind(22);
    if (select.DoModal() == CEditBushouSelect::kListId && select.GetPickedRecord() != nullptr) {
        // The copy goes straight into the record, past the editor's own setters. The change must
        // therefore be marked by hand, or CloseAsked would close without asking.
        CopyGeneralAttributes(&m_editor.Record(), select.GetPickedRecord());
        m_editor.SetModified();
    }
    Host().ShowLayout(GetLayoutSlot(), true, false);
}

void CDlgEditBushou::OutputToRegistered() {
    // Cleared first, so that each way out before the write leaves it false.
    m_outputWritten = false;
    if (!RegisterGeneralFromScenario(m_editor.Record(), GetMainRandom15()))
        return;
    CountRegisteredGenerals(false);
    // Written only after the general has been registered. With no data object the output counts as
    // failed, and the notice says so.
    m_outputWritten = m_data != nullptr && m_data->WriteRegisteredGenerals();
    if (m_screens != nullptr)
        ShowEditorNotice(*m_screens, m_outputWritten ? Message(2563) : GetEditorString(EDITOR_STRING_REGISTER_FAILED), true);
}

void CDlgEditBushou::Reproduce() {
    // Loading comes before the layout is hidden, so this early return has nothing to restore.
    if (m_reproduce == nullptr || m_data == nullptr || !m_reproduce->Load(*m_data))
        return;
    const std::vector<SGeneralData> rows = m_reproduce->CandidateRecords();
    Host().ShowLayout(GetLayoutSlot(), false, false);
    SListSortState sort = kGeneralListSortStart;
    // The last argument is at least 1: no rows give 1, twelve rows give 12.
    CEditBushouSelect select(rows.data(), static_cast<int32_t>(rows.size()), &GetRunningGameTables(), true, false, sort,
                             static_cast<int32_t>(std::max<size_t>(rows.size(), 1)));
    select.SetListKind(BUSHOU_LIST_RECORDS);
    select.SetTitle(4, m_reproduce->TopRow());
    const bool picked = select.DoModal() == CEditBushouSelect::kListId;
    // TopRow gives access to the store's own value, so the scroll position is kept there, after a
    // cancel as well.
    m_reproduce->TopRow() = select.GetTopRow();
    // Unlike in ReadRegistered, the record goes through the editor's own method instead of being
    // copied here.
    if (picked && select.GetPickedRecord() != nullptr)
        m_editor.Reproduce(*select.GetPickedRecord());
    Host().ShowLayout(GetLayoutSlot(), true, false);
}
