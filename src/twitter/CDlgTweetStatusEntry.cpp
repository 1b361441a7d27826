/*
 * Extends the name editor's text entry for a tweet: it counts the text, lists the attached
 * pictures and blocks decide outside the length limits. The text comes from the base class and the
 * pictures from the catalogue, so no second copy has to be kept in step. Typing, removing a
 * picture and returning from the picture list all end in Refresh, which rewrites the counter, the
 * picture buttons and decide.
 */
#include "twitter/CDlgTweetStatusEntry.h"

#include "app/util/FormatText.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/ShiftJis.h"
#include "twitter/CPictureListModel.h"
#include "twitter/CScreenshotCatalog.h"
#include "twitter/TweetText.h"
#include "twitter/TwitterTexts.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace {

using orvik_plume::SDlgItemId;

constexpr size_t kShownNameBytes = 11;

const SDlgItemId kStatusEntryItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide},
    {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"ED_NAME", CDlgEditAnyName::kIdName},
    {"BTN_PICTURE", CDlgTweetStatusEntry::kIdPictures},
    {"BTN_DEL_0000", CDlgTweetStatusEntry::kIdRemovePicture0},
    {"BTN_DEL_0001", CDlgTweetStatusEntry::kIdRemovePicture0 + 1},
    {"BTN_DEL_0002", CDlgTweetStatusEntry::kIdRemovePicture0 + 2},
    {"BTN_DEL_0003", CDlgTweetStatusEntry::kIdRemovePicture0 + 3},
};

}  // namespace

CDlgTweetStatusEntry::CDlgTweetStatusEntry(CScreenshotCatalog& catalogue, std::function<void()> choosePictures)
    : CDlgEditAnyName(KIND_TWEET, "", "", 0), m_catalogue(catalogue), m_choosePictures(std::move(choosePictures)) {
    SetDlgItemIdList(kStatusEntryItems, static_cast<int32_t>(std::size(kStatusEntryItems)));
}

bool CDlgTweetStatusEntry::OnInitDialog() {
    if (!CDlgEditAnyName::OnInitDialog())
        return false;
    ShowPane("BTN_PICTURE", static_cast<bool>(m_choosePictures));
    Refresh();
    return true;
}

bool CDlgTweetStatusEntry::IsLengthAllowed() const {
    // Pictures count towards the length only when attaching is on and at least one is selected.
    // Refresh uses the same test, so the counter and decide agree.
    return IsTweetLengthAllowed(GetText(), m_catalogue.IsAttachPictures() && m_catalogue.GetSelectedPictureCount() > 0);
}

void CDlgTweetStatusEntry::Refresh() {
    const bool pictures = m_catalogue.IsAttachPictures() && m_catalogue.GetSelectedPictureCount() > 0;
    char text[64] = {};
    FormatText(text, sizeof text, GetTwitterText(TWITTER_TEXT_STATUS_LENGTH), TweetTextLength(GetText(), pictures));
    SetPaneText("TXT_COUNT", text);
    FormatText(text, sizeof text, GetTwitterText(TWITTER_TEXT_PICTURES), pictures ? m_catalogue.GetSelectedPictureCount() : 0);
    SetPaneText("TXT_PICTURES", text);
    // Each slot is rewritten, used or not, so that an empty one loses its button, its click and
    // its old name.
    for (int n = 0; n < CScreenshotCatalog::kSlots; ++n) {
        char pane[32];
        std::snprintf(pane, sizeof pane, "BTN_DEL_%04d", n);
        const STwitterPictureData* picture = pictures ? m_catalogue.GetSelectedPicture(n) : nullptr;
        ShowPane(pane, picture != nullptr);
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(kIdRemovePicture0 + n))
            item->EnableWindow(picture != nullptr);
        std::snprintf(pane, sizeof pane, "BTN_DEL_%04d_TXT", n);
        // A button holds about a dozen characters of the time-stamped name.
        std::string name;
        // A 20-byte name is cut to at most 11 bytes plus the ellipsis text, while an 11-byte name
        // stays whole. A Shift-JIS character can take two bytes, so ShiftJisPrefixLength picks the
        // cut.
        if (picture != nullptr) {
            name = picture->fileName;
            if (name.size() > kShownNameBytes)
                name = name.substr(0, orvik_plume::ShiftJisPrefixLength(name.c_str(), name.size(), kShownNameBytes)) +
                       Host().GetMessageText(static_cast<int32_t>(kMsgPictureNameEllipsis));
        }
        SetPaneText(pane, name.c_str());
    }
    if (orvik_plume::CDlgItemBase* decide = GetDlgItem(kIdDecide))
        decide->EnableWindow(IsLengthAllowed());
}

void CDlgTweetStatusEntry::OnEditChange(int32_t id) {
    CDlgEditAnyName::OnEditChange(id);
    Refresh();
}

void CDlgTweetStatusEntry::OnCommand(int32_t id) {
    // Checked here as well, so that a decide command with a text outside the limits does not reach
    // the base class, whatever the button's state.
    if (id == kIdDecide && !IsLengthAllowed())
        return;
    if (id == kIdPictures) {
        if (m_choosePictures) {
            // The entry is hidden while the list runs, and refreshed afterwards because the
            // selection may have changed.
            ShowWindow(false);
            m_choosePictures();
            ShowWindow(true);
        }
        Refresh();
        return;
    }
    // The id gives the slot: 0x10000013 - 0x10000011 is slot 2.
    if (id >= kIdRemovePicture0 && id < kIdRemovePicture0 + CScreenshotCatalog::kSlots) {
        m_catalogue.UnselectPicture(id - kIdRemovePicture0);
        Refresh();
        return;
    }
    CDlgEditAnyName::OnCommand(id);
}
