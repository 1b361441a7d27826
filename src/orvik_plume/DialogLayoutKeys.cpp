/*
 * Maps a dialog key to the layout slot that shows it, by a linear scan of a fixed table. A key
 * without a row gives kSlotNone, so callers must check for that before using the slot.
 */
#include "orvik_plume/CDialog.h"

namespace orvik_plume {
namespace {

// Dialog keys of the keyed constructor and the layout slots they show (several keys share a slot).
constexpr SDialogLayoutKey kDialogLayoutKeys[] = {
    {145, 77}, {166, 50}, {180, 96}, {183, 42}, {217, 88}, {241, 43}, {244, 35}, {245, 45}, {246, 46},
    {272, 89}, {278, 80}, {279, 73}, {280, 74}, {281, 75}, {282, 77}, {283, 75}, {284, 78}, {285, 40},
    {287, 81}, {288, 82}, {289, 87}, {290, 90}, {291, 19}, {294, 91}, {297, 79}, {298, 82}, {299, 84},
    {300, 20}, {302, 21}, {303, 92}, {304, 78}, {305, 44}, {306, 41}, {307, 47}, {308, 48}, {309, 140},
    {310, 135}, {311, 136}, {312, 137}, {313, 138}, {314, 103}, {315, 100}, {316, 101}, {317, 102},
    {318, 103}, {319, 104}, {320, 26}, {321, 30}, {322, 76}, {325, 83}, {326, 85}, {327, 22}, {328, 139},
    {329, 28}, {330, 86},
};
static_assert(sizeof kDialogLayoutKeys / sizeof kDialogLayoutKeys[0] == 55);

}  // namespace

int32_t FindDialogLayoutSlot(uint32_t key) {
    // The scan stops at the first match, so a repeated key would hide its later row. Key 282 gives
    // slot 77, as 145 does; 286 has no row.
    for (const SDialogLayoutKey& row : kDialogLayoutKeys)
        if (row.key == key)
            return static_cast<int32_t>(row.slot);
    return kSlotNone;
}

}  // namespace orvik_plume
