/*
 * Puts the game's screens up on a stage with sample data and records a shot of each, with the
 * faults found in its layout. GalleryEntries hands out named functions that take a stage; those
 * built here bring up their screen and reach Shoot directly or, for a dialog with its own loop,
 * through ShootModal. Shoot waits for rendered frames, lets CheckShot judge what ShownSlots
 * measured, looks at the presented pixels and appends the shot, to which AddFault can still add.
 * The entries share the stage's heap, UI driver and message lines, and Clear takes the screens
 * down and resets the main map for the next entry.
 */
#include "CScreenGallery.h"
#include "CommandListShots.h"
#include "CommandMenuShots.h"
#include "DomesticShots.h"
#include "GeneralEditorShots.h"
#include "InfluenceEditorShots.h"
#include "EditorListShots.h"
#include "PersonnelShots.h"
#include "SaveScreenShots.h"
#include "WarShots.h"
#include "EnvoyShots.h"
#include "BattleShots.h"
#include "BattlePickerShots.h"
#include "WanderShots.h"
#include "RequestEventShots.h"
#include "BasicCommandShots.h"
#include "InfoScreenShots.h"
#include "ReportShots.h"

#include "app/PresentedFrame.h"
#include "runtime/CAppHeapManager.h"
#include "app/program/COrvikApp.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/title/CTitleConfirmDialog.h"
#include "app/title/CTitleKunshuSelectDialog.h"
#include "app/title/CTitleMainDialog.h"
#include "app/title/CTitleScenarioSelectDialog.h"
#include "util/FormatText.h"
#include "app/util/ProgramTexts.h"
#include "data/CFaceCatalog.h"
#include "data/FacePictures.h"
#include "engine/scl/CPaneBase.h"
#include "app/screen/SLayoutSlot.h"
#include "engine/scl/TextStyle.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "editor/lists/CEditBushouSelect.h"
#include "editor/menus/CDlgEditMenu2.h"
#include "editor/text/CDlgEditAnyName.h"
#include "data/GameTables.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "platform/files/ShiftJisText.h"
#include "support/UiDriver.h"
#include "editor/text/CDlgEditAnyName.h"
#include "twitter/CDlgGameHelp.h"
#include "twitter/CDlgTweetButton.h"
#include "twitter/CTweetPictureChoice.h"
#include "twitter/CDlgTwitterPictureList.h"
#include "twitter/CTweetButtonManager.h"
#include "tools/lib/PictureFileWriter.h"
#include "data/CImageCache.h"
#include "app/mainmap/CMainMapLayer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <map>
#include <new>

