// What a press reaches and what the interface dump reports: both follow one rule, so a panel
// the dump says blocks the pointer is one a press can't get through.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/Widgets.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::UiScene;

namespace {

const UiDumpElement* Find(const UiDump& dump, const std::string& path) {
    for (const auto& e : dump.elements)
        if (e.path == path) return &e;
    return nullptr;
}

struct Dumped : ::testing::Test {
    TestWorld tw;
    UiScene ui{tw};
    std::vector<std::string> clicks;

    Button& MakeButton(const char* name, Vec2 centre, Vec2 size, Entity* parent = nullptr) {
        auto& b = ui.Element(name, centre, size, parent).AddComponent<Button>();
        b.onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }
};

TEST_F(Dumped, ADrawnPanelStopsPressesUnlessItIsSeeThrough) {
    Entity *panel = nullptr, *label = nullptr;
    ui.Load([&](World&) {
        MakeButton("Under", {500, 500}, {300, 200});
        MakeButton("Beside", {1500, 500}, {300, 200});
        panel = &ui.Element("Panel", {500, 500}, {600, 400});  // drawn over Under
        label = &ui.Element("Label", {1500, 500}, {600, 400}, nullptr, false);
        label->AddComponent<Text>().text = "Over Beside";  // a label lets presses through
    });
    ui.Click({500, 500});
    ui.Click({1500, 500});
    EXPECT_EQ(clicks, std::vector<std::string>{"Beside"});
    UiDump dump = DumpUi(tw.world());
    EXPECT_TRUE(Find(dump, "Canvas/Panel")->blocksPointer);
    EXPECT_FALSE(Find(dump, "Canvas/Label")->blocksPointer);
    EXPECT_TRUE(Find(dump, "Canvas/Under")->clickable);
    EXPECT_FALSE(Find(dump, "Canvas/Panel")->clickable);

    // The same panel made see-through for presses.
    panel->GetComponent<Image>()->raycastTarget = false;
    ui.Click({500, 500});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Beside", "Under"}));
    EXPECT_FALSE(Find(DumpUi(tw.world()), "Canvas/Panel")->blocksPointer);
}

TEST_F(Dumped, OnlyTheShownPartOfAScrollViewTakesPresses) {
    ScrollRect* scroll = nullptr;
    ui.Load([&](World&) {
        MakeButton("Behind", {1300, 540}, {200, 200});
        auto& view = ui.Element("View", {760, 540}, {600, 200}, nullptr, false);
        scroll = &view.AddComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->viewport = view.GetComponent<UiRect>();
        // Placed where the view keeps it: its left end at the view's left edge, 460.
        auto& content = ui.Element("Content", {1460, 540}, {2000, 200}, &view, false);
        scroll->content = content.GetComponent<UiRect>();
        // This entry reaches past the view's right edge at 1060 and over Behind.
        MakeButton("Entry", {1100, 540}, {500, 200}, &content);
        MakeButton("Hidden", {1900, 540}, {100, 100}, &content);  // wholly outside the view
    });
    tw.Step();
    ui.Click({1000, 540});  // the shown part of Entry
    ui.Click({1300, 540});  // Entry goes on here, but isn't drawn: Behind gets the press
    EXPECT_EQ(clicks, (std::vector<std::string>{"Entry", "Behind"}));

    UiDump dump = DumpUi(tw.world());
    const UiDumpElement* entry = Find(dump, "Canvas/View/Content/Entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->rect.x, 850);
    EXPECT_FLOAT_EQ(entry->rect.w, 500);
    EXPECT_FLOAT_EQ(entry->visible.x, 850);
    EXPECT_FLOAT_EQ(entry->visible.w, 1060 - 850);
    EXPECT_EQ(Find(dump, "Canvas/View/Content/Hidden"), nullptr);
}

TEST_F(Dumped, ListsWhatIsDrawnInDrawingOrderInScreenPixels) {
    Entity *group = nullptr;
    Input::SetScreenSize(1024, 768);  // scale 1024/1920: the reference width fills the screen
    ui.Load([&](World& w) {
        // A canvas drawn first despite being made last.
        auto& back = w.CreateEntity("Back");
        back.AddComponent<Canvas>().sortOrder = -5;
        back.GetComponent<Canvas>()->Relayout();
        ui.Element("Backdrop", {960, 540}, {1920, 1080}, &back);
        group = &ui.Element("Group", {960, 540}, {400, 200});
        group->GetTransform().SetLocalScale({2, 2, 1});
        ui.Element("Inner", {960, 540}, {100, 50}, group);  // at the group's centre, scaled with it
        ui.Element("Off", {100, 100}, {10, 10}).SetActive(false);
        ui.Element("Clear", {100, 100}, {10, 10}).GetComponent<Image>()->color.a = 0;
        ui.Element("Flat", {100, 100}, {10, 10}).GetTransform().SetLocalScale({0, 1, 1});
        auto& fits = ui.Element("Fits", {300, 300}, {400, 100}, nullptr, false).AddComponent<Text>();
        fits.text = "<color=red>Jouer</color>";
        auto& spills = ui.Element("Spills", {300, 600}, {200, 60}, nullptr, false).AddComponent<Text>();
        spills.text = "Trois fruits ratés ou trois bombes : la partie est finie.";
        spills.fontSize = 40;
    });
    tw.Step();
    UiDump dump = DumpUi(tw.world());
    EXPECT_EQ(dump.scene, "UiTest");
    EXPECT_EQ(dump.screenWidth, 1024);
    EXPECT_EQ(dump.screenHeight, 768);
    std::vector<std::string> paths;
    for (const auto& e : dump.elements) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"Back/Backdrop", "Canvas/Group", "Canvas/Group/Inner",
                                               "Canvas/Fits", "Canvas/Spills"}));

    const float k = 1024.0f / 1920;
    const float canvasHeight = 768 / k;  // taller than the reference: the canvas is 1920 wide
    const UiDumpElement* inner = Find(dump, "Canvas/Group/Inner");
    EXPECT_NEAR(inner->rect.w, 200 * k, 1e-3);
    EXPECT_NEAR(inner->rect.h, 100 * k, 1e-3);
    EXPECT_NEAR(inner->rect.x, (960 - 100) * k, 1e-3);
    EXPECT_NEAR(inner->rect.y, (canvasHeight - 540 - 50) * k, 1e-2);  // top-left origin, y down
    EXPECT_FALSE(inner->text.has_value());

    const UiDumpElement* fits = Find(dump, "Canvas/Fits");
    EXPECT_EQ(fits->text, "Jouer");  // the shown text, without its markup
    EXPECT_TRUE(fits->textFits);
    EXPECT_FALSE(Find(dump, "Canvas/Spills")->textFits);  // wraps onto more lines than 60 px hold

    nlohmann::json j = nlohmann::json::parse(dump.ToJson());
    EXPECT_EQ(j["screen"], nlohmann::json::array({1024, 768}));
    EXPECT_EQ(j["elements"][1]["path"], "Canvas/Group");
    EXPECT_TRUE(j["elements"][1]["text"].is_null());
    EXPECT_EQ(j["elements"][3]["text"], "Jouer");
    EXPECT_EQ(j["elements"][1]["rect"].size(), 4u);
}

