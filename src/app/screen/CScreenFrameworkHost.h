#pragma once
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "orvik_plume/IMessageBoxServices.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class CScreenManager;
namespace sonel {
class IGameSoundService;
}

// The UI framework's host over the screen manager: the dialogs' slot and pane operations, the mouse
// snapshot, the frame pump and the sound effects. The frame pump and the message lookup are handed in
// (the main loop's PumpFrame and the message table in the program, a test's own in tests). It also gives
// the lists their pane rectangles and the message boxes their measuring, sizing and timing.
class CScreenFrameworkHost : public orvik_plume::IFrameworkHost,
                             public orvik_plume::IListPaneRects,
                             public orvik_plume::IMessageBoxServices,
                             public orvik_plume::IListTextServices {
public:
    using Pump = std::function<void()>;
    // Dispatches at most one waiting message; false when none was waiting.
    using MessagePump = std::function<bool()>;
    using MessageLookup = std::function<std::string(int32_t)>;

    // What the message boxes ask of the running game: the message wait in milliseconds, the music option
    // and fast mode. An empty query answers 0 / off.
    struct SGameQueries {
        std::function<uint32_t()> messageWaitMs;
        std::function<bool()> musicOn;
        std::function<bool()> fastMode;
        // Whether the main frame shows the hex-battle view (notices then take the battle's style).
        std::function<bool()> battleViewCurrent;
    };

    CScreenFrameworkHost(CScreenManager& screens, Pump pumpFrame, MessagePump pumpMessage, sonel::IGameSoundService* sound,
                         MessageLookup messages);

    void PumpFrame() override;
    bool PumpOneMessage() override;
    void PlaySe(int id) override;
    SMouseSnapshot GetMouseState() override;
    bool IsMouseButtonDownNow(int32_t button) override;
    std::string GetMessageText(int32_t line) override;
    bool GetPanes(int32_t slot, std::vector<orvik_plume::SPaneInfo>& panes) override;
    bool GetPaneGroups(int32_t slot, std::vector<orvik_plume::SPaneGroupInfo>& groups) override;
    void ShowLayout(int32_t slot, bool show, bool force) override;
    bool IsLayoutVisible(int32_t slot) override;
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override;
    void Redraw() override;
    bool HasTitleBar(int32_t slot) override;
    bool GetLayoutRect(int32_t slot, orvik_plume::SSlotRect* rect) override;
    void SetLayoutPosition(int32_t slot, int32_t x, int32_t y) override;
    void ScreenToSlotRect(int32_t slot, orvik_plume::SSlotRect* rect) override;
    bool HitTestPane(int32_t slot, const char* pane, int32_t x, int32_t y, int32_t* localX, int32_t* localY) override;
    bool IsPaneVisible(int32_t slot, const char* pane) override;
    void ShowPane(int32_t slot, const char* pane, bool show, bool onlyIfChanged) override;
    void SetPaneText(int32_t slot, const char* pane, const char* text) override;
    void SetPaneScale(int32_t slot, const char* pane, float x, float y) override;
    void SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t colourCode) override;
    void SetPaneTextPlain(int32_t slot, const char* pane, const char* text) override;
    std::string GetPaneText(int32_t slot, const char* pane) override;
    void SetPaneTextureById(int32_t slot, const char* pane, uint32_t texture, bool copySize) override;
    int32_t FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) override;
    void SetPaneAlpha(int32_t slot, const char* pane, uint8_t alpha, bool onlyIfChanged) override;
    void SetPaneColour(int32_t slot, const char* pane, uint32_t colour) override;
    void MovePaneTranslation(int32_t slot, const char* pane, float dx, float dy) override;
    void SetPaneShadow(int32_t slot, const char* pane, bool shadow) override;

    // IListPaneRects.
    bool GetPaneScreenRect(int32_t slot, const char* pane, orvik_plume::SSlotRect* rect) override;

    // IMessageBoxServices.
    void SetGameQueries(SGameQueries queries) { m_queries = std::move(queries); }
    // Where the text entry's hiding and showing of the tweet overlay goes (the program's sharing services:
    // a suspension, so that the overlay comes back as the screens last wanted it); unset, nowhere.
    void SetTweetButtonSwitch(std::function<void(bool show)> show) { m_tweetButton = std::move(show); }
    void ShowTweetButton(bool show) override {
        if (m_tweetButton)
            m_tweetButton(show);
    }
    int32_t MeasureTextHeight(int32_t slot, const char* pane) override;
    void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) override;
    void SetPaneLocalPosition(int32_t slot, const char* pane, int32_t x, int32_t y) override;
    void SetPaneTextPosition(int32_t slot, const char* pane, uint8_t position) override;
    bool IsBattleViewCurrent() override { return m_queries.battleViewCurrent && m_queries.battleViewCurrent(); }
    uint32_t GetMessageWaitMs() override { return m_queries.messageWaitMs ? m_queries.messageWaitMs() : 0; }
    sonel::IGameSoundService* GetSound() override { return m_sound; }
    bool IsMusicOptionOn() override { return m_queries.musicOn && m_queries.musicOn(); }
    bool IsFastMode() override { return m_queries.fastMode && m_queries.fastMode(); }
    // The face goes through the screen manager's face cache, the cache slot being the general's entry.
    void ShowFace(int32_t slot, const char* pane, uint16_t faceCacheSlot, uint16_t faceId) override;

    // IListTextServices.
    int32_t MeasureTextWidth(int32_t slot, const char* pane, const char* text) override;
    bool GetRulerColour(int32_t paletteIndex, uint32_t* colour) override;
    // The running game's ruler-colour palette index of an influence number (the text lists' colour cells);
    // without it no influence has a colour. The program hands in the running game's table.
    void SetInfluencePalette(std::function<int32_t(int32_t)> palette) { m_influencePalette = std::move(palette); }
    int32_t GetInfluencePalette(int32_t influence) override {
        return m_influencePalette ? m_influencePalette(influence) : kNoPalette;
    }

    // What the dialogs last put on panes, for the screens' tests: the texture id and the text by pane.
    uint32_t GetPaneTexture(int32_t slot, const char* pane) const;
    uint8_t GetPaneAlpha(int32_t slot, const char* pane) const;

    // The translations of panes, for the title menu's slide.
    bool GetPaneTranslation(int32_t slot, const char* pane, float* xyzw) override;
    bool GetPaneSize(int32_t slot, const char* pane, int32_t* width, int32_t* height) override;
    void SetPaneTranslation(int32_t slot, const char* pane, const float* xyzw) override;
    // The event message's picture, the command view's panels it gives way with and its map effects
    // (IMessageBoxServices), on the screen manager.
    void ShowStillPicture(int32_t slot, const char* pane, int32_t index) override;
    void HideMainCommandPanels(bool withMessageLine) override;
    void ShowMainCommandPanels(bool withMessageLine) override;
    void PlaceEventFlags() override;
    void RunEventMapBlink(bool on) override;
    void StepEventMapBlink() override;
    void ResetEventSprite() override;
    void RunEventSpriteAnimation(bool on) override;
    void StepEventSprite() override;
    bool IsEventSpriteDone() override;
    // The tile grids' item pictures (IListTextServices).
    void ShowItemPicture(int32_t slot, const char* pane, int32_t index) override;
    // The faces grid's faces: the running game's face id of a general number (-1 for none), handed in by the
    // program; without it every face tile shows the placeholder face.
    void SetGeneralFaces(std::function<int32_t(int32_t)> faces) { m_generalFaces = std::move(faces); }
    void ShowGeneralFace(int32_t slot, const char* pane, int32_t general) override;

