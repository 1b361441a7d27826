/*
 * Carries out the posting flow's questions, text entries and notices as modal dialogs, so each
 * call returns only once its dialog has ended. The two entry methods write their result only after
 * IDOK; on any other ending they return false and leave the caller's string alone. Screens and
 * catalogue are held by reference and must outlive this object.
 */
#include "twitter/CProgramTweetFlowScreens.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "editor/text/CDlgEditAnyName.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/DialogIds.h"
#include "twitter/CTweetPictureChoice.h"
#include "twitter/TweetText.h"

#include <utility>

namespace {

// The placement of the flow's questions: centred over the screen.
constexpr int32_t kTweetQuestionPlacement = 28;

}  // namespace

CProgramTweetFlowScreens::CProgramTweetFlowScreens(CScreenManager& screens, CScreenshotCatalog& catalogue,
                                                   std::function<void()> choosePictures)
    : m_screens(screens), m_catalogue(catalogue), m_choosePictures(std::move(choosePictures)) {}

bool CProgramTweetFlowScreens::AskToAuthorise(const std::string& question) {
    m_screens.ShowCover(LAYOUT_TWITTER_YESNO_SAFE);
    CCommonYesNoSafeDialog box(question.c_str(), kTweetQuestionPlacement, false, true);
    // The answer is kept in a variable so that the cover goes back to the tweet button's layout
    // after a yes and a no alike.
    const bool yes = box.DoModal() == orvik_plume::IDYES;
    m_screens.ShowCover(LAYOUT_TWITTER_BUTTON);
    return yes;
}

bool CProgramTweetFlowScreens::EnterPin(const std::string& caption, std::string* pin) {
    // The PIN is read from the entry's second text, whereas EnterStatus reads the first.
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_PIN, "", "", 0);
    entry.SetCaption(caption.c_str());
    if (entry.DoModal() != orvik_plume::IDOK)
        return false;
    *pin = entry.GetSecondText();
    return true;
}

bool CProgramTweetFlowScreens::EnterStatus(const std::string& caption, const std::string& initialText,
                                           std::string* text) {
    // Declared before the entry, which is given its address, so that it is destroyed after it.
    CTweetPictureChoice pictures(m_catalogue, m_choosePictures);
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_TWEET, initialText.c_str(), "", 0);
    entry.SetTweetPictures(&pictures);
    entry.SetCoverScreens(&m_screens);
    entry.SetCaption(caption.c_str());
    if (entry.DoModal() != orvik_plume::IDOK)
        return false;
    *text = entry.GetText();
    return true;
}

namespace {

// Centred, on the sharing screens' own layer.
void RunTweetNotice(const std::string& text, bool autoClose) {
    // At most the first 255 bytes of the text are shown.
    CCommonNotifyMessageDialog notice(text.substr(0, 255).c_str(), autoClose, true, 0, 0, true);
    notice.DoModal();
}

}  // namespace

void CProgramTweetFlowScreens::ShowNotice(const std::string& text) { RunTweetNotice(text, true); }

void CProgramTweetFlowScreens::ShowLastingNotice(const std::string& text) { RunTweetNotice(text, false); }
