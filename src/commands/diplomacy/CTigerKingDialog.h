#pragma once
#include "commands/lists/CKingListCtrl.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "orvik_plume/CDialog.h"

#include <string>

namespace commands {

// The two rulers of the two-tigers stratagem (layout KUNSYU_MUL): rulers who can receive an envoy, ticked
// one by one; the dialog ends as soon as two are ticked.
class CTigerKingDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 326;
    static constexpr int32_t kListId = 1458;

    explicit CTigerKingDialog(CRunningGame& game);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnSelChange(int32_t id) override;
    void OnCommand(int32_t id) override;

    SInfluenceData* First() const { return m_first; }
    SInfluenceData* Second() const { return m_second; }
    CKingListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    CKingListCtrl m_list;
    SInfluenceData* m_first = nullptr;
    SInfluenceData* m_second = nullptr;
};

// A general choice whose prompt is a formatted text (the envoy to a named ruler).
class CPromptedGeneralDialog : public CGeneralChoiceDialog {
public:
    CPromptedGeneralDialog(CRunningGame& game, SGeneralChoiceSpec spec, std::string prompt)
        : CGeneralChoiceDialog(game, std::move(spec)), m_prompt(std::move(prompt)) {}
    bool OnInitDialog() override;

private:
    std::string m_prompt;
};

}  // namespace commands
