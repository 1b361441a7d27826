/*
 * Shows a delegation's settings as text and returns the player's yes or no without changing any
 * game data. The constructor only stores the values; OnInitDialog turns them into captions, using
 * FormatCountryNumberName for the country itself, the supplied country and the war target. Each of
 * the three may be absent and then shows the same "none" line.
 */
#include "commands/delegation/CCommisionCountryConfirmDialog.h"

#include "util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "util/NumberedStateName.h"

#include <cstdio>

namespace commands {

namespace {

constexpr uint32_t kConfirmTipLine = 68;
constexpr uint32_t kNoCountryLine = 91;
constexpr uint32_t kPolicyLines[4] = {1735, 1736, 1737, 1738};
constexpr uint32_t kConfirmYesLine = 1985;
constexpr uint32_t kConfirmNoLine = 1986;

}  // namespace

// Numbers outside 0 to COUNTRY_COUNT - 1, as well as an empty country slot, give the text of
// noneLine, so callers can pass a marker such as -1 for no country. Number 4 is written as 5
// followed by the name. Output longer than size is cut off.
void FormatCountryNumberName(CRunningGame& game, char* out, uint32_t size, int32_t number, uint32_t noneLine) {
    const SCountryData* country = number >= 0 && number < COUNTRY_COUNT ? game.Country(static_cast<uint32_t>(number))
                                                                        : nullptr;
    if (country == nullptr) {
        std::snprintf(out, size, "%s", GetMessageText(noneLine));
        return;
    }
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    std::snprintf(out, size, "%s", NumberedStateName(number + 1, name).c_str());
}

CCommisionCountryConfirmDialog::CCommisionCountryConfirmDialog(CRunningGame& game, const SCountryData* country,
                                                               int32_t policy, int32_t supplied, int32_t target)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_country(country), m_policy(policy), m_supplied(supplied),
      m_target(target) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_YES", orvik_plume::IDYES}, {"BTN_NO", orvik_plume::IDNO}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

bool CCommisionCountryConfirmDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    char text[96];
    FormatCountryNumberName(m_game, text, sizeof(text), m_country != nullptr ? m_game.IndexOf(m_country) : -1,
                            kNoCountryLine);
    SetPaneText("MSG_TITLE", text);
    SetPaneText("MSG_TIP", GetMessageText(kConfirmTipLine));
    // Starts zeroed, so a missing country or governor leaves an empty caption.
    char governor[32] = {};
    if (m_country != nullptr && m_country->governor != nullptr)
        CopyNameAsPlainText(governor, sizeof(governor), m_country->governor->name, sizeof(m_country->governor->name));
    SetPaneText("CAPTION_TXT_01", governor);
    // The mask keeps the index inside the four policy lines; policy 2 picks the third, 1737.
    SetPaneText("CAPTION_TXT_02", GetMessageText(kPolicyLines[m_policy & 3]));
    FormatCountryNumberName(m_game, text, sizeof(text), m_supplied, kNoCountryLine);
    SetPaneText("CAPTION_TXT_03", text);
    FormatCountryNumberName(m_game, text, sizeof(text), m_target, kNoCountryLine);
    SetPaneText("CAPTION_TXT_04", text);
    SetPaneText("BTN_YES_TXT", GetMessageText(kConfirmYesLine));
    SetPaneText("BTN_NO_TXT", GetMessageText(kConfirmNoLine));
    return true;
}

void CCommisionCountryConfirmDialog::OnCommand(int32_t id) {
    // The button's id is itself the dialog's result; other ids leave the dialog open.
    if (id == orvik_plume::IDYES || id == orvik_plume::IDNO)
        EndDialog(id);
}

// A right click is the No button.
void CCommisionCountryConfirmDialog::OnCancel() { EndDialog(orvik_plume::IDNO); }

}  // namespace commands
