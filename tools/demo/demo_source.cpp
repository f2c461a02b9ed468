/*
 * Turns the demo's line-based text sources into scenes, picture, movie and sound jobs,
 * tab-separated tables and scene bytes. The parsers share one path: MeaningfulLines drops comments
 * and blank lines, SplitCells or Words cuts up the rest, and ToInt and ToFloat accept a word only
 * if all of it is a number. ParseScene keeps a current object, which indented lines modify through
 * ObjectProperty, and collects the painting work beside it; SceneBytes later feeds the finished
 * scene to the writer. A parser stops at the first bad line with a message, and what it had stored
 * by then stays in the output.
 */
#include "tools/demo/demo_source.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "tools/content/scene_writer.h"
#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

// Strips the carriage return as well, since getline leaves it on lines that end in CRLF. Text of
// nothing but blanks gives an empty string.
std::string Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool ToInt(const std::string& word, int* out) {
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8.
    long value = std::strtol(word.c_str(), &end, 0);
    // An empty word would leave end at its terminator and pass as 0, so it is tested separately.
    // Trailing characters, as in "12px", are refused, and out keeps its old value.
    if (word.empty() || *end) return false;
    *out = int(value);
    return true;
}

bool ToFloat(const std::string& word, float* out) {
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    if (word.empty() || *end) return false;
    *out = value;
    return true;
}

// "condition | value"; a missing condition is always true.
bool Entry(const std::string& rest, content::RecordEntry* entry) {
    std::vector<std::string> cells = SplitCells(rest);
    // Exactly one bar is needed. An entry without a real condition is written with 1, so "1 |
    // door" stores an empty condition and the value "door".
    if (cells.size() != 2) return false;
    entry->condition = cells[0] == "1" ? "" : cells[0];
    entry->value = cells[1];
    return !entry->value.empty();
}

// Succeeds only with exactly count whole numbers. The old contents of out are gone even on
// failure.
bool Ints(const std::string& rest, std::vector<int>* out, size_t count) {
    out->clear();
    for (const std::string& word : Words(rest)) {
        int value = 0;
        if (!ToInt(word, &value)) return false;
        out->push_back(value);
    }
    return out->size() == count;
}

bool VideoProperty(const std::string& key, const std::string& rest, SceneObject* object) {
    int value = 0;
    if (key == "fps") return ToInt(rest, &object->fps) && object->fps > 0 && object->fps <= 60;
    // The comma sets the flag first and then returns whether the line was free of extra words, so
    // "mask yes" is refused.
    if (key == "mask") return object->mask = true, rest.empty();
    if (key == "loop") {
        if (!ToInt(rest, &value) || (value != 0 && value != 1)) return false;
        content::VideoBlock block;
        block.loop = uint8_t(value);
        object->video = block;
        return true;
    }
    return false;
}

// The "SYST" fields in words: "type drift", "velocity 12 40", "fade 0.5 1", "glow", ...
bool SystemProperty(const std::string& key, const std::string& rest, content::ParticleBlock* s) {
    std::vector<std::string> w = Words(rest);
    // Fills the given fields in order and demands exactly as many words as fields. A bad second
    // word leaves the first field already changed, which is harmless to callers that give up on
    // false, as ParseScene does.
    auto floats = [&w](std::initializer_list<float*> out) {
        if (w.size() != out.size()) return false;
        size_t i = 0;
        for (float* f : out)
            if (!ToFloat(w[i++], f)) return false;
        return true;
    };
    auto whole = [&w](int16_t* out) {
        int value = 0;
        if (w.size() != 1 || !ToInt(w[0], &value)) return false;
        *out = int16_t(value);
        return true;
    };
    if (key == "type") {
        if (rest == "ballistic") s->type = PARTICLE_BALLISTIC;
        else if (rest == "scatter") s->type = PARTICLE_SCATTER;
        else if (rest == "drift") s->type = PARTICLE_DRIFT;
        else return false;
        return true;
    }
    if (key == "tint") {
        uint32_t argb = 0;
        if (w.size() != 1 || !ParseColour(w[0], &argb)) return false;
        // The alpha byte is ignored and the others are scaled to 0..1: "#ff8000" gives red 1,
        // green about 0.502 and blue 0.
        s->red = float(argb >> 16 & 0xFF) / 255.0f;
        s->green = float(argb >> 8 & 0xFF) / 255.0f;
        s->blue = float(argb & 0xFF) / 255.0f;
        return true;
    }
    if (key == "velocity") return floats({&s->velocityX, &s->velocityY});
    if (key == "density") return whole(&s->density);
    if (key == "frequency") return floats({&s->frequency});
    if (key == "radius") return whole(&s->radius);
    if (key == "size") return floats({&s->particleSize});
    if (key == "lifespan") return floats({&s->lifespan});
    if (key == "gravity") return floats({&s->gravity});
    if (key == "fade") return floats({&s->fadeIn, &s->fadeOut});
    if (key == "wiggle") return floats({&s->wiggleFactor, &s->wiggleSpeed});
    if (key == "glow") return s->glow = 1, rest.empty();
    if (key == "no-preload") return s->preLoad = 0, rest.empty();
    // The two times are required: the flag is set first, but a line without both still fails.
    if (key == "cycle") return s->cycle = 1, floats({&s->onTime, &s->offTime});
    if (key == "bounce") {
        float times = 0.0f;
        if (!floats({&s->bounce, &times})) return false;
        // The count passes through a float because floats() reads both words, then loses any
        // fraction: "bounce 0.5 3" stores 3 bounces.
        s->maxBounces = int16_t(times);
        return true;
    }
    if (key == "variance") {
        float x = 0.0f, y = 0.0f;
        if (!floats({&x, &y})) return false;
        s->varianceX = int16_t(x);
        s->varianceY = int16_t(y);
        return true;
    }
    return false;
}

