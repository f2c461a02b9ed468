/*
 * Draws a picture made of a grid of tiles through one D3DX sprite and tests points against its
 * pixels. SetImage drops the old picture, loads the tiles through the virtual LoadImage and only
 * then creates the sprite, so a class without a picture stops halfway. Draw builds one matrix for
 * the whole picture, and DrawTiles places each tile within it. A scrolling picture is drawn at
 * m_scrollPosition, which Update advances and which loading, dragging and moving keep in step with
 * m_position.
 */
#include "engine/objects/obj_sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/class_blocks.h"
#include "engine/objects/tile_set_cache.h"
#include "platform/com_ptr.h"
#include "platform/system.h"
#include "platform/texture.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "shell/text_util.h"

using namespace platform;

namespace {

uint32_t ClampedByte(int64_t value) { return uint32_t(std::clamp<int64_t>(value, 0, 255)); }

uint32_t ColourByte(float channel) {
    const float product = channel * 255.0f;
    // Written as a negated test so that a value that is not a number also gives 0, since
    // converting it to an integer is undefined. A channel of 0.5 gives 127.
    if (!(product > 0.0f)) return 0;
    return product >= 255.0f ? 255u : uint32_t(product);
}

bool ScaledX(const CGameObject& o) { return o.m_scale.x != 1.0f; }
bool ScaledY(const CGameObject& o) { return o.m_scale.y != 1.0f; }

}  // namespace

CObjSprite::CObjSprite() {
    m_classId = CLASS_SPRITE;
    ResetMaterial(&m_material);
}

// Names this class's own version because the derived part is already gone when a base destructor
// runs.
CObjSprite::~CObjSprite() { CObjSprite::Unload(); }

std::unique_ptr<CObjSprite> MakeSprite(const char* path) {
    auto sprite = std::make_unique<CObjSprite>();
    sprite->SetImage(path);
    return sprite;
}

bool CObjSprite::SetImage(const char* path) {
    CGameObject::SetImage(path);
    Unload();
    if (!LoadImage(m_name.c_str())) return false;
    ID3DXSprite* sprite = nullptr;
    // If this fails the tiles stay loaded, and DrawTileSet checks for the missing sprite.
    if (D3DXCreateSprite(g_pd3dDevice, &sprite) != D3D_OK) return false;
    m_sprite.reset(sprite);
    return true;
}

bool CObjSprite::LoadImage(const char* path) {
    m_ownTileSet = std::make_unique<TileSet>();
    m_tileSet = m_ownTileSet.get();
    LoadTiles(m_tileSet, path);
    // Success is judged by the number of textures in the set, not by the result of LoadTiles.
    if (m_tileSet->count > 0) return true;
    ReportPictureFailure(path);
    return false;
}

void CObjSprite::Unload() {
    m_sprite.reset();
    // This is a plain pointer into the owned set, so it is cleared before the set is destroyed.
    m_tileSet = nullptr;
    m_ownTileSet.reset();
}

bool CObjSprite::LoadTiles(TileSet* set, const char* path) {
    // Textures are appended to those already in the set, so there must be a free slot left.
    if (!set || !path || !path[0] || set->count < 0 || set->count >= kTileSetCapacity) return false;
    const uint32_t maxWidth = uint32_t(g_maxTextureWidth), maxHeight = uint32_t(g_maxTextureHeight);
    // Called only after a successful load, so a failed one leaves the recorded size, format and
    // grid as they were.
    auto take = [&](const D3DXIMAGE_INFO& info, const TileGrid& grid) {
        m_imageWidth = int16_t(info.Width);
        m_imageHeight = int16_t(info.Height);
        m_sourceFormat = info.Format;
        m_tileSize = int16_t(grid.tile);
        set->columns = int16_t(grid.columns);
        set->rows = int16_t(grid.rows);
    };

    if (StrStrNoCase(path, ".bmp")) {
        // A loose file, always one texture of the picture's own size and format.
        D3DXIMAGE_INFO info;
        IDirect3DTexture9* texture = nullptr;
        // The managed pool keeps a copy in system memory, so the texture outlives a device reset
        // and HitTestPixel can lock it.
        if (D3DXCreateTextureFromFileExA(g_pd3dDevice, path, D3DX_DEFAULT_NONPOW2,
                                         D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                         nullptr, &texture) != D3D_OK)
            return false;
        take(info, ComputeTileGrid(info.Width, info.Height, maxWidth, maxHeight));
        set->textures[set->count++].reset(texture);
        return true;
    }

    std::shared_ptr<const SharedPicture> picture =
        LoadSharedPicture(path, maxWidth, maxHeight, kTileSetCapacity - set->count);
    if (!picture) return false;
    take(picture->info, picture->grid);
    // The hit test looks only at the first texture, so only the first picture's mask is taken.
    if (set->count == 0) set->alpha = picture->alpha;
    for (const ComPtr<IDirect3DTexture9>& tile : picture->tiles) {
        // The set's pointer takes over a reference without adding one. The shared picture keeps
        // its own, so without this call the tile would be released twice.
        tile->AddRef();
        set->textures[set->count++].reset(tile.get());
    }
    // Keeps the shared picture alive with the set, and also tells HitTestPixel that these textures
    // are not to be locked.
    set->picture = std::move(picture);
    return true;
}

