/*
 * Runs a two-page wizard: a list of generals, then the details of the selected one. The list page
 * fills its rows when it is initialised and selects the first. Next is passed to the sheet, and
 * OnWizardNext lets the page change only while a general is selected. The detail page keeps no
 * selection of its own: it holds a reference to the list page and reads the general from it
 * whenever it becomes active.
 */
#include "commands/info/CGeneralInfoWizard.h"

#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IMessageBoxServices.h"

#include <algorithm>
#include <string>

namespace commands {

namespace {

constexpr uint32_t kNoneLine = 1763;
constexpr uint32_t kRulerLine = 27;

constexpr uint32_t kInfoCancelLine = 1764;
constexpr uint32_t kInfoBackLine = 1765;
constexpr int32_t kInfoNoCancelButton = 101;

std::string InfoNumber(uint32_t value) { return std::to_string(value); }

}  // namespace

CGeneralInfoListPage::CGeneralInfoListPage(CRunningGame& game, const SCountryData* country, bool wander)
    : CPropertyPage(kPageKey), m_game(game), m_country(country), m_wander(wander), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456},          {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", orvik_plume::ID_WIZNEXT}, {"BTN_WIZ_BACK", orvik_plume::ID_WIZBACK}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

// Ties m_list to the list pane through kListId, the id that the constructor gave to
// NLIST_BUSYOU_SINGLE.
void CGeneralInfoListPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CGeneralInfoListPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1747));
    SetPaneText("MSG_BOX_TXT", GetMessageText(1766));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(kInfoCancelLine));
    SetPaneText("BTN_WIZ_BACK_TXT", GetMessageText(kInfoBackLine));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    if (m_wander) {
        // The wandering ruler and every general after him in his list.
        int32_t position = 0;
        int steps = 0;
        SGeneralData* ruler = m_game.turn.currentRuler;
        // Wander mode ignores m_country and walks the linked list from the current ruler. The step
        // limit ends the walk even if the links form a loop, and a null ruler simply leaves the
        // list empty.
        for (SGeneralData* g = ruler; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
            m_list.Model().AddRow(g, false, position++);
        // The rows went straight into the model, so the list control has to be rewritten to show
        // them.
        m_list.Rewrite();
    } else {
        m_list.FillRows(m_country, 0x03, nullptr, false);
    }
    // Marking needs the finished rows, so it follows both ways of filling the list.
    m_list.MarkBusyRows();
    m_list.MarkUsedRows();
    // Selecting the first row lets Next work at once. The test is needed because front() on an
    // empty list is undefined; with no rows nothing is selected and Next stays on this page.
    if (!m_list.Model().Rows().empty()) {
        m_list.Model().Rows().front().selected = true;
        m_list.Rewrite();
    }
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

void CGeneralInfoListPage::OnCommand(int32_t id) {
    // The tabs see the id first, and one they handle goes no further.
    if (m_tabs.OnCommand(id))
        return;
    // This is the first page, so Back has no page to return to and ends the whole wizard. Next is
    // handed to the sheet, which does the page change. Without a sheet these ids are ignored.
    if (id == orvik_plume::ID_WIZBACK && GetSheet() != nullptr)
        GetSheet()->EndDialog(orvik_plume::ID_WIZBACK);
    else if (id == orvik_plume::ID_WIZNEXT && GetSheet() != nullptr)
        GetSheet()->OnCommand(id);
    else if (id == kInfoNoCancelButton && GetSheet() != nullptr)
        GetSheet()->EndDialog(orvik_plume::IDCANCEL);
}

// Staying here without a selection keeps the detail page from being opened with no general to
// show.
int32_t CGeneralInfoListPage::OnWizardNext() { return GetSelected() != nullptr ? kAdjacent : kStay; }

// The list page is kept by reference and must outlive this page; the wizard owns both.
CGeneralInfoDetailPage::CGeneralInfoDetailPage(CRunningGame& game, const CGeneralInfoListPage& list)
    : CPropertyPage(kPageKey), m_game(game), m_list(list) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_WIZ_BACK", orvik_plume::ID_WIZBACK}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

bool CGeneralInfoDetailPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("ST_CAPTION", GetMessageText(1767));
    SetPaneText("BTN_WIZ_BACK_TXT", GetMessageText(kInfoBackLine));
    return true;
}

