/*
 * Gives tests a freshly filled editor state from one scenario image that is read once per suite.
 * The archive is open just while that image is loaded; each test then works from memory. SetUp
 * must unpack the image before it fills the working data, because the conversion reads the
 * scenario tables.
 */
#pragma once
// The demo archive's built-in scenario, unpacked into the editor's scenario copy before each test and
// converted into the working copy.
#include "UserHomeFixture.h"

#include "data/CEditWorkingData.h"
#include "data/CScenarioImage.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvtest {

class DemoScenarioTest : public UserHomeTest {
protected:
    static void SetUpTestSuite() {
        s_image = std::make_unique<CScenarioImage>();
        if (InitResourceArchive(KV_DEMO_ARCHIVE_DIR)) {
            s_loaded = LoadScenarioResource(BASE_SCENARIO, *s_image);
            ShutdownResourceArchive();
        }
    }
    static void TearDownTestSuite() { s_image.reset(); }

    void SetUp() override {
        UserHomeTest::SetUp();
        ASSERT_TRUE(s_loaded) << "no demo scenario in " << KV_DEMO_ARCHIVE_DIR;
        ClearGameTables();
        ASSERT_EQ(UnpackIntoScenarioCopy(*s_image), EImageFault::None);
        GetEditWorkingData().Clear();
        GetEditWorkingData().FromScenarioTables();
    }

    // The reference helpers follow the lookup result unchecked, so a test must pass a number that
    // finds a record; 255 for a country or 0xFFFF for a general would give a null pointer.
    static CEditWorkingData& Data() { return GetEditWorkingData(); }
    static SWorkingGeneral& General(uint16_t n) { return *Data().FindGeneral(n); }
    static SWorkingCountry& Country(uint8_t n) { return *Data().FindCountry(n); }
    static SWorkingInfluence& Influence(uint8_t n) { return *Data().FindInfluence(n); }

    static inline std::unique_ptr<CScenarioImage> s_image;
    static inline bool s_loaded = false;
};

}  // namespace kvtest
