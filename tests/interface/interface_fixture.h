#pragma once
// The real game started headless with an interface, a scene built by hand as the current scene,
// test objects and controllers that record what reaches them, and a stand-in for the in-game
// bar on the interface's links.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/objects/game_object.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"
#include "tools/content/pictures.h"

namespace interface_test {

using Log = std::vector<std::string>;

inline constexpr const char* kTitle = "Moorfen Test";
// Cursor pictures: 16 by 16, each in its own colour, so a pixel names the picture drawn.
inline constexpr int kCursorSize = 16;
inline uint32_t CursorColour(int cursor) {
    return 0xFF000000u | uint32_t(0x10 + cursor * 0x18) << 16 | 0x40;
}
// The held item's icon, 64 by 64.
inline constexpr uint32_t kKeyIconColour = 0xFF20C0A0u;

// A scene object with a hit rectangle that says what reached it.
class TestObject : public CGameObject {
public:
    TestObject(Log* log, std::string label) : m_log(log), m_label(std::move(label)) {}
    void OnClick() override { m_log->push_back("click " + m_label); }
    bool HitTestPixel(int16_t x, int16_t y, uint8_t, uint8_t) override {
        return x >= m_pixels.left && x < m_pixels.right && y >= m_pixels.top && y < m_pixels.bottom;
    }
    void Draw() override {
        if (m_drawLog) m_drawLog->push_back(m_label);
    }
    platform::RECT m_pixels{0, 0, 0, 0};  // where the pixel test hits
    Log* m_drawLog = nullptr;

private:
    Log* m_log;
    std::string m_label;
};

class TestController : public CPuzzle {
public:
    explicit TestController(Log* log) : m_log(log) {}
    void OnLButtonDown(int16_t x, int16_t y) override { Note("controller ldown", x, y); }
    void OnLButtonUp(int16_t x, int16_t y) override { Note("controller lup", x, y); }
    void OnRButtonDown(int16_t x, int16_t y) override { Note("controller rdown", x, y); }
    void OnChar(char c) override { m_log->push_back(std::string("controller char ") + c); }
    bool IsCapturingInput() override { return m_capturing; }
    bool m_capturing = false;

private:
    void Note(const char* what, int x, int y) {
        m_log->push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    Log* m_log;
};

// The game's own in-game bar as the interface meets it: its strip below y 652 takes clicks, and
// an item may be held on the cursor. Items are records of the chapter's list made on demand.
struct BarView {
    // Forgets every record, so nothing is held or carried.
    static void Clear() {
        if (g_pInGameBar) g_pInGameBar->ClearItems();
    }
    // A carried record of that name held on the cursor; an empty name holds nothing.
    static void Hold(const std::string& name) {
        if (!g_pInGameBar) return;
        g_pInGameBar->m_heldItem = nullptr;
        if (name.empty()) return;
        InventoryItem* item = FindInventoryItem(name.c_str());
        if (!item) {
            auto made = std::make_unique<InventoryItem>();
            made->name = name.c_str();
            made->state = ITEM_CARRIED;
            item = made.get();
            g_pInGameBar->AddItemRecord(std::move(made));
        }
        g_pInGameBar->m_heldItem = item;
    }
    static std::string Held() {
        const InventoryItem* item = g_pInGameBar ? g_pInGameBar->HeldItem() : nullptr;
        return item ? item->name.c_str() : "";
    }
    // The game without its bar: nothing takes the strip's clicks.
    static void Remove() { delete g_pInGameBar; }
};

inline std::string InterfaceTable() {
    return "key\ttext\tcorrection\r\n"
           "title\tMoorfen Test\r\n"
           "pause1\tPaused\r\n"
           "pause2\tClick to continue\r\n";
}

class InterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        WriteContent();
        uint8_t options[16] = {0, 7, 7, 0, 5, 1};  // window mode, game cursor on
        game.WriteOptions(kTitle, options);
        ASSERT_TRUE(game.Start());
        if (!g_pInterface) m_ownInterface = std::make_unique<CInterface>();
        ui = g_pInterface;
        ASSERT_NE(ui, nullptr);
        // A quiet screen: no start-up script queued and no black held.
        if (g_pEventLoop) g_pEventLoop->Clear();
        ui->m_fadeMode = SCREEN_FADE_IDLE;
        ui->m_fadeAlpha = 0.0f;
        BarView::Clear();
    }

