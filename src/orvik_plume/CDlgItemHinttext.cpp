/*
 * Feeds the pointer's hit test to the tracker and turns an Entered or Left change into a dialog
 * notification; with no change the dialog hears nothing.
 */
#include "orvik_plume/CDlgItemHinttext.h"

namespace orvik_plume {

void CDlgItemHinttext::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr)
        return;
    switch (m_tracker.Update(HitTest(mouse->x, mouse->y))) {
    case CHintTextTracker::EChange::Entered:
        NotifyMouseEnter(dialog);
        break;
    case CHintTextTracker::EChange::Left:
        NotifyMouseLeave(dialog);
        break;
    case CHintTextTracker::EChange::None:
        break;
    }
}

}  // namespace orvik_plume