private:
    CScreenManager& m_screens;
    Pump m_pumpFrame;
    MessagePump m_pumpMessage;
    sonel::IGameSoundService* m_sound;
    MessageLookup m_messages;
    SGameQueries m_queries;
    std::function<void(bool)> m_tweetButton;
    std::function<int32_t(int32_t)> m_influencePalette;
    std::function<int32_t(int32_t)> m_generalFaces;
    // What went through the host, as it was given: a pane keeps its text converted (mark-up turned into
    // colours, UTF-16) and its picture as a texture binding, not the resource id, so they are remembered
    // here for the dialogs to read back.
    std::map<std::pair<int32_t, std::string>, std::string> m_texts;
    std::map<std::pair<int32_t, std::string>, uint32_t> m_textures;
    // A pane's own texture as its layout gave it, kept before the host first puts another texture on it
    // (slots always hold the same layout, so it stays right when a layout is loaded again).
    std::map<std::pair<int32_t, std::string>, uint32_t> m_layoutTextures;
    // The alpha last set through the host, which a set "only if changed" compares with. Alphas are also set
    // from the render thread (the pane animations), so they are kept under a lock.
    mutable std::mutex m_alphaLock;
    std::map<std::pair<int32_t, std::string>, uint8_t> m_alphas;
};