// Applies one indented line to the current object. Painting keys go to picture, the rest to the
// object; false means an unknown key or a bad value and makes ParseScene stop. Most keys are
// accepted for every kind of object, whether or not SceneBytes writes the block they fill.
bool ObjectProperty(const std::string& key, const std::string& rest, SceneObject* object,
                    PictureJob* picture) {
    content::ObjectRecord& r = object->record;
    content::RecordEntry entry;
    std::vector<int> n;
    if (key == "paint") {
        // This message is dropped, because ParseScene reports the whole line itself.
        std::string error;
        return ParsePaintSpec(rest, &picture->paint, &error);
    }
    if (key == "frames") return ToInt(rest, &picture->frames) && picture->frames > 0;
    if (key == "at") {
        std::vector<std::string> w = Words(rest);
        return w.size() == 3 && ToFloat(w[0], &r.x) && ToFloat(w[1], &r.y) && ToFloat(w[2], &r.z);
    }
    if (key == "hit") {
        if (!Ints(rest, &n, 4)) return false;
        r.left = n[0], r.top = n[1], r.right = n[2], r.bottom = n[3];
        return true;
    }
    if (key == "polygon") {
        // Points as x y pairs: a hit polygon, or the line of a path.
        const size_t words = Words(rest).size();
        // At least two points, in full pairs. The count handed to Ints is the number of words just
        // found, so Ints can fail here only on a word that is not a whole number. "0 0 40 10"
        // becomes the points (0, 0) and (40, 10).
        if (words < 4 || words % 2 != 0 || !Ints(rest, &n, words)) return false;
        r.polygon.clear();
        for (size_t i = 0; i < n.size(); i += 2) r.polygon.push_back({n[i], n[i + 1]});
        return true;
    }
    if (key == "scale") return ToFloat(rest, &r.scaleX);
    if (key == "label") return r.description = rest, true;
    if (key == "click") return r.event = rest, true;
    // push_back returns nothing, so the comma supplies the true; a malformed entry stops before it
    // is stored.
    if (key == "on") return Entry(rest, &entry) && (r.events.push_back(entry), true);
    if (key == "describe") return Entry(rest, &entry) && (r.descriptions.push_back(entry), true);
    if (key == "visible") return r.visibleCondition = rest, true;
    if (key == "cursor") {
        int cursor = 0;
        if (!ToInt(rest, &cursor) || cursor < 0 || cursor > 8) return false;
        r.defaultCursor = int16_t(cursor);
        return true;
    }
    if (key == "cursor-on") return Entry(rest, &entry) && (r.cursors.push_back(entry), true);
    if (key == "locked") return r.locked = 1, true;
    if (key == "ignore-clicks") return r.ignoreClicks = 1, true;
    if (key == "sound") {
        std::vector<std::string> w = Words(rest);
        // One word is the file; a second may only be "stream", which sets the flag to 1.
        if (w.empty() || w.size() > 2 || (w.size() == 2 && w[1] != "stream")) return false;
        r.soundFile = w[0];
        r.soundFlag = w.size() == 2 ? 1 : 0;
        return true;
    }
    if (key == "hover-object") return object->spot.mouseOverObject = rest, true;
    if (key == "hover-sound") return object->spot.mouseOverSound = rest, true;
    if (key == "click-sound") return object->spot.clickSound = rest, true;
    if (key == "anim") {
        std::vector<std::string> w = Words(rest);
        int flags = 0, loops = 0;
        // ToInt reads the flags, so they can be written in hexadecimal, such as 0x3.
        if (w.size() != 3 || !ToInt(w[0], &flags) || !ToFloat(w[1], &object->anim.fps) ||
            !ToInt(w[2], &loops))
            return false;
        object->anim.flags = uint32_t(flags);
        object->anim.loops = int16_t(loops);
        return true;
    }
    if (key == "interval") return ToFloat(rest, &object->anim.interval);
    if (key == "scroll") {
        std::vector<std::string> w = Words(rest);
        int mode = 0;
        content::SpriteBlock block;
        if (w.size() != 2 || !ToInt(w[0], &mode) || !ToFloat(w[1], &block.scrollSpeed))
            return false;
        block.scrollMode = int16_t(mode);
        // Stored only once both words have parsed, and it replaces the whole block, so a second
        // scroll line wins over the first.
        object->sprite = block;
        return true;
    }
    if (key == "required") {
        int value = 0;
        if (!ToInt(rest, &value)) return false;
        object->item.required = int16_t(value);
        return true;
    }
    if (key == "set") {
        int value = 0;
        if (!ToInt(rest, &value)) return false;
        object->item.partOfSet = int16_t(value);
        return true;
    }
    if (key == "path-type") {
        int value = 0;
        if (!ToInt(rest, &value)) return false;
        object->path.pathType = int16_t(value);
        return true;
    }
    // Reached only when no key above matched. A key added above would therefore hide one of the
    // same name in these two functions.
    if (object->kind == ObjectKind::Video) return VideoProperty(key, rest, object);
    if (object->kind == ObjectKind::Particles) return SystemProperty(key, rest, &object->system);
    return false;
}