namespace gallery {

std::string Sjis(const char* utf8) { return platform::Utf8ToShiftJis(utf8); }

// Named rather than anonymous: the stage below keeps these as members.
namespace stage_parts {

// The same number as kWorldMessagesResource in CGalleryWorld.cpp: there the file is loaded as the
// message table, here it is split into lines for the dialogs. The two should change together.
constexpr uint32_t kMessageFileResource = 135;
// 8 shifted left by 20 bits is 8 * 1,048,576 = 8,388,608 bytes. The constant both sizes the block
// and tells the heap its length, so the two agree.
constexpr uint32_t kHeapSize = 8u << 20;

// The demo scenarios as the title's dialogs list them: enough rows to scroll, rulers to tick.
class CGalleryScenarios : public ITitleScenarios {
public:
    // Builds the rows afresh on each call from the index alone, so repeated calls and runs give
    // the same list. Row 0 starts in 1501 and row 19 in 1501 + 7 * 19 = 1634.
    std::vector<STitleScenarioRow> ListScenarios() override {
        std::vector<STitleScenarioRow> rows;
        for (int32_t i = 0; i < 20; ++i) {
            STitleScenarioRow row;
            row.listIndex = i;
            row.startYear = static_cast<uint16_t>(1501 + 7 * i);
            char name[64];
            // Formatted as UTF-8 and converted afterwards, since the rows carry Shift-JIS text.
            // The number shown is one more than the index, so the first row's name ends in 1 and
            // matches GetChosenName.
            std::snprintf(name, sizeof name, "群雄割拠 其の%d", static_cast<int>(i + 1));
            row.name = Sjis(name);
            // One scenario's owner bytes are filled with a single value, which repeats after eight
            // rows: rows 0 and 8 both get 0, rows 7 and 15 both get 7.
            std::fill(std::begin(row.owners), std::end(row.owners), static_cast<uint8_t>(i % 8));
            rows.push_back(row);
        }
        return rows;
    }
    // Accepts whichever row is given and keeps nothing of it. The chosen name and the rulers stay
    // the same whatever the list was left on, so an entry can open a later dialog without running
    // the earlier one.
    bool ChooseScenario(const STitleScenarioRow&) override { return true; }
    std::string GetChosenName() override { return Sjis("群雄割拠 其の1"); }
    std::vector<STitleRulerRow> ListRulers() override {
        static const char* const kNames[] = {"霜谷 景房", "青淵 晴安", "白砂 輝綱", "岩棚 義澄",
                                             "桐舟 信影", "鈴沼 道玄", "星堀 長綴", "霧坂 義鷹",
                                             "緑峰 元澄", "紅坂 晴鴎", "銀杖 義灯", "黒架 貴嶺"};
        std::vector<STitleRulerRow> rows;
        // The bound has to equal the number of names above, as kNames is indexed without a further
        // check. The figures differ from row to row so that columns can be told apart: row 0 is 30
        // years old with 12 generals and 1 country, row 11 is 41 with 1 general and 1 + 11 % 4 = 4
        // countries.
        for (uint8_t i = 0; i < 12; ++i) {
            STitleRulerRow row;
            row.influence = i;
            row.colour = static_cast<uint8_t>(i % 8);
            row.name = Sjis(kNames[i]);
            row.reading = row.name;
            row.country = Sjis("相模");
            row.age = 30 + i;
            row.generals = 12 - i;
            row.countries = 1 + i % 4;
            // Influence, general and face share the row's number. The ruler panel passes both the
            // face and the general on, and the stage's host maps a general to the face of the same
            // number, so either way leads to the same picture.
            row.general = i;
            row.face = i;
            rows.push_back(row);
        }
        return rows;
    }
    // The confirmation entry fills in four human rulers to match this limit.
    int32_t GetMaxHumanRulers() override { return 4; }
    bool HasSavedGame() override { return false; }
};

struct OpenTitleConfirm : CTitleConfirmDialog {
    using CTitleConfirmDialog::CTitleConfirmDialog;
};

}  // namespace stage_parts
using namespace stage_parts;

// What the stage keeps alive behind its interface. Members are destroyed in reverse order, so the
// heap block, declared first, is released last, after whatever was allocated from it has gone.
struct CGalleryStage::Parts {
    // The game heap the dialogs' list rows and the tip box come from.
    struct HeapDeleter {
        // Memory from the aligned form of new has to go back through the aligned delete with the
        // same alignment. The default deleter of unique_ptr would call the plain one, which is
        // undefined behaviour here.
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], HeapDeleter> heap{new (std::align_val_t{16}) uint8_t[kHeapSize]};
    std::unique_ptr<test_support::UiDriver> ui;
    CGalleryScenarios scenarios;
    Parts() {
        // The heap gets its block before the driver is created, so it is already usable while the
        // driver starts up.
        GetAppHeapManager()->GetGameHeap().Init(heap.get(), kHeapSize);
        // The program's own engine block: the gallery shows every layout, as a long session does. The
        // program's picture cache serves the screenshot thumbnails; the clock starts at its fixed reading and
        // moves with the frames only, so that what goes by the clock (the map's flares, the files' dates)
        // shows alike in every run.
        ui = std::make_unique<test_support::UiDriver>(16, &GetImageCache(), COrvikApp::kEngineBlockSize, true);
    }
    // Taken down in the opposite order to the constructor. The driver goes while the game heap
    // still has its block, then the heap manager, which outlives this object, is made to forget
    // the block before the heap member frees it. Without that it would keep a pointer to released
    // memory.
    ~Parts() {
        ui.reset();
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
};

// Sets the stage up once for a whole run of entries. If the driver did not start, the constructor
// returns early with no face readers and no message lines, so a caller has to look at Started()
// and Error() before running an entry.
CGalleryStage::CGalleryStage(bool keepPixels) : m_parts(std::make_unique<Parts>()), m_keepPixels(keepPixels) {
    if (!Started())
        return;
    // Frames pass without waiting for the renderer. Code that needs a drawn picture asks for it
    // with WaitForRenderedFrames, as Shoot does.
    Ui().waitForRenderEveryFrame = false;
    // Faces on panes come from the demo face catalogue's pictures, as in the program.
    Screens().SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels); });
    // The sample generals (rulers, tiles) wear the demo faces of their own numbers.
    Ui().Host().SetGeneralFaces([](int32_t general) { return general; });
    // The catalogue is reached through a global accessor and may already be filled when a stage is
    // made. It is loaded only if entry 0 is missing or has no picture.
    CFaceCatalog& catalog = GetFaceCatalog();
    const SFaceCatalogEntry* first = catalog.GetEntry(0);
    if (first == nullptr || first->picture < 0)
        LoadFaceCatalog(catalog);
    // The dialogs read their lines through the host: the demo message file's, line by line.
    std::vector<uint8_t> file;
    if (Screens().ReadResource(kMessageFileResource, file)) {
        std::string line;
        // Splits the file at line feeds and drops carriage returns. Empty lines are kept in
        // m_messages because a message's number is its position: the bytes "A\r\n\r\nB" give A at
        // 0, an empty line at 1 and B at 2.
        for (uint8_t byte : file) {
            if (byte == '\n') {
                m_messages.push_back(line);
                line.clear();
            } else if (byte != '\r') {
                line.push_back(static_cast<char>(byte));
            }
        }
        // The last line has no line feed to close it, so it is added after the loop. A file that
        // ends in a line feed gets one empty line more at its end.
        m_messages.push_back(line);
    }
    // Empty lines are not handed to the host, so their numbers have no entry in its map unless
    // something else sets one. Message() still counts them.
    for (size_t i = 0; i < m_messages.size(); ++i)
        if (!m_messages[i].empty())
            Ui().messages[static_cast<int32_t>(i)] = m_messages[i];
}

// Defaulted here and not in the header because destroying the unique_ptr needs the complete type
// of Parts, which is defined in this file alone.
CGalleryStage::~CGalleryStage() = default;

bool CGalleryStage::Started() const { return m_parts->ui->Started(); }
const std::string& CGalleryStage::Error() const { return m_parts->ui->Error(); }
test_support::UiDriver& CGalleryStage::Ui() { return *m_parts->ui; }
CScreenManager& CGalleryStage::Screens() { return m_parts->ui->Screens(); }

ITitleScenarios& CGalleryStage::Scenarios() { return m_parts->scenarios; }

// A number past the end of the file gives an empty string and not an error. If the message file
// could not be read, that goes for each number.
std::string CGalleryStage::Message(uint32_t line) const { return line < m_messages.size() ? m_messages[line] : ""; }

// Adds to the latest shot, so it has to come after the Shoot it belongs to. Before the first shot
// there is nothing to add to and the fault is dropped.
void CGalleryStage::AddFault(const std::string& fault) {
    if (!m_shots.empty())
        m_shots.back().faults.push_back(fault);
}

namespace {
// A state's owner byte for none, and the mask and effect colour the main map's layout gives every state.
constexpr int32_t kNoStateOwner = 255;
constexpr uint32_t kLayoutStateColour = 0x00FFFFFF;
}  // namespace

// Hides the slots below the root layout that are visible, forced in the same way as the layout
// entries force them to show. The main map needs more than hiding, since its choices, names and
// colours are state that the next entry would otherwise show.
void CGalleryStage::Clear() {
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
        if (Screens().IsLayoutVisible(slot))
            Screens().ShowLayout(slot, false, true);
    // The main map as its layout file has it for the next entry: no state or ruler chosen (a choice starts
    // its pulse afresh), each state with its own label, no owner and no colour.
    if (Screens().GetLayout(LAYOUT_MAINMAP) != nullptr) {
        // The choices are dropped before the states are repainted. The value -1 stands for no
        // state and no ruler, since state numbers start at 0.
        Screens().SelectStateOnMap(-1);
        Screens().SelectRulerOnMap(-1);
        for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state) {
            Screens().SetStateName(state, nullptr, 0);
            Screens().SetStateRulerColour(0, state, kNoStateOwner);
            Screens().SetStateColour(state, kLayoutStateColour);
        }
        // Drawn whole when it shows next: the states' own marks cover only what changed since its last
        // drawing, and its target still holds what the last entry left there.
        Screens().InvalidateSlot(LAYOUT_MAINMAP);
    }
    Screens().Redraw();
}

