/*
 * Walks the entity tree under each root canvas and records the elements that draw something, with
 * their screen rectangles, clipping and label text. DumpUi sets up one Walk, whose Visit goes
 * depth first and passes down the path and the clip, while Add fills in one element. ToJson
 * serialises the result and WriteUiDump saves it. No layout is run here, so the positions are
 * those of the last layout pass.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// Whether a graphic puts anything on screen (the drawer's own rules for what it skips).
bool Draws(const Graphic& g) {
    if (!g.Enabled() || g.DrawColor().a <= 0) return false;
    // The fill amount counts only when a fill method is set; a plain image draws even with an
    // amount of 0.
    if (auto* image = dynamic_cast<const Image*>(&g))
        return image->fillMethod == FillMethod::None || image->FillAmount() > 0;
    // The absolute value lets a negative width or height count as drawn.
    if (auto* raw = dynamic_cast<const RawImage*>(&g))
        return std::fabs(raw->uvRect.width) > 1e-6f && std::fabs(raw->uvRect.height) > 1e-6f;
    if (auto* text = dynamic_cast<const Text*>(&g)) return !text->text.empty() && text->fontSize > 0;
    return false;
}

// Looks at this entity's own components only. A label inside a button is therefore not clickable
// here, although UiInput passes a press on it up to the button.
bool Clickable(const Entity& e) {
    for (Selectable* s : e.GetComponents<Selectable>())
        if (s->Enabled() && s->interactable) return true;
    for (ScrollRect* s : e.GetComponents<ScrollRect>())
        if (s->Enabled()) return true;
    return false;
}

// Whether every line of the label lies inside its rectangle, as the drawer lays it out.
bool TextFits(const Text& text, Vec2 size, float scale) {
    const Font& font = text.font ? *text.font : *Font::Default();
    TextLayout layout =
        LayOutText(font, text.PixelSize(scale), {{text.ShownText(), text.color}}, text.WrapWidth(size.x, scale));
    constexpr float slack = 1;  // screen pixels of rounding
    // The layout is in screen pixels and the rectangle in reference pixels, hence the scaling. A
    // height of 50 at scale 0.5 accepts up to 26 pixels, slack included.
    if (static_cast<float>(layout.Height()) > size.y * scale + slack) return false;
    for (const auto& line : layout.lines)
        if (static_cast<float>(line.width) > size.x * scale + slack) return false;
    return true;
}

// State shared by the whole walk; `out` is a reference, so the dump must outlive it.
struct Walk {
    float scale;
    float screenHeight;
    std::vector<const Entity*> viewports;
    UiDump& out;

    // Flips y, since canvas space has its origin at the bottom. At scale 0.5 on a 540 pixel high
    // screen, min (100, 200) and size (300, 80) give x 50, y 540 - 140 = 400, w 150, h 40.
    ScreenRect ToScreen(Vec2 min, Vec2 size) const {
        return {min.x * scale, screenHeight - (min.y + size.y) * scale, size.x * scale, size.y * scale};
    }

    void Visit(const Entity& e, const std::string& parentPath, const UiClip& clip) {
        // Returning here skips the whole subtree, so ActiveSelf is enough for the entities below.
        if (!e.ActiveSelf()) return;
        const std::string path = parentPath.empty() ? e.Name() : parentPath + "/" + e.Name();
        auto* rect = e.GetComponent<UiRect>();
        UiClip inner = clip;
        if (rect) {
            Vec2 min, size;
            rect->CanvasRect(min, size);
            UiClip shown = clip.Within(min, size);
            const auto graphics = e.GetComponents<Graphic>();
            const bool drawn = std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return Draws(*g); });
            if (drawn && size.x * scale > 0 && size.y * scale > 0 && !shown.Empty())
                Add(e, path, *rect, min, size, shown);
            // Only a scroll viewport narrows the clip for its children. Under other parents they
            // keep the inherited clip and may reach outside the parent's rectangle.
            if (std::find(viewports.begin(), viewports.end(), &e) != viewports.end()) inner = shown;
        }
        // Children come after their parent's own element, which keeps the list in drawing order.
        // They are visited even when the parent draws nothing.
        for (const Entity* child : e.Children()) Visit(*child, path, inner);
    }

    void Add(const Entity& e, const std::string& path, const UiRect& rect, Vec2 min, Vec2 size, const UiClip& shown) {
        UiDumpElement el;
        el.path = path;
        el.entity = &e;
        el.rect = ToScreen(min, size);
        el.visible = ToScreen(shown.min, shown.size);
        el.clickable = Clickable(e);
        el.blocksPointer = BlocksPointer(e);
        // The first label that draws supplies the text; with none, text stays unset and textFits
        // stays true.
        for (const Text* t : e.GetComponents<Text>()) {
            if (!Draws(*t)) continue;
            el.text = t->ShownText();
            el.textFits = TextFits(*t, rect.RectSize(), scale);
            break;
        }
        out.elements.push_back(std::move(el));
    }
};

std::string PathOf(const Entity& e) {
    return e.Parent() ? PathOf(*e.Parent()) + "/" + e.Name() : e.Name();
}

nlohmann::ordered_json RectJson(const ScreenRect& r) {
    auto round = [](float v) { return std::round(v * 100) / 100; };
    return {round(r.x), round(r.y), round(r.w), round(r.h)};
}

}  // namespace

UiDump DumpUi(const World& world) {
    UiDump dump;
    dump.scene = world.ActiveSceneName();
    Vec2 screen = Canvas::ScreenSize();
    dump.screenWidth = static_cast<int>(screen.x);
    dump.screenHeight = static_cast<int>(screen.y);
    Walk walk{Canvas::ScaleFactor(), screen.y, ScrollViewports(world), dump};
    for (Canvas* c : RootCanvasesInDrawOrder(world)) {
        const Entity& root = c->GetEntity();
        // A root canvas may sit below entities that have no Canvas, so their names are put in
        // front to make the path start at the root entity.
        walk.Visit(root, root.Parent() ? PathOf(*root.Parent()) : "", {});
    }
    return dump;
}

std::string UiDump::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const UiDumpElement& e : elements) {
        nlohmann::ordered_json j;
        j["path"] = e.path;
        j["rect"] = RectJson(e.rect);
        j["visible"] = RectJson(e.visible);
        j["clickable"] = e.clickable;
        j["blocksPointer"] = e.blocksPointer;
        // null marks an element without a drawn label, as distinct from an empty string.
        j["text"] = e.text ? nlohmann::ordered_json(*e.text) : nlohmann::ordered_json(nullptr);
        j["textFits"] = e.textFits;
        list.push_back(std::move(j));
    }
    nlohmann::ordered_json root;
    root["scene"] = scene;
    root["screen"] = {screenWidth, screenHeight};
    root["elements"] = std::move(list);
    // The replace handler substitutes invalid UTF-8 in names or labels, where the default one
    // would throw.
    return root.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool WriteUiDump(const World& world, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << DumpUi(world).ToJson();
    // Closing flushes the buffer, so a late write error such as a full disk shows up only in the
    // check after it.
    if (file) file.close();
    if (!file) {
        error = "The interface dump couldn't be written to '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
