#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// lround of the clamped value without the libm call: in double, x + 0.5 is exact for a float x
// in 0..255, so truncating it rounds half away from zero as lround does. NaN gives 0, as before.
uint8_t ToByte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(x >= 0.0f)) return 0;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5));
}
}  // namespace

DrawColor DrawColor::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

void DrawList::SpareNamesFrom(size_t firstCommand) {
    // Sprite names keep their buffers for the next frame's commands.
    for (size_t i = firstCommand; i < commands.size(); ++i) {
        if (commands[i].sprite.capacity() > 15) _spareNames.push_back(std::move(commands[i].sprite));
    }
}

void DrawList::Clear() {
    SpareNamesFrom(0);
    commands.clear();
    vertices.clear();
    indices.clear();
    glyphs.clear();
    _keeping = false;
    ++_build;
}

void DrawList::BeginKeeping() {
    _keeping = true;
    _cursor = Mark{};
    ++_build;
}

void DrawList::SettleKept() {
    _keeping = false;
    SpareNamesFrom(_cursor.commands);
    commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(_cursor.commands), commands.end());
    vertices.resize(_cursor.vertices);
    indices.resize(_cursor.indices);
    glyphs.resize(_cursor.glyphs);
}

DrawCommand& DrawList::MeshCommand(const std::string& sprite, const DrawClip& clip, int layer, int order, uint32_t sourceId) {
    Settle();
    const bool merge = !commands.empty() && commands.back().kind == DrawKind::Mesh && commands.back().sprite == sprite &&
                       commands.back().clip == clip && commands.back().sourceId == sourceId;
    if (!merge) {
        DrawCommand& cmd = PushCommand(sprite);
        cmd.kind = DrawKind::Mesh;
        cmd.firstVertex = static_cast<uint32_t>(vertices.size());
        cmd.firstIndex = static_cast<uint32_t>(indices.size());
        cmd.clip = clip;
        cmd.sortingLayer = layer;
        cmd.sortingOrder = order;
        cmd.sourceId = sourceId;
    }
    return commands.back();
}

DrawCommand& DrawList::PushCommand(const std::string& sprite) {
    DrawCommand& cmd = commands.emplace_back();
    if (sprite.size() > 15 && !_spareNames.empty()) {
        cmd.sprite = std::move(_spareNames.back());
        _spareNames.pop_back();
    }
    cmd.sprite = sprite;
    return cmd;
}

void DrawRun::Clear() {
    commands.clear();
    names.clear();
    vertices.clear();
    indices.clear();
    glyphs.clear();
}

void DrawList::CopySince(const Mark& mark, DrawRun& run) {
    Settle();
    run.Clear();
    const auto firstVertex = static_cast<uint32_t>(mark.vertices);
    const auto firstIndex = static_cast<uint32_t>(mark.indices);
    const auto firstGlyph = static_cast<uint32_t>(mark.glyphs);
    run.commands.assign(commands.begin() + static_cast<std::ptrdiff_t>(mark.commands), commands.end());
    for (DrawCommand& c : run.commands) {
        run.names.push_back(std::move(c.sprite));
        c.sprite.clear();
        // Each kind sets only its own ranges; the others stay 0.
        if (c.kind == DrawKind::Mesh) {
            c.firstVertex -= firstVertex;
            c.firstIndex -= firstIndex;
        } else {
            c.firstGlyph -= firstGlyph;
        }
    }
    run.vertices.assign(vertices.begin() + static_cast<std::ptrdiff_t>(mark.vertices), vertices.end());
    run.indices.assign(indices.begin() + static_cast<std::ptrdiff_t>(mark.indices), indices.end());
    for (uint32_t& i : run.indices) i -= firstVertex;
    run.glyphs.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(mark.glyphs), glyphs.end());
}

void DrawList::Append(const DrawRun& run) {
    Settle();
    const auto firstVertex = static_cast<uint32_t>(vertices.size());
    const auto firstIndex = static_cast<uint32_t>(indices.size());
    const auto firstGlyph = static_cast<uint32_t>(glyphs.size());
    for (size_t k = 0; k < run.commands.size(); ++k) {
        DrawCommand& cmd = PushCommand(run.names[k]);
        std::string name = std::move(cmd.sprite);
        cmd = run.commands[k];
        cmd.sprite = std::move(name);
        if (cmd.kind == DrawKind::Mesh) {
            cmd.firstVertex += firstVertex;
            cmd.firstIndex += firstIndex;
        } else {
            cmd.firstGlyph += firstGlyph;
        }
    }
    vertices.insert(vertices.end(), run.vertices.begin(), run.vertices.end());
    indices.resize(indices.size() + run.indices.size());
    uint32_t* out = indices.data() + firstIndex;
    for (uint32_t i : run.indices) *out++ = firstVertex + i;
    glyphs.insert(glyphs.end(), run.glyphs.begin(), run.glyphs.end());
}

void DrawList::AddQuad(const std::string& sprite, const Vector2 corners[4], const Vector2 uvs[4], DrawColor color,
                       const DrawClip& clip, int layer, int order, uint32_t sourceId) {
    DrawCommand& cmd = MeshCommand(sprite, clip, layer, order, sourceId);
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back(DrawVertex{corners[i], uvs[i], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmd.vertexCount += 4;
    cmd.indexCount += 6;
}

void DrawList::AddFan(const std::string& sprite, const DrawVertex* polygon, size_t count, const DrawClip& clip, int layer,
                      int order, uint32_t sourceId) {
    Settle();
    if (count < 3) return;
    DrawCommand& cmd = MeshCommand(sprite, clip, layer, order, sourceId);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon, polygon + count);
    for (uint32_t i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    cmd.vertexCount += static_cast<uint32_t>(count);
    cmd.indexCount += static_cast<uint32_t>((count - 2) * 3);
}

void DrawList::BeginText(float pixelSize, int fontWeight, bool italic, float angle, const DrawClip& clip, int layer, int order,
                         uint32_t sourceId) {
    Settle();
    if (!commands.empty()) {
        const DrawCommand& last = commands.back();
        if (last.kind == DrawKind::Text && last.pixelSize == pixelSize && last.fontWeight == fontWeight &&
            last.italic == italic && last.angle == angle && last.clip == clip && last.sourceId == sourceId &&
            last.firstGlyph + last.glyphCount == glyphs.size()) {
            return;  // continue the same run
        }
    }
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.firstGlyph = static_cast<uint32_t>(glyphs.size());
    cmd.pixelSize = pixelSize;
    cmd.fontWeight = fontWeight;
    cmd.italic = italic;
    cmd.angle = angle;
    cmd.clip = clip;
    cmd.sortingLayer = layer;
    cmd.sortingOrder = order;
    cmd.sourceId = sourceId;
    commands.push_back(std::move(cmd));
}

void DrawList::AddGlyph(const DrawGlyph& glyph) {
    Settle();
    glyphs.push_back(glyph);
    if (!commands.empty() && commands.back().kind == DrawKind::Text) commands.back().glyphCount++;
}

}  // namespace engine::ui