// Measures what is on screen for CheckShot: one record for each visible slot whose panes can be
// listed, holding its visible panes with their boxes, ancestors and, for text, the area the
// writing covers. It reads the live layouts, so they have to be in their final state when it is
// called.
std::vector<SShownSlot> CGalleryStage::ShownSlots() {
    CScreenManager& screens = Screens();
    std::vector<SShownSlot> shown;
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
        std::vector<orvik_plume::SPaneInfo> panes;
        if (!screens.IsLayoutVisible(slot) || !Ui().Host().GetPanes(slot, panes))
            continue;
        SShownSlot record;
        record.slot = slot;
        record.name = GetLayoutSlotName(slot);
        // The slot's depth is the z translation of the pane that bears the slot's name in the root
        // layout. If the root has no such pane, the record keeps its default depth.
        if (plume::scl::CPaneBase* rootPane = screens.FindPane(LAYOUT_ROOT_LAYOUT, record.name.c_str()))
            record.depth = rootPane->GetTranslation()[2];
        const SLayoutSlot& drawn = screens.GetSlot(slot);
        // The slot gives an origin and a size, the record wants edges: an origin of 100 with a
        // width of 300 becomes left 100, right 400.
        record.layout = {drawn.originX, drawn.originY, drawn.originX + drawn.width, drawn.originY + drawn.height};
        std::map<std::string, std::string> parents;
        // The parents of the whole slot are gathered before the panes are walked, so that the
        // climb below finds a parent wherever it stands in the list, hidden ones included.
        for (const orvik_plume::SPaneInfo& info : panes)
            parents[info.name] = info.parent;
        for (const orvik_plume::SPaneInfo& info : panes) {
            SPaneRect rect{};
            // Hidden panes and panes without a rectangle are left out of the record, though they
            // can still appear by name among another pane's ancestors.
            if (!Ui().Host().IsPaneVisible(slot, info.name.c_str()) || !screens.GetPaneRect(slot, info.name.c_str(), &rect))
                continue;
            SShownPane pane;
            pane.slot = slot;
            pane.name = info.name;
            // Climbs from the direct parent upwards, so the nearest ancestor comes first. A name
            // that is not in the map is inserted by operator[] with an empty parent, which ends
            // the climb there.
            for (std::string up = info.parent; !up.empty(); up = parents[up])
                pane.ancestors.push_back(up);
            pane.box = {rect.left, rect.top, rect.right, rect.bottom};
            // rfind with position 0 can match at the very start and nowhere else, so this is a
            // prefix test. A text pane whose name starts with BTN_ does not count as a button.
            pane.button = info.kind == orvik_plume::PANE_KIND_PICTURE && info.name.rfind("BTN_", 0) == 0;
            pane.text = info.kind == orvik_plume::PANE_KIND_TEXT;
            char text[1024] = {};
            plume::scl::CPaneBase* found = screens.FindPane(slot, info.name.c_str());
            // The drawn area is worked out for text panes that have a style and some text. An
            // empty text pane is still recorded, with its box but with the drawn area left at its
            // default.
            if (pane.text && found != nullptr && found->GetTextStyle() != nullptr &&
                screens.GetPaneText(slot, found, text, sizeof text) && text[0] != '\0') {
                pane.textHeight = screens.MeasureTextByName(slot, info.name.c_str());
                const int32_t boxWidth = rect.right - rect.left;
                const int32_t boxHeight = rect.bottom - rect.top;
                const int32_t lineWidth = screens.MeasureLineWidth(slot, found, text);
                // Text that is wider than its box or has a line feed of its own is treated as
                // several lines and taken to cover the full width of the box. That also keeps
                // width from exceeding boxWidth, so the sideways sum below can't go negative.
                const bool oneLine = lineWidth <= boxWidth && std::string(text).find('\n') == std::string::npos;
                const int32_t width = oneLine ? lineWidth : boxWidth;
                const uint8_t alignment = found->GetTextStyle()->alignment;
                // The high four bits of the alignment place the text across, the low four bits
                // down: 0 for the start, 1 for the middle, 2 for the far end, with larger values
                // held at 2. An alignment of 0x12 thus means centred across and set at the bottom.
                const int32_t across = std::min<int32_t>(alignment >> 4, 2);
                const int32_t down = std::min<int32_t>(alignment & 0x0F, 2);
                pane.drawn.left = rect.left + (boxWidth - width) * across / 2;
                pane.drawn.right = pane.drawn.left + width;
                // Text taller than its box is placed at the box's top and allowed to run out
                // below. A height of 30 in a box of 20 gives a bottom 10 past the box, which keeps
                // the overflow visible in the record.
                pane.drawn.top = rect.top + std::max(0, boxHeight - pane.textHeight) * down / 2;
                pane.drawn.bottom = pane.drawn.top + pane.textHeight;
            }
            record.panes.push_back(std::move(pane));
        }
        shown.push_back(std::move(record));
    }
    return shown;
}

// Takes one shot of whatever is showing. The redraw comes first and three rendered frames follow,
// so that the picture read below was drawn after the last change. The name, the top slot and the
// slots beside it are handed on for the record and the checks.
void CGalleryStage::Shoot(const std::string& name, int32_t top, const std::vector<int32_t>& beside) {
    Screens().Redraw();
    Ui().WaitForRenderedFrames(3);
    SGalleryShot shot;
    shot.name = name;
    shot.faults = CheckShot(ShownSlots(), top, beside);
    // What a person sees: a frame of one colour shows nothing of the screen (a slot that did not draw).
    std::vector<uint32_t> pixels = test_support::ReadPresentedFrame(Screens(), [this] { Ui().PumpMessages(); });
    // Shots listed in m_plainShots are exempt from both picture tests, which lets an entry show a
    // screen that is rightly one colour.
    if (!m_plainShots.contains(name)) {
        if (pixels.empty())
            shot.faults.push_back("no frame was presented");
        else if (std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == (pixels[0] & 0xFFFFFF); }))
            shot.faults.push_back("the whole picture is one colour");
    }
    // The pixels are moved and not copied, so this has to stay below the tests that read them.
    // Without keepPixels the shot carries its name and faults alone.
    if (m_keepPixels)
        shot.pixels = std::move(pixels);
    // Appended last, once complete. From here on it is the shot that AddFault reaches.
    m_shots.push_back(std::move(shot));
}

