/*
 * Plays the ending of a campaign as a chain of numbered steps driven by one clock. Each frame goes
 * through OnFrameAt, which latches a click and hands the time to the step runner of the current
 * stage. A runner works in two halves: a pending m_nextStep is set up on one frame, and later
 * frames time it against m_stepTimer until they name the next step. The won chain scrolls the
 * scenery meanwhile and leads to an afterglow stage; the lost chain goes straight to Finish.
 * Prepare has to come before the dialog's initialisation, which picks the chain from the stored
 * kind.
 */
#include "app/ending/CDlgDisplayEnding.h"

#include "app/util/Clock.h"
#include "util/FormatText.h"
#include "app/screen/LayoutSlots.h"
#include "data/SGeneralData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kNarrationWindow = "NARATION_WIN";
constexpr const char* kMessageWindow = "MASSAGE_WIN";
constexpr const char* kNarrationMarker = "NARATION_END_MRK";
constexpr const char* kMessageMarker = "MASSAGE_END_MRK";
constexpr const char* kBackground = "IMG_ENDING_BG";
constexpr const char* kLensFlare = "EFF_LENSFLARE";
constexpr const char* kSunlight = "EFF_YOUKOU_000";
constexpr float kNarrationMarkerX = 228.0f;
constexpr float kNarrationMarkerY = -15.0f;
constexpr float kMessageMarkerX = 237.0f;
constexpr float kMessageMarkerY = -33.0f;
// Added to the marker's base y, one entry per move. With at least 26 ms between moves, a full
// round of 16 takes 416 ms or more.
constexpr float kMarkerOffsets[16] = {0, 0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0, -1.5f, -1.5f, -2, -1.5f, -1, -0.5f, 0};
constexpr float kFlockStarts[3][2] = {{-695, -147}, {-695, -107}, {-695, -187}};
constexpr float kPlaceTolerance = 0.0011920929f;
// A step waiting for its timing (won steps idle on 0, lost steps on 12).
constexpr int32_t kWonIdle = 0;
// Lies just below the lost steps 13 to 18, so the idle value cannot be mistaken for a step to
// start.
constexpr int32_t kLostIdle = 12;

// strnlen stops at the array's end, so a name that fills the whole field without a terminator is
// still read within bounds.
std::string NameOf(const SGeneralData* general) {
    if (general == nullptr)
        return {};
    return std::string(general->name, strnlen(general->name, sizeof general->name));
}

// Limits before the cast, because converting a double outside 0 to 255 to uint8_t is undefined.
// Fractions are cut: 253.47 becomes 253.
uint8_t Clamp(double value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

}  // namespace

// Rises linearly over 334 ms: d = 167 gives 127, d = 333 gives 254, and from 334 on it stays at
// 255. The steps that wait for d >= 334 therefore leave with a full fade.
uint8_t CDlgDisplayEnding::FadeInAlpha(uint64_t d) { return d <= 333 ? static_cast<uint8_t>(d * 255 / 334) : 255; }

// Fades in, holds 255 up to d = 3833, then falls to 0 at 4000; the factor is 255 / 167, so d =
// 3834 gives 253. The subtraction is signed so that a late frame beyond 4000 turns negative and is
// clamped to 0 instead of wrapping.
uint8_t CDlgDisplayEnding::MessageAlpha(uint64_t d) {
    if (d <= 333)
        return FadeInAlpha(d);
    if (d >= 3834)
        return Clamp(static_cast<double>(4000 - static_cast<int64_t>(d)) * 1.5269461);
    return 255;
}

// The mask keeps the index inside the 16 entries whatever the caller passes; 16 reads entry 0
// again.
float CDlgDisplayEnding::MarkerOffset(int32_t index) { return kMarkerOffsets[index & 15]; }

