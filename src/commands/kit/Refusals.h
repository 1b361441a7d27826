#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>

class CRunningGame;

namespace commands {

// Why a command is refused: a coded notice (the coded-message table's code) or a plain message line.
struct SRefusal {
    enum class EKind : uint8_t { None, Coded, Message };
    EKind kind = EKind::None;
    uint32_t id = 0;

    static constexpr SRefusal Coded(uint32_t code) { return {EKind::Coded, code}; }
    static constexpr SRefusal Message(uint32_t line) { return {EKind::Message, line}; }
    bool Refused() const { return kind != EKind::None; }
};

// The refusal codes the command screens share.
inline constexpr uint32_t kRefuseNoTarget = 3011;
inline constexpr uint32_t kRefuseNoAvailableGeneral = 3012;
inline constexpr uint32_t kRefuseNoGold = 3013;
inline constexpr uint32_t kRefuseNoMerchant = 3017;
inline constexpr uint32_t kRefuseLevyInAutumn = 3025;
inline constexpr uint32_t kRefuseLevyMade = 3026;
inline constexpr uint32_t kRefuseNoNextCountry = 3029;
inline constexpr uint32_t kRefuseAbandonInBattle = 3032;

// One check of a command: it passes when the predicate holds, else the command is refused.
struct SCheck {
    std::function<bool()> passes;
    SRefusal refusal;
};

// The first refusal of the checks in order (the later checks are not evaluated), or none.
SRefusal FirstRefusal(std::initializer_list<SCheck> checks);

// The recurring predicates of the command table, on the turn's current country and influence.
bool RulerGovernsCurrentCountry(CRunningGame& game);
bool AnyGeneralAvailable(CRunningGame& game);
bool FirstGeneralAvailable(CRunningGame& game);
bool NextCountryExists(CRunningGame& game);
bool HasMerchant(CRunningGame& game);

// Shows the refusal's notice (sound and text through the rules' presenter); nothing for none.
void ShowRefusal(CRunningGame& game, const SRefusal& refusal);
// FirstRefusal, shown; true when every check passed.
bool RunChecks(CRunningGame& game, std::initializer_list<SCheck> checks);

}  // namespace commands
