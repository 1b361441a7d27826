#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CRunningGame;
struct SCountryData;

namespace commands {

// The last look at a delegation (layout DELEGATION): the country, its governor, the policy, the country it
// supplies and its war target. Yes ends it with IDYES, No with IDNO.
class CCommisionCountryConfirmDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 289;

    CCommisionCountryConfirmDialog(CRunningGame& game, const SCountryData* country, int32_t policy,
                                   int32_t supplied, int32_t target);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

private:
    CRunningGame& m_game;
    const SCountryData* m_country;
    int32_t m_policy;
    int32_t m_supplied;
    int32_t m_target;
};

// A country as the lists and captions write it: its number (index + 1) in two places, then its name; the
// given line's text for "none".
void FormatCountryNumberName(CRunningGame& game, char* out, uint32_t size, int32_t number, uint32_t noneLine);

}  // namespace commands