// Leaves kind untouched when the word is unknown; ParseScene then goes on to try the word as a
// scene key.
bool ObjectKindFor(const std::string& word, ObjectKind* kind) {
    if (word == "sprite") *kind = ObjectKind::Sprite;
    else if (word == "anim") *kind = ObjectKind::Anim;
    else if (word == "spot") *kind = ObjectKind::HotSpot;
    else if (word == "item") *kind = ObjectKind::Item;
    else if (word == "path") *kind = ObjectKind::Path;
    else if (word == "video") *kind = ObjectKind::Video;
    else if (word == "particles") *kind = ObjectKind::Particles;
    else return false;
    return true;
}

}  // namespace

// The separator is a bar with a space on both sides, so "a|b" stays one cell. There is at least
// one cell, even for an empty line, and callers check the count before they index.
std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t bar = line.find(" | ", start);
        // Without a further bar, npos as the length takes everything to the end of the line.
        cells.push_back(Trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) break;
        // Skips the three characters of the separator. The spaces are not shared between
        // neighbours, so an empty cell in the middle needs two spaces between its bars.
        start = bar + 3;
    }
    return cells;
}

// Returns the lines untrimmed, because ParseScene tells properties from objects by their
// indentation.
std::vector<std::string> MeaningfulLines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        // A hash starts a comment only as the first character that is not a space or tab. Later
        // ones stay, which keeps colours such as "#ff8000" intact.
        if (size_t hash = line.find('#'); hash == 0 || (hash != std::string::npos &&
                                                        line.find_first_not_of(" \t") == hash))
            continue;
        if (!Trim(line).empty()) lines.push_back(line);
    }
    return lines;
}

// "a | b" becomes a, a tab, b and CRLF. One more CRLF closes the table, so a source without rows
// yields just that blank line.
std::string TableText(std::string_view source) {
    std::string out;
    for (const std::string& line : MeaningfulLines(source)) {
        std::vector<std::string> cells = SplitCells(line);
        for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
        out += "\r\n";
    }
    return out + "\r\n";
}

