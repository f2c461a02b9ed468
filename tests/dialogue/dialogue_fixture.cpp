/*
 * Generates a small game from tables, solid pictures and tones, starts it, and lets the dialogue
 * tests drive and observe it. SetUp writes the four archives and the options before the game
 * starts, then swaps the sound manager for one on a loopback device. After that a test steps
 * Frame, which moves sound and game on by the same 125 ms, and reads the outcome back as strings:
 * colour names, live sounds, drawn texts and presses. Pictures and probes share the header's
 * colour constants, so the two stay in step.
 */
#include "tests/dialogue/dialogue_fixture.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/device.h"
#include "platform/window.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace dialogue_test {
namespace {

constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

std::string Png(int width, int height, uint32_t colour) {
    return content::EncodePng(content::SolidPicture(width, height, colour), true);
}

// A mono tone at the loopback's own rate, its length cut to whole samples: 0.25 s gives 12000
// samples, which two frames play out.
std::string Tone(double seconds, double frequency) {
    return content::MakeOggTone(static_cast<int>(seconds * kRate), 1, kRate, frequency);
}

// Sums the differences of the three colour bytes. The loop stops before bit 24, so alpha plays no
// part, and the casts to int keep a smaller minus a larger byte from wrapping.
bool Near(uint32_t a, uint32_t b) {
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
    // The limit is for the sum, not for each byte: 0x848484 against the room's 0x808080 gives 4 +
    // 4 + 4 = 12 and still matches, 0x858484 gives 13 and does not.
    return distance <= 12;
}

// Rows with the same key belong together, as the lines of a conversation or the pages of a
// tutorial. A line's key and number also name its voice file: "talk" and "01" go with the tone
// "VO\talk_01". "caption_mute" and "silent" have no tone in WriteContent, which makes them the
// lines without a voice.
std::string ChapterTable() {
    return content::ChapterTableWriter()
        .Section("tags")
        .Tag("spot_hit")
        .Tag("after")
        .Section("dialogue")
        .Line("caption_long", "01", "warden", "The gate is locked.")
        .Line("caption_short", "01", "warden", "A short remark.")
        .Line("caption_mute", "01", "warden", "Nothing to hear.")
        .Line("talk", "01", "claire", "Hello there.")
        .Line("talk", "02", "warden", "Good evening.")
        .Line("talk", "03", "warden", "Mind the step.")
        .Line("silent", "01", "claire", "No voice here.")
        .Line("silent", "02", "Claire_Young", "Still none.")
        .Line("gen_pool", "01", "warden", "First pick.")
        .Line("gen_pool", "02", "warden", "Second pick.")
        .Line("gen_pool", "03", "warden", "Third pick.")
        .Line("gen_pair", "01", "warden", "One of two.")
        .Line("gen_pair", "02", "warden", "Two of two.")
        .Line("conversation_with_a_long_name", "01", "warden", "Long names are cut.")
        .Section("tutorial")
        .Tutorial("inv", 4, -1, -1, "Click an item to pick it up.")
        .Tutorial("inv", 6, 100, 200, "Then click where to use it.")
        .Tutorial("inv", -1, -1, -1, "That is all.")
        .Tutorial("one", 0, -1, -1, "A single page.")
        .Tutorial("bad_arrow", 9, -1, -1, "An arrow that does not exist.")
        .Tutorial("tutorial_with_a_long_key", -1, -1, -1, "Long keys are cut.")
        .Tutorial("arrows", 0, 200, 300, "Up.")
        .Tutorial("arrows", 1, 200, 300, "Up and right.")
        .Tutorial("arrows", 2, 200, 300, "Right.")
        .Tutorial("arrows", 3, 200, 300, "Down and right.")
        .Tutorial("arrows", 4, 200, 300, "Down.")
        .Tutorial("arrows", 5, 200, 300, "Down and left.")
        .Tutorial("arrows", 6, 200, 300, "Left.")
        .Tutorial("arrows", 7, 200, 300, "Up and left.")
        .Text();
}

// Each movie has a table of its own, found by the movie's name. The last two numbers of a row are
// its start and end in seconds.
void AddSubtitleTables(content::ArchiveBuilder* text) {
    using content::ChapterTableWriter;
    using content::SubtitleTablePath;
    text->Add(SubtitleTablePath("intro"),
              ChapterTableWriter()
                  .Line("intro", "0", "0", "The lane at dusk.", {}, 1.5f, 4.0f)
                  .Line("intro", "0", "0", "Someone is waiting.", {}, 5.0f, 7.25f)
                  .Text());
    text->Add(SubtitleTablePath("sign"),
              ChapterTableWriter().Line("sign", "0", "0", "Closed for the winter.", {}, 0.5f, 2.0f)
                  .Text());
    // Damaged tables.
    text->Add(SubtitleTablePath("other"),
              ChapterTableWriter().Line("elsewhere", "0", "0", "Not this movie.", {}, 0, 2).Text());
    text->Add(SubtitleTablePath("blank_first"),
              ChapterTableWriter().EndRow().Line("blank_first", "0", "0", "Unread.", {}, 0, 2).Text());
    // Row writes just the cells it is given, so a row can be too short or hold text where a time
    // belongs, which Line with its float times cannot produce.
    text->Add(SubtitleTablePath("fragments"),
              ChapterTableWriter()
                  .Row({"fragments", "Half a row."})
                  .Row({"fragments"})
                  .Row({"fragments", "0", "0", "Whole at last.", "0", "0.25", "0.5"})
                  .Text());
    text->Add(SubtitleTablePath("strange"),
              ChapterTableWriter()
                  .Row({"strange", "0", "0", "Backwards.", "0", "3", "-2"})
                  .Row({"strange", "0", "0", "Not a number.", "0", "nan", "nan"})
                  .Row({"strange", "0", "0", "Endless.", "0", "0", "inf"})
                  .Text());
    // The movie's name and a tab come first, so the noise begins inside a row with the right key.
    // As 37 is odd, each run of 256 steps yields every byte value once, zero and line breaks
    // included, and the 4096 bytes are the same in every run.
    std::string binary = "binary\t";
    for (int i = 0; i < 4096; ++i) binary += char((i * 37 + 11) % 256);
    text->Add(SubtitleTablePath("binary"), binary);
    // The cells before the text take 9 characters, so a line cut at 1023 keeps 1014 of the 3000
    // letters.
    text->Add(SubtitleTablePath("long"),
              "long\t0\t0\t" + std::string(3000, 'w') + "\t0\t0\t1\r\n\r\n");
}

}  // namespace