// Runs a dialog's own loop and works from the frame hook while DoModal blocks. In each frame the
// during function acts first, then the shot is taken if its frame has come, and the dialog is
// cancelled one frame later. With shootAt at -1 no frame matches, so during has to take the shot
// and end the dialog itself; frame 600 ends it in either case.
void CGalleryStage::ShootModal(orvik_plume::CDialog& dialog, const std::string& name, int32_t top,
                               const std::function<void(int)>& during, int shootAt,
                               const std::vector<int32_t>& beside) {
    // A dialog run from inside another's loop (a question) takes the frames over and gives them back.
    std::function<void(int)> outer = Ui().onFrame;
    // Counts this dialog's frames from 1, apart from the number the driver passes in. A question
    // run inside another dialog therefore starts its own count, and the outer count goes on from
    // where it stood.
    int frame = 0;
    // The hook holds references to this call's locals and parameters. They stay valid because
    // DoModal does not return before the dialog has ended, and the hook is replaced right after
    // it.
    Ui().onFrame = [&](int) {
        ++frame;
        if (during)
            during(frame);
        if (frame == shootAt)
            Shoot(name, top, beside);
        // Ended once shot, or after a bounded wait whatever happened.
        if ((shootAt > 0 && frame == shootAt + 1) || frame == 600)
            dialog.EndDialog(orvik_plume::IDCANCEL);
    };
    dialog.DoModal();
    // Without this the driver would go on calling a hook whose frame counter and dialog no longer
    // exist.
    Ui().onFrame = outer;
}

// A scratch folder of sample screenshots, each a real small picture (their names, sizes and pictures are
// what the sharing screens show); `more` further pictures of April make a list longer than its page.
struct GalleryPictureFolder {
    // Fills the folder completely before the picture cache is pointed at it. The file system calls
    // take an error code, so a failure in them does not throw.
    explicit GalleryPictureFolder(int more = 0) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        // Goes up by one with each picture written, so that no two sample pictures are made from
        // the same seed and a thumbnail on the wrong row can be noticed. Starting at 1 gives the
        // same pictures in each run.
        uint32_t seed = 1;
        const auto write = [&](const char* name) {
            const std::vector<uint8_t> jpeg =
                kvtools::WriteJpeg(kvtools::MakePatternPicture(320, 180, seed++), kvtools::JpegKind::Colour);
            std::ofstream(path / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            // Dated by its name, as the program names its screenshots, and not by the run's own day.
            int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            // Reads the six numbers at the front of the name and stops:
            // "2026_01_05-10-12-30-101.jpg" gives 2026, 1, 5, 10, 12 and 30, with "-101.jpg" left
            // unread. Only a name that gives all six has its time set.
            if (std::sscanf(name, "%d_%d_%d-%d-%d-%d", &year, &month, &day, &hour, &minute, &second) == 6) {
                // The numbers are added up as a system clock time, with no time zone applied, and
                // then converted to the file system's clock, whose starting point may differ.
                const auto at = std::chrono::sys_days{std::chrono::year{year} / month / day} +
                                std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second};
                std::filesystem::last_write_time(path / name, std::chrono::file_clock::from_sys(at), error);
            }
        };
        for (const char* name : {"2026_01_05-10-12-30-101.jpg", "2026_01_05-11-40-02-512.jpg",
                                 "2026_02_11-21-03-44-007.jpg", "2026_03_20-08-15-59-990.jpg"})
            write(name);
        // The day goes into the name and from there into the file's date, so more must not exceed
        // the 30 days of April.
        for (int day = 1; day <= more; ++day) {
            char name[40];
            std::snprintf(name, sizeof name, "2026_04_%02d-09-30-00-000.jpg", day);
            write(name);
        }
        // The program's picture cache reads the thumbnails from the folder.
        GetImageCache().SetPictureFolder(path.string());
    }
    // The cache drops its pictures before the files are removed. An entry has to declare the
    // folder before the catalogue and dialogs that use it, so that it is destroyed after them.
    ~GalleryPictureFolder() {
        GetImageCache().ClearTwitterPictures();
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // The process number in the name keeps two galleries running at once from deleting each
    // other's pictures. As a member initialiser this is set before the constructor's body uses it.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kv_gallery_pictures_" + std::to_string(::getpid()));
};

namespace {
// Puts a picture of the cache on a pane of the picture list, as the program's sharing screens do.
CDlgTwitterPictureList::TextureSetter PictureListTextureSetter(CGalleryStage& s) {
    // The returned function keeps a reference to the stage, so it must not outlive it. It is tied
    // to the picture list's slot and reports success for each call.
    return [&s](const char* pane, plume::CDX9Texture* texture) {
        s.Screens().SetPaneTexture(LAYOUT_TWITTER_LIST, pane, texture, pane, false);
        return true;
    };
}
}  // namespace