bool ParsePaintSpec(std::string_view words, PaintSpec* spec, std::string* error) {
    std::vector<std::string> w = Words(words);
    // The size test guards w[1] and w[2]. Both sides must lie in 1..4096.
    if (w.size() < 3 || !ToInt(w[1], &spec->width) || !ToInt(w[2], &spec->height) ||
        spec->width <= 0 || spec->height <= 0 || spec->width > 4096 || spec->height > 4096) {
        *error = "paint needs a kind, a width and a height: " + std::string(words);
        return false;
    }
    spec->kind = w[0];
    // Words after the height are kept as text, and neither they nor the kind are judged here;
    // Paint reports what it cannot use.
    spec->args.assign(w.begin() + 3, w.end());
    return true;
}

bool ParseScene(std::string_view text, SceneSource* scene, std::string* error) {
    *scene = SceneSource{};
    SceneObject* object = nullptr;
    PictureJob picture;
    // Queues the painting work of the object that just ended. Its paint and frames lines may come
    // in either order, so the job is complete only when the next object or the end of the text is
    // reached. Objects without a paint line queue nothing, and videos go to their own list along
    // with their fps and mask.
    auto finishObject = [&] {
        if (object && !picture.paint.kind.empty() && object->kind == ObjectKind::Video) {
            scene->videos.push_back({object->record.name, picture.paint, std::max(picture.frames, 1),
                                     object->fps, object->mask});
        } else if (object && !picture.paint.kind.empty()) {
            picture.path = object->record.name;
            scene->pictures.push_back(picture);
        }
        // Without this reset the next object would inherit the paint of the previous one.
        picture = PictureJob{};
    };
    int number = 0;
    for (const std::string& line : MeaningfulLines(text)) {
        ++number;
        // Reading line[0] is fine because MeaningfulLines returns no empty lines.
        bool indented = line[0] == ' ' || line[0] == '\t';
        std::string trimmed = Trim(line);
        // Only the first space splits: "at 10 20 0" gives the key "at" and the rest "10 20 0". A
        // line without a space is all key, with an empty rest.
        size_t space = trimmed.find(' ');
        std::string key = trimmed.substr(0, space);
        std::string rest = space == std::string::npos ? "" : Trim(trimmed.substr(space + 1));
        bool ok = true;
        ObjectKind kind;
        content::RecordEntry entry;
        if (indented) {
            // A property before the first object fails on the null pointer. Scene keys do not end
            // an object, so an indented line after one still changes the last object.
            ok = object && ObjectProperty(key, rest, object, &picture);
        } else if (ObjectKindFor(key, &kind)) {
            // Must run before the new object is added, while object still points at the one that
            // owns the collected picture.
            finishObject();
            scene->objects.emplace_back();
            object = &scene->objects.back();
            object->kind = kind;
            object->record.name = rest;
            // Hot spots and paths stand in the foreground unless told otherwise.
            if (kind == ObjectKind::HotSpot || kind == ObjectKind::Path) object->record.z = 5000;
            ok = !rest.empty();
        } else if (key == "scene") {
            scene->name = rest;
        } else if (key == "controller") {
            scene->controller = rest;
        } else if (key == "show") {
            ok = ToInt(rest, &scene->show);
        } else if (key == "music" || key == "event" || key == "hint" || key == "skip") {
            // A reference, so the push below lands in the scene's own list and not in a copy.
            auto& list = key == "music" ? scene->music
                       : key == "event" ? scene->events
                       : key == "hint"  ? scene->hints
                                        : scene->skips;
            ok = Entry(rest, &entry);
            if (ok) list.push_back(entry);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + " not understood: " + trimmed;
            return false;
        }
    }
    // No further object line follows the last object, so its painting work is queued here.
    finishObject();
    // Checked at the end, which lets the scene line stand anywhere in the text.
    if (scene->name.empty()) {
        *error = "no scene name";
        return false;
    }
    return true;
}