void DialogueTest::WriteContent() {
    content::ArchiveBuilder text;
    text.Add("text\\interface.txt", "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) +
                                        "\r\npause1\tPaused\r\npause2\tClick to continue\r\n");
    content::FontTableWriter fonts;
    for (const content::FontRow& row : content::StandardFontRows()) fonts.Row(row);
    text.Add(content::FONT_TABLE_PATH, fonts.Text());
    text.Add(content::NodeTablePath(1), ChapterTable());
    AddSubtitleTables(&text);
    game_.WriteArchive("text", text);

    content::ArchiveBuilder interface;
    // A font that cannot be read is left out without failing the test here.
    for (const char* file : {content::DEJAVU_SANS, content::DEJAVU_SANS_BOLD,
                             content::DEJAVU_SERIF, content::DEJAVU_SERIF_BOLD})
        if (auto bytes = content::ReadDejaVuFont(file))
            interface.Add(std::string("interface\\fonts\\") + file, *bytes);
    interface.Add("interface\\uibar_dialog.png", Png(kBarWidth, kBarHeight, kBar));
    // Png encodes every picture whatever its extension, so this .jpg name holds PNG data too. PNG
    // is lossless, which keeps the colours exact for PixelName.
    interface.Add("interface\\uibar_skip_over.jpg", Png(81, 20, kSkipGlow));
    interface.Add("interface\\uibar_tutorial.png", Png(kBoxWidth, kBoxHeight, kBox));
    // All eight arrows share one colour: a pixel tells that an arrow is there, not which one. The
    // "bad_arrow" page asks for number 9, which has no picture.
    for (int i = 0; i < 8; ++i)
        interface.Add("interface\\uibar_tutorial_arrow" + std::to_string(i) + ".png",
                      Png(kArrowWidth, kArrowHeight, kArrow));
    game_.WriteArchive("interface", interface);

    content::ArchiveBuilder sounds;
    // Lengths are chosen against the 125 ms frame: 1.4 s is 11.2 frames, so such a voice runs out
    // during the twelfth, while 5.0 s fills exactly 40.
    const std::pair<const char*, std::string> tones[] = {
        {"text", Tone(0.25, 880)},           {"tutorial", Tone(0.25, 990)},
        {"VO\\caption_long_01", Tone(5.0, 300)}, {"VO\\caption_short_01", Tone(1.9, 300)},
        {"VO\\talk_01", Tone(1.4, 330)},     {"VO\\talk_02", Tone(1.4, 220)},
        {"VO\\talk_03", Tone(1.4, 220)},
    };
    for (const auto& [name, bytes] : tones)
        sounds.Add("sounds\\" + std::string(name) + ".ogg", bytes);
    game_.WriteArchive("sounds", sounds);

    content::ObjectRecord back;
    back.name = "scenes\\test\\room_back.png";
    back.z = -5000.0f;
    content::ObjectRecord spot;
    spot.name = "scenes\\test\\room_spot";
    spot.left = kSpot.left;
    spot.top = kSpot.top;
    spot.right = kSpot.right;
    spot.bottom = kSpot.bottom;
    // The tag must be one that the "tags" section of ChapterTable declares.
    spot.event = "tag spot_hit 1";
    content::SceneWriter room;
    // The room takes the name "menu_splash" and is the only scene in the archive. SetUp loads no
    // scene itself and relies on the start of the game to open this one.
    room.SceneName(content::ScenePath("menu_splash"))
        .Controller("test_probe")
        .ShowInterface(1)
        .Sprite(back)
        .HotSpot(spot, std::nullopt, content::HotSpotBlock{})
        .Done();
    content::ArchiveBuilder scenes;
    scenes.Add(content::ScenePath("menu_splash"), room.Bytes());
    scenes.Add(back.name, Png(1024, 768, kRoom));
    scenes.Add("scenes\\portraits\\claire.png", Png(kPortraitWidth, kPortraitHeight, kClaire));
    scenes.Add("scenes\\portraits\\warden.png", Png(kPortraitWidth, kPortraitHeight, kWarden));
    game_.WriteArchive("scenes", scenes);
}

