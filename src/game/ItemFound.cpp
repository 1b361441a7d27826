/*
 * Decides whether a conquest turns up an item, draws which one, shows it and gives its bonus.
 * ItemFoundChance and DrawFoundItem return their answers without storing them: the item handed out
 * is read from game.options.lastFoundItem, which must be set before RunItemFound. RunItemFound
 * then builds the spoils screen, settles a recipient for kinds 0-3 and passes him to
 * AssignFoundItem, which changes the statistics and clears the item's entry in
 * turn.itemAvailability, the table DrawFoundItem checks. The count turn.itemsFound is read here
 * but not raised.
 */
#include "game/ItemFound.h"

#include "util/FormatText.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "game/CappedArithmetic.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/RuleSounds.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kChanceByCase[4] = {25, 50, 100, 0};
constexpr uint32_t MSG_ITEM_FOUND = 287;
constexpr uint32_t MSG_ITEM_KIND_FIRST = 1893;  // 1893-1896 for kinds 0-3
constexpr uint32_t MSG_ITEM_KIND_TRUST = 1898;
constexpr uint32_t MSG_ITEM_KIND_MARK = 1897;
constexpr uint32_t MSG_ITEM_NO_VALUE = 1763;
constexpr uint32_t MSG_GENERAL_GETS = 5;
constexpr uint32_t MSG_KIND_PHRASE = 281;  // 281-284 for kinds 0-3
constexpr uint32_t MSG_BONUS = 285;
constexpr uint32_t MSG_NOT_RULER = 286;
constexpr uint32_t MSG_INFLUENCE_MARK = 288;
constexpr uint32_t MSG_TRUST_RAISED = 2922;
constexpr uint32_t MSG_TRUST_FULL = 2923;
constexpr uint8_t INFLUENCE_FLAG_ITEM_MARK = 0x40;

using CText = orvik_plume::CFixedSizeString<256>;

void SoundCue(CRunningGame& game) {
    if ((game.options.options & OPTION_SOUND_EFFECTS) != 0)
        PlaySuccessSe(game);
    else
        game.WaitMessageTicks(1);
}

// Returns an index into kChanceByCase. The important country is tested before the rule, so it
// gives case 2 (100 percent) even under rule 0.
uint32_t ItemCase(CRunningGame& game, const SInfluenceData* winner, const SCountryData* country) {
    if (game.IndexOf(country) == game.header.importantCountry)
        return 2;
    const uint32_t found = game.turn.itemsFound;
    const uint32_t countries = static_cast<uint32_t>(CountCountriesOfInfluence(winner));
    switch (game.header.itemRule) {
    case 0: return 3;
    // Items already found raise the number of countries needed; from there on the remainder picks
    // the chance. With none found, 7 countries give nothing, 8 give case 0 (25 percent), 9 give
    // 50, 10 give 100 and 11 give 0; with one found the threshold is 18.
    case 1: return countries < 10 * found + 8 ? 3 : countries % 4;
    case 3: return countries < 3 * (found + 1) ? 3 : countries % 3;
    case 4: return 2;
    // Subtracting 1 makes each threshold start the cycle: with none found, 4 countries give 25
    // percent, 5 give 50, 6 give 100 and 7 give 25 again.
    default: return countries < 6 * found + 4 ? 3 : (countries - 1) % 3;
    }
}

}  // namespace

uint32_t ItemFoundChance(CRunningGame& game, const SInfluenceData* winner, const SCountryData* country) {
    // Tested before the case, so even the important country yields 0 once the game's items are
    // used up.
    if (game.turn.itemsFound >= game.itemsInGame)
        return 0;
    return kChanceByCase[ItemCase(game, winner, country)];
}

uint8_t DrawFoundItem(CRunningGame& game) {
    const SItemData* items = game.Tables().items;
    // Draws blindly instead of scanning the table; the limit ends the loop when no item is both in
    // this game and still available.
    for (int draw = 0; draw < 10001; ++draw) {
        const uint32_t i = RandMod(game, ITEM_COUNT);
        if (game.turn.itemAvailability[i] != 0 && items[i].inGame != 0)
            return static_cast<uint8_t>(i);
    }
    return 255;
}

