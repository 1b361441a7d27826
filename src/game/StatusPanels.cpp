/*
 * Turns game records into ready-made texts for the strategic map's panels, captions and notices,
 * and hands each finished structure to the presenter. The panel functions start from structures
 * with empty texts, so a field they skip is handed over empty. ShowCountryCaption also records the
 * caption country in the game. Coded notices and the standard refusals end in ShowNotice, which
 * plays the sound before the text appears. The envoy reports read game.envoyReport, and telling a
 * pending result clears it there.
 */
#include "game/StatusPanels.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RuleFormulas.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t MSG_GOVERNOR = 28;
constexpr uint32_t MSG_STRATEGIST = 29;
constexpr uint32_t MSG_OFFICER = 30;
constexpr uint32_t MSG_FREE = 31;
constexpr uint32_t MSG_RULER = 27;
constexpr uint32_t MSG_NONE = 91;
constexpr uint32_t MSG_SERVES_RULER = 216;
constexpr uint32_t MSG_RULER_POST = 1763;
constexpr uint32_t MSG_GENERAL_CAPTION = 1767;
constexpr uint16_t NO_GOVERNOR_FACE = 999;
constexpr int32_t MAX_SHOWN_AGE = 99;
constexpr int SE_NOTICE_DIALOG = 6;
constexpr uint32_t CODE_NO_TARGET = 3011;
constexpr uint32_t CODE_NO_AVAILABLE_GENERAL = 3012;
constexpr uint32_t CODE_NO_GOLD = 3013;

// The size comes from the array reference, so a text longer than 63 bytes is cut to fit. Null
// gives an empty field.
void Put(CPanelText& out, const char* text) {
    std::snprintf(out, sizeof(out), "%s", text != nullptr ? text : "");
}

void PutNumber(CPanelText& out, int64_t value) { std::snprintf(out, sizeof(out), "%lld", static_cast<long long>(value)); }

const char* PostText(EGeneralPost post) {
    switch (post) {
    case GENERAL_POST_RULER: return GetMessageText(MSG_RULER_POST);
    case GENERAL_POST_GOVERNOR: return GetMessageText(MSG_GOVERNOR);
    case GENERAL_POST_STRATEGIST: return GetMessageText(MSG_STRATEGIST);
    case GENERAL_POST_FREE: return GetMessageText(MSG_FREE);
    // A member of an influence without countries serves like an officer.
    case GENERAL_POST_OFFICER:
    case GENERAL_POST_WANDERING_MEMBER: return GetMessageText(MSG_OFFICER);
    }
    // Reached only by a value outside the listed posts, whose field then stays empty.
    return "";
}

}  // namespace

// Fills the lord, name, age and post first, then either the numbers or dashes. For a null general
// nothing is sent to the presenter.
void ShowGeneralStatusPanel(CRunningGame& game, const SGeneralData* general, bool full) {
    if (general == nullptr)
        return;
    SGeneralStatusPanel panel;
    panel.general = game.IndexOf(general);
    Put(panel.caption, GetMessageText(MSG_GENERAL_CAPTION));
    const SInfluenceData* influence = game.InfluenceOf(general);
    // The ruler test has to come first: a ruler's own influence has a ruler as well and would pass
    // the next test.
    if (IsRuler(game, general)) {
        Put(panel.monarch, GetMessageText(MSG_RULER));
    } else if (influence != nullptr && influence->ruler != nullptr) {
        FormatText(panel.monarch, sizeof(panel.monarch), GetMessageText(MSG_SERVES_RULER), influence->ruler->name);
    } else {
        Put(panel.monarch, GetMessageText(MSG_NONE));
    }
    Put(panel.name, general->name);
    // Taken wide: a general born after the current year shows a negative age, never a wrapped one.
    const int32_t age = int32_t{game.calendar.year} - int32_t{general->birthYear} + 1;
    // The birth year counts as age 1: born in 180, a general is 200 - 180 + 1 = 21 in the year
    // 200. Only the upper end is capped, so 120 shows as 99.
    PutNumber(panel.age, std::min(age, MAX_SHOWN_AGE));
    const EGeneralPost post = GetGeneralStatus(game, general);
    Put(panel.post, PostText(post));
    // Name, age and post are already set and show either way; the dashes replace only the eight
    // fields listed here.
    if (!full) {
        for (CPanelText* field : {&panel.loyalty, &panel.soldiers, &panel.intellect, &panel.power, &panel.charm,
                                  &panel.office, &panel.arms, &panel.training})
            Put(*field, "---");
    } else {
        // A ruler and a free general serve no lord, so loyalty and years of service show dashes
        // even in the full view.
        if (post == GENERAL_POST_RULER || post == GENERAL_POST_FREE) {
            Put(panel.loyalty, "---");
            Put(panel.office, "---");
        } else {
            PutNumber(panel.loyalty, general->loyalty);
            PutNumber(panel.office, general->serviceYears);
        }
        PutNumber(panel.soldiers, general->soldiers);
        PutNumber(panel.intellect, general->intellect);
        PutNumber(panel.power, general->power);
        PutNumber(panel.charm, general->charm);
        PutNumber(panel.arms, GetGeneralArmsPercent(general));
        PutNumber(panel.training, general->training);
    }
    game.Presenter().ShowGeneralStatusPanel(panel);
}

