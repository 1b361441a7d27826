#pragma once
#include "orvik_plume/CDialog.h"

class CScreenManager;

// The help picture of the current screen (slot 171): the topic's picture from the help pack (archive
// resource 149, one BMP a topic 0-10) over the screen; a release of either mouse button closes it. A picture
// that cannot be made leaves the pane as it was and the dialog still opens.
class CDlgGameHelp : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 171;
    static constexpr uint32_t kHelpPackResource = 149;

    CDlgGameHelp(int topic, CScreenManager& screens);

    bool OnInitDialog() override;
    void OnLButtonUp(uint32_t, orvik_plume::SPoint) override { OnCancel(); }
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override { OnCancel(); }
    bool PictureShown() const { return m_pictureShown; }

private:
    bool LoadHelpPicture();

    int m_topic;
    CScreenManager& m_screens;
    bool m_pictureShown = false;
};
