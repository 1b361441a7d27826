#pragma once
#include "commands/pickers/CAmountPage.h"
#include "commands/pickers/CCountryPage.h"
#include "commands/pickers/CGeneralPage.h"
#include "commands/pickers/CKingPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <functional>
#include <memory>

class CRunningGame;

namespace commands {

// The ruler page of an envoy wizard; a ruler the command may not court is refused with a notice and the
// row is not taken.
class CEnvoyKingPage : public CKingPage {
public:
    CEnvoyKingPage(CRunningGame& game, SSpec spec, std::function<bool(const SInfluenceData*)> refuse)
        : CKingPage(game, spec), m_refuse(std::move(refuse)) {}
    bool OnInitDialog() override;
    void OnSelChange(int32_t id) override;

private:
    std::function<bool(const SInfluenceData*)> m_refuse;
};

// The joint-front country page: the targets shared with the ruler chosen on the page before.
class CJointTargetPage : public CCountryPage {
public:
    CJointTargetPage(CRunningGame& game, SSpec spec, const CKingPage& king) : CCountryPage(game, spec), m_king(king) {}
    bool OnInitDialog() override;

private:
    const CKingPage& m_king;
};

// The envoy page: choosing him finishes the wizard when it is the last page.
class CEnvoyGeneralPage : public CGeneralPage {
public:
    CEnvoyGeneralPage(CRunningGame& game, SSpec spec, bool last) : CGeneralPage(game, std::move(spec)), m_last(last) {}
    void OnSelChange(int32_t id) override;

private:
    bool m_last;
};

// The wizards of the diplomacy commands: the ruler, the joint-front target for that command, the envoy, and
// the gift's amount. The pages only collect the choices.
class CEnvoyWizard : public orvik_plume::CPropertySheet {
public:
    static constexpr int32_t kSheetSlot = 72;

    CEnvoyWizard(std::unique_ptr<CKingPage> king, std::unique_ptr<CCountryPage> country,
                 std::unique_ptr<CGeneralPage> envoy, std::unique_ptr<CAmountPage> amount);

    SInfluenceData* GetRuler() const { return m_king->GetChosen(); }
    SCountryData* GetCountry() const { return m_country != nullptr ? m_country->GetChosen() : nullptr; }
    SGeneralData* GetEnvoy() const { return m_envoy->GetChosen(); }
    int32_t GetAmount() const { return m_amount != nullptr ? m_amount->GetAmount() : 0; }

private:
    std::unique_ptr<CKingPage> m_king;
    std::unique_ptr<CCountryPage> m_country;
    std::unique_ptr<CGeneralPage> m_envoy;
    std::unique_ptr<CAmountPage> m_amount;
};

}  // namespace commands
