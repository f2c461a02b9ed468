/*
 * Reads the credits into a list of styled lines once, at construction, and lays the whole list out
 * again from the scroll position at each draw. Update only moves m_scroll; DrawOverlay walks
 * m_lines downwards from it, gives texts to the scene's text list, draws pictures directly and
 * restarts the scroll at the end. Short lines in the file separate blocks, and a line's place in
 * its block decides its font and the gap above it.
 */
#include "controllers/menus/menu_credits.h"

#include <cstring>

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("menu_credits", MakeController<CMenuCredits>);

constexpr int kLineSize = 512;
constexpr float kScrollSpeed = 50.0f;
constexpr float kScreenBottom = 768.0f;
constexpr int32_t kColumnLeft = 587;
constexpr int32_t kColumnRight = 1004;
constexpr int32_t kLineBox = 100;
constexpr int32_t kPictureSpan = 360;
constexpr uint32_t kCreditColour = 0xCEFFFFFF;
constexpr uint32_t kCreditFormat = 1;  // centred horizontally
constexpr const char* kSpacer = "<br>";

}  // namespace

CMenuCredits::CMenuCredits() { ReadTable(); }

CMenuCredits::~CMenuCredits() { m_lines.clear(); }

int16_t CMenuCredits::FontOf(int16_t style) {
    switch (style) {
        case CREDIT_HEADING: return 7;
        case CREDIT_SINGLE: return 8;
        default: return 6;
    }
}

void CMenuCredits::ReadTable() {
    MemFilePtr file(OpenTextFile(kCreditsFile));
    if (!file) return;
    char line[kLineSize];
    char text[kLineSize];
    // The line that began the current block, while it is still the only one.
    size_t blockStart = 0;
    bool inBlock = false;
    while (ReadTextLine(line, kLineSize, file.get())) {
        // A line of fewer than two characters ends the block and is not stored, so several in a
        // row act like one.
        if (std::strlen(line) < 2) {
            inBlock = false;
            continue;
        }
        CreditLine credit;
        CopyUnquoted(text, line);
        credit.text = text;
        if (StrStrNoCase(line, ".png")) {
            credit.picture = std::make_unique<CObjSprite>();
            credit.picture->SetImage(line);
        }
        // A block's first line counts as single until a second one turns it into a heading: three
        // lines become heading, line, line. Its index is kept rather than a pointer, because
        // push_back may move the elements.
        if (inBlock) {
            credit.style = CREDIT_LINE;
            if (m_lines[blockStart].style == CREDIT_SINGLE) m_lines[blockStart].style = CREDIT_HEADING;
        } else {
            credit.style = CREDIT_SINGLE;
            blockStart = m_lines.size();
            inBlock = true;
        }
        m_lines.push_back(std::move(credit));
    }
}

void CMenuCredits::Update(float seconds) { m_scroll -= kScrollSpeed * seconds; }

void CMenuCredits::DrawOverlay() {
    if (!m_scene) return;
    int32_t y = int32_t(m_scroll);
    for (const CreditLine& credit : m_lines) {
        const int16_t font = FontOf(credit.style);
        platform::RECT rect{kColumnLeft, y, kColumnRight, y + kLineBox};
        const int32_t height =
            g_pInterface ? g_pInterface->MeasureTextBox(font, rect, credit.text.c_str(), kCreditFormat).height
                         : 0;
        // A block starts one line's height below the one before.
        if (credit.style != CREDIT_LINE) {
            // The rectangle was made before the gap was known, so it moves along with y. With y at
            // 100 and a height of 20, a heading is drawn at 120 and the next line at 140.
            y += height;
            rect.top += height;
            rect.bottom += height;
        }
        if (credit.picture) {
            // Centres the picture in its span: one 200 wide is drawn at 587 + 80 = 667.
            const int32_t width = credit.picture->m_imageWidth;
            credit.picture->DrawAt(float(kColumnLeft + (kPictureSpan - width) / 2), float(y), 0.0f,
                                   -1, 0.0f);
            y += credit.picture->m_imageHeight;
            continue;
        }
        // A spacer is measured but not drawn, so it leaves a gap of its own height.
        if (CompareNoCase(credit.text.c_str(), kSpacer) != 0)
            m_scene->m_textList.AddText(font, rect, kCreditColour, credit.text.c_str(), 255,
                                        kCreditFormat);
        y += height;
    }
    // Here y is the lower end of the last entry, so the restart waits until the whole list is
    // above the screen.
    if (y < 0) m_scroll = kScreenBottom;
}

void CMenuCredits::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    // The pictures belong to the lines and not to the scene, so the event is passed on to them
    // here.
    for (CreditLine& credit : m_lines)
        if (credit.picture) credit.picture->OnDeviceLost();
}

void CMenuCredits::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    for (CreditLine& credit : m_lines)
        if (credit.picture) credit.picture->OnDeviceReset();
}
