#pragma once
// A puzzle scene built in memory: its controller line and its objects, sprites with pictures
// of their own or hot spots, written as the game's scene file and picture files.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/object_record_writer.h"
#include "tools/content/pictures.h"

namespace puzzle_kit {

inline constexpr uint32_t kPieceColour = 0xFF8090A0u;

// One object of a puzzle scene: a sprite (with a picture of its own when given a size or
// pixels), a hot spot or a path marker. Setters return the piece, for chains of them.
class Piece {
public:
    enum Kind { SPRITE, HOT_SPOT, PATH };

    Piece(Kind kind, std::string imagePath);

    Piece& At(float x, float y, float depth);
    // A solid picture of this size, which the game loads and takes its image size from.
    Piece& Picture(int width, int height, uint32_t argb = kPieceColour);
    // A picture of these pixels (for pixel hit tests and draw checks).
    Piece& Pixels(content::Picture picture);
    Piece& Hit(int32_t left, int32_t top, int32_t right, int32_t bottom);
    Piece& Polygon(std::vector<content::RecordPoint> points);
    // The click script.
    Piece& Script(std::string script);
    // The description, which is also a hot spot's label.
    Piece& Label(std::string label);
    Piece& Visible(std::string condition);
    // Hidden by its visibility condition ("0") whenever the scene refreshes its objects.
    Piece& Hidden() { return Visible("0"); }
    Piece& Roll(float radians);
    Piece& ClickSound(std::string file);
    // A path marker's type (0 plain, 1 start, 2 end).
    Piece& PathType(int16_t type);

    Kind kind() const { return m_kind; }
    const content::ObjectRecord& record() const { return m_record; }
    const std::optional<content::Picture>& picture() const { return m_picture; }
    const std::optional<std::string>& clickSound() const { return m_clickSound; }
    int16_t pathType() const { return m_pathType; }

private:
    Kind m_kind;
    content::ObjectRecord m_record;
    std::optional<content::Picture> m_picture;
    std::optional<std::string> m_clickSound;
    int16_t m_pathType = 0;
};

// A scene with a controller line; its file goes to "scenes\<folder>\<name>.mor".
class PuzzleScene {
public:
    PuzzleScene(std::string name, std::string controllerLine);

    PuzzleScene& ShowInterface(bool show);
    // A skip entry (always true): the bar's skip button charges and, when ready, runs it.
    PuzzleScene& Skip(std::string script);
    // Objects in scene order. Image paths are content paths ("scenes\test\chain1.png").
    Piece& Sprite(const std::string& imagePath);
    Piece& HotSpot(const std::string& name);
    // A path marker; its polygon (Polygon) draws the path, its depth says where it belongs.
    Piece& Path(const std::string& name);

    const std::string& Name() const { return m_name; }
    std::string FileBytes() const;
    // (content path, PNG bytes) of every piece's picture.
    std::vector<std::pair<std::string, std::string>> PictureFiles() const;

private:
    std::string m_name;
    std::string m_controllerLine;
    bool m_showInterface = true;
    std::vector<content::RecordEntry> m_skips;
    std::deque<Piece> m_pieces;  // references handed out stay valid
};

}  // namespace puzzle_kit
