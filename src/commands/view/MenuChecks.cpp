/*
 * Turns a menu group's check kind into an ordered list of conditions, each paired with its own
 * refusal, and lets FirstRefusal pick the answer, so the order inside the braces decides which
 * refusal wins.
 */
#include "commands/view/MenuChecks.h"

namespace commands {

SRefusal CheckMenuGroup(CRunningGame& game, EMenuCheck check) {
    const SCheck anyGeneral{[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)};
    const SCheck rulerFirst{[&] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)};
    switch (check) {
    case EMenuCheck::None: return {};
    case EMenuCheck::AvailableGeneral: return FirstRefusal({anyGeneral});
    case EMenuCheck::AvailableGeneralAndFirstAvailable:
        // Both conditions carry the same refusal code, so a caller cannot tell which one failed.
        return FirstRefusal({anyGeneral, {[&] { return FirstGeneralAvailable(game); },
                                          SRefusal::Coded(kRefuseNoAvailableGeneral)}});
    case EMenuCheck::AvailableGeneralAndMerchant:
        return FirstRefusal({anyGeneral, {[&] { return HasMerchant(game); }, SRefusal::Coded(kRefuseNoMerchant)}});
    case EMenuCheck::RulerIsFirst: return FirstRefusal({rulerFirst});
    case EMenuCheck::RulerIsFirstAndNextCountry:
        return FirstRefusal({rulerFirst, {[&] { return NextCountryExists(game); }, SRefusal::Coded(kRefuseNoNextCountry)}});
    }
    // Reached by a value outside the enumeration, which refuses nothing.
    return {};
}

}  // namespace commands
