#pragma once
#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"
#include "data/SImageTurnState.h"
#include "data/SScenarioHeader.h"

#include <cstdint>

inline constexpr uint32_t TITLE_IMAGE_WIDTH = 1280;
inline constexpr uint32_t TITLE_IMAGE_HEIGHT = 720;
inline constexpr uint32_t TITLE_IMAGE_BYTES = TITLE_IMAGE_WIDTH * TITLE_IMAGE_HEIGHT * 3;

// The editor's scenario copy beside its record tables (GameTables.h): header, title picture, the file name
// of the user scenario being edited, and the start values of the turn state that its images carry.
struct SScenarioCopy {
    SScenarioHeader header;
    uint8_t hasTitleImage = 0;
    uint8_t titleImage[TITLE_IMAGE_BYTES] = {};  // 24-bit pixels
    char fileName[260] = {};
    SImageTurnState startState = InitialImageTurnState();
};

// The one scenario copy of the program (main thread only).
SScenarioCopy& GetScenarioCopy();

// Packs the scenario copy (its tables and values); returns the number of items handed out stored.
uint8_t PackScenarioCopy(CScenarioImage& image);
// Checks the image and, when it passes, unpacks it into the scenario copy and rebuilds its lists. A refused
// image leaves the copy unchanged.
EImageFault UnpackIntoScenarioCopy(const CScenarioImage& image);

// The scenario copy's header values.
uint16_t GetScenarioStartYear();  // the year the game starts in and the lists show (ShownStartYear)
uint16_t GetScenarioStartYearBase();
void SetScenarioStartYearBase(uint16_t year);
uint16_t GetScenarioEndYear();
void SetScenarioEndYear(uint16_t year);
uint8_t GetScenarioImportantCountry();
void SetScenarioImportantCountry(uint8_t country);
uint8_t GetScenarioChoiceSetting();  // the item rule
void SetScenarioChoiceSetting(uint8_t rule);
uint8_t GetScenarioToggleSetting();
void SetScenarioToggleSetting(uint8_t setting);
char* GetScenarioName();             // 33 bytes
void SetScenarioName(const char* text);   // at most 32 bytes kept
char* GetScenarioStory();            // 1,001 bytes
void SetScenarioStory(const char* text);  // at most 1,000 bytes kept
uint8_t* GetScenarioTitleImage();
uint8_t GetScenarioHasTitleImage();
void SetScenarioHasTitleImage(uint8_t has);
char* GetEditedScenarioFileName();   // 260 bytes
void SetEditedScenarioFileName(const char* text);

// Bounds of the editor's year inputs.
int ClampYearHigh(int a, int b);  // clamp(b + 9999 - a, 1, 9999)
int ClampYearLow(int a, int b);   // clamp(b + 1 - a, 1, 9999)
