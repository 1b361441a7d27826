#pragma once
#include "editor/text/CDlgEditAnyName.h"

#include <functional>

class CScreenshotCatalog;

// The status entry (slot 162): the text entry of the tweet kind, with its length counter (1 to 140 counted
// characters, the attached pictures counting 24), decide enabled only within those limits, the attached
// pictures each with its remove button, and the button that opens the picture list to choose them.
// Partial: the editor's text entry does not count, hold pictures or open the list for the tweet kind yet;
// this dialog adds that around it. The pictures show by name; their thumbnails are not drawn yet.
class CDlgTweetStatusEntry : public CDlgEditAnyName {
public:
    static constexpr int32_t kIdPictures = 0x10000010;
    static constexpr int32_t kIdRemovePicture0 = 0x10000011;  // to 0x10000014

    // choosePictures runs the picture list for the tweet (none: the button is hidden).
    CDlgTweetStatusEntry(CScreenshotCatalog& catalogue, std::function<void()> choosePictures);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnEditChange(int32_t id) override;

    bool IsLengthAllowed() const;
    // Rewrites the counter, the pictures and decide's state.
    void Refresh();

private:
    CScreenshotCatalog& m_catalogue;
    std::function<void()> m_choosePictures;
};
