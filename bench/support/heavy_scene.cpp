/*
 * Builds a repeatable scene description from an object count, writes the archives that hold it,
 * and runs the game until that scene is on screen. One HeavyScene value goes through all the
 * steps: MakeHeavyScene fills it, WriteHeavyContent must store it before EnterHeavyScene starts
 * the game, and both need the same value. Pictures are not stored in it but generated from each
 * sprite's path, size and alpha flag whenever they are asked for. Emitters are added once to the
 * current scene, while texts are submitted again before each frame.
 */
#include "bench/support/heavy_scene.h"

#include <memory>

#include "engine/objects/circle_emitter.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tools/content/archive_builder.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"
#include "tools/content/scene_writer.h"

namespace bench {

namespace {

constexpr int kBarTop = 608;
constexpr int kTextFont = 5;  // DejaVu Sans 9, no shadow or stroke: one draw per line
constexpr int kParticleSize = 16;

// The multiplication spreads neighbouring seeds over distant colours, and the top byte keeps them
// opaque: index 1 gives 0xFF3779B1.
uint32_t ColourOf(size_t index) {
    return 0xFF000000u | uint32_t((index * 2654435761u) & 0xFFFFFFu);
}

}  // namespace

content::Picture HeavyScene::PictureOf(const HeavySprite& sprite) const {
    // Equal paths give equal colours, but std::hash promises this only within one run of the
    // program, so pictures from separate runs need not match.
    const size_t seed = std::hash<std::string>{}(sprite.path);
    // Only square pictures with alpha take this way; a 48x48 one passes 9.6 and 23.04, the larger
    // value staying just under half the width.
    if (sprite.alpha && sprite.width == sprite.height)
        return content::RingPicture(sprite.width, float(sprite.width) * 0.2f,
                                    float(sprite.width) * 0.48f, ColourOf(seed));
    content::Picture picture =
        content::QuadrantPicture(sprite.width, sprite.height, ColourOf(seed), ColourOf(seed + 1),
                                 ColourOf(seed + 2), ColourOf(seed + 3));
    // The numbers start at a quarter and span half of each side: 24, 18, 48 and 36 for a 96x72
    // picture.
    if (sprite.alpha)
        content::PunchHole(&picture, sprite.width / 4, sprite.height / 4, sprite.width / 2,
                           sprite.height / 2);
    return picture;
}

uint64_t HeavyScene::DecodedBytes() const {
    // The particle picture counts once, 16 x 16 x 4 = 1024 bytes, however many emitters use it.
    // The products are widened to 64 bits before multiplying.
    uint64_t total = uint64_t(kParticleSize) * kParticleSize * 4;
    for (const auto* list : {&sprites, &bar})
        for (const HeavySprite& s : *list) total += uint64_t(s.width) * uint64_t(s.height) * 4;
    return total;
}

// The background counts as the first object, so 300 gives it and 299 pictures. It is added even
// when the count is 0.
HeavyScene MakeHeavyScene(int objects) {
    HeavyScene scene;
    scene.sprites.push_back({"scenes\\bench\\back.jpg", 1024, 768, 0, 0, 1.0f, 0.0f, false});
    struct Size { int w, h; };
    const Size sizes[] = {{48, 48}, {64, 64}, {96, 72}, {128, 128}, {200, 150}, {80, 120}};
    for (int i = 1; i < objects; ++i) {
        HeavySprite s;
        const Size size = sizes[size_t(i) % std::size(sizes)];
        s.width = size.w;
        s.height = size.h;
        // Alpha alternates while the six sizes repeat, so the two stay in step: 48x48, 96x72 and
        // 200x150 pictures have alpha, the other three sizes do not. Changing the number of sizes
        // changes this pairing.
        s.alpha = i % 2 == 0;
        s.path = "scenes\\bench\\pic" + std::to_string(i) + (s.alpha ? ".png" : ".jpg");
        // The remainders keep the unscaled, unrotated picture on the screen and above the bar.
        // Number 11 is 80x120, so x is 1067 % 944 = 123 and y is 671 % 488 = 183.
        s.x = float((i * 97) % (1024 - size.w));
        s.y = float((i * 61) % (kBarTop - size.h));
        // Numbers ending in 1 are enlarged and those ending in 6 reduced. The roll below goes by
        // sevens, so some pictures get both.
        if (i % 5 == 1) s.scale = i % 10 == 1 ? 1.5f : 0.6f;
        if (i % 7 == 3) s.rollDegrees = float((i * 13) % 360);
        scene.sprites.push_back(std::move(s));
    }
    // What the bar shows over a scene without a controller: its background, the inventory tab
    // and the tips button (the menu and books buttons have no picture of their own).
    scene.bar.push_back({"interface\\uibar.png", 1024, 160, 0, float(kBarTop), 1.0f, 0.0f, true});
    scene.bar.push_back({"interface\\uibar_inv.jpg", 107, 22, 403, float(kBarTop + 27), 1.0f, 0.0f, false});
    scene.bar.push_back({"interface\\uibar_tips_charge.png", 78, 109, 939, float(kBarTop + 29), 1.0f, 0.0f, true});
    // Three columns at x 20, 350 and 680, in four rows 140 apart.
    for (int i = 0; i < 12; ++i)
        scene.texts.push_back({"Text line " + std::to_string(i) + ": the quick brown fox jumps",
                               20 + (i % 3) * 330, 20 + (i / 3) * 140});
    for (int i = 0; i < 6; ++i)
        scene.emitters.push_back({100 + i * 160, 200 + (i % 2) * 200, 60.0f, 200});
    return scene;
}

void WriteHeavyContent(testing_support::GameHarness* game, const HeavyScene& scene) {
    content::ArchiveBuilder text;
    text.Add("text\\interface.txt", "key\ttext\tcorrection\r\ntitle\t" + std::string(kHeavyTitle) +
                                        "\r\npause1\tPaused\r\npause2\tClick to continue\r\n");
    content::FontTableWriter fonts;
    for (const content::FontRow& row : content::StandardFontRows()) fonts.Row(row);
    text.Add(content::FONT_TABLE_PATH, fonts.Text());
    game->WriteArchive("text", text);

    content::ArchiveBuilder interface;
    for (const HeavySprite& s : scene.bar) {
        interface.Add(s.path, EncodedPicture(scene, s));
    }
    interface.Add(kParticlePicture,
                  content::EncodePng(content::RingPicture(kParticleSize, 2.0f, 7.5f, 0xFFFFE080), true));
    // When the font cannot be read, the archive is still written, just without it.
    if (auto bytes = content::ReadDejaVuFont(content::DEJAVU_SANS))
        interface.Add(std::string("interface\\fonts\\") + content::DEJAVU_SANS, *bytes);
    game->WriteArchive("interface", interface);

    content::ArchiveBuilder scenes;
    content::SceneWriter splash;
    // The only event of this menu_splash scene changes to the heavy scene. EnterHeavyScene depends
    // on it, as it waits for the change and does not ask for it.
    splash.SceneName("scenes\\menu\\menu_splash.mor").ShowInterface(0)
        .Events({{"", std::string("scene change ") + kHeavySceneName}}).Done();
    scenes.Add(content::ScenePath("menu_splash"), splash.Bytes());
    content::SceneWriter heavy;
    heavy.SceneName(content::ScenePath(kHeavySceneName)).ShowInterface(1);
    for (size_t i = 0; i < scene.sprites.size(); ++i) {
        const HeavySprite& s = scene.sprites[i];
        scenes.Add(s.path, EncodedPicture(scene, s));
        content::ObjectRecord record;
        record.name = s.path;
        record.x = s.x;
        record.y = s.y;
        // Depth follows the list order, with the background far apart from the rest: sprite 7 gets
        // 7, the background -5000.
        record.z = i == 0 ? -5000.0f : float(i);
        record.scaleX = s.scale;
        // The rectangle keeps the unscaled size even where scaleX is not 1.
        record.left = int32_t(s.x);
        record.top = int32_t(s.y);
        record.right = int32_t(s.x) + s.width;
        record.bottom = int32_t(s.y) + s.height;
        content::SpriteBlock block;
        // The description holds degrees and the record radians: 39 degrees become about 0.681.
        block.roll = s.rollDegrees * 3.14159265f / 180.0f;
        heavy.Sprite(record, block);
    }
    heavy.Done();
    scenes.Add(content::ScenePath(kHeavySceneName), heavy.Bytes());
    content::SceneWriter empty;
    empty.SceneName(content::ScenePath(kEmptySceneName)).ShowInterface(1).Done();
    scenes.Add(content::ScenePath(kEmptySceneName), empty.Bytes());
    game->WriteArchive("scenes", scenes);

    const uint8_t options[16] = {0, 7, 7, 0, 5, 1};
    game->WriteOptions(kHeavyTitle, options);
}

bool EnterHeavyScene(testing_support::GameHarness* game, const HeavyScene& scene) {
    if (!game->Start()) return false;
    const std::string wanted = content::ScenePath(kHeavySceneName);
    for (int i = 0; i < 200; ++i) {
        // The name alone is not enough: the fade must be over, no second scene may remain and the
        // event loop must be idle before the emitters go in.
        if (g_pCurrentScene && wanted == g_pCurrentScene->m_sceneName.c_str() &&
            !g_pCurrentScene->m_fadingIn && g_pSceneManager->GetSceneCount() == 1 &&
            !(g_pEventLoop && g_pEventLoop->IsBusy()))
            break;
        if (!game->Frame(50)) return false;
    }
    // Reached when the wait succeeds and also after 200 frames without success, so the scene is
    // checked again before it is used.
    if (!g_pCurrentScene || wanted != g_pCurrentScene->m_sceneName.c_str()) return false;
    for (const HeavyEmitter& e : scene.emitters) {
        auto emitter = std::make_unique<CCircleEmitter>(e.x, e.y, e.radius);
        if (!emitter->Init(kParticlePicture, e.maximum, 0.02f, 4.0f, 2.0f)) return false;
        emitter->SetContinuous(true);
        emitter->SetSize(float(kParticleSize), false, false, false, false);
        emitter->SetLifetime(1.0f, 0.2f);
        emitter->SetFade(true, true);
        // The scene takes ownership, which is why the emitters are created only once the heavy
        // scene is the current one.
        g_pCurrentScene->m_emitters.AddEmitter(std::move(emitter));
    }
    // Long enough for the emitters to fill up.
    for (int i = 0; i < 90; ++i) {
        // A text lasts one frame, so it has to be submitted before each one for these frames to
        // carry the full load.
        SubmitHeavyTexts(scene);
        if (!game->Frame(16)) return false;
    }
    return true;
}

// The alpha flag picks the format, not the path's ending, so a new sprite must keep the two in
// agreement. JPEG has no alpha channel and is lossy, so its decoded pixels can differ slightly
// from PictureOf.
std::string EncodedPicture(const HeavyScene& scene, const HeavySprite& sprite) {
    const content::Picture picture = scene.PictureOf(sprite);
    return sprite.alpha ? content::EncodePng(picture, true) : content::EncodeJpeg(picture);
}

void SubmitHeavyTexts(const HeavyScene& scene) {
    if (!g_pCurrentScene) return;
    for (const HeavyText& t : scene.texts)
        g_pCurrentScene->m_textList.AddTextAt(kTextFont, t.x, t.y, 0xFFFFFFFF, t.text.c_str(), 255);
}

}  // namespace bench