    void TearDown() override {
        BarView::Clear();
        if (g_pCurrentScene == m_scene.get()) g_pCurrentScene = nullptr;
        m_scene.reset();
        m_ownInterface.reset();
        game.Stop();
    }

    virtual void WriteContent() {
        content::ArchiveBuilder text;
        text.Add("text\\interface.txt", InterfaceTable());
        content::FontTableWriter fonts;
        for (const content::FontRow& row : content::StandardFontRows()) fonts.Row(row);
        text.Add(content::FONT_TABLE_PATH, fonts.Text());
        game.WriteArchive("text", text);

        content::ArchiveBuilder pictures;
        for (int i = 0; i < CURSOR_COUNT; ++i) {
            content::Picture p = content::SolidPicture(kCursorSize, kCursorSize, CursorColour(i));
            pictures.Add(kCursorPictures[i], content::EncodePng(p, true));
        }
        for (const char* file : {content::DEJAVU_SANS, content::DEJAVU_SANS_BOLD}) {
            if (auto bytes = content::ReadDejaVuFont(file))
                pictures.Add(std::string("interface\\fonts\\") + file, *bytes);
        }
        game.WriteArchive("interface", pictures);

        content::ArchiveBuilder inventory;
        inventory.Add("inventory\\node0\\key_ico.png",
                      content::EncodePng(content::SolidPicture(64, 64, kKeyIconColour), true));
        game.WriteArchive("inventory", inventory);
    }

    // A scene of its own as the current scene; the scene manager knows nothing of it.
    CScene* MakeScene(const char* name = "test_room", int16_t depth = 0,
                      bool showInterface = true) {
        if (g_pCurrentScene == m_scene.get()) g_pCurrentScene = nullptr;
        m_scene = std::make_unique<CScene>();
        m_scene->m_sceneName = name;
        m_scene->m_objects = std::make_unique<CObjectFactory>();
        m_scene->m_depth = depth;
        m_scene->m_showInterface = showInterface ? 1 : 0;
        g_pCurrentScene = m_scene.get();
        return m_scene.get();
    }

    TestObject* AddObject(const std::string& label, platform::RECT hit, float depth = 0.0f,
                          const char* script = nullptr) {
        auto object = std::make_unique<TestObject>(&log, label);
        object->m_name = "scenes\\test\\" + label + ".png";
        object->m_hitRect = hit;
        object->m_position = platform::D3DXVECTOR3{float(hit.left), float(hit.top), depth};
        object->m_imageWidth = int16_t(hit.right - hit.left);
        object->m_imageHeight = int16_t(hit.bottom - hit.top);
        object->m_visible = 1;
        if (script) object->m_event = MakeOwnedText(script);
        TestObject* raw = object.get();
        m_scene->m_objects->m_objects.push_back(std::move(object));
        return raw;
    }

    static void AddEntry(std::vector<ConditionalEntry>* list, const char* condition,
                         const char* value) {
        list->push_back({MakeOwnedText(condition), MakeOwnedText(value)});
    }

    TestController* AddController() {
        auto controller = std::make_unique<TestController>(&log);
        TestController* raw = controller.get();
        m_scene->m_controller = std::move(controller);
        return raw;
    }

    // The queued script commands as "word arg1".
    static Log Queue() {
        Log out;
        if (!g_pEventLoop) return out;
        for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i) {
            const ScriptCommand* c = g_pEventLoop->GetQueuedCommand(i);
            std::string text = c->word.c_str();
            if (!c->arg1.empty()) text += std::string(" ") + c->arg1.c_str();
            out.push_back(text);
        }
        return out;
    }

    // A left click at a point as the window procedure gets it: the mouse moves there first.
    void Click(float x, float y) {
        game.MoveMouse(x, y);
        game.Send(platform::WM_LBUTTONDOWN);
    }

public:
    // Read and set by table rows too.
    testing_support::GameHarness game;
    CInterface* ui = nullptr;
    BarView bar;
    Log log;

private:
    std::unique_ptr<CInterface> m_ownInterface;
    std::unique_ptr<CScene> m_scene;
};

}  // namespace interface_test