// Gives each bird a random start frame of 0 to 14, an x factor of 1.00 to 1.19 and a y factor of
// 0.10 to 0.29. The factors stay fixed for the dialog's life, so a bird keeps its own course in
// all three flocks.
CDlgDisplayEnding::CDlgDisplayEnding(IEndingHost& host, uint64_t now)
    : CDialog(static_cast<int32_t>(LAYOUT_ENDING), 0), m_host(host), m_stepTimer(now) {
    for (SBird& bird : m_birds) {
        bird.frame = static_cast<int32_t>(m_host.RandMod(15));
        bird.xFactor = static_cast<float>(m_host.RandMod(20) + 100) * 0.01f;
        bird.yFactor = static_cast<float>(m_host.RandMod(20) + 10) * 0.01f;
    }
}

// An unknown kind is treated as DESTROYED. The stops come before the new music because StopBgm
// names no piece and would otherwise hit the one just started.
void CDlgDisplayEnding::Prepare(int32_t kind, const SEndingRuler& ruler, int32_t number, uint64_t now) {
    m_kind = kind >= WON && kind <= YEAR_LIMIT ? kind : DESTROYED;
    m_ruler = ruler;
    m_number = number;
    m_finish = false;
    m_clicked = false;
    m_startTime = now;
    m_host.StopBgm(1000);
    m_host.StopAllSe(100);
    m_host.PlaySceneBgm(m_kind == WON ? 6 : 1);
}

int CDlgDisplayEnding::Run(int32_t kind, const SEndingRuler& ruler, int32_t number) {
    Prepare(kind, ruler, number, GetTickMilliseconds());
    return DoModal();
}

// When the base class fails, no pane is touched and the failure is passed on.
bool CDlgDisplayEnding::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    OnInitDialogAt(GetTickMilliseconds());
    return true;
}

// A frame without a mouse snapshot counts as one without a click; the steps still advance.
void CDlgDisplayEnding::OnFrame(SMouseSnapshot* mouse) {
    const bool clicked = mouse != nullptr && mouse->left == 3;
    if (OnFrameAt(GetTickMilliseconds(), clicked))
        EndDialog(orvik_plume::IDOK);
}

void CDlgDisplayEnding::OnInitDialogAt(uint64_t now) {
    m_host.HideTweetButton();
    m_host.SetPaneTranslation(kNarrationMarker, kNarrationMarkerX, kNarrationMarkerY);
    m_host.SetPaneTranslation(kMessageMarker, kMessageMarkerX, kMessageMarkerY);
    // PlaceBirds multiplies by this counter, so it has to be zero first for the flock to begin at
    // its start point.
    m_flockCounter = 0;
    PlaceBirds();
    ResetScene();
    m_speed = 200;
    m_stepTimer = now;
    if (m_kind == WON) {
        m_stage = STAGE_WON;
        // A step number here, not the idle value, makes the first frame run the setup half of the
        // chain.
        m_nextStep = 1;
        m_currentStep = 1;
        ShowWonLayout();
    } else {
        m_stage = STAGE_LOST;
        m_nextStep = 13;
        ShowLostLayout();
    }
    PickSpeakers();
}

// Also called at the end of step 9, where hiding both windows leaves the scenery alone on screen
// for the afterglow.
void CDlgDisplayEnding::ShowWonLayout() {
    ShowWindow(kNarrationWindow, kNarrationMarker, false, false);
    ShowWindow(kMessageWindow, kMessageMarker, false, false);
    m_host.ShowPane("IMG_LOSE_STILL", false);
    m_host.ShowPane("TXT_N_MSG_000", false);
    m_host.ShowPane("TXT_N_MSG_001", false);
    m_host.ShowPane(kBackground, true);
    m_host.ShowPane("IMG_LOSE_ENDING_BG", false);
}