std::string SceneBytes(const SceneSource& scene) {
    content::SceneWriter writer;
    std::string path = content::ScenePath(scene.name);
    writer.SceneName(path).ShowInterface(int16_t(scene.show));
    // Empty parts are left out altogether instead of being written as empty ones.
    if (!scene.controller.empty()) writer.Controller(scene.controller);
    if (!scene.music.empty()) writer.Music(scene.music);
    if (!scene.events.empty()) writer.Events(scene.events);
    if (!scene.hints.empty()) writer.Hints(scene.hints);
    if (!scene.skips.empty()) writer.Skips(scene.skips);
    for (const SceneObject& o : scene.objects) {
        // Objects are written in the order of the source, each with the blocks its kind uses. With
        // no default case, a kind added to the enum writes nothing until it gets a case here.
        switch (o.kind) {
            case ObjectKind::Sprite: writer.Sprite(o.record, o.sprite); break;
            case ObjectKind::Anim: writer.Anim(o.record, o.sprite, o.anim); break;
            case ObjectKind::HotSpot: writer.HotSpot(o.record, o.sprite, o.spot); break;
            // Items always carry their block: its tag is the item class tag itself.
            case ObjectKind::Item: writer.Item(o.record, o.sprite, o.item); break;
            case ObjectKind::Path: writer.Path(o.record, o.sprite, o.path); break;
            case ObjectKind::Video: writer.Video(o.record, o.sprite, o.video); break;
            case ObjectKind::Particles: writer.Particles(o.record, o.system); break;
        }
    }
    return writer.Done().Bytes();
}

// Rows read "path | kind width height ...". Jobs are appended, so jobs may already hold entries
// from another list. The row message replaces the more specific one from ParsePaintSpec.
bool ParsePictureList(std::string_view text, std::vector<PictureJob>* jobs, std::string* error) {
    for (const std::string& line : MeaningfulLines(text)) {
        std::vector<std::string> cells = SplitCells(line);
        PictureJob job;
        if (cells.size() != 2 || !ParsePaintSpec(cells[1], &job.paint, error)) {
            *error = "picture row not understood: " + line;
            return false;
        }
        job.path = cells[0];
        jobs->push_back(job);
    }
    return true;
}

// Rows read "path | paint words | frames fps | sound words", and all four cells are required.
bool ParseMovieList(std::string_view text, std::vector<MovieJob>* jobs, std::string* error) {
    for (const std::string& line : MeaningfulLines(text)) {
        std::vector<std::string> cells = SplitCells(line);
        MovieJob job;
        std::vector<SoundJob> sounds;
        bool ok = cells.size() == 4 && ParsePaintSpec(cells[1], &job.paint, error) &&
                  ParseSoundList(cells[0] + " | " + cells[3], &sounds, error) && sounds.size() == 1;
        // cells[2] may not exist if an earlier check failed, so it is read only while ok holds.
        const std::vector<std::string> timing = ok ? Words(cells[2]) : std::vector<std::string>{};
        ok = ok && timing.size() == 2;
        float frames = 0, fps = 0;
        // The limits are tested before the cast to int, so both numbers end up at least 1.
        // Fractions are cut off: 24.5 becomes 24.
        ok = ok && ToFloat(timing[0], &frames) && ToFloat(timing[1], &fps) && frames >= 1 &&
             frames <= 1000 && fps >= 1 && fps <= 60;
        if (!ok) {
            *error = "movie row not understood: " + line;
            return false;
        }
        job.path = cells[0];
        job.frames = int(frames);
        job.fps = int(fps);
        job.sound = sounds.front();
        jobs->push_back(job);
    }
    return true;
}

// Rows read "path | kind numbers", with an optional third cell that must be "loose". The kind and
// the count of numbers are not checked here; MakeSound does that when the sound is made.
bool ParseSoundList(std::string_view text, std::vector<SoundJob>* jobs, std::string* error) {
    for (const std::string& line : MeaningfulLines(text)) {
        std::vector<std::string> cells = SplitCells(line);
        std::vector<std::string> w = cells.size() >= 2 ? Words(cells[1]) : std::vector<std::string>{};
        SoundJob job;
        bool ok = !w.empty() && cells.size() <= 3 && (cells.size() == 2 || cells[2] == "loose");
        // Starts at 1 because w[0] is the kind, and stops at the first word that is not a number.
        for (size_t i = 1; ok && i < w.size(); ++i) {
            float value = 0;
            ok = ToFloat(w[i], &value);
            job.args.push_back(value);
        }
        if (!ok) {
            *error = "sound row not understood: " + line;
            return false;
        }
        job.path = cells[0];
        job.kind = w[0];
        // The check above allowed no other text in a third cell, so its presence is enough.
        job.loose = cells.size() == 3;
        jobs->push_back(job);
    }
    return true;
}

}  // namespace demo