bool CGeneralInfoDetailPage::OnSetActive() {
    // The general is read anew on each activation, so going back and selecting another one
    // refreshes the panes. With nothing selected the activation is refused.
    const SGeneralData* general = m_list.GetSelected();
    if (general == nullptr)
        return false;
    // When no message box services are set, the face is left out and the texts are still filled
    // in.
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->ShowFace(GetLayoutSlot(), "cmn_face_still", m_game.IndexOf(general), general->faceId);
    char text[96];
    const SInfluenceData* influence = m_game.InfluenceOf(general);
    const EGeneralPost post = GetGeneralStatus(m_game, general);
    // A ruler serves no lord: his lord field shows the none mark, and his post reads ruler (below).
    if (post == GENERAL_POST_RULER) {
        SetPaneText("ST_MONARCH_NAME", GetMessageText(kNoneLine));
    } else if (influence != nullptr && influence->ruler != nullptr) {
        char ruler[32];
        CopyNameAsPlainText(ruler, sizeof(ruler), influence->ruler->name, sizeof(influence->ruler->name));
        FormatLine(text, sizeof(text), 216, static_cast<const char*>(ruler));
        SetPaneText("ST_MONARCH_NAME", text);
    } else {
        SetPaneText("ST_MONARCH_NAME", GetMessageText(91));
    }
    CopyNameAsPlainText(text, sizeof(text), general->name, sizeof(general->name));
    SetPaneText("ST_GENERAL_NAME", text);
    // The age is asked of the list's model rather than worked out a second time here.
    SetPaneText("ST_AGE", InfoNumber(static_cast<uint32_t>(m_list.List().Model().AgeOf(general))).c_str());
    // The post value is the index: post 2 gives message 29. A value above 5 is held at the last
    // entry, message 32, so the lookup cannot run past the table.
    const uint32_t postLines[] = {kRulerLine, 28, 29, 30, 31, 32};
    SetPaneText("ST_GENERAL_STATUS", GetMessageText(postLines[std::min<uint32_t>(post, 5)]));
    // Loyalty and years of service are masked for rulers and free generals; the remaining figures
    // are shown for everyone.
    const bool secret = post == GENERAL_POST_RULER || post == GENERAL_POST_FREE;
    // The number string is a temporary that lives until the end of the statement, so its c_str()
    // is valid for the call.
    SetPaneText("ST_LOYALTY", secret ? kSecretCell : InfoNumber(general->loyalty).c_str());
    SetPaneText("ST_OFFICE", secret ? kSecretCell : InfoNumber(general->serviceYears).c_str());
    SetPaneText("ST_SOLDIER", InfoNumber(general->soldiers).c_str());
    SetPaneText("ST_INTELLECT", InfoNumber(general->intellect).c_str());
    SetPaneText("ST_POWER", InfoNumber(general->power).c_str());
    SetPaneText("ST_CHARM", InfoNumber(general->charm).c_str());
    SetPaneText("ST_ARMS", InfoNumber(GetGeneralArmsPercent(general)).c_str());
    SetPaneText("ST_TRAINING", InfoNumber(general->training).c_str());
    return true;
}

// Unlike on the list page, Back goes to the sheet as a page change and does not end the wizard
// here.
void CGeneralInfoDetailPage::OnCommand(int32_t id) {
    if (id == orvik_plume::ID_WIZBACK && GetSheet() != nullptr)
        GetSheet()->OnCommand(id);
}

// The list page is declared before the detail page, so it is already built when the detail page
// takes its reference. The order of the AddPage calls is the order of the pages. Both are members,
// so the pointers last as long as the wizard.
CGeneralInfoWizard::CGeneralInfoWizard(CRunningGame& game, const SCountryData* country, bool wander)
    : CPropertySheet(LAYOUT_MOVE_SHEET, 0), m_listPage(game, country, wander), m_detailPage(game, m_listPage) {
    AddPage(&m_listPage);
    AddPage(&m_detailPage);
}

}  // namespace commands
