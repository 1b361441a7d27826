#pragma once
#include "orvik_plume/CCommonNotifyMessageDialog.h"

// A notice of the sharing flow, centred on the sharing screens' own layer. A click closes it only when the
// notice saw its press: the flow runs from the overlay's button as it reads a release, and opens its
// notice before the render thread takes another mouse snapshot, so that the notice's first read still
// shows that release. Taken as the notice's own, it closed the notice in the frame it came up.
class CDlgTweetNotice : public CCommonNotifyMessageDialog {
public:
    CDlgTweetNotice(const char* text, bool autoClose);

    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;

protected:
    // The user's click on the notice ends here; a release of a press the notice never saw does not.
    virtual void OnClicked();

private:
    bool m_pressSeen = false;
};