int RunGame(int frames, const std::string& args) {
    const std::string cmd = std::string(FRUITSLICE_EXE) + " --headless --frames " + std::to_string(frames) + " " + args;
    int status = std::system((cmd + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UiDumpOption, WritesTheLastFrameOrFailsWithStatusTwo) {
    auto dir = std::filesystem::temp_directory_path() / ("ui-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string common = "--data-dir " + dir.string() + " --content " FRUITSLICE_CONTENT_DIR;
    EXPECT_EQ(RunGame(2, common + " --scene MainMenu --ui-dump " + (dir / "dump.json").string()), 0);
    nlohmann::json j = nlohmann::json::parse(std::ifstream(dir / "dump.json"));
    EXPECT_EQ(j["scene"], "MainMenu");
    EXPECT_EQ(j["screen"], nlohmann::json::array({1920, 1080}));
    EXPECT_FALSE(j["elements"].empty());
    EXPECT_EQ(RunGame(2, common + " --ui-dump " + (dir / "no-such-folder" / "dump.json").string()), 2);

    // The first frame draws the boot scene; the menu it asks for comes only with a next frame,
    // so nothing of the menu (a panel it hides on its first frame) shows in the picture.
    ASSERT_EQ(RunGame(1, common + " --ui-dump " + (dir / "first.json").string()), 0);
    nlohmann::json first = nlohmann::json::parse(std::ifstream(dir / "first.json"));
    EXPECT_EQ(first["scene"], "Boot");
    for (const auto& e : first["elements"]) EXPECT_EQ(e["path"].get<std::string>().find("BuyItemPanel"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
