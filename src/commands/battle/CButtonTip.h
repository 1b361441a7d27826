#pragma once
#include "orvik_plume/CommonTutorialDialog.h"

#include <cstdint>
#include <string>

namespace orvik_plume {
class CDlgItemBase;
}

namespace commands {

// A battle menu's button tip: shown right of the button the pointer rests on while the tips are on, hidden
// when the pointer leaves that button, on a click and when the menu goes.
class CButtonTip {
public:
    void Show(const orvik_plume::CDlgItemBase* item, int32_t id, const std::string& text);
    // The pointer may enter the next button before the framework reports leaving the last one: only leaving
    // the button whose tip shows hides it.
    void Leave(int32_t id) {
        if (id == m_id)
            Hide();
    }
    void Hide();

private:
    CommonTutorialDialog m_box;
    int32_t m_id = 0;  // the button whose tip shows
};

}  // namespace commands