D3DCOLOR CObjSprite::DrawColour() const {
    // Packs alpha, red, green and blue from the highest byte down. The alpha comes from the
    // object, not from the material.
    return ClampedByte(m_alpha) << 24 | ColourByte(m_material.Diffuse.r) << 16 |
           ColourByte(m_material.Diffuse.g) << 8 | ColourByte(m_material.Diffuse.b);
}

void CObjSprite::SetAdditiveStates() { SetAdditiveSpriteStates(g_pd3dDevice); }

void CObjSprite::Draw() {
    if (!IsVisible() || !m_tileSet || m_tileSet->count <= 0 || !m_tileSet->textures[0]) return;
    DrawTileSet(*m_tileSet, m_scrollMode != SCROLL_NONE ? m_scrollPosition : m_position, m_scrollMode);
}

void CObjSprite::DrawTileSet(const TileSet& set, D3DXVECTOR3 p, int16_t scrollMode) {
    // A scaled picture stays centred on its unscaled centre.
    if (ScaledX(*this) || ScaledY(*this)) {
        // At x 100 a picture 200 wide with scale 1.5 moves to 50 and spans 50 to 350, so its
        // centre stays at 200.
        p.x = p.x + float(m_imageWidth / 2) - float(m_imageWidth) * m_scale.x / 2.0f;
        p.y = p.y + float(m_imageHeight / 2) - float(m_imageHeight) * m_scale.y / 2.0f;
    }
    if (!m_sprite) return;
    D3DXQUATERNION rotation;
    // The call takes yaw, pitch and roll, so m_rotation.x turns about the y axis and m_rotation.y
    // about the x axis, in radians; z is the turn in the screen plane.
    D3DXQuaternionRotationYawPitchRoll(&rotation, m_rotation.x, m_rotation.y, m_rotation.z);
    p.z = 0.0f;
    // Scales first, then turns about m_rotationCentre, then moves to p.
    D3DXMatrixTransformation(&m_world, nullptr, nullptr, &m_scale, &m_rotationCentre, &rotation, &p);
    const D3DCOLOR colour = DrawColour();

    if (m_additive) {
        // Begin is told neither to change nor to save the render states, so the additive ones must
        // be set before it and are not restored by End.
        SetAdditiveStates();
        m_sprite->Begin(D3DXSPRITE_DONOTSAVESTATE | D3DXSPRITE_DONOTMODIFY_RENDERSTATE);
    } else {
        m_sprite->Begin(D3DXSPRITE_ALPHABLEND);
    }
    float copyX = 0.0f, copyY = 0.0f;  // where the wrapped copy of a scrolling picture goes
    switch (scrollMode) {
        // The copy fills the gap the picture leaves behind: 1024 wide at x -300 it covers up to
        // 724, and the copy goes on from there.
        case SCROLL_LEFT: copyX = float(m_imageWidth); break;
        case SCROLL_RIGHT: copyX = -float(m_imageWidth); break;
        case SCROLL_UP: copyY = float(m_imageHeight); break;
        case SCROLL_DOWN: copyY = -float(m_imageHeight); break;
        default: break;
    }
    DrawTiles(set, m_world, colour, scrollMode != SCROLL_NONE, copyX, copyY);
    m_sprite->End();
}

void CObjSprite::DrawTiles(const TileSet& set, const D3DXMATRIX& transform, D3DCOLOR colour,
                           bool copy, float copyX, float copyY) {
    int index = 0;
    // Both loops also stop at the texture count, so a grid with more cells than textures does not
    // read past the set.
    for (int row = 0; row < set.rows && index < set.count; ++row) {
        for (int column = 0; column < set.columns && index < set.count; ++column, ++index) {
            IDirect3DTexture9* texture = set.textures[index].get();
            if (!texture) continue;
            // One transform for the whole picture: each tile sits at its place in it, so scaled
            // and rotated pictures of several tiles stay whole.
            D3DXMATRIX offset, tileTransform;
            D3DXMatrixTranslation(&offset, float(column * m_tileSize), float(row * m_tileSize), 0.0f);
            // The tile's offset comes first, so it is scaled and turned with the picture: a tile
            // at 256 in a picture of scale 2 lands 512 from the left edge.
            D3DXMatrixMultiply(&tileTransform, &offset, &transform);
            m_sprite->SetTransform(&tileTransform);
            m_sprite->Draw(texture, nullptr, nullptr, nullptr, colour);
            if (copy) {
                // Row 3 holds the translation, so the copy is shifted in screen pixels whatever
                // the scale or rotation.
                tileTransform.m[3][0] += copyX;
                tileTransform.m[3][1] += copyY;
                m_sprite->SetTransform(&tileTransform);
                m_sprite->Draw(texture, nullptr, nullptr, nullptr, colour);
            }
        }
    }
}

