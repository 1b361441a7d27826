/*
 * Runs the music screen as an editor view: activation opens or closes it, each frame steps it, and
 * its result posts the command for the scenario menu. Previews force the sound options on through
 * a hook. Leaving, deactivating and destroying the view each restore them, and Forced() keeps a
 * call with nothing forced from writing.
 */
#include "editor/music/CEditBGMView.h"

#include "editor/kit/EditorIds.h"
#include "editor/kit/IEditorData.h"
#include "editor/kit/MapCountryHighlight.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "sound/IGameSoundService.h"

using namespace editor_ids;

namespace {
constexpr int32_t kMainMapSlot = 3;
}  // namespace

CEditBGMView::CEditBGMView(SEditorContext& context)
    : CEditorViewBase(context), m_screen(context.session.Music(), context.sound) {
    m_screen.SetBeforePreview([this] { ForceSoundOptions(); });
    m_screen.SetCountryHighlight([this](uint8_t country) { HighlightEditorCountry(m_context.screens, country); });
}

CEditBGMView::~CEditBGMView() { RestoreSoundOptions(); }

void CEditBGMView::ForceSoundOptions() {
    IEditorData& data = m_context.session.Data();
    uint8_t options = data.GetOptionFlags();
    m_options.ForceOn(options);
    data.SetOptionFlags(options);
}

void CEditBGMView::RestoreSoundOptions() {
    if (!m_options.Forced())
        return;
    IEditorData& data = m_context.session.Data();
    uint8_t options = data.GetOptionFlags();
    m_options.Restore(options);
    data.SetOptionFlags(options);
}

void CEditBGMView::OnActivateView(bool activate) {
    ShowLayout(CDlgEditBGMScene::kSlot, false);
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        ShowLayout(kMainMapSlot, true);
        m_screen.Open();
    } else {
        m_screen.Close();
        // Clears the highlight that the last hovered country may have left on the map.
        HighlightEditorCountry(m_context.screens, 255);
        RestoreSoundOptions();
    }
}

void CEditBGMView::OnFrame() {
    // The title chooser runs modally inside Step, so a frame arriving meanwhile must not step the
    // screen again.
    CStepGuard guard(m_inStep);
    if (!guard.Entered() || m_left)
        return;
    const int32_t result = m_screen.Step();
    if (result != CDlgEditBGMScene::kOk && result != CDlgEditBGMScene::kCancel)
        return;
    // Frames may still come before the posted command is handled; this flag keeps them from
    // stepping the finished screen or posting twice.
    m_left = true;
    RestoreSoundOptions();
    Post(kCmdEditScenarioMenu);
    if (m_context.sound != nullptr) {
        m_context.sound->StopBgm(1000);
        m_context.sound->PlayBgm(0, true, false);
    }
}
