#pragma once
#include <cstdint>
#include <functional>

class CRunningGame;
struct SCountryData;

namespace commands {

struct SCommandContext;

// The country dialogs of a delegation.
enum class EDelegationChoice : uint8_t {
    Country,    // which of the ruler's other countries is handed over
    Supplied,   // which country of the same owner it supplies with gold and rice
    WarTarget,  // which country it means to attack
};

// What the delegation asks of the screens; tests give scripted stand-ins, null runs the program's dialogs.
struct SDelegationHooks {
    // A placed yes/no question (message line, placement); true for yes.
    std::function<bool(uint32_t line, int32_t placement)> ask;
    // A country dialog: IDOK with the chosen country (null when none was taken), any other result cancels.
    std::function<int32_t(EDelegationChoice kind, const SCountryData* delegated, SCountryData*& chosen)> choose;
    // The confirmation: IDYES or IDNO.
    std::function<int32_t(const SCountryData* delegated, int32_t policy, int32_t supplied, int32_t target)> confirm;
};

// Whether the delegated country may name `target` as its war target. The delegated country is the
// reference of the test, handed in as a parameter: the turn's current country is never swapped for it.
bool IsDelegationWarTarget(CRunningGame& game, const SCountryData* delegated, const SCountryData* target);
// Whether any of the countries 0-40 qualifies.
bool AnyDelegationWarTarget(CRunningGame& game, const SCountryData* delegated);

// The delegation of one of the ruler's other countries to the computer, and taking it back: the country
// chosen first (kept here until the sub-menu's button is pressed), then the policy's questions.
class CDelegationCommand {
public:
    static constexpr int32_t kSubMenuSlot = 56;

    explicit CDelegationCommand(SDelegationHooks hooks = {}) : m_hooks(std::move(hooks)) {}

    // The entry before the delegation sub-menu opens: the country choice. True when a country was chosen
    // (the sub-menu then opens); false when the player cancelled.
    bool ChooseCountry(SCommandContext& context);
    // One of the sub-menu's five buttons: 1 when the command ended, 0 when a step was cancelled (the
    // sub-menu opens again), -1 when nothing could be chosen.
    int32_t OnDelegation(SCommandContext& context, int32_t id);

    SCountryData* Country() const { return m_country; }
    void SetCountry(SCountryData* country) { m_country = country; }

private:
    bool Ask(uint32_t line, int32_t placement);
    int32_t Choose(CRunningGame& game, EDelegationChoice kind, SCountryData*& chosen);
    int32_t Confirm(CRunningGame& game, int32_t policy, int32_t supplied, int32_t target);

    SDelegationHooks m_hooks;
    SCountryData* m_country = nullptr;
};

// The move and delegation commands of the command view: -1 when id is neither; otherwise the sub-menu slot
// to open again on the next frame, or 0.
int32_t RunMoveOrDelegationCommand(SCommandContext& context, CDelegationCommand& delegation, int32_t id);

}  // namespace commands