void CObjSprite::Update(float seconds) {
    CGameObject::Update(seconds);
    if (m_scrollMode != SCROLL_NONE) Scroll(seconds);
}

void CObjSprite::Scroll(float seconds) {
    // A speed of 1000 means 50 pixels per second. At 0.01 seconds per frame that is half a pixel,
    // so the picture moves on every second frame; the fraction waits in the remainder.
    m_scrollRemainder += seconds * m_scrollSpeed * 0.05f;
    const float whole = std::trunc(m_scrollRemainder);
    // A value that is not a number becomes 0, and the clamp keeps the conversion to 16 bits in
    // range.
    const int16_t n = whole == whole ? int16_t(std::clamp(whole, -32768.0f, 32767.0f)) : int16_t(0);
    if (n <= 0) return;
    const float w = float(m_imageWidth), h = float(m_imageHeight);
    float& x = m_scrollPosition.x;
    float& y = m_scrollPosition.y;
    // The wraps in one step each; a picture without size does not wrap.
    switch (m_scrollMode) {
        case SCROLL_LEFT:
            x -= n;
            // Takes over the place of the wrapped copy, so no jump shows: 800 wide at x -810
            // becomes -10.
            if (w > 0.0f && x <= -w) x = -std::fmod(-w - x, w);
            break;
        case SCROLL_RIGHT:
            x += n;
            // The same to the right, past the screen's edge: 800 wide at x 1030 becomes 230, where
            // the copy was.
            if (w > 0.0f && x >= 1024.0f) x = 1024.0f + std::fmod(x - 1024.0f, w) - w;
            break;
        case SCROLL_UP:
            y -= n;
            if (h > 0.0f && y <= -h) y = -std::fmod(-h - y, h);
            break;
        case SCROLL_DOWN:
            y += n;
            if (h > 0.0f && y >= 768.0f) y = 768.0f + std::fmod(y - 768.0f, h) - h;
            break;
        default: break;
    }
    if (x == 0.0f) x = 0.0f;  // no negative zero from the wrap
    if (y == 0.0f) y = 0.0f;
    m_scrollRemainder -= n;
}

