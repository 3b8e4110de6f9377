#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

DrawColor DrawColor::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

void DrawList::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    glyphs.clear();
}

DrawCommand& DrawList::MeshCommand(const std::string& sprite, const DrawClip& clip, int layer, int order, uint32_t sourceId) {
    const bool merge = !commands.empty() && commands.back().kind == DrawKind::Mesh && commands.back().sprite == sprite &&
                       commands.back().clip == clip && commands.back().sourceId == sourceId;
    if (!merge) {
        DrawCommand cmd;
        cmd.kind = DrawKind::Mesh;
        cmd.sprite = sprite;
        cmd.firstVertex = static_cast<uint32_t>(vertices.size());
        cmd.firstIndex = static_cast<uint32_t>(indices.size());
        cmd.clip = clip;
        cmd.sortingLayer = layer;
        cmd.sortingOrder = order;
        cmd.sourceId = sourceId;
        commands.push_back(std::move(cmd));
    }
    return commands.back();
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
    glyphs.push_back(glyph);
    if (!commands.empty() && commands.back().kind == DrawKind::Text) commands.back().glyphCount++;
}

}  // namespace engine::ui
