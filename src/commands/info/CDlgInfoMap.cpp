#include "commands/info/CDlgInfoMap.h"

#include "app/util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "commands/view/CommandIds.h"
#include "game/CRunningGame.h"

#include <cstdio>

namespace commands {

namespace {

constexpr int32_t kInfoMapCancelSound = 1;

std::string CountryNumberText(uint8_t number) {
    char text[8];
    std::snprintf(text, sizeof(text), "%2d", static_cast<int>(number) + 1);
    return text;
}

std::string CountryNameText(const SCountryData* country) {
    char text[32];
    CopyNameAsPlainText(text, sizeof(text), country->name, sizeof(country->name));
    return text;
}

}  // namespace

CDlgInfoMap::CDlgInfoMap(CRunningGame& game, const SCountryData* country)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_country(country) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_BACK", kBackId}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

std::vector<std::pair<std::string, std::string>> CDlgInfoMap::NeighbourLines(CRunningGame& game,
                                                                            const SCountryData* country) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (country == nullptr)
        return lines;
    for (uint8_t number : country->neighbours)
        if (const SCountryData* neighbour = game.Country(number))
            lines.emplace_back(CountryNumberText(number), CountryNameText(neighbour));
    return lines;
}

bool CDlgInfoMap::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_BACK_TXT", GetMessageText(1765));
    SetPaneText("CAPTION_TXT", GetMessageText(1920));
    SetPaneText("INFO_TITLE_TXT", GetMessageText(1921));
    if (m_country == nullptr)
        return true;
    SetPaneText("INFO_KUNI_NO", CountryNumberText(m_game.IndexOf(m_country)).c_str());
    SetPaneText("INFO_KUNI_TXT", CountryNameText(m_country).c_str());
    if (const SGeneralData* governor = m_country->governor) {
        char text[32];
        CopyNameAsPlainText(text, sizeof(text), governor->name, sizeof(governor->name));
        SetPaneText("INFO_NAME_TXT", text);
        CopyNameAsPlainText(text, sizeof(text), governor->reading, sizeof(governor->reading));
        SetPaneText("INFO_RUBI_TXT", text);
    }
    const auto lines = NeighbourLines(m_game, m_country);
    for (size_t i = 0; i < 6; ++i) {
        char number[24];
        char name[24];
        std::snprintf(number, sizeof(number), "INFO_KUNI_NO_00%d", static_cast<int>(i));
        std::snprintf(name, sizeof(name), "INFO_KUNI_TXT_00%d", static_cast<int>(i));
        SetPaneText(number, i < lines.size() ? lines[i].first.c_str() : "");
        SetPaneText(name, i < lines.size() ? lines[i].second.c_str() : "");
    }
    return true;
}

void CDlgInfoMap::OnCommand(int32_t id) {
    if (id == kBackId)
        EndDialog(kWizardBack);
}

void CDlgInfoMap::OnCancel() {
    Host().PlaySe(kInfoMapCancelSound);
    EndDialog(kWizardBack);
}

}  // namespace commands