void DialogueTest::SetUp() {
    WriteContent();
    game_.WriteOptions(kTitle, kWindowOptions);
    ASSERT_TRUE(game_.Start());
    ASSERT_NE(g_pDialogue, nullptr);
    ASSERT_NE(g_pTutorial, nullptr);
    // Lets the start-up scripts finish, for at most 100 frames. It calls the harness's frame
    // directly because the loopback device that Frame renders from is not set up yet.
    for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(game_.Frame(kFrameMs));
    ASSERT_FALSE(g_pEventLoop->IsBusy());
    ASSERT_NE(g_pCurrentScene, nullptr);

    PlayerProfile& profile = g_pGameState->profiles[0];
    // Clears whatever the start left in the profile, before LoadNode reads the chapter table
    // written for node 1.
    profile = PlayerProfile{};
    profile.name = "Ann";
    profile.node = 1;
    g_pGameState->options.profile = 0;
    LoadNode(1);
    delete g_pSoundManager;
    // The result is not kept: the constructor itself sets g_pSoundManager, which the next line
    // uses.
    new CSoundManager();
    ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate));
    // A resting place outside the hot spot, the dialog bar and the default tutorial box.
    MoveMouse(512, 300);
}

void DialogueTest::TearDown() {
    // Runs even when SetUp has failed early, hence the check for null.
    if (g_pEventLoop) g_pEventLoop->Clear();
}

