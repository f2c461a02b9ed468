// Builds the runnable demo game from the readable sources in demo/: scene files, chapter and
// interface tables, the font table with Debian's DejaVu faces, painted pictures, Ogg sounds and
// Ogg Theora clips, packed into "<output>/data/*.dat" beside the loose files the game streams or
// reads from disk.
//
//   demo <demo source folder> <output folder>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content/archive_builder.h"
#include "tools/content/content_packer.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/ogg_theora.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"
#include "tools/demo/demo_painter.h"
#include "tools/demo/demo_sounds.h"
#include "tools/demo/demo_videos.h"
#include "tools/demo/demo_source.h"

namespace fs = std::filesystem;

namespace {

// Written into every output folder, so a rebuild only ever clears a folder this tool made.
constexpr const char* kMarker = ".moorfen-demo";
// Each name serves twice in Fonts(): to look the face up and as its file name under
// interface\fonts.
constexpr const char* kFonts[] = {content::DEJAVU_SANS, content::DEJAVU_SANS_BOLD,
                                  content::DEJAVU_SERIF, content::DEJAVU_SERIF_BOLD,
                                  content::DEJAVU_SANS_MONO};

// Binary mode keeps line endings as they are. Only a file that cannot be opened gives false; an
// empty one succeeds with empty text.
bool ReadText(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *out = text.str();
    return true;
}

// Runs the build as a chain of steps that share the three folders and one error text. The content
// steps make their bytes in memory and hand them to Put(), which picks the stage or the output
// folder, and Pack() turns the stage into archives at the end.
class DemoBuilder {
public:
    DemoBuilder(fs::path source, fs::path output)
        : m_source(std::move(source)), m_output(std::move(output)), m_stage(m_output / ".stage") {}

    // The order matters at both ends: Prepare() empties the output and makes the stage, and Pack()
    // must see everything the other steps staged. The first step to give false stops the chain.
    bool Build() {
        return Prepare() && Scenes() && Pictures() && Sounds() && Movies() && Tables() && Fonts() &&
               Pack();
    }
    const std::string& Error() const { return m_error; }

private:
    // Gives false so that a step can record its reason and leave in one statement.
    bool Fail(std::string reason) {
        m_error = std::move(reason);
        return false;
    }

    bool Prepare() {
        std::error_code ec;
        // A missing folder, an empty one and one holding the marker are accepted; anything else is
        // refused before a single file is removed.
        if (fs::exists(m_output) && !fs::is_empty(m_output) && !fs::exists(m_output / kMarker))
            return Fail(m_output.string() + " is not empty and was not made by this tool");
        fs::remove_all(m_output, ec);
        // The stage lies inside the output folder, so this makes both. The marker went with the
        // old contents and is written again before any content, so a build that stops halfway can
        // still be rerun on the same folder.
        fs::create_directories(m_stage, ec);
        if (ec) return Fail("cannot create " + m_stage.string() + ": " + ec.message());
        return content::WriteBinaryFile((m_output / kMarker).string(), "");
    }

    static std::string Relative(const std::string& contentPath) {
        std::string relative = contentPath;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return relative;
    }
    static bool InPackedFolder(const std::string& contentPath) {
        std::string relative = Relative(contentPath);
        // A path without a slash is compared whole, since find then gives npos. The comparison is
        // exact, so letter case counts.
        std::string top = relative.substr(0, relative.find('/'));
        return std::find(std::begin(content::PACKED_FOLDERS), std::end(content::PACKED_FOLDERS),
                         top) != std::end(content::PACKED_FOLDERS);
    }

    // Packed folders go through the stage into the archives; anything else stays a loose file.
    bool Put(const std::string& contentPath, const std::string& bytes, bool loose = false) {
        std::string relative = Relative(contentPath);
        bool packed = !loose && InPackedFolder(contentPath);
        fs::path target = (packed ? m_stage : m_output) / relative;
        std::error_code ec;
        // The error code is not looked at here, because a folder that could not be made shows up
        // as a failed write just below.
        fs::create_directories(target.parent_path(), ec);
        if (!content::WriteBinaryFile(target.string(), bytes))
            return Fail("cannot write " + target.string());
        return true;
    }

    bool PaintPicture(const demo::PictureJob& job) {
        // A still picture has frames == 0: it is painted once, as frame 0, and keeps its path
        // unchanged.
        int frames = std::max(1, job.frames);
        for (int frame = 0; frame < frames; ++frame) {
            std::string path = job.path;
            if (job.frames > 0) {
                // Frames are numbered in the two digits before the extension.
                if (path.size() < 6) return Fail("frame picture name too short: " + path);
                // Counts back over two digits, a dot and a three-letter extension. In "fire00.png"
                // the size is 10, so at is 4 and frame 12 becomes "fire12.png". Two digits cover
                // frames 0 to 99.
                size_t at = path.size() - 6;
                path[at] = char('0' + frame / 10);
                path[at + 1] = char('0' + frame % 10);
            }
            content::Picture picture;
            std::string error;
            if (!demo::Paint(job.paint, frame, &picture, &error)) return Fail(path + ": " + error);
            // Loose JPEG names (the splash logos) get JPEG files, as the game finds them on disk.
            const bool jpeg = !InPackedFolder(path) && path.size() > 4 &&
                              path.compare(path.size() - 4, 4, ".jpg") == 0;
            std::string bytes = jpeg ? content::EncodeJpeg(picture) : content::EncodePng(picture, true);
            // Empty bytes are how the encoders report failure.
            if (bytes.empty()) return Fail("cannot encode " + path);
            if (!Put(path, bytes)) return false;
        }
        return true;
    }