void AssignFoundItem(CRunningGame& game, SInfluenceData* influence, SGeneralData* general) {
    const uint8_t number = game.options.lastFoundItem;
    // Also stops the 255 that DrawFoundItem returns for no item, before it is used as an index.
    if (number >= ITEM_COUNT || influence == nullptr)
        return;
    const SItemData& item = game.Tables().items[number];
    SGeneralData* ruler = influence->ruler;
    CText text;
    switch (item.itemType) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Leaves before the availability is cleared, so an item without a recipient can still be
        // drawn.
        if (general == nullptr)
            return;
        general->loyalty = 100;
        if (item.itemType == 0)
            general->intellect = AddByteCapped(general->intellect, item.effect, 100);
        else if (item.itemType == 1)
            general->power = AddByteCapped(general->power, item.effect, 100);
        else if (item.itemType == 2) {
            // Moves him halfway to the ruler, rounding down: 40 and 75 become 57. The sum is an
            // int, so it cannot overflow the byte.
            if (ruler != nullptr)
                general->compatibility = static_cast<uint8_t>((general->compatibility + ruler->compatibility) / 2);
            general->charm = AddByteCapped(general->charm, item.effect, 100);
        } else
            general->flags |= GENERAL_FLAG_SAFE_CONDUCT;
        SoundCue(game);
        FormatText(text, GetMessageText(MSG_GENERAL_GETS), general->name, GetMessageText(MSG_KIND_PHRASE + item.itemType));
        game.Presenter().ShowNotice(text);
        if (item.itemType <= 2) {
            FormatText(text, GetMessageText(MSG_BONUS), uint32_t{item.effect});
            game.Presenter().ShowNotice(text);
            if (general != ruler)
                game.Presenter().ShowNotice(GetMessageText(MSG_NOT_RULER));
        }
        break;
    }
    case 4:
        influence->trust = AddByteCapped(influence->trust, item.effect, 100);
        if (ruler != nullptr)
            ruler->charm = AddByteCapped(ruler->charm, item.effect, 100);
        SoundCue(game);
        // Tested after both raises, so the full message needs trust and charm both at 100: trust
        // 95 and charm 80 with an effect of 10 end at 100 and 90 and give the raised message.
        if (influence->trust == 100 && ruler != nullptr && ruler->charm == 100)
            FormatText(text, GetMessageText(MSG_TRUST_FULL), ruler->name);
        else
            FormatText(text, GetMessageText(MSG_TRUST_RAISED), ruler != nullptr ? ruler->name : "", uint32_t{item.effect});
        game.Presenter().ShowNotice(text);
        break;
    case 5:
        SoundCue(game);
        influence->flags |= INFLUENCE_FLAG_ITEM_MARK;
        game.Presenter().ShowNotice(GetMessageText(MSG_INFLUENCE_MARK));
        break;
    default:
        break;
    }
    game.turn.itemAvailability[number] = 0;
}

namespace {

constexpr int RECIPIENT_ASKS = 8;

// Checks a prompt's answer against the tables: the general's influence number, his country's owner
// and his service in that country must all agree, and null fails.
bool ServesInfluence(CRunningGame& game, const SInfluenceData* influence, const SGeneralData* general) {
    if (general == nullptr || general->influence != game.IndexOf(influence))
        return false;
    const SCountryData* country = FindCountryOfGeneral(game, general);
    return country != nullptr && country->owner == general->influence && IsGeneralServingIn(general, country);
}

// The general who receives an item of kinds 0-3: a human finder picks him (the prompt is asked again when
// the answer is none of his serving generals; after a few such answers the ruler takes it, so a broken
// prompt cannot hold the game); a computer finder gives it to his ruler.
SGeneralData* ChooseRecipient(CRunningGame& game, SInfluenceData* influence, uint8_t number) {
    if (!IsHumanInfluence(game, influence) || IsAllComputerGame(game))
        return influence->ruler;
    for (int ask = 0; ask < RECIPIENT_ASKS; ++ask) {
        SGeneralData* chosen = game.Decisions().ChooseItemRecipient(influence, number);
        if (ServesInfluence(game, influence, chosen))
            return chosen;
    }
    // May be null; AssignFoundItem then gives nothing.
    return influence->ruler;
}

}  // namespace

SFoundItemScreen BuildFoundItemScreen(const SItemData& item) {
    SFoundItemScreen screen;
    screen.picture = item.picture;
    screen.name.Assign(std::string(item.name, strnlen(item.name, sizeof(item.name))).c_str());
    screen.reading.Assign(std::string(item.reading, strnlen(item.reading, sizeof(item.reading))).c_str());
    const uint32_t message = item.itemType <= 3   ? MSG_ITEM_KIND_FIRST + item.itemType
                             : item.itemType == 4 ? MSG_ITEM_KIND_TRUST
                             : item.itemType == 5 ? MSG_ITEM_KIND_MARK
                                                  : MSG_ITEM_NO_VALUE;
    screen.message.Assign(GetMessageText(message));
    // Kinds 3 and 5 set a flag instead of adding the effect, so they show a word in place of a
    // number.
    if (item.itemType == 3 || item.itemType == 5)
        screen.value.Assign(GetMessageText(MSG_ITEM_NO_VALUE));
    else
        screen.value.Format("+%u", uint32_t{item.effect});
    screen.plusShown = item.itemType != 4 && item.itemType != 5;
    return screen;
}

// The spoils screen stays up while the notices show and the recipient is chosen.
void RunItemFound(CRunningGame& game, SInfluenceData* influence, SCountryData* country) {
    const uint8_t number = game.options.lastFoundItem;
    if (number >= ITEM_COUNT || influence == nullptr)
        return;
    const SItemData& item = game.Tables().items[number];
    const SFoundItemScreen screen = BuildFoundItemScreen(item);
    // The spoils screen takes the place of the country panel, the command menu and the message line; the
    // post-war sequence shows them again.
    game.Presenter().ShowFoundItemScreen(screen);
    for (const int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_MSG_LINE_01})
        game.Presenter().SetLayoutVisible(slot, false);
    CText text;
    FormatText(text, GetMessageText(MSG_ITEM_FOUND), influence->ruler != nullptr ? influence->ruler->name : "",
               screen.name.c_str());
    // A notice may throw the unwind exception; at this point no bonus has been given and the item
    // is still available.
    game.Presenter().ShowNotice(text);
    if (country != nullptr)
        game.Presenter().SelectCountryOnMap(game.IndexOf(country));
    // Kinds 4 and 5 act on the influence, so AssignFoundItem does not read the null passed for
    // them.
    SGeneralData* recipient = item.itemType <= 3 ? ChooseRecipient(game, influence, number) : nullptr;
    AssignFoundItem(game, influence, recipient);
    game.Presenter().HideFoundItemScreen();
}
