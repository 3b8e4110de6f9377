/*
 * Builds a frame's draw commands with the vertices, indices and glyphs they refer to, and reuses
 * parts of the previous build. Clear starts from nothing; BeginKeeping leaves the old contents in
 * place with a cursor at the start, where what lies before the cursor belongs to the new build.
 * Writing methods call Settle first, and RetainMoved can still take later runs from the old
 * contents once SettleKept has set them aside. CopySince and Append store a run outside the list
 * with places counted from its own start and put it back anywhere.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void DrawList::SpareNamesFrom(std::vector<DrawCommand>& from, size_t firstCommand) {
    // Sprite names keep their buffers for the next frame's commands.
    for (size_t i = firstCommand; i < from.size(); ++i) {
        // Only strings with a capacity above 15 are worth keeping; PushCommand uses the same bound
        // when it asks for a spare, so the two should change together.
        if (from[i].sprite.capacity() > 15) _spareNames.push_back(std::move(from[i].sprite));
    }
}

void DrawList::Clear() {
    DropSetAside();
    SpareNamesFrom(commands, 0);
    commands.clear();
    vertices.clear();
    indices.clear();
    glyphs.clear();
    transparentSprites.clear();
    _keeping = false;
    ++_build;
}

// Unlike Clear, this leaves the four lists filled and only moves the cursor to the start. The
// sprite list is emptied, and the build number moves on in both.
void DrawList::BeginKeeping() {
    DropSetAside();
    transparentSprites.clear();
    _keeping = true;
    _cursor = Mark{};
    ++_build;
}

void DrawList::SettleKept() {
    _keeping = false;
    // What lies past the cursor is set aside (names by move, no copy), so the runs after a change
    // are still taken rather than drawn again. Whichever side of the cursor is smaller is copied:
    // the tail aside, or the whole list swapped aside and the part before the cursor back.
    _setAside = true;
    // Runs before the cursor stay in the list, so taking from the set-aside part may begin only
    // here.
    _taken = _cursor;
    const auto from = [](auto& v, size_t at) { return v.begin() + static_cast<std::ptrdiff_t>(at); };
    // A rough cost of copying, with a command counted as four vertices: 10 commands, 400 vertices
    // and 600 indices weigh 40 + 400 + 150 = 590.
    const auto weight = [](size_t c, size_t v, size_t i, size_t g) { return 4 * c + v + i / 4 + g; };
    const size_t before = weight(_cursor.commands, _cursor.vertices, _cursor.indices, _cursor.glyphs);
    const size_t after = weight(commands.size(), vertices.size(), indices.size(), glyphs.size()) - before;
    if (before < after) {
        // The whole old list goes aside, so a run's old place is also its place there. The names
        // before the cursor are moved back out, which leaves those set-aside commands without
        // them; _taken keeps them from being used.
        _asideFrom = Mark{};
        commands.swap(_aside.commands);
        vertices.swap(_aside.vertices);
        indices.swap(_aside.indices);
        glyphs.swap(_aside.glyphs);
        commands.assign(std::make_move_iterator(_aside.commands.begin()),
                        std::make_move_iterator(from(_aside.commands, _cursor.commands)));
        vertices.assign(_aside.vertices.begin(), from(_aside.vertices, _cursor.vertices));
        indices.assign(_aside.indices.begin(), from(_aside.indices, _cursor.indices));
        glyphs.assign(_aside.glyphs.begin(), from(_aside.glyphs, _cursor.glyphs));
        return;
    }
    // Only the tail goes aside, so places in it count from the cursor: with the cursor at vertex
    // 100, a run once at vertex 140 lies at 40.
    _asideFrom = _cursor;
    _aside.commands.assign(std::make_move_iterator(from(commands, _cursor.commands)), std::make_move_iterator(commands.end()));
    _aside.vertices.assign(from(vertices, _cursor.vertices), vertices.end());
    _aside.indices.assign(from(indices, _cursor.indices), indices.end());
    _aside.glyphs.assign(from(glyphs, _cursor.glyphs), glyphs.end());
    commands.erase(from(commands, _cursor.commands), commands.end());
    vertices.resize(_cursor.vertices);
    indices.resize(_cursor.indices);
    glyphs.resize(_cursor.glyphs);
}

// Ends keeping without setting anything aside: all that lies past the cursor is lost except the
// name buffers, which are collected before the commands are erased.
void DrawList::DropKept() {
    _keeping = false;
    SpareNamesFrom(commands, _cursor.commands);
    commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(_cursor.commands), commands.end());
    vertices.resize(_cursor.vertices);
    indices.resize(_cursor.indices);
    glyphs.resize(_cursor.glyphs);
}

void DrawList::DropSetAside() {
    if (!_setAside) return;
    _setAside = false;
    SpareNamesFrom(_aside.commands, 0);
    // The other three lists keep their old data until SettleKept assigns or swaps over them;
    // RetainMoved does not read them while _setAside is false.
    _aside.commands.clear();
}

// Appends the run found at `first` in the source. `at` is the place the run had when its numbers
// were written, so the shift is the list's present end minus `at`: from vertex 40 to vertex 28 the
// shift wraps to 2^32 - 12, and 40 plus that is 28 again. Names are moved out, so a run can be
// taken only once.
void DrawList::MoveIn(DrawRun& source, const Mark& first, const Mark& size, const Mark& at) {
    // Places move by what was written or dropped before the run; each kind moves only its own
    // ranges (the others stay 0). Unsigned wrap-around gives the same sums as signed shifts.
    const Mark now{commands.size(), vertices.size(), indices.size(), glyphs.size()};
    const Mark last = Add(first, size);
    const auto shiftVertices = static_cast<uint32_t>(now.vertices - at.vertices);
    const auto shiftIndices = static_cast<uint32_t>(now.indices - at.indices);
    const auto shiftGlyphs = static_cast<uint32_t>(now.glyphs - at.glyphs);
    for (size_t k = first.commands; k < last.commands; ++k) {
        DrawCommand& cmd = commands.emplace_back(std::move(source.commands[k]));
        if (cmd.kind == DrawKind::Mesh) {
            cmd.firstVertex += shiftVertices;
            cmd.firstIndex += shiftIndices;
        } else {
            cmd.firstGlyph += shiftGlyphs;
        }
    }
    const auto from = [](auto& v, size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
    vertices.insert(vertices.end(), from(source.vertices, first.vertices), from(source.vertices, last.vertices));
    // Index values are vertex numbers, so they change with the vertex shift alone; when that is 0
    // they can be copied as a block.
    if (shiftVertices == 0) {
        indices.insert(indices.end(), from(source.indices, first.indices), from(source.indices, last.indices));
    } else {
        indices.resize(now.indices + size.indices);
        uint32_t* out = indices.data() + now.indices;
        for (size_t i = first.indices; i < last.indices; ++i) *out++ = source.indices[i] + shiftVertices;
    }
    glyphs.insert(glyphs.end(), from(source.glyphs, first.glyphs), from(source.glyphs, last.glyphs));
}

// Takes a run of the old contents to the end of the new ones and updates `at` to its new place. On
// false `at` is unchanged and the caller has to draw the run itself.
bool DrawList::RetainMoved(Mark& at, const Mark& size) {
    if (_keeping) {
        // A run further on: what lies before it is dropped, so the kept contents move aside.
        if (!NotBefore(at, _cursor)) return false;
        SettleKept();
    }
    // Runs are taken in ascending order only, because those before _taken are already in the list
    // or were passed over.
    if (!_setAside || !NotBefore(at, _taken)) return false;
    const Mark local{at.commands - _asideFrom.commands, at.vertices - _asideFrom.vertices, at.indices - _asideFrom.indices,
                     at.glyphs - _asideFrom.glyphs};
    const Mark next = Add(local, size);
    // A run that reaches past the end of the set-aside contents is refused before anything is
    // moved.
    if (next.commands > _aside.commands.size() || next.vertices > _aside.vertices.size() ||
        next.indices > _aside.indices.size() || next.glyphs > _aside.glyphs.size()) {
        return false;
    }
    const Mark now{commands.size(), vertices.size(), indices.size(), glyphs.size()};
    MoveIn(_aside, local, size, at);
    _taken = Add(at, size);
    at = now;
    return true;
}

DrawCommand& DrawList::MeshCommand(const std::string& sprite, const DrawClip& clip, int layer, int order, uint32_t sourceId) {
    Settle();
    // Adjacent geometry of one source with the same sprite and clip shares a command, which keeps
    // the layer and order it was opened with. Only the last command is tried, so the drawing order
    // holds.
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
    // The spare's buffer is reused by the assignment below, which replaces its old text; short
    // names do without one.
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

// Copies everything written after the mark, with places made relative to it: with the mark at
// vertex 100, index 103 is stored as 3. The mark must lie where a command begins, as geometry
// merged into an earlier command would be copied without one.
void DrawList::CopySince(const Mark& mark, DrawRun& run) {
    Settle();
    const auto firstVertex = static_cast<uint32_t>(mark.vertices);
    const auto firstIndex = static_cast<uint32_t>(mark.indices);
    const auto firstGlyph = static_cast<uint32_t>(mark.glyphs);
    const size_t count = commands.size() - mark.commands;
    // Names apart and assigned over the ones kept before: no buffer is made or freed.
    run.commands.resize(count);
    run.names.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const DrawCommand& from = commands[mark.commands + k];
        // Fields are copied one by one to leave the sprite string alone, so a field added to
        // DrawCommand has to be added here too.
        DrawCommand& c = run.commands[k];
        run.names[k].assign(from.sprite);
        c.kind = from.kind;
        c.firstVertex = from.firstVertex;
        c.vertexCount = from.vertexCount;
        c.firstIndex = from.firstIndex;
        c.indexCount = from.indexCount;
        c.firstGlyph = from.firstGlyph;
        c.glyphCount = from.glyphCount;
        c.pixelSize = from.pixelSize;
        c.fontWeight = from.fontWeight;
        c.italic = from.italic;
        c.angle = from.angle;
        c.clip = from.clip;
        c.sortingLayer = from.sortingLayer;
        c.sortingOrder = from.sortingOrder;
        c.sourceId = from.sourceId;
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

// The reverse of CopySince: stored index 3 becomes 253 in a list that already holds 250 vertices.
// Each stored command stays a command of its own and is not merged with the last one.
void DrawList::Append(const DrawRun& run) {
    Settle();
    const auto firstVertex = static_cast<uint32_t>(vertices.size());
    const auto firstIndex = static_cast<uint32_t>(indices.size());
    const auto firstGlyph = static_cast<uint32_t>(glyphs.size());
    for (size_t k = 0; k < run.commands.size(); ++k) {
        DrawCommand& cmd = PushCommand(run.names[k]);
        // The name is taken out and put back because assigning the whole command would overwrite
        // it with the stored command's sprite; the run keeps its names apart.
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

// Overwrites vertices and glyphs where they stand, for a run whose colours or positions changed
// but not its structure. Commands and indices are not touched, so the run must have the same
// counts as the one at `at`, and the list must already reach that far.
void DrawList::Repaint(const Mark& at, const DrawRun& run) {
    std::copy(run.vertices.begin(), run.vertices.end(), vertices.begin() + static_cast<std::ptrdiff_t>(at.vertices));
    std::copy(run.glyphs.begin(), run.glyphs.end(), glyphs.begin() + static_cast<std::ptrdiff_t>(at.glyphs));
}

void DrawList::AddQuad(const std::string& sprite, const Vector2 corners[4], const Vector2 uvs[4], DrawColor color,
                       const DrawClip& clip, int layer, int order, uint32_t sourceId) {
    DrawCommand& cmd = MeshCommand(sprite, clip, layer, order, sourceId);
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back(DrawVertex{corners[i], uvs[i], color});
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must go round
    // the quad. With base 8 the indices are 8 9 10 and 8 10 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmd.vertexCount += 4;
    cmd.indexCount += 6;
}

void DrawList::AddQuads(const std::string& sprite, const DrawVertex* quadVertices, size_t quadCount, const DrawClip& clip,
                        int layer, int order, uint32_t sourceId) {
    // Returns before MeshCommand, so an empty batch opens no command.
    if (quadCount == 0) return;
    DrawCommand& cmd = MeshCommand(sprite, clip, layer, order, sourceId);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), quadVertices, quadVertices + 4 * quadCount);
    const size_t at = indices.size();
    indices.resize(at + 6 * quadCount);
    uint32_t* index = indices.data() + at;
    size_t q = 0;
#ifdef __SSE2__
    // Two quads' twelve indices in three stores: b + 0 1 2 0, 2 3 4 5, 6 4 6 7.
    const __m128i first = _mm_setr_epi32(0, 1, 2, 0), second = _mm_setr_epi32(2, 3, 4, 5), third = _mm_setr_epi32(6, 4, 6, 7);
    // Takes quads in pairs: from vertex 8 the stores write 8 9 10 8, 10 11 12 13 and 14 12 14 15.
    // The stores are unaligned because the batch can begin at any index.
    for (; q + 2 <= quadCount; q += 2, index += 12) {
        const __m128i b = _mm_set1_epi32(static_cast<int>(base + static_cast<uint32_t>(4 * q)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi32(b, first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 4), _mm_add_epi32(b, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 8), _mm_add_epi32(b, third));
    }
#endif
    // Writes the odd quad left by the pairs, or all of them without SSE2; of 5 quads the pairs
    // cover 4 and this does the last.
    for (; q < quadCount; ++q, index += 6) {
        const uint32_t b = base + static_cast<uint32_t>(4 * q);
        index[0] = b, index[1] = b + 1, index[2] = b + 2, index[3] = b, index[4] = b + 2, index[5] = b + 3;
    }
    cmd.vertexCount += static_cast<uint32_t>(4 * quadCount);
    cmd.indexCount += static_cast<uint32_t>(6 * quadCount);
}

void DrawList::AddFan(const std::string& sprite, const DrawVertex* polygon, size_t count, const DrawClip& clip, int layer,
                      int order, uint32_t sourceId) {
    Settle();
    if (count < 3) return;
    DrawCommand& cmd = MeshCommand(sprite, clip, layer, order, sourceId);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon, polygon + count);
    // Each triangle joins point 0 to two neighbouring points, which fills a convex polygon: 5
    // points give 3 triangles and 9 indices.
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
        // The last check makes sure the run's glyphs still end where the next one will be written,
        // since a command can describe only one unbroken range.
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
    // The glyph is counted in the last command only if that is text, so BeginText must come first,
    // with no mesh command between.
    if (!commands.empty() && commands.back().kind == DrawKind::Text) commands.back().glyphCount++;
}

}  // namespace engine::ui