// Builds the list without opening a screen. The stage passed in is used just to find out which
// layouts can be read; an entry works on the stage it is given when it is run. The order of the
// list is the layouts, then the screens built here, then those of the other gallery sources.
std::vector<SGalleryEntry> GalleryEntries(CGalleryStage& stage) {
    // The two texts are locals, and the entries run after this function has returned. Entries that
    // use them therefore capture by value; a capture by reference would be left dangling.
    const std::string oneLine = Sjis("兵糧が足りません。");
    const std::string threeLines = Sjis("北条家の使者が参りました。\n同盟を結びたいとのことです。\nお受けになりますか？");
    std::vector<SGalleryEntry> entries = {
        // The common message boxes, each kind with one and three lines.
        {"notice_one_line",
         [=](CGalleryStage& s) {
             CCommonNotifyMessageDialog box(oneLine.c_str(), false, false, 0, 0, false);
             s.ShootModal(box, "notice_one_line", CCommonNotifyMessageDialog::kSlot);
         }},
        {"notice_three_lines",
         [=](CGalleryStage& s) {
             CCommonNotifyMessageDialog box(threeLines.c_str(), false, false, 0, 0, false);
             s.ShootModal(box, "notice_three_lines", CCommonNotifyMessageDialog::kSlot);
         }},
        {"notice_centred_game_not_available",
         [](CGalleryStage& s) {
             CCommonNotifyMessageDialog box(GetProgramText(PROGRAM_TEXT_GAME_NOT_AVAILABLE), false, true, 0, 0, false);
             s.ShootModal(box, "notice_centred_game_not_available", CCommonNotifyMessageDialog::kSlot);
         }},
        {"question_one_line",
         [](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(s.Message(1984).c_str(), 29, false, false);
             s.ShootModal(box, "question_one_line", CCommonYesNoSafeDialog::kSlot);
         }},
        {"question_three_lines",
         [=](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(threeLines.c_str(), 33, false, false);
             s.ShootModal(box, "question_three_lines", CCommonYesNoSafeDialog::kSlot);
         }},
        {"ok_box_three_lines",
         [=](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(threeLines.c_str(), 34, true, false);
             s.ShootModal(box, "ok_box_three_lines", CCommonYesNoSafeDialog::kSlot);
         }},
        {"question_battle_one_line",
         [=](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(oneLine.c_str(), 10, false, false);
             s.ShootModal(box, "question_battle_one_line", CCommonYesNoSafeDialog::kSlot);
         }},
        {"question_battle_three_lines",
         [=](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(threeLines.c_str(), 10, false, false);
             s.ShootModal(box, "question_battle_three_lines", CCommonYesNoSafeDialog::kSlot);
         }},
        {"close_question_one_line",
         [](CGalleryStage& s) {
             CCommonYesNoAppDialog box(s.Message(1984).c_str());
             s.ShootModal(box, "close_question_one_line", CCommonYesNoAppDialog::kAppSlot);
         }},
        {"close_question_three_lines",
         [=](CGalleryStage& s) {
             CCommonYesNoAppDialog box(threeLines.c_str());
             s.ShootModal(box, "close_question_three_lines", CCommonYesNoAppDialog::kAppSlot);
         }},
        {"tip_three_lines",
         [=](CGalleryStage& s) {
             // The tips are switched on before the box is created and shown. The tip is not run
             // with DoModal, so there is no loop to hook into and Shoot is called directly while
             // the box is visible.
             SetTipsSwitch(true);
             CreateTutorialDialog();
             if (CommonTutorialDialog* tip = GetTutorialDialog()) {
                 tip->ShowTip(threeLines.c_str(), true);
                 tip->MoveWindow({480, 300});
                 tip->SetVisible(true);
                 s.Shoot("tip_three_lines", CommonTutorialDialog::kSlot);
                 tip->SetVisible(false);
             }
             // The tips go off with the box, as at a program's end.
             DestroyTutorialDialog();
         }},
        // The title: the menu at rest, its exit question over it, the new-game dialogs with lists that scroll
        // and the confirmation's back-to-title question.
        {"title_menu_and_exit_question",
         [](CGalleryStage& s) {
             CTitleMainDialog menu(false);
             s.Screens().ShowLayout(LAYOUT_TITLE_BG, true, false);
             menu.Open();
             s.Screens().ShowLayout(LAYOUT_TITLE_MENU, true, false);
             menu.RestartAnimation();
             // The menu has no modal loop here, so its polling and the frames are driven by hand.
             // Forty rounds carry the animation restarted above onward before the shot.
             for (int i = 0; i < 40; ++i) {
                 menu.Poll(true);
                 s.Ui().Frame();
             }
             s.Shoot("title_menu", LAYOUT_TITLE_MENU);
             // This entry leaves a second shot. The menu is still open and visible underneath, so
             // the question is seen over it, and it is closed after both.
             CCommonYesNoSafeDialog question(s.Message(1984).c_str(), 29, false, false);
             s.ShootModal(question, "title_exit_question", CCommonYesNoSafeDialog::kSlot);
             menu.Close();
         }},
        {"scenario_select",
         [](CGalleryStage& s) {
             SNewGameChoice choice;
             // The dialog wants two callbacks for its list. The gallery has nothing to do in them,
             // so they are empty.
             CTitleScenarioSelectDialog dialog(s.Scenarios(), choice, [](const uint8_t(&)[41]) {}, [](uint32_t) {}, false);
             // The main map is put up first so that the dialog is shot over it and not over an
             // empty screen.
             s.Screens().ShowLayout(LAYOUT_MAINMAP, true, false);
             s.ShootModal(dialog, "scenario_select", LAYOUT_SCENARIO_SELECT);
         }},
        {"ruler_select",
         [](CGalleryStage& s) {
             SNewGameChoice choice;
             CTitleKunshuSelectDialog dialog(s.Scenarios(), choice, false);
             // The panel's face as the title's host puts it.
             dialog.SetFaceShower([&s](int32_t slot, const char* pane, const STitleRulerRow& ruler) {
                 return s.Screens().SetPaneFaceImage(slot, pane, 0, ruler.face, 0, 0, ruler.general);
             });
             // The first ruler pointed at and chosen, as a player's click leaves the list: the panel beside
             // shows him.
             s.ShootModal(
                 dialog, "ruler_select", LAYOUT_SCENARIO_KUNSYU,
                 [&s](int frame) {
                     // The click comes at frame 20 and the shot at frame 40, which leaves the list
                     // and the panel twenty frames to respond. The panel's slot is passed as
                     // standing beside the list, so the checks know it belongs to the shot.
                     if (frame == 20)
                         s.Ui().ClickPane(LAYOUT_SCENARIO_KUNSYU, "NLIST_ROW_00_CELLS");
                 },
                 40, {LAYOUT_SCENARIO_KUNSYU_INFO});
         }},
        {"confirm_and_back_to_title_question",
         [](CGalleryStage& s) {
             SNewGameChoice choice;
             choice.scenarioName = s.Scenarios().GetChosenName();
             // Takes the first four of the twelve rulers and passes over the rest. Human rulers
             // are stored one higher than their influence number: influences 0 to 3 become 1 to 4.
             for (const STitleRulerRow& ruler : s.Scenarios().ListRulers())
                 if (choice.rulerNames.size() < 4) {
                     choice.rulerNames.push_back(ruler.name);
                     choice.rulerGenerals.push_back(ruler.general);
                     choice.humanRulers.push_back(static_cast<uint8_t>(ruler.influence + 1));
                 }
             // The question callback has to end the dialog, but it is passed to that dialog's
             // constructor, before there is an object to point to. It therefore captures this
             // variable by reference and finds the address set below once the dialog exists.
             CTitleConfirmDialog* running = nullptr;
             CTitleConfirmDialog dialog(
                 choice,
                 [&s, &running](uint32_t line, int32_t placement) {
                     CCommonYesNoSafeDialog question(s.Message(line).c_str(), placement, false, false);
                     // Runs inside the confirmation's own loop. The inner ShootModal borrows the
                     // frame hook and gives it back, after which the confirmation is told to end
                     // as well.
                     s.ShootModal(question, "confirm_back_to_title_question", CCommonYesNoSafeDialog::kSlot);
                     if (running != nullptr)
                         running->EndDialog(orvik_plume::IDCANCEL);
                     return false;
                 },
                 [](bool) {});
             running = &dialog;
             // The confirmation is shot itself, then Cancel asks its question, which ends the run.
             s.ShootModal(
                 dialog, "confirm", LAYOUT_SCENARIO_CONFIRM,
                 [&s](int frame) {
                     // Shot by hand because the last argument is -1: the automatic shot would
                     // cancel the dialog one frame later, before the click on Cancel could bring
                     // up its question.
                     if (frame == 40)
                         s.Shoot("confirm", LAYOUT_SCENARIO_CONFIRM);
                     if (frame == 41)
                         s.Ui().ClickPane(LAYOUT_SCENARIO_CONFIRM, "BTN_CANCEL");
                 },
                 -1);
         }},
        // The text entry's kinds with sample texts: a name with its reading, the scenario's name with the
        // extended-character panel open, a story long enough to scroll, the tweet and the sign-in's PIN.
        {"text_entry_kinds",
         [](CGalleryStage& s) {
             // One row for each kind of entry: its name for the shot, the two texts it opens with,
             // the message line of its caption, with -1 for none, and whether the
             // extended-character panel is opened.
             struct SKind {
                 CDlgEditAnyName::EKind kind;
                 const char* name;
                 std::string text, second;
                 int32_t caption;
                 bool panel;
             };
             std::string story;
             // Sixteen numbered lines, each with its own line feed. The numbers make it possible
             // to see in the picture which part of the story is scrolled into view.
             for (int i = 1; i <= 16; ++i)
                 story += Sjis("天下統一を目指す群雄の物語、その") + std::to_string(i) + Sjis("行目。\n");
             const SKind kinds[] = {
                 {CDlgEditAnyName::KIND_NAME_READING, "text_entry_name_reading", Sjis("霜谷景房"), Sjis("ｼﾓﾀﾆｶｹﾞﾌｻ"), 2212, false},
                 {CDlgEditAnyName::KIND_SCENARIO_NAME, "text_entry_scenario_name_panel", Sjis("群雄割拠"), "", 2206, true},
                 {CDlgEditAnyName::KIND_SCENARIO_STORY, "text_entry_story", story, "", -1, false},
                 {CDlgEditAnyName::KIND_TWEET, "text_entry_tweet", Sjis("関東を平定しました。"), "", 2509, false},
                 {CDlgEditAnyName::KIND_PIN, "text_entry_pin", "", "1234567", 2627, false},
             };
             // One entry, five shots: each kind gets a dialog of its own, which is destroyed
             // before the next is made.
             for (const SKind& k : kinds) {
                 CDlgEditAnyName entry(k.kind, k.text.c_str(), k.second.c_str(), 0);
                 entry.SetCoverScreens(&s.Screens());
                 if (k.caption >= 0)
                     entry.SetCaption(s.Message(static_cast<uint32_t>(k.caption)).c_str());
                 std::vector<int32_t> beside;
                 if (k.panel)
                     beside.push_back(LAYOUT_EDIT_EX_FONT);
                 // The slot is asked of the dialog because it depends on the kind. The panel opens
                 // at frame 20, ahead of the shot at frame 40, and its slot is named beside the
                 // entry's so that the checks expect it.
                 s.ShootModal(entry, k.name, entry.GetLayoutSlot(),
                              [&entry, &k](int frame) {
                                  if (frame == 20 && k.panel)
                                      entry.ShowExFont(true);
                              },
                              40, beside);
             }
         }},
        // The editor's influence picker over sample influences, and its generals sub-menu.
        {"editor_influence_picker",
         [](CGalleryStage& s) {
             auto tables = std::make_unique<SGameRecordTables>();
             const char* const rulers[] = {"霜谷 景房", "青淵 晴安", "白砂 輝綱", "岩棚 義澄", "桐舟 信影"};
             // Each influence is first marked with 255 for its colour and main enemy. The loop
             // below then overwrites the five that are in use, and the rest keep the mark.
             for (SInfluenceData& influence : tables->influences) {
                 influence.colour = 255;
                 influence.mainEnemy = 255;
             }
             for (int i = 0; i < 5; ++i) {
                 std::snprintf(tables->generals[i].name, sizeof(tables->generals[i].name), "%s", Sjis(rulers[i]).c_str());
                 // The influences in use are 0, 3, 6, 9 and 12, with unused ones between them, so
                 // a picker that confused the row with the influence's number would show it.
                 SInfluenceData& influence = tables->influences[i * 3];
                 influence.colour = static_cast<uint8_t>(i * 7 + 2);
                 influence.ruler = &tables->generals[i];
                 influence.trust = static_cast<uint8_t>(40 + i * 10);
                 influence.influenceByte1 = static_cast<uint8_t>(i % 2);
                 // Each ruler's main enemy is the next one in use, in a ring: influence 0 gets 3,
                 // 3 gets 6, and the last, 12, gets ((4 + 1) % 5) * 3 = 0.
                 influence.mainEnemy = static_cast<uint8_t>(((i + 1) % 5) * 3);
             }
             std::snprintf(tables->generals[5].name, sizeof(tables->generals[5].name), "%s", Sjis("柊堂 刻助").c_str());
             // A sixth general, beyond the five rulers, serves influence 3 alone, so the list
             // shows rows with and without a strategist. The pointers lead into tables, which has
             // to outlive the picker.
             tables->influences[3].strategist = &tables->generals[5];
             CDlgSelectInfluenceNoNew picker(*tables);
             s.ShootModal(picker, "editor_influence_picker", LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW);
         }},
        // The general list with a "new" button over sample records.
        {"editor_general_select",
         [](CGalleryStage& s) {
             auto tables = std::make_unique<SGameRecordTables>();
             std::vector<SGeneralData> records(kBushouListRecordCount);
             const char* const names[] = {"霜谷 景房", "青淵 晴安", "白砂 輝綱", "岩棚 義澄", "桐舟 信影", "柊堂 刻助"};
             // Country 255 is set on the whole list first; the six sample generals then get real
             // countries.
             for (SGeneralData& r : records)
                 r.country = 255;
             for (int i = 0; i < 6; ++i) {
                 // The sample generals sit at records 0, 2, 4, 6, 8 and 10. Intellect rises from
                 // 60 to 90 while power falls from 90 to 55, so sorting by one gives the reverse
                 // order of the other.
                 SGeneralData& r = records[static_cast<size_t>(i * 2)];
                 std::snprintf(r.name, sizeof(r.name), "%s", Sjis(names[i]).c_str());
                 r.intellect = static_cast<uint8_t>(60 + i * 6);
                 r.power = static_cast<uint8_t>(90 - i * 7);
                 r.charm = static_cast<uint8_t>(50 + i * 8);
                 r.status = static_cast<uint8_t>(i % 3);
                 r.country = static_cast<uint8_t>(i);
                 // General i belongs to country i, so that country's name has to be filled in for
                 // the row to have one to show.
                 std::snprintf(tables->countries[i].name, sizeof(tables->countries[i].name), "%s", Sjis("相模").c_str());
             }
             SListSortState sort = kGeneralListSortStart;
             CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, true, sort, 999);
             select.SetTitleKind(0);
             s.ShootModal(select, "editor_general_select", LAYOUT_EDIT_BUSHOU_LIST);
         }},
        {"editor_general_menu",
         [](CGalleryStage& s) {
             CDlgEditMenu2 menu(true);
             s.Screens().ShowLayout(105, true, false);
             menu.Show(EDIT_MENU2_GENERALS, false);
             menu.SetAllowed(4, false);
             menu.SetRestricted(true);
             // Input and frames are pumped by hand, as this menu is shown and not run as a modal
             // dialog.
             for (int i = 0; i < 10; ++i) {
                 menu.PumpInput(true);
                 s.Ui().Frame();
             }
             s.Shoot("editor_general_menu", 107);
             menu.Close();
         }},
        // The command view's Wait question with the longest ruler name, which wraps it to two lines: the
        // buttons go below the second line.
        {"wait_question_long_name",
         [](CGalleryStage& s) {
             char text[256];
             // Twelve W's are put into the message's format, W being among the widest letters. The
             // call is given the buffer's size as its limit.
             FormatText(text, sizeof(text), s.Message(2427).c_str(), "WWWWWWWWWWWW");
             CCommonYesNoSafeDialog question(text, 0, false, false);
             s.Screens().ShowLayout(LAYOUT_MAINMAP, true, false);
             s.ShootModal(question, "wait_question_long_name", CCommonYesNoSafeDialog::kSlot);
         }},
        // Sharing: the overlay over the title's screen, the status entry with two pictures, the PIN entry, the
        // sign-in question, a notice, the picture list in both displays and the help picture.
        {"tweet_overlay",
         [](CGalleryStage& s) {
             CTweetButtonManager manager(CTweetButtonManager::SActions{});
             manager.CreateOverlay();
             s.Screens().ShowLayout(LAYOUT_TWITTER_BUTTON, true, false);
             // Overlay() can be null, so the buttons are brought up to date only if there is one.
             // The shot is taken either way, and its checks then judge what is there.
             if (CDlgTweetButton* overlay = manager.Overlay())
                 overlay->UpdateButtons();
             s.Shoot("tweet_overlay", LAYOUT_TWITTER_BUTTON);
             manager.CloseOverlay();
         }},
        {"tweet_status_entry",
         [](CGalleryStage& s) {
             // Declared before the catalogue and the dialog, so the files are still there until
             // both have been destroyed.
             GalleryPictureFolder folder;
             CScreenshotCatalog catalogue;
             catalogue.ScanPictures(folder.path);
             // Two pictures are selected and the count is set to match, both before the entry
             // opens, so it starts with them attached.
             catalogue.SetSelectedSlot(0, 2);
             catalogue.SetSelectedSlot(1, 0);
             catalogue.SetSelectedPictureCount(2);
             catalogue.SetAttachPictures(true);
             CTweetPictureChoice pictures(catalogue, [] {});
             CDlgEditAnyName entry(CDlgEditAnyName::KIND_TWEET, s.Message(2656).c_str(), "", 0);
             entry.SetTweetPictures(&pictures);
             entry.SetCoverScreens(&s.Screens());
             entry.SetCaption(s.Message(2509).c_str());
             s.ShootModal(entry, "tweet_status_entry", LAYOUT_TWITTER_POST);
         }},
        {"tweet_pin_entry",
         [](CGalleryStage& s) {
             CDlgEditAnyName entry(CDlgEditAnyName::KIND_PIN, "", "1234567", 0);
             entry.SetCaption(s.Message(2627).c_str());
             s.ShootModal(entry, "tweet_pin_entry", LAYOUT_TWITTER_INPUT_PIN);
         }},
        {"tweet_sign_in_question",
         [](CGalleryStage& s) {
             CCommonYesNoSafeDialog box(s.Message(2626).c_str(), 28, false, true);
             s.ShootModal(box, "tweet_sign_in_question", LAYOUT_TWITTER_YESNO_SAFE);
         }},
        {"tweet_posted_notice",
         [](CGalleryStage& s) {
             CCommonNotifyMessageDialog box(s.Message(2659).c_str(), false, true, 0, 0, true);
             s.ShootModal(box, "tweet_posted_notice", LAYOUT_TWITTER_NOTIFY_MSG_LINE);
         }},
        {"tweet_picture_list",
         [](CGalleryStage& s) {
             // Ten further pictures with the four fixed ones make fourteen in the folder.
             GalleryPictureFolder folder(10);
             CScreenshotCatalog catalogue;
             catalogue.ScanPictures(folder.path);
             bool descending = false;
             CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeManage, catalogue, descending,
                                         PictureListTextureSetter(s));
             s.ShootModal(list, "tweet_picture_list", LAYOUT_TWITTER_LIST, [&](int frame) {
                 if (frame == 5) {
                     // The model is changed first and the list refreshed once afterwards, at frame
                     // 5, so that both marks are in place for the shot.
                     list.Model().Toggle(1);
                     list.Model().Toggle(0);
                     list.Refresh();
                 }
             });
         }},
        {"tweet_picture_tiles",
         [](CGalleryStage& s) {
             GalleryPictureFolder folder;
             CScreenshotCatalog catalogue;
             catalogue.ScanPictures(folder.path);
             bool descending = false;
             CDlgTwitterPictureList list(CDlgTwitterPictureList::kModeChoose, catalogue, descending,
                                         PictureListTextureSetter(s));
             // The thumbnails come from the picture cache through the render thread: the tiles are shot once
             // each picture's tile shows its own (or after a bounded wait, which the checks then see).
             const auto thumbnailsShown = [&] {
                 // Looks for one picture pane for each picture in the catalogue, numbered with
                 // four digits: CGNLIST_ROW_ITEM_STILL_0000 for the first. A single hidden one is
                 // enough to go on waiting.
                 for (int tile = 0; tile < catalogue.GetPictureCount(); ++tile) {
                     char pane[40];
                     std::snprintf(pane, sizeof pane, "CGNLIST_ROW_ITEM_STILL_%04d", tile);
                     if (!s.Ui().IsPaneVisible(LAYOUT_TWITTER_LIST, pane))
                         return false;
                 }
                 return true;
             };
             bool shot = false;
             s.ShootModal(
                 list, "tweet_picture_tiles", LAYOUT_TWITTER_LIST,
                 [&](int frame) {
                     if (frame == 5) {
                         list.SetDisplay(0);
                         list.Model().Toggle(2);
                         list.Refresh();
                     }
                     // Up to frame 5 the list is being set up, and once shot there is nothing more
                     // to do; the flag keeps a frame that still arrives after EndDialog from
                     // taking a second picture.
                     if (frame <= 5 || shot)
                         return;
                     // The stage does not wait for the renderer by itself, so one rendered frame
                     // is waited for here. Otherwise the frame count could run far ahead of the
                     // thread that brings the thumbnails.
                     s.Ui().WaitForRenderedFrames(1);
                     // Shot at frame 40 at the earliest and at frame 400 at the latest, which
                     // stays under the 600 at which ShootModal would end the dialog without a
                     // shot.
                     if (frame >= 40 && (thumbnailsShown() || frame == 400)) {
                         s.Shoot("tweet_picture_tiles", LAYOUT_TWITTER_LIST);
                         // Asked again after the shot because frame 400 goes ahead without the
                         // thumbnails. The fault lands on the shot just taken.
                         if (!thumbnailsShown())
                             s.AddFault("the tiles show no thumbnails");
                         shot = true;
                         list.EndDialog(orvik_plume::IDCANCEL);
                     }
                 },
                 -1);
         }},
        {"game_help",
         [](CGalleryStage& s) {
             CDlgGameHelp help(0, s.Screens());
             s.ShootModal(help, "game_help", LAYOUT_GAME_HELP);
         }},
    };
    // Kept in a list of its own because the entries above already exist by now and the layouts
    // have to come before them.
    std::vector<SGalleryEntry> layouts;
    // Every layout of the demo data set on its own, as its layout file has it: before the screens, which leave
    // their texts and pictures in the layouts they use, so that each shows the same in the whole set as alone.
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
        std::vector<uint8_t> bytes;
        // A slot whose resource can't be read or is empty gets no entry, so the set follows the
        // data that is there.
        if (!stage.Screens().ReadResource(GetLayoutResourceId(slot), bytes) || bytes.empty())
            continue;
        const std::string name = std::string("layout_") + GetLayoutSlotName(slot);
        // Slot and name are captured by value: the loop moves on and the name is gone long before
        // the entry runs.
        layouts.push_back({name, [slot, name](CGalleryStage& s) {
                               // Forced: the command menus show only while a command is awaited otherwise.
                               s.Screens().ShowLayout(slot, true, true);
                               // Shown alone, a slot brings the slots it is shown with (the map its clouds and
                               // frame), so the shot checks what it shows, not what lies above.
                               s.Shoot(name, -1);
                               // Looked at after the shot, when the slot has had its rendered
                               // frames to load. The fault then names the cause of what may
                               // otherwise be just an empty picture.
                               if (s.Screens().GetSlot(slot).state.load() == SLOT_NOT_LOADED)
                                   s.AddFault("the layout did not load (its memory ran out?)");
                           }});
    }
    // Inserting moves the functions and does not copy them, which leaves the layouts list with
    // emptied entries that are not used again.
    entries.insert(entries.begin(), std::make_move_iterator(layouts.begin()), std::make_move_iterator(layouts.end()));
    // The returned list is a temporary that the loop keeps alive until it ends, so its entries can
    // be moved out one by one. The loops below work alike, and their order is the order of the
    // entries in the gallery.
    for (SGalleryEntry& entry : CommandListEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : GeneralEditorEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : DomesticEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : WarEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : SaveScreenEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : InfluenceEditorEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : EditorListEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : EnvoyEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : BattleEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : PersonnelEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : WanderEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : RequestEventEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : BasicCommandEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : InfoScreenEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : ReportEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : BattlePickerEntries())
        entries.push_back(std::move(entry));
    for (SGalleryEntry& entry : CommandMenuEntries())
        entries.push_back(std::move(entry));
    return entries;
}

}  // namespace gallery