bool DialogueTest::Frame() {
    // Stereo samples for one frame: 48000 * 125 / 1000 = 6000 per channel, 12000 floats in all.
    // They are rendered before the game's frame, so a voice that ends within this time has already
    // ended when the game looks, and are then thrown away.
    std::vector<float> samples(2 * static_cast<size_t>(kRate * kFrameMs / 1000));
    g_pSoundManager->RenderLoopback(samples.data(), static_cast<int>(samples.size() / 2));
    return game_.Frame(kFrameMs);
}

void DialogueTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

int DialogueTest::FramesUntilIdle(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (!g_pEventLoop->IsBusy()) return frame;
        // A frame that fails gives -2, apart from the -1 of a script that is still busy.
        if (!Frame()) return -2;
    }
    // The loop checks before each frame, so the effect of the last one is checked here: going idle
    // in it returns the limit itself.
    return g_pEventLoop->IsBusy() ? -1 : limit;
}

void DialogueTest::MoveMouse(int x, int y) { game_.MoveMouse(float(x), float(y)); }

void DialogueTest::Click(int x, int y) {
    MoveMouse(x, y);
    game_.Send(platform::WM_LBUTTONDOWN);
    game_.Send(platform::WM_LBUTTONUP);
}

uint32_t DialogueTest::Pixel(int x, int y) const {
    std::vector<uint32_t> pixels;
    // A failed read returns 0. Real pixels get full alpha below, so even a black one differs from
    // it, and PixelName calls the failure "mixed".
    if (!g_pd3dDevice || !g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels) ||
        pixels.empty())
        return 0;
    return pixels[0] | 0xFF000000u;
}

std::string DialogueTest::PixelName(int x, int y) const {
    const uint32_t colour = Pixel(x, y);
    const std::pair<uint32_t, const char*> names[] = {
        {kRoom, "room"}, {kClaire, "claire"}, {kWarden, "warden"}, {kBar, "bar"},
        {kSkipGlow, "skip glow"}, {kBox, "box"}, {kArrow, "arrow"}};
    // The order of the names does not matter: the closest two, skip glow and arrow, are 112 apart,
    // so no pixel is within 12 of both. A portrait half faded over the room, about 0xA05050,
    // matches none.
    for (const auto& [known, name] : names)
        if (Near(colour, known)) return name;
    return "mixed";
}

Lines DialogueTest::VoiceSounds() const {
    Lines names;
    for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i) {
        const CSound* sound = g_pSoundManager->GetSound(i);
        // Interface sounds such as "sounds\text.ogg" use this channel as well, so the list can
        // hold more than voices.
        if (sound->GetChannel() == SOUND_EFFECTS) names.push_back(sound->GetName());
    }
    return names;
}

namespace {

Lines Texts(const CTextManager& list) {
    Lines texts;
    for (const auto& entry : list.Entries())
        texts.push_back(entry->text + " @" + std::to_string(entry->alpha));
    return texts;
}

}  // namespace

Lines DialogueTest::DialogueTexts() const { return Texts(g_pDialogue->m_textList); }
Lines DialogueTest::TutorialTexts() const { return Texts(g_pTutorial->m_textList); }

void DialogueTest::ReloadChapter() { LoadNode(1); }

Lines DialogueTest::ScenePresses() const {
    Lines presses;
    // Counts button-down events alone, so a whole Click adds one entry at most.
    for (const auto& click : game_.Clicks())
        if (click.kind == "ldown") presses.push_back(std::to_string(click.x) + "," +
                                                     std::to_string(click.y));
    return presses;
}

}  // namespace dialogue_test
