/*
 * Shoots the box in which a messenger reports back, once with a short text and once with one of
 * five lines. Both entries go through ShootReport, which builds a demo world, picks the speaking
 * general, lengthens the message wait on the screen host, lays out the map behind the box and
 * hands the dialog to the stage. The host's queries outlive the call, so they are put back to
 * empty ones after the shot.
 */
#include "ReportShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CMessengerNotifyMessageDialog.h"
#include "support/UiDriver.h"

#include <string>
#include <vector>

namespace gallery {

namespace report_shots {

// The report of the first ruler's last general, as the rules' presenter fills it.
void ShootReport(CGalleryStage& s, const char* name, const std::string& text) {
    CGalleryWorld world(s);
    if (!world.Ready())
        return;
    // The governor heads the linked list of the state's generals; the walk stops at the one whose
    // next is null, which is the governor himself if he stands alone.
    SGeneralData* envoy = world.game.Country(0)->governor;
    while (envoy->next != nullptr)
        envoy = envoy->next;
    char speaker[32] = {};
    commands::CopyNameAsPlainText(speaker, sizeof(speaker), envoy->name, sizeof(envoy->name));
    // The box closes after the message wait: long enough here to be shot.
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return 60000u; };
    s.Ui().Host().SetGameQueries(queries);
    for (int32_t slot : {LAYOUT_MAINBG, LAYOUT_MAINMAP, LAYOUT_MAINMAP_FRAME, LAYOUT_MAININFO_CITY_01})
        s.Screens().ShowLayout(slot, true, false);
    // The box draws only what it is given, so face, name and text are set before ShootModal runs
    // it.
    CMessengerNotifyMessageDialog report(false, 0, 0);
    report.SetFace(envoy->faceId, world.game.IndexOf(envoy));
    report.SetTalkerName(speaker);
    report.SetTalkContent(text.c_str());
    s.ShootModal(report, name, LAYOUT_TALK_03);
    s.Ui().Host().SetGameQueries({});
}

}  // namespace report_shots

std::vector<SGalleryEntry> ReportEntries() {
    using namespace report_shots;
    return {
        {"messenger_report",
         [](CGalleryStage& s) { ShootReport(s, "messenger_report", s.Message(700)); }},
        {"messenger_report_long",
         [](CGalleryStage& s) {
             ShootReport(s, "messenger_report_long",
                         Sjis("使者の報告です。\n相手の君主は我らの申し出を聞き入れ、\n同盟を結ぶことに同意いたしました。\n"
                              "贈り物も大変喜ばれておりました。\nこれで東の守りは固くなりましょう。"));
         }},
    };
}

}  // namespace gallery
