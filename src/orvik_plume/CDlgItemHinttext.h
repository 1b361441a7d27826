#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CHintTextTracker.h"

namespace orvik_plume {

// A "HINTTEXT_" pane: tells the dialog when the pointer enters and leaves it (dialogs show their tips then).
class CDlgItemHinttext : public CDlgItemBase {
public:
    CDlgItemHinttext() : CDlgItemBase(DLGITEM_HINTTEXT) {}
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;
    bool IsHovered() const { return m_tracker.IsHovered(); }

private:
    CHintTextTracker m_tracker;
};

}  // namespace orvik_plume