    // Video sprites open their clips from disk.
    bool MakeVideo(const demo::VideoJob& job) {
        std::string clip, mask, error;
        if (!demo::MakeVideo(job, &clip, &mask, &error)) return Fail(job.path + ": " + error);
        // The true sends both files past the archives even if their top folder is a packed one. An
        // empty mask means none was asked for, so no file is written for it.
        return Put(job.path, clip, true) && (mask.empty() || Put(demo::MaskPathOf(job.path), mask, true));
    }

    bool Scenes() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_source / "scenes"))
            if (entry.path().extension() == ".scene") files.push_back(entry.path());
        // Directory order is unspecified; sorting makes each run take the scenes in the same order
        // and stop at the same first error.
        std::sort(files.begin(), files.end());
        if (files.empty()) return Fail("no scenes in " + (m_source / "scenes").string());
        for (const fs::path& file : files) {
            std::string text, error;
            demo::SceneSource scene;
            if (!ReadText(file, &text)) return Fail("cannot read " + file.string());
            if (!demo::ParseScene(text, &scene, &error)) return Fail(file.string() + ": " + error);
            // The name given inside the source decides where the scene is stored, not the name of
            // the .scene file.
            if (!Put(content::ScenePath(scene.name), demo::SceneBytes(scene))) return false;
            for (const demo::PictureJob& job : scene.pictures)
                if (!PaintPicture(job)) return false;
            for (const demo::VideoJob& job : scene.videos)
                if (!MakeVideo(job)) return false;
        }
        return true;
    }

    bool Pictures() {
        std::string text, error;
        std::vector<demo::PictureJob> jobs;
        if (!ReadText(m_source / "pictures.txt", &text)) return Fail("cannot read pictures.txt");
        if (!demo::ParsePictureList(text, &jobs, &error)) return Fail("pictures.txt: " + error);
        for (const demo::PictureJob& job : jobs)
            if (!PaintPicture(job)) return false;
        return true;
    }

    bool Sounds() {
        std::string text, error;
        std::vector<demo::SoundJob> jobs;
        if (!ReadText(m_source / "sounds.txt", &text)) return Fail("cannot read sounds.txt");
        if (!demo::ParseSoundList(text, &jobs, &error)) return Fail("sounds.txt: " + error);
        for (const demo::SoundJob& job : jobs) {
            std::string bytes;
            if (!demo::MakeSound(job, &bytes, &error)) return Fail(error);
            // A job marked loose stays outside the archives; the others follow their top folder.
            if (!Put(job.path, bytes, job.loose)) return false;
        }
        return true;
    }

    // Movies are loose files: painted frames with a sound track of the demo's own.
    bool Movies() {
        std::string text, error;
        std::vector<demo::MovieJob> jobs;
        if (!ReadText(m_source / "movies.txt", &text)) return Fail("cannot read movies.txt");
        if (!demo::ParseMovieList(text, &jobs, &error)) return Fail("movies.txt: " + error);
        for (const demo::MovieJob& job : jobs) {
            content::TheoraClip clip;
            // The clip takes its size from the same paint spec as its frames, so the two agree.
            clip.width = job.paint.width;
            clip.height = job.paint.height;
            clip.fpsNumerator = job.fps;
            for (int frame = 0; frame < job.frames; ++frame) {
                content::Picture picture;
                if (!demo::Paint(job.paint, frame, &picture, &error)) return Fail(job.path + ": " + error);
                // All frames are held in memory until the movie is encoded, so long or large
                // movies cost memory accordingly.
                clip.frames.push_back(std::move(picture));
            }
            // The track is made by the same call as the standalone sounds, and the rate set next
            // has to be the one it was made at.
            if (!demo::MakeSound(job.sound, &clip.soundTrack, &error)) return Fail(error);
            clip.soundRate = demo::kDemoSoundRate;
            const std::string bytes = content::EncodeOggTheora(clip);
            if (bytes.empty()) return Fail("cannot encode the movie " + job.path);
            if (!Put(job.path, bytes, true)) return false;
        }
        return true;
    }

    bool Tables() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_source / "text"))
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        // Unlike scenes, tables may be absent: with no .txt files the loop does nothing and the
        // step succeeds.
        for (const fs::path& file : files) {
            std::string text;
            if (!ReadText(file, &text)) return Fail("cannot read " + file.string());
            if (!Put("text\\" + file.filename().string(), demo::TableText(text))) return false;
        }
        return true;
    }

    bool Fonts() {
        for (const char* name : kFonts) {
            std::optional<std::string> bytes = content::ReadDejaVuFont(name);
            // One missing face stops the whole build.
            if (!bytes) return Fail(std::string(name) + " not found: install fonts-dejavu-core");
            if (!Put(std::string("interface\\fonts\\") + name, *bytes)) return false;
        }
        return true;
    }

    bool Pack() {
        std::string error;
        if (!content::PackContent(m_stage.string(), m_output.string(), &error))
            return Fail("packing failed: " + error);
        std::error_code ec;
        // The stage is removed only after packing succeeds. After a failure it stays in the output
        // folder until the next Prepare() clears it, and trouble removing it does not fail a
        // finished build.
        fs::remove_all(m_stage, ec);
        return true;
    }

    fs::path m_source;
    fs::path m_output;
    // Must stay declared after m_output: members are initialised in declaration order and this one
    // is built from it.
    fs::path m_stage;
    std::string m_error;
};

}  // namespace

// Exit codes: 0 for a finished build, 1 for a failed step with its reason on stderr, 2 for a wrong
// number of arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <demo source folder> <output folder>\n", argv[0]);
        return 2;
    }
    DemoBuilder builder(argv[1], argv[2]);
    if (!builder.Build()) {
        std::fprintf(stderr, "demo: %s\n", builder.Error().c_str());
        return 1;
    }
    return 0;
}
