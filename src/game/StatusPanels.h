#pragma once
#include <cstdint>

class CRunningGame;
struct SCountryData;
struct SGeneralData;

// The texts of the strategic map's status panels as the rules compute them; the presenter puts each field
// into the pane named beside it. Texts are Shift-JIS, zero-terminated; numbers are already formatted.
using CPanelText = char[64];

// The general panel (layout slot 15).
struct SGeneralStatusPanel {
    uint16_t general = 0xFFFF;  // record number; his face goes into "cmn_face_still"
    CPanelText caption{};       // "ST_CAPTION"
    CPanelText monarch{};       // "ST_MONARCH_NAME"
    CPanelText name{};          // "ST_GENERAL_NAME"
    CPanelText age{};           // "ST_AGE"
    CPanelText post{};          // "ST_GENERAL_STATUS"
    CPanelText loyalty{};       // "ST_LOYALTY"
    CPanelText office{};        // "ST_OFFICE"
    CPanelText soldiers{};      // "ST_SOLDIER"
    CPanelText intellect{};     // "ST_INTELLECT"
    CPanelText power{};         // "ST_POWER"
    CPanelText charm{};         // "ST_CHARM"
    CPanelText arms{};          // "ST_ARMS"
    CPanelText training{};      // "ST_TRAINING"
};

// The full country panel (layout slot 9).
struct SCountryStatusPanel {
    uint16_t faceGeneral = 999;  // "ICON_FACE": the governor's record number, 999 without one
    bool defaultFace = true;     // without a governor: texture 491
    CPanelText soldiers{};       // "ST_SOLDIERNUM"
    CPanelText serving{};        // "ST_GENEKIBUSYOU"
    CPanelText free{};           // "ST_ZAIYABUSYOU"
    CPanelText rice{};           // "ST_RICE"
    CPanelText gold{};           // "ST_MONEY"
    CPanelText horses{};         // "ST_HORSE"
    CPanelText people{};         // "ST_PEOPLE"
    CPanelText peopleLoyalty{};  // "ST_PEOPLELOYALTY"
    CPanelText landValue{};      // "ST_LANDVALUE"
    CPanelText floodControl{};   // "ST_RIVERIMPROVEMENT"
    CPanelText fortress{};       // "ST_FORTRESS"
    CPanelText ricePrice{};      // "ST_RICEMARKET"
    CPanelText rulerReading{};   // "ST_KUNSYUKANA"
    CPanelText rulerName{};      // "ST_KUNSYUNAME"
    CPanelText trust{};          // "ST_TRUST"
    CPanelText governorReading{};    // "ST_TAISYUKANA"
    CPanelText governorName{};       // "ST_TAISYUNAME"
    CPanelText strategistReading{};  // "ST_STRATEGISTKANA"
    CPanelText strategistName{};     // "ST_STRATEGISTNAME"
    bool strategistShown = false;    // "ICON_STRATEGIST" and "ICON_BG_STRATEGIST"
};

// The caption of both country panels (slots 9 and 10).
struct SCountryCaption {
    uint8_t country = 255;     // the caption country, 255 none
    bool delegated = false;    // "ICON_GUIDING"
    CPanelText policy{};       // "ST_GUIDINGNAME"
    CPanelText number{};       // "ST_STATENUM"
    CPanelText name{};         // "ST_STATENAME"
};

// Fills the general panel; without full, every number shows "---".
void ShowGeneralStatusPanel(CRunningGame& game, const SGeneralData* general, bool full);
// Fills the full country panel; a null country does nothing.
void ShowCountryStatusPanel(CRunningGame& game, const SCountryData* country);
// Records the caption country (null: none) and, for a country, fills both captions.
void ShowCountryCaption(CRunningGame& game, const SCountryData* country);
// The caption, then the command view's country panels (the presenter suspends drawing around both).
void RefreshCountryPanels(CRunningGame& game, const SCountryData* country);

// Notices: sound effect 6 and an auto-closing notice with the text, or with the coded message's text.
void ShowNotice(CRunningGame& game, const char* text);
void ShowNoticeById(CRunningGame& game, uint32_t code);
// The standard refusals: no target (3011), no available general (3012), no gold (3013).
void ShowNoTargetNotice(CRunningGame& game);
void ShowNoAvailableGeneralNotice(CRunningGame& game);
void ShowNoGoldNotice(CRunningGame& game);

// The envoy reports over game.envoyReport. The last mission's result (kinds 1-4); a pending result is
// told and cleared, true unless its kind is 1, false when nothing is pending.
void ReportLastMissionResult(CRunningGame& game);
bool ReportPendingMissionResult(CRunningGame& game);
// The report text as the messenger's report; a ruler reporting tells it in a notice instead.
void ShowMessengerReport(CRunningGame& game);
void ShowEnvoyReport(CRunningGame& game);
// The messenger's box shows the reporting general's face and name (the presenter reads them from
// game.envoyReport.reporter). The wander panels and their caption are refreshed by the wander view itself
// (CWanderView::UpdateWanderPanels), the only caller the rules have for them.