/*
 * Collects scene objects through chained setters and turns them into two results: the bytes of a
 * scene file and the encoded pictures that belong to it. Setters store their values in the piece,
 * and nothing is written until FileBytes or PictureFiles runs; both leave the scene as it was, so
 * more can be added and they can be called again. The factory calls append to one list, whose
 * order carries over to both results.
 */
#include "tests/support/puzzle_kit/puzzle_scene.h"

#include "tools/content/scene_writer.h"

namespace puzzle_kit {

Piece::Piece(Kind kind, std::string imagePath) : m_kind(kind) {
    m_record.name = std::move(imagePath);
    // Hot spots stand in the foreground, as the scene files put them.
    if (kind == HOT_SPOT) m_record.z = 5000.0f;
}

// Sets the depth along with the position, so a hot spot placed here loses the 5000 from its
// constructor and takes the depth given.
Piece& Piece::At(float x, float y, float depth) {
    m_record.x = x;
    m_record.y = y;
    m_record.z = depth;
    return *this;
}

Piece& Piece::Picture(int width, int height, uint32_t argb) {
    m_picture = content::SolidPicture(width, height, argb);
    return *this;
}

// Fills the same member as Picture, so the later of the two calls wins.
Piece& Piece::Pixels(content::Picture picture) {
    m_picture = std::move(picture);
    return *this;
}

Piece& Piece::Hit(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_record.left = left;
    m_record.top = top;
    m_record.right = right;
    m_record.bottom = bottom;
    return *this;
}

Piece& Piece::Polygon(std::vector<content::RecordPoint> points) {
    m_record.polygon = std::move(points);
    return *this;
}

Piece& Piece::Script(std::string script) {
    m_record.event = std::move(script);
    return *this;
}

Piece& Piece::Label(std::string label) {
    m_record.description = std::move(label);
    return *this;
}

Piece& Piece::Visible(std::string condition) {
    m_record.visibleCondition = std::move(condition);
    return *this;
}

Piece& Piece::Roll(float radians) {
    m_record.roll = radians;
    return *this;
}

Piece& Piece::ClickSound(std::string file) {
    m_clickSound = std::move(file);
    return *this;
}

Piece& Piece::PathType(int16_t type) {
    m_pathType = type;
    return *this;
}

PuzzleScene::PuzzleScene(std::string name, std::string controllerLine)
    : m_name(std::move(name)), m_controllerLine(std::move(controllerLine)) {}

PuzzleScene& PuzzleScene::ShowInterface(bool show) {
    m_showInterface = show;
    return *this;
}

PuzzleScene& PuzzleScene::Skip(std::string script) {
    m_skips.push_back({"1", std::move(script)});
    return *this;
}

Piece& PuzzleScene::Sprite(const std::string& imagePath) {
    return m_pieces.emplace_back(Piece::SPRITE, imagePath);
}

Piece& PuzzleScene::HotSpot(const std::string& name) {
    return m_pieces.emplace_back(Piece::HOT_SPOT, name);
}

Piece& PuzzleScene::Path(const std::string& name) {
    return m_pieces.emplace_back(Piece::PATH, name);
}

std::string PuzzleScene::FileBytes() const {
    content::SceneWriter writer;
    writer.SceneName(content::ScenePath(m_name)).ShowInterface(m_showInterface ? 1 : 0);
    // With an empty controller line the writer is not asked for a controller at all, and an empty
    // list of skips is left out in the same way.
    if (!m_controllerLine.empty()) writer.Controller(m_controllerLine);
    if (!m_skips.empty()) writer.Skips(m_skips);
    for (const Piece& piece : m_pieces) {
        if (piece.kind() == Piece::SPRITE) {
            writer.Sprite(piece.record());
        } else if (piece.kind() == Piece::PATH) {
            // The path type travels in a block beside the object record; a marker whose type was
            // never set goes out as 0.
            content::PathBlock block;
            block.pathType = piece.pathType();
            writer.Path(piece.record(), {}, block);
        } else {
            content::HotSpotBlock block;
            block.clickSound = piece.clickSound();
            writer.HotSpot(piece.record(), {}, block);
        }
    }
    return writer.Done().Bytes();
}

std::vector<std::pair<std::string, std::string>> PuzzleScene::PictureFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    // Pieces without a picture are passed over; two pieces that share an image path and both have
    // pictures give two entries of that name.
    for (const Piece& piece : m_pieces)
        if (piece.picture())
            files.emplace_back(piece.record().name, content::EncodePng(*piece.picture(), true));
    return files;
}

}  // namespace puzzle_kit
