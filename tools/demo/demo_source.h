#pragma once
// The demo's readable sources: scene descriptions, " | "-separated tables, the picture and sound
// lists. Each reader gives what it understood and a reason for the first line it could not.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/object_record_writer.h"
#include "tools/content/class_block_writer.h"

namespace demo {

// Text before the first " | " and the rest; a line without one is all first cell.
std::vector<std::string> SplitCells(std::string_view line);
// Non-empty lines without their '#' comments and surrounding blanks.
std::vector<std::string> MeaningfulLines(std::string_view text);
// A table as the game reads it: cells joined by tabs, rows ended by "\r\n".
std::string TableText(std::string_view source);

// How a picture is painted: a kind, a size and the kind's own words.
struct PaintSpec {
    std::string kind;
    int width = 0;
    int height = 0;
    std::vector<std::string> args;
};
bool ParsePaintSpec(std::string_view words, PaintSpec* spec, std::string* error);

struct PictureJob {
    std::string path;   // content path with backslashes
    PaintSpec paint;
    int frames = 0;     // animations: path names frame 00, the others follow
};

// A video sprite's clip: frames painted by the paint spec, and with a mask clip from their alpha.
struct VideoJob {
    std::string path;   // the .ogg content path; the mask is the same name ending in "msk"
    PaintSpec paint;
    int frames = 1;
    int fps = 10;
    bool mask = false;
};

enum class ObjectKind { Sprite, Anim, HotSpot, Item, Path, Video, Particles };

struct SceneObject {
    ObjectKind kind = ObjectKind::Sprite;
    content::ObjectRecord record;
    std::optional<content::SpriteBlock> sprite;
    content::AnimBlock anim;
    content::HotSpotBlock spot;
    content::ItemBlock item;
    content::PathBlock path;
    std::optional<content::VideoBlock> video;
    content::ParticleBlock system;
    int fps = 10;        // video sprites
    bool mask = false;
};

struct SceneSource {
    std::string name;
    std::string controller;
    int show = 1;
    std::vector<content::RecordEntry> music, events, hints, skips;
    std::vector<SceneObject> objects;
    std::vector<PictureJob> pictures;
    std::vector<VideoJob> videos;  // loose files beside the archives
};

bool ParseScene(std::string_view text, SceneSource* scene, std::string* error);
// The scene's file bytes, as the game reads them.
std::string SceneBytes(const SceneSource& scene);

// "<path> | <paint spec>" rows.
bool ParsePictureList(std::string_view text, std::vector<PictureJob>* jobs, std::string* error);

struct SoundJob {
    std::string path;
    std::string kind;
    std::vector<double> args;
    bool loose = false;  // streamed sounds are read from loose files
};
// "<path> | <kind> <numbers...> [| loose]" rows.
bool ParseSoundList(std::string_view text, std::vector<SoundJob>* jobs, std::string* error);

// A movie: frames painted by the paint spec at a frame rate, with a sound track.
struct MovieJob {
    std::string path;
    PaintSpec paint;
    int frames = 1;
    int fps = 10;
    SoundJob sound;
};
// "<path> | <paint spec> | <frames> <fps> | <sound kind> <numbers...>" rows.
bool ParseMovieList(std::string_view text, std::vector<MovieJob>* jobs, std::string* error);

}  // namespace demo