void CDlgDisplayEnding::ShowLostLayout() {
    ShowWindow(kNarrationWindow, kNarrationMarker, false, false);
    ShowWindow(kMessageWindow, kMessageMarker, false, false);
    m_host.ShowPane("IMG_LOSE_STILL", true);
    m_host.SetPanePicture("IMG_LOSE_STILL", kLoseStillPicture);
    m_host.ShowPane("TXT_N_MSG_000", false);
    m_host.ShowPane("TXT_N_MSG_001", false);
    m_host.ShowPane(kBackground, false);
    m_host.ShowPane("IMG_LOSE_ENDING_BG", true);
}

// Seat 0 is the ruler, seat 1 the strategist if there is one, and the rest are drawn at random
// without repeating a pick. With a strategist and two candidates, seats 0 to 3 are filled and seat
// 4 stays null, so that message appears without name or face. The lost endings need seat 0 alone.
void CDlgDisplayEnding::PickSpeakers() {
    m_speakers = {};
    const SGeneralData* ruler = m_ruler.ruler;
    m_speakers[0] = ruler;
    if (m_kind != WON || ruler == nullptr)
        return;
    size_t next = 1;
    const SGeneralData* strategist = m_ruler.strategist;
    if (strategist != nullptr)
        m_speakers[next++] = strategist;
    std::vector<const SGeneralData*> candidates;
    for (const SGeneralData* general : m_ruler.generals) {
        if (general != nullptr && general != ruler && general != strategist &&
            general->influence == ruler->influence && general->status == 0)
            candidates.push_back(general);
    }
    while (next < m_speakers.size() && !candidates.empty()) {
        // The second modulo keeps the index in range even if a host returns a number that is not
        // below the size.
        const size_t pick = m_host.RandMod(static_cast<uint32_t>(candidates.size())) % candidates.size();
        m_speakers[next++] = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// Remembers the last position of each of the two windows and skips the host call when nothing
// moved. The remembered name starts empty, so the first placement goes through. Moving a window
// past this method would leave the memory stale and could suppress a needed move.
void CDlgDisplayEnding::PlaceWindow(const char* window, float x, float y) {
    const int index = std::strcmp(window, kMessageWindow) == 0 ? 1 : 0;
    if (m_windowPlaced[index] == window && std::fabs(m_windowX[index] - x) <= kPlaceTolerance &&
        std::fabs(m_windowY[index] - y) <= kPlaceTolerance)
        return;
    m_windowPlaced[index] = window;
    m_windowX[index] = x;
    m_windowY[index] = y;
    m_host.SetPaneTranslation(window, x, y);
}

// The marker needs both flags, so hiding a window hides its marker too, whatever showMarker says.
void CDlgDisplayEnding::ShowWindow(const char* window, const char* marker, bool show, bool showMarker) {
    m_host.ShowPane(window, show);
    m_host.ShowPane(marker, show && showMarker);
}

void CDlgDisplayEnding::ShowMessage(const char* text0, const char* text1, int32_t speaker) {
    m_host.SetPaneText("TXT_MSG_000", text0);
    m_host.SetPaneText("TXT_MSG_001", text1);
    const SGeneralData* general = speaker >= 0 && speaker < kSpeakerCount ? m_speakers[static_cast<size_t>(speaker)]
                                                                          : nullptr;
    // A message without a speaker shows no name and no face (not the previous speaker's).
    if (general == nullptr) {
        m_host.SetPaneText("TXT_BUSHOU_NAME", "");
        m_host.ShowPane("IMG_FACE_STILL", false);
        return;
    }
    m_host.SetPaneText("TXT_BUSHOU_NAME", NameOf(general).c_str());
    m_host.SetPaneFace("IMG_FACE_STILL", general->faceId, GeneralNumber(general));
    m_host.ShowPane("IMG_FACE_STILL", true);
}

// The text panes are shown explicitly because both layouts hide them at the start.
void CDlgDisplayEnding::ShowNarration(const char* text0, const char* text1) {
    m_host.SetPaneText("TXT_N_MSG_000", text0);
    m_host.SetPaneText("TXT_N_MSG_001", text1);
    m_host.ShowPane("TXT_N_MSG_000", true);
    m_host.ShowPane("TXT_N_MSG_001", true);
}

// Borrows m_stepTimer as its own tick, which destroys the step's elapsed time. That is acceptable
// in steps 3 and 15 because they wait for a click, not a duration, and restart the timer when it
// comes.
void CDlgDisplayEnding::BounceMarker(const char* marker, float baseX, float baseY, uint64_t now) {
    if (now - m_stepTimer < 26)
        return;
    m_host.SetPaneTranslation(marker, baseX, baseY + MarkerOffset(m_bounce));
    m_bounce = (m_bounce + 1) & 15;
    m_stepTimer = now;
}

// Each layer starts 630 units above its end value in ScrollScene (360 to -270, 621.74 to -8.26,
// 374 to -256), so the three move together and arrive together.
void CDlgDisplayEnding::ResetScene() {
    m_backgroundY = 360.0f;
    m_flareY = 621.74f;
    m_sunY = 374.0f;
    m_sceneMoving = true;
    m_host.SetPaneTranslation(kBackground, 0.0f, m_backgroundY);
    m_host.SetPaneTranslation(kLensFlare, -219.0f, m_flareY);
    m_host.SetPaneTranslation(kSunlight, 0.0f, m_sunY);
}

// Moves the layers one frame and tells whether the background still has way to go. Far from the
// end a layer moves 1 unit a frame: 531 frames take the background from 630 units away to 99.
// Inside the last 99.5 units the step is m_speed * 0.005, first 199 * 0.005 = 0.995, so the
// slowdown sets in without a jerk.
bool CDlgDisplayEnding::ScrollScene() {
    const auto scroll = [this](float y, float end, float band) {
        if (y - end > band)
            return y - 1.0f;
        const float next = y - static_cast<float>(m_speed) * 0.005f;
        // Landing exactly on the end value matters: the return value compares with it, and step 10
        // waits for that result.
        return next < end ? end : next;
    };
    if (m_backgroundY - -270.0f <= 99.5f && m_backgroundY > -270.0f && m_speed > 1)
        --m_speed;  // the scene slows down inside the band; it never stops short of its end
    m_backgroundY = scroll(m_backgroundY, -270.0f, 99.5f);
    m_flareY = scroll(m_flareY, -8.26f, 99.5f);
    m_sunY = scroll(m_sunY, -256.0f, -156.5f - -256.0f);
    m_host.SetPaneTranslation(kBackground, 0.0f, m_backgroundY);
    m_host.SetPaneTranslation(kLensFlare, -219.0f, m_flareY);
    m_host.SetPaneTranslation(kSunlight, 0.0f, m_sunY);
    m_host.SetPaneText("TXT_DUMMY", "");
    return m_backgroundY > -270.0f;
}

// The counter grows once per bird, not once per call, so the six birds are strung out along the
// path and each advances six steps a frame. On the first call bird 2 stands at -695 + 2 * xFactor.
void CDlgDisplayEnding::PlaceBirds() {
    char name[24];
    for (int32_t i = 0; i < kBirdCount; ++i) {
        const SBird& bird = m_birds[static_cast<size_t>(i)];
        const float steps = static_cast<float>(m_flockCounter);
        std::snprintf(name, sizeof name, "EFF_BIRD_%03d", i);
        m_host.SetPaneTranslation(name, kFlockStarts[m_flock][0] + bird.xFactor * steps,
                                  kFlockStarts[m_flock][1] + bird.yFactor * steps);
        ++m_flockCounter;
    }
}

void CDlgDisplayEnding::StepAfterglow(uint64_t now) {
    PlaceBirds();
    // At six steps a frame a flight lasts 500 frames; then the next of the three start points is
    // used from the following frame on.
    if (m_flockCounter > 2999) {
        m_flock = (m_flock + 1) % 3;
        m_flockCounter = 0;
    }
    char name[24];
    for (int32_t i = 0; i < kBirdCount; ++i) {
        SBird& bird = m_birds[static_cast<size_t>(i)];
        std::snprintf(name, sizeof name, "EFF_BIRD_%03d", i);
        // Frame 6 is column 2, row 1 of the 4 x 4 sheet. The count wraps at 15, so the sixteenth
        // cell is not shown.
        m_host.SetPaneCell(name, bird.frame % 4, bird.frame / 4, 4, 4);
        bird.frame = (bird.frame + 1) % 15;
    }
    const uint64_t elapsed = now - m_stepTimer;
    // Runs on frames whose elapsed time is a multiple of 8 ms, counted from the start of the
    // finale. The flare plays once and holds frame 44, which is column 4, row 5, whereas the
    // sunlight below loops through its 128 cells.
    if (elapsed % 8 == 0) {
        m_host.SetPaneCell(kLensFlare, m_flareFrame % 8, m_flareFrame / 8, 8, 6);
        if (m_flareShown < 45) {
            ++m_flareShown;
            if (m_flareFrame < 44)
                ++m_flareFrame;
        }
    }
    if (elapsed % 3 == 0) {
        m_host.SetPaneCell(kSunlight, m_sunFrame % 16, m_sunFrame / 16, 16, 8);
        m_host.SetPaneSize(kSunlight, 1024, 512);
        m_sunFrame = (m_sunFrame + 1) % 128;
    }
    m_host.SetPaneText("TXT_DUMMY", "");
}

// Returns a copy, and an empty string for a null line. Callers pass c_str() of the temporary
// straight on, which is valid until their full expression ends.
std::string CDlgDisplayEnding::Line(uint32_t line) {
    const char* text = m_host.GetMessageLine(line);
    return text != nullptr ? text : "";
}

std::string CDlgDisplayEnding::RulerName() const { return NameOf(m_ruler.ruler); }

// The search stops before index 999, so a real number cannot coincide with the value for "not
// found".
int32_t CDlgDisplayEnding::GeneralNumber(const SGeneralData* general) const {
    const size_t count = std::min<size_t>(m_ruler.generals.size(), kNoGeneralNumber);
    for (size_t i = 0; i < count; ++i)
        if (m_ruler.generals[i] == general)
            return static_cast<int32_t>(i);
    return kNoGeneralNumber;
}

// Callers must copy m_nextStep before the call, since it is overwritten with the idle value. That
// value sends the next frame to the timed half, with elapsed time counted from now.
void CDlgDisplayEnding::StartStep(int32_t step, uint64_t now, int32_t idle) {
    m_currentStep = step;
    m_nextStep = idle;
    m_stepTimer = now;
}

// Goes from step 1 to 10 and returns true once step 10 finds the scenery at rest. Step 3 is the
// one that waits for a click; the others go by time.
bool CDlgDisplayEnding::RunWonSteps(uint64_t now) {
    // Set by the click in step 3; from then on the scenery moves on every frame of this chain,
    // setup frames included.
    if (m_sceneStarted)
        m_sceneMoving = ScrollScene();
    char text[512];
    const std::string name = RulerName();
    if (m_nextStep != kWonIdle) {
        const int32_t step = m_nextStep;
        StartStep(step, now, kWonIdle);
        // Indexed by step - 5. Seats 1 to 4 speak in steps 5 to 8, and the ruler in seat 0 has the
        // last word in step 9.
        static const struct {
            float x, y;
            uint32_t line0, line1;
            int32_t speaker;
        } kMessages[] = {{0, -242, 299, 2387, 1}, {-218, -64, 296, 2388, 2}, {0, -214, 297, 2389, 3},
                         {356, -115, 298, 2390, 4}, {0, 38, 2384, 2385, 0}};
        switch (step) {
        case 1:
            m_flareFrame = m_flareShown = 0;
            m_sunFrame = 0;
            break;
        case 2:
            PlaceWindow(kNarrationWindow, 0.0f, -259.0f);
            m_host.SetPaneAlpha(kNarrationWindow, 0);
            ShowWindow(kNarrationWindow, kNarrationMarker, true, true);
            // The name goes before the number here, while the lost narration passes the number
            // first; the order has to match the placeholders of the message line.
            FormatText(text, sizeof text, Line(300).c_str(), name.c_str(), m_number);
            ShowNarration(text, Line(2386).c_str());
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: {
            const auto& message = kMessages[step - 5];
            if (step == 5) {
                ShowWindow(kNarrationWindow, kNarrationMarker, false, false);
                ShowWindow(kMessageWindow, kMessageMarker, true, false);
            }
            PlaceWindow(kMessageWindow, message.x, message.y);
            // Fading starts on the next frame, so the alpha is zeroed now; otherwise the new text
            // would flash at the window's former alpha.
            m_host.SetPaneAlpha(kMessageWindow, 0);
            // Only these two lines, in steps 5 and 8, take the ruler's name. The others are copied
            // through "%s", so a percent sign in them stays plain text.
            if (message.line0 == 299 || message.line0 == 298)
                FormatText(text, sizeof text, Line(message.line0).c_str(), name.c_str());
            else
                std::snprintf(text, sizeof text, "%s", Line(message.line0).c_str());
            ShowMessage(text, Line(message.line1).c_str(), message.speaker);
            break;
        }
        default: break;
        }
        return false;
    }
    const uint64_t d = now - m_stepTimer;
    switch (m_currentStep) {
    case 1: m_nextStep = 2; break;
    case 2:
        m_host.SetPaneAlpha(kNarrationWindow, FadeInAlpha(d));
        if (d >= 334)
            m_nextStep = 3;
        break;
    case 3:
        m_host.SetPaneAlpha(kNarrationWindow, 255);
        // A click made during steps 1 or 2 is still latched and is used up here at once. Step 4
        // needs no setup, so it is entered directly, and the timer has to be restarted by hand.
        if (m_clicked) {
            m_clicked = false;
            m_host.ShowPane(kNarrationMarker, false);
            m_sceneStarted = true;
            m_currentStep = 4;
            m_stepTimer = now;
        } else {
            BounceMarker(kNarrationMarker, kNarrationMarkerX, kNarrationMarkerY, now);
        }
        break;
    case 4:
        if (d >= 834)
            m_host.SetPaneAlpha(kNarrationWindow,
                                Clamp(static_cast<double>(1000 - static_cast<int64_t>(d)) * 1.5269461));
        if (d >= 1000)
            m_nextStep = 5;
        break;
    case 5:
    case 6:
    case 7:
        m_host.SetPaneAlpha(kMessageWindow, MessageAlpha(d));
        if (d >= 4000)
            m_nextStep = m_currentStep + 1;
        break;
    case 8:
        // After the fade the window stays invisible until 4902 ms, a pause of about 0.9 s before
        // the ruler speaks.
        m_host.SetPaneAlpha(kMessageWindow, d < 4000 ? MessageAlpha(d) : 0);
        if (d >= 4902)
            m_nextStep = 9;
        break;
    case 9:
        // Fades in over 501 ms (d = 250 gives 127), holds 255, and from 5231 ms falls to 0 at 6767
        // ms, since 1536 * 0.16601563 is 255.
        if (d <= 500)
            m_host.SetPaneAlpha(kMessageWindow, static_cast<uint8_t>(d * 255 / 501));
        else if (d >= 6767 - 1536)
            m_host.SetPaneAlpha(kMessageWindow,
                                Clamp(static_cast<double>(6767 - static_cast<int64_t>(d)) * 0.16601563));
        else
            m_host.SetPaneAlpha(kMessageWindow, 255);
        if (d > 6766) {
            ShowWonLayout();
            m_nextStep = 10;
        }
        break;
    case 10: return !m_sceneMoving;
    default: break;
    }
    return false;
}

// Same two halves as the won chain, for steps 13 to 18 with 12 as the idle value. Returns true 40
// s after step 18 began.
bool CDlgDisplayEnding::RunLostSteps(uint64_t now) {
    if (m_nextStep != kLostIdle) {
        const int32_t step = m_nextStep;
        StartStep(step, now, kLostIdle);
        if (step == 14) {
            PlaceWindow(kMessageWindow, 0.0f, -156.0f);
            m_host.SetPaneAlpha(kMessageWindow, 0);
            ShowWindow(kMessageWindow, kMessageMarker, true, true);
            ShowWindow(kNarrationWindow, kNarrationMarker, false, false);
            const bool destroyed = m_kind == DESTROYED;
            ShowMessage(Line(destroyed ? 2376 : 2380).c_str(), Line(destroyed ? 2377 : 2381).c_str(), 0);
        } else if (step == 17) {
            ShowWindow(kMessageWindow, kMessageMarker, false, false);
            // No marker this time, because step 17 passes by time and not by click.
            ShowWindow(kNarrationWindow, kNarrationMarker, true, false);
            PlaceWindow(kNarrationWindow, 0.0f, -173.0f);
            m_host.SetPaneAlpha(kNarrationWindow, 0);
            const bool destroyed = m_kind == DESTROYED;
            char text[512];
            FormatText(text, sizeof text, Line(destroyed ? 2378 : 2382).c_str(), m_number, RulerName().c_str());
            ShowNarration(text, Line(destroyed ? 2379 : 2383).c_str());
        }
        return false;
    }
    const uint64_t d = now - m_stepTimer;
    switch (m_currentStep) {
    case 13: m_nextStep = 14; break;
    case 14:
        m_host.SetPaneAlpha(kMessageWindow, FadeInAlpha(d));
        if (d >= 334)
            m_nextStep = 15;
        break;
    case 15:
        m_host.SetPaneAlpha(kMessageWindow, 255);
        if (m_clicked) {
            m_clicked = false;
            m_host.ShowPane(kMessageMarker, false);
            m_currentStep = 16;
            m_stepTimer = now;
        } else {
            BounceMarker(kMessageMarker, kMessageMarkerX, kMessageMarkerY, now);
        }
        break;
    case 16: m_nextStep = 17; break;
    case 17:
        m_host.SetPaneAlpha(kNarrationWindow, FadeInAlpha(d));
        if (d >= 3999)
            m_nextStep = 18;
        break;
    case 18: return d >= kLostEndMs;
    default: break;
    }
    return false;
}

void CDlgDisplayEnding::Finish() {
    m_host.StopBgm(2000);
    m_host.StopAllSe(100);
    m_done = true;
}

// Clicks are noted before the stage runs, so the same frame can react. In the won chain a click
// can end the wait of step 3 but not the screen; ending early takes the finale or lost step 18.
// Once done, it returns true without running anything, so the music is stopped a single time.
bool CDlgDisplayEnding::OnFrameAt(uint64_t now, bool clicked) {
    if (m_done)
        return true;
    if (clicked) {
        if (m_stage == STAGE_WON || m_stage == STAGE_LOST)
            m_clicked = true;
        if (m_stage == STAGE_FINALE || (m_stage == STAGE_LOST && m_currentStep == 18))
            m_finish = true;
    }
    switch (m_stage) {
    case STAGE_WON:
        if (RunWonSteps(now)) {
            // The finale's 35 s and its animation clocks count from this frame.
            m_stepTimer = now;
            m_stage = STAGE_FINALE;
        }
        break;
    case STAGE_FINALE:
        if (now - m_stepTimer < kFinaleMs && !m_finish)
            StepAfterglow(now);
        else
            Finish();
        break;
    default:
        if (RunLostSteps(now) || m_finish)
            Finish();
        break;
    }
    return m_done;
}