void ShowCountryStatusPanel(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr)
        return;
    SCountryStatusPanel panel;
    if (country->governor != nullptr) {
        panel.faceGeneral = game.IndexOf(country->governor);
        // The structure starts with defaultFace true, so only a country with a governor has to
        // clear it.
        panel.defaultFace = false;
    } else {
        panel.faceGeneral = NO_GOVERNOR_FACE;
    }
    PutNumber(panel.soldiers, SumCountrySoldiers(country));
    // The governor is the head of the serving list, so the count includes him.
    PutNumber(panel.serving, CountGeneralsInList(country->governor));
    PutNumber(panel.free, CountGeneralsInList(country->freeGenerals));
    PutNumber(panel.rice, country->rice);
    PutNumber(panel.gold, country->gold);
    PutNumber(panel.horses, country->horses);
    // Widened to 64 bits before the multiplication so that the product cannot overflow; a stored
    // 1234 shows as 123400.
    PutNumber(panel.people, int64_t{country->population} * 100);
    PutNumber(panel.peopleLoyalty, country->peopleLoyalty);
    PutNumber(panel.landValue, country->landValue);
    PutNumber(panel.floodControl, country->floodControl);
    PutNumber(panel.fortress, country->countryByte36);
    PutNumber(panel.ricePrice, country->ricePrice);
    const SInfluenceData* owner = game.Influence(country->owner);
    // Without an owner both names show the "none" text and trust stays empty. With an owner but no
    // governor only the governor's name shows it, and an owner without a ruler leaves the ruler's
    // fields empty.
    if (owner == nullptr) {
        Put(panel.rulerName, GetMessageText(MSG_NONE));
        Put(panel.governorName, GetMessageText(MSG_NONE));
    } else {
        if (owner->ruler != nullptr) {
            Put(panel.rulerReading, owner->ruler->reading);
            Put(panel.rulerName, owner->ruler->name);
        }
        PutNumber(panel.trust, owner->trust);
        if (country->governor != nullptr) {
            Put(panel.governorReading, country->governor->reading);
            Put(panel.governorName, country->governor->name);
        } else {
            Put(panel.governorName, GetMessageText(MSG_NONE));
        }
        const SGeneralData* strategist = owner->strategist;
        // The strategist belongs to the whole influence, so he appears only on the panel of the
        // country where he serves. Elsewhere his fields stay empty and strategistShown stays
        // false.
        if (strategist != nullptr && FindCountryOfGeneral(game, strategist) == country) {
            Put(panel.strategistReading, strategist->reading);
            Put(panel.strategistName, strategist->name);
            panel.strategistShown = true;
        }
    }
    game.Presenter().ShowCountryStatusPanel(panel);
}

void ShowCountryCaption(CRunningGame& game, const SCountryData* country) {
    // Recorded before the null check, so null clears the caption country. The cast only fits the
    // field's type; nothing here changes the country.
    game.captionCountry = const_cast<SCountryData*>(country);
    if (country == nullptr)
        return;
    SCountryCaption caption;
    caption.country = game.IndexOf(country);
    if (IsCountryDelegated(country)) {
        caption.delegated = true;
        Put(caption.policy, GetCountryPolicyText(game, country));
    }
    // Country indices start at 0 and shown numbers at 1, so index 0 shows as 1.
    PutNumber(caption.number, int64_t{caption.country} + 1);
    Put(caption.name, country->name);
    game.Presenter().ShowCountryCaption(caption);
}

void RefreshCountryPanels(CRunningGame& game, const SCountryData* country) {
    // The caption goes first, so captionCountry is already up to date when the presenter refreshes
    // the panels.
    ShowCountryCaption(game, country);
    game.Presenter().RefreshCountryPanels(game.IndexOf(country));
}

void ShowNotice(CRunningGame& game, const char* text) {
    game.Presenter().PlaySe(SE_NOTICE_DIALOG);
    game.Presenter().ShowNotice(text != nullptr ? text : "");
}

void ShowNoticeById(CRunningGame& game, uint32_t code) {
    char text[256] = {};
    // Whatever a failed lookup left in the buffer is dropped; the player then gets the sound and
    // an empty notice.
    if (!GetCodedMessage(code, text, sizeof(text)))
        text[0] = '\0';
    ShowNotice(game, text);
}

void ShowNoTargetNotice(CRunningGame& game) { ShowNoticeById(game, CODE_NO_TARGET); }
void ShowNoAvailableGeneralNotice(CRunningGame& game) { ShowNoticeById(game, CODE_NO_AVAILABLE_GENERAL); }
void ShowNoGoldNotice(CRunningGame& game) { ShowNoticeById(game, CODE_NO_GOLD); }

void ReportLastMissionResult(CRunningGame& game) {
    const SEnvoyReport& r = game.envoyReport;
    ReportMissionResult(game, r.lastKind, r.lastCountry, r.reporter);
}

bool ReportPendingMissionResult(CRunningGame& game) {
    SEnvoyReport& r = game.envoyReport;
    if (r.pendingKind == 0)
        return false;
    // Kind and country are copied and the pending pair is cleared before the report runs, so a
    // call made during the report finds nothing pending and the result is not told twice.
    const uint8_t kind = r.pendingKind;
    const SCountryData* country = r.pendingCountry;
    r.pendingKind = 0;
    r.pendingCountry = nullptr;
    ReportMissionResult(game, kind, country, r.reporter);
    return kind != 1;
}

void ShowMessengerReport(CRunningGame& game) {
    // The copy keeps the string given to the presenter unchanged even if the report text is
    // rewritten during the call.
    const orvik_plume::CFixedSizeString<256> copy = game.envoyReport.text;
    game.Presenter().ShowMessengerReport(copy.c_str());
}

void ShowEnvoyReport(CRunningGame& game) {
    if (!IsRuler(game, game.envoyReport.reporter)) {
        ShowMessengerReport(game);
        return;
    }
    ResetConsoleCursor(game);
    game.Presenter().ShowNotice(game.envoyReport.text.c_str());
}