bool CObjSprite::HitTestPixel(int16_t x, int16_t y, uint8_t pixelExact, uint8_t visibleOnly) {
    if (visibleOnly && !IsVisible()) return false;
    RECT r{TruncateToInt32(m_position.x), TruncateToInt32(m_position.y),
           TruncateToInt32(float(m_imageWidth) + m_position.x),
           TruncateToInt32(float(m_imageHeight) + m_position.y)};
    if (!m_tileSet) return false;
    // The unscaled place, as the game always had it.
    if (m_tileSet->columns == 1 && m_tileSet->rows == 1 && (ScaledX(*this) || ScaledY(*this))) {
        r.right = TruncateToInt32(float(r.left) + float(m_imageWidth) * m_scale.x);
        r.bottom = TruncateToInt32(float(r.top) + float(m_imageHeight) * m_scale.y);
    }
    if (!(x >= r.left && x < r.right && y >= r.top && y < r.bottom)) return false;
    // Only an unscrolled, single-tile picture with an alpha channel is tested by pixel; for the
    // others the rectangle decides.
    if (m_scrollMode != SCROLL_NONE || !pixelExact || m_sourceFormat != D3DFMT_A8R8G8B8 ||
        m_tileSet->columns > 1 || m_tileSet->rows > 1)
        return true;

    float px = x, py = y;
    if (m_rotation.z != 0.0f) {
        D3DXQUATERNION back;
        // Turns the point back instead of turning the picture: for a picture at 90 degrees the
        // point goes round by 270, which lands it in the upright picture.
        D3DXQuaternionRotationYawPitchRoll(&back, m_rotation.x, m_rotation.y,
                                           (360.0f - m_rotation.z * 57.295776f) * kDegreesToRadians);
        const D3DXVECTOR3 centre{m_position.x + m_rotationCentre.x, m_position.y + m_rotationCentre.y, 0.0f};
        D3DXMATRIX turn;
        D3DXMatrixTransformation(&turn, nullptr, nullptr, nullptr, &centre, &back, nullptr);
        const D3DXVECTOR2 point{px, py};
        D3DXVECTOR2 turned;
        D3DXVec2TransformCoord(&turned, &point, &turn);
        px = std::trunc(turned.x);
        py = std::trunc(turned.y);
    }
    float dx = px - m_position.x, dy = py - m_position.y;
    // Back to picture pixels: an offset of 150 at scale 1.5 reads column 100.
    if (ScaledX(*this)) dx = dx * (1.0f / m_scale.x);
    if (ScaledY(*this)) dy = dy * (1.0f / m_scale.y);

    IDirect3DTexture9* texture = m_tileSet->count > 0 ? m_tileSet->textures[0].get() : nullptr;
    if (!texture) return false;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    // The smaller of picture and texture size, with a negative size taken as 0, keeps the pixel
    // reads inside the locked surface.
    const float width = float(std::min<UINT>(UINT(std::max<int16_t>(m_imageWidth, 0)), desc.Width));
    const float height = float(std::min<UINT>(UINT(std::max<int16_t>(m_imageHeight, 0)), desc.Height));
    // A point that falls outside the picture after turning and unscaling is no hit.
    if (!(dx >= 0.0f && dx < width && dy >= 0.0f && dy < height)) return false;
    // A shared picture's pixels live only in the renderer: its alpha mask stands in for them (no
    // mask: all opaque). Other sets, such as a loose ".bmp", keep their pixels to lock.
    const AlphaMask* mask = m_tileSet->alpha.get();
    const bool allOpaque = !mask && m_tileSet->picture;
    D3DLOCKED_RECT locked{};
    if (!mask && !allOpaque && texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
        return false;
    const auto* bits = static_cast<const uint8_t*>(locked.pBits);
    auto opaque = [&](int column, int row) {
        if (mask) return mask->Opaque(uint32_t(column), uint32_t(row));
        // Rows are Pitch bytes apart, which may be more than the width times 4. The fourth byte of
        // a pixel is its alpha, and any value but 0 counts as opaque.
        return allOpaque || bits[size_t(row) * size_t(locked.Pitch) + size_t(column) * 4 + 3] != 0;
    };
    const int c = int(dx), rowIndex = int(dy);
    bool hit = opaque(c, rowIndex);
    if (!hit && m_classId == CLASS_ITEM) {
        // A transparent hole enclosed by the item's pixels across and down counts as the item.
        bool left = false, right = false, above = false, below = false;
        // The point's own pixel is transparent here, so each opaque one in the row lies truly to
        // its left or right. The column is scanned only when both sides were found.
        for (int i = 0; i < int(width); ++i) {
            if (!opaque(i, rowIndex)) continue;
            if (float(i) < dx) left = true;
            else right = true;
        }
        if (left && right) {
            for (int i = 0; i < int(height); ++i) {
                if (!opaque(c, i)) continue;
                if (float(i) < dy) above = true;
                else below = true;
            }
            hit = above && below;
        }
    }
    // The pointer is set only when the texture was locked. A return added between the lock and
    // this line would leave it locked.
    if (bits) texture->UnlockRect(0);
    return hit;
}

void CObjSprite::EndDrag(int16_t x, int16_t y) {
    CGameObject::EndDrag(x, y);
    // Draw uses the scroll place while scrolling, so without this the picture would stay where it
    // was before the drag.
    m_scrollPosition = m_position;
}

bool CObjSprite::Load(MemFile* file) {
    const bool loaded = CGameObject::Load(file);
    ReadSpriteBlock(file);
    return loaded;
}

void CObjSprite::ReadSpriteBlock(MemFile* file) {
    if (!ReadClassBlock<SpriteBlockLayout>(file, m_scrollMode, m_scrollSpeed, m_rotation.x,
                                           m_rotation.y, m_rotation.z))
        return;
    // Needs the position from the record, which Load has read by now. Without a block the scroll
    // place is left alone.
    m_scrollPosition = m_position;
}

void CObjSprite::OnDeviceLost() {
    // A D3DX sprite holds device resources that must be let go before the device can be reset, and
    // OnResetDevice takes them up again afterwards.
    if (m_sprite) m_sprite->OnLostDevice();
}

void CObjSprite::OnDeviceReset() {
    if (m_sprite) m_sprite->OnResetDevice();
}

void CObjSprite::Move(int16_t dx, int16_t dy) {
    CGameObject::Move(dx, dy);
    // Shifted by the same amount rather than set to the position, so the distance already scrolled
    // is kept.
    m_scrollPosition.x += dx;
    m_scrollPosition.y += dy;
}
