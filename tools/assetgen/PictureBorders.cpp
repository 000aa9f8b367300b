// The borders of the stretchable interface pictures: each is written beside its picture as
// "<picture>.json" {"border": [left, bottom, right, top]} in pixels, so that the game draws it
// nine-sliced (corners at their drawn size, edges and centre stretched). The values follow the
// rounded corners drawn in Pictures.cpp, with a few pixels to spare.
#include <fmt/format.h>

#include <string>

#include "Output.h"

namespace assetgen {

namespace {

struct Border {
    const char* picture;
    int left, bottom, right, top;
};

constexpr Border kBorders[] = {
    {"art/ui/panel.png", 32, 32, 32, 32},
    {"art/ui/panel_dark.png", 32, 32, 32, 32},
    {"art/ui/panel_white.png", 32, 32, 32, 32},
    {"art/ui/button.png", 36, 40, 36, 40},
    {"art/ui/button_pressed.png", 36, 40, 36, 40},
    {"art/ui/button_green.png", 36, 40, 36, 40},
    {"art/ui/button_white.png", 36, 40, 36, 40},
    {"art/ui/tab.png", 28, 30, 28, 30},
    {"art/ui/bar_fill.png", 16, 16, 16, 16},
    {"art/ui/xp_bar_fill.png", 16, 16, 16, 16},
    {"art/ui/points_bar_fill.png", 16, 16, 16, 16},
    {"art/ui/bar_back.png", 16, 16, 16, 16},
    {"art/ui/slider_back.png", 16, 16, 16, 16},
    {"art/ui/slider_fill.png", 16, 16, 16, 16},
    {"art/ui/bar_frame.png", 16, 16, 16, 16},
    {"art/ui/cell.png", 24, 24, 24, 24},
    {"art/ui/scroll_back.png", 20, 20, 20, 20},
};

}  // namespace

void AddPictureBorderTasks(std::vector<Task>& tasks) {
    tasks.push_back([](Output& out) {
        for (const Border& b : kBorders) {
            out.Text(std::string(b.picture) + ".json",
                     fmt::format("{{\"border\": [{}, {}, {}, {}]}}\n", b.left, b.bottom, b.right, b.top));
        }
    });
}

}  // namespace assetgen
