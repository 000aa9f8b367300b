/*
 * Drives the interface widgets with a scripted pointer and checks what they report and where they
 * put their content. Scenes are built through UiScene; pointer actions are queued one per frame
 * and run by stepping the world, and listeners append to a log or a list that the test compares.
 * Since those lists keep order and repeats, they also show that nothing extra was raised. Layout
 * and scroll tests read canvas rectangles after a step instead. The last tests look up the
 * registered names of components and play clicks from an input script file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Widgets.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::UiScene;

namespace {

// Logs raw presses and releases, which arrive apart from a button's click. The log is borrowed and
// must be set before the first pointer event, because the handlers use it unchecked.
struct PointerProbe : Component {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown() override { log->push_back(GetEntity().Name() + ".down"); }
    void OnPointerUp() override { log->push_back(GetEntity().Name() + ".up"); }
};

struct Widgets : ::testing::Test {
    TestWorld tw;
    UiScene ui{tw};
    // Clicks and probe entries share this one list, so their order relative to each other can be
    // checked.
    std::vector<std::string> log;

    Button& MakeButton(const char* name, Vec2 centre, Vec2 size = {200, 100}, Entity* parent = nullptr) {
        auto& e = ui.Element(name, centre, size, parent);
        auto& b = e.AddComponent<Button>();
        // The listener keeps its own copy of the name instead of the caller's pointer.
        std::string n = name;
        b.onClick.AddListener([this, n] { log.push_back(n + ".click"); });
        return b;
    }
};

TEST_F(Widgets, ClickGoesToTheTopmostElementUnderThePointer) {
    Button *back = nullptr, *front = nullptr, *other = nullptr;
    Entity* topCanvas = nullptr;
    ui.Load([&](World& w) {
        back = &MakeButton("Back", {500, 500});
        front = &MakeButton("Front", {550, 500});  // later sibling: drawn over Back
        // An earlier canvas with a higher sort order draws over both.
        topCanvas = &w.CreateEntity("Top");
        auto& top = topCanvas->AddComponent<Canvas>();
        top.sortOrder = -1;
        // Places the second canvas at once, so the world position given to the button on it below
        // already holds.
        top.Relayout();
        other = &MakeButton("OnLowCanvas", {1500, 500}, {200, 100}, topCanvas);
        front->GetEntity().AddComponent<PointerProbe>().log = &log;
    });
    // Back covers x 400 to 600 and Front 450 to 650, so 430 touches only Back while 520 lies in
    // both.
    ui.Click({430, 500});   // only Back
    ui.Click({520, 500});   // the overlap: Front
    ui.Click({1000, 900});  // nothing
    // Release comes before click, and Back adds only its click because it has no probe.
    EXPECT_EQ(log, (std::vector<std::string>{"Back.click", "Front.down", "Front.up", "Front.click"}));

    // Release outside the pressed button: pointer up, no click.
    log.clear();
    ui.Down({600, 500});
    ui.Move({900, 900});
    // The release happens at the last moved position, far from Front. The pressed element still
    // gets its pointer up, so a widget can end its pressed state wherever the pointer went.
    ui.Up();
    ui.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"Front.down", "Front.up"}));

    // Canvas order: a higher sort order wins even though it was made first.
    log.clear();
    topCanvas->GetComponent<Canvas>()->sortOrder = 5;
    // Placed exactly over the button on the other canvas, so only the sort orders decide which one
    // is hit.
    MakeButton("High", {1500, 500}, {200, 100}, ui.canvas);
    ui.canvas->GetComponent<Canvas>()->sortOrder = 10;
    ui.Click({1500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"High.click"}));
    // The orders are now 0 against 5. The change counts for the next press without loading the
    // scene again.
    ui.canvas->GetComponent<Canvas>()->sortOrder = 0;
    ui.Click({1500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"High.click", "OnLowCanvas.click"}));
}

// The hover test runs again when what lies under a still pointer changes: an element moved
// away and back, a cover shown over it and hidden again.
TEST_F(Widgets, HoverFollowsTheInterfaceUnderAStillPointer) {
    Button* button = nullptr;
    Entity* cover = nullptr;
    ui.Load([&](World&) {
        button = &MakeButton("A", {500, 500});
        cover = &ui.Element("Cover", {500, 500}, {400, 400});
        cover->SetActive(false);
    });
    // This is the only pointer input of the test; in the steps below just the interface changes.
    ui.Move({500, 500});
    ui.Run();
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    // The steps build on one another and must run in this order: "covered" tests the cover only
    // because the button has been moved back under the pointer.
    const struct {
        const char* what;
        std::function<void()> change;
        SelectionState then;
    } steps[] = {
        {"moved away", [&] { button->GetTransform().SetPosition({1200, 500, 0}); }, SelectionState::Normal},
        {"moved back", [&] { button->GetTransform().SetPosition({500, 500, 0}); }, SelectionState::Highlighted},
        {"covered", [&] { cover->SetActive(true); }, SelectionState::Normal},
        {"uncovered", [&] { cover->SetActive(false); }, SelectionState::Highlighted},
    };
    for (const auto& step : steps) {
        step.change();
        // A single frame has to be enough for the state to follow.
        tw.Step();
        EXPECT_EQ(button->State(), step.then) << step.what;
    }
}

TEST_F(Widgets, BlockedAndUnusableButtonsGetNoClick) {
    Button* b = nullptr;
    Entity *cover = nullptr, *label = nullptr;
    ui.Load([&](World&) {
        b = &MakeButton("B", {500, 500});
        label = &ui.Element("Label", {500, 500}, {50, 50}, &b->GetEntity());
        label->GetComponent<Image>()->raycastTarget = false;
        cover = &ui.Element("Cover", {500, 520}, {400, 40});
    });
    ui.Click({500, 470});  // under the label (not a raycast target): the button
    // The cover spans y 500 to 540 and was made after the button, so it is drawn over it. It has
    // no button of its own, yet it still swallows the press.
    ui.Click({500, 520});  // under the cover: blocked
    EXPECT_EQ(log, (std::vector<std::string>{"B.click"}));

    cover->SetActive(false);
    b->SetInteractable(false);
    // With the cover hidden the press does reach the button, so only its interactable flag can
    // refuse it.
    ui.Click({500, 520});
    b->Click();  // as the game would: still refused
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(b->GetComponent<Image>()->DrawColor(), b->disabledColor);

    b->SetInteractable(true);
    // No frame has passed since SetInteractable, so the colour is worked out in that call. The
    // last click left the pointer at (500, 520), inside the button, which makes it highlighted and
    // not normal.
    EXPECT_EQ(b->GetComponent<Image>()->DrawColor(), b->highlightedColor);  // the pointer is still over it
    b->GetEntity().SetActive(false);
    // The button is interactable again, but its entity is inactive, and that alone is enough to
    // refuse a click from code.
    b->Click();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Widgets, SliderClampsAndRaisesOnlyOnChange) {
    Slider* s = nullptr;
    std::vector<float> changes;
    ui.Load([&](World&) {
        auto& e = ui.Element("Slider", {960, 540}, {1000, 40});
        s = &e.AddComponent<Slider>();
        s->value = 0.25f;  // designer value: applied at wake without an event
        s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    });
    EXPECT_FLOAT_EQ(s->Value(), 0.25f);
    // Starting from 0.25, the first call changes nothing. 0.5 raises an event and its repeat
    // doesn't, 3 is clamped to 1 and raises one, 1 is then no change, and -2 is clamped to 0 and
    // raises the last. Comparison happens after clamping.
    for (float v : {0.25f, 0.5f, 0.5f, 3.0f, 1.0f, -2.0f}) s->SetValue(v);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    s->SetValueWithoutNotify(0.7f);
    EXPECT_FLOAT_EQ(s->Value(), 0.7f);
    EXPECT_EQ(changes.size(), 3u);

    // Dragging maps x across the slider's rect (460..1460) to the range.
    changes.clear();
    // The press alone sets the value, before any movement: (710 - 460) / 1000 = 0.25.
    ui.Down({710, 540});
    ui.Move({2000, 540});
    ui.Move({2100, 540});  // past the end: stays at the top, no event
    ui.Up();
    ui.Run();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f}));

    // Bound from scene data by name.
    Registry::CallAction(*s, "SetValue", 0.5f);
    EXPECT_FLOAT_EQ(s->Value(), 0.5f);
}

TEST_F(Widgets, ToggleRaisesOnlyOnChangeAndShowsItsCheckMark) {
    Toggle* t = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
    ui.Load([&](World&) {
        auto& e = ui.Element("Toggle", {300, 300}, {80, 80});
        t = &e.AddComponent<Toggle>();
        // Set while the scene is being built, so the check mark must already be hidden after
        // loading, without an event.
        t->isOn = false;
        check = ui.Element("Check", {300, 300}, {60, 60}, &e).GetComponent<Image>();
        // The mark lies over the toggle's centre, where the click below lands; it must let the
        // press through.
        check->raycastTarget = false;
        t->graphic = check;
        t->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    });
    EXPECT_FALSE(check->Enabled());
    // Already off, so no event. Of the three calls only the second changes the state, and the
    // click then adds the single false.
    t->SetIsOn(false);
    t->SetIsOn(true);
    t->SetIsOn(true);
    EXPECT_TRUE(check->Enabled());
    ui.Click({300, 300});
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Widgets, LayoutGroupsPlaceActiveChildrenInOrder) {
    // The first centre is the group's top-left corner plus padding and half a child: x = 100 + 10
    // + 50 = 160, y = 900 - 10 - 25 = 865. Further ones are 100 + 5 = 105 to the right or 50 + 5 =
    // 55 down. Rows and columns are centred across their direction, hence y = 700 and x = 400.
    // With two columns D, the third visible child, wraps to (160, 810).
    struct Case {
        LayoutKind kind;
        int columns;
        std::vector<Vec2> wantCentres;  // canvas space, children A, C, D (B is hidden)
    } cases[] = {
        // group rect: 600x400 with its top-left at (100, 900); padding 10, spacing 5, children 100x50
        {LayoutKind::Horizontal, 0, {{160, 700}, {265, 700}, {370, 700}}},
        {LayoutKind::Vertical, 0, {{400, 865}, {400, 810}, {400, 755}}},
        // grid cells 100x50, two columns
        {LayoutKind::Grid, 2, {{160, 865}, {265, 865}, {160, 810}}},
        // grid with as many columns as fit (5 of 105 in 580)
        {LayoutKind::Grid, 0, {{160, 865}, {265, 865}, {370, 865}}},
    };
    for (auto& c : cases) {
        Entity* group = nullptr;
        ui.Load([&](World&) {
            group = &ui.Element("Group", {400, 700}, {600, 400}, nullptr, false);
            auto& g = group->AddComponent<LayoutGroup>();
            g.kind = c.kind, g.constraintCount = c.columns, g.padding = 10, g.spacing = 5,
            g.cellSize = {100, 50};
            for (const char* n : {"A", "B", "C"}) ui.Element(n, {0, 0}, {100, 50}, group);
            // A hidden child takes no slot: C moves up to the second place instead of leaving a
            // gap.
            group->FindChild("B")->SetActive(false);
        });
        // Added after the scene was loaded, so the group has to notice new children in the
        // following frame.
        ui.Element("D", {0, 0}, {100, 50}, group);  // made at run time: last
        tw.Step();
        // Counts along with the names below to pick the expected centre of each visible child.
        int i = 0;
        for (const char* n : {"A", "C", "D"}) {
            Vec2 mn, sz;
            group->FindChild(n)->GetComponent<UiRect>()->CanvasRect(mn, sz);
            Vec2 centre = mn + sz * 0.5f;
            EXPECT_NEAR(centre.x, c.wantCentres[i].x, 1e-3f) << int(c.kind) << " " << n;
            EXPECT_NEAR(centre.y, c.wantCentres[i].y, 1e-3f) << int(c.kind) << " " << n;
            ++i;
        }
    }
}

TEST_F(Widgets, AFittedContentIsAsLargeAsItsEntries) {
    // A row is 2 x 10 + 3 x 100 + 2 x 5 = 330 wide and 2 x 10 + 50 = 70 high; a column is 120 by
    // 20 + 150 + 10 = 180. Two grid columns need 20 + 200 + 5 = 225, and two rows 20 + 100 + 5 =
    // 125. The free grid keeps its three columns once shrunk: 310 px remain inside the padding,
    // and (310 + 5) / 105 = 3.
    struct Case {
        LayoutKind kind;
        int columns;
        Vec2 want;  // three 100x50 entries, padding 10, spacing 5
    } cases[] = {
        {LayoutKind::Horizontal, 0, {330, 70}},
        {LayoutKind::Vertical, 0, {120, 180}},
        {LayoutKind::Grid, 2, {225, 125}},
        {LayoutKind::Grid, 0, {330, 70}},  // as many columns as fit: one row of three
    };
    for (auto& c : cases) {
        Entity* group = nullptr;
        ui.Load([&](World&) {
            group = &ui.Element("Group", {400, 700}, {600, 400}, nullptr, false);
            auto& g = group->AddComponent<LayoutGroup>();
            g.kind = c.kind, g.constraintCount = c.columns, g.padding = 10, g.spacing = 5, g.cellSize = {100, 50};
            auto& fit = group->AddComponent<ContentSizeFitter>();
            // Both axes are fitted, so the 600x400 given above is replaced by the size of the
            // entries.
            fit.horizontalFit = fit.verticalFit = true;
            for (const char* n : {"A", "B", "C", "D"}) ui.Element(n, {0, 0}, {100, 50}, group);
            group->FindChild("D")->SetActive(false);  // hidden entries take no room
        });
        tw.Step(2);
        Vec2 size = group->GetComponent<UiRect>()->RectSize();
        EXPECT_NEAR(size.x, c.want.x, 1e-3f) << int(c.kind);
        EXPECT_NEAR(size.y, c.want.y, 1e-3f) << int(c.kind);
    }

    // A scroll view over a fitted row ends at its last entry, and shrinks with the row.
    ScrollRect* scroll = nullptr;
    Entity* row = nullptr;
    ui.Load([&](World&) {
        // The view spans x 710 to 1210. No viewport is set, so the scroll position is measured
        // against the view's own rect.
        auto& view = ui.Element("View", {960, 540}, {500, 200}, nullptr, false);
        scroll = &view.AddComponent<ScrollRect>();
        scroll->vertical = false;
        // Starts far wider than its entries need. The fitter brings the width down to 1000, while
        // the height, which isn't fitted, stays at 200.
        row = &ui.Element("Row", {960, 540}, {2800, 200}, &view, false);
        scroll->content = row->GetComponent<UiRect>();
        auto& g = row->AddComponent<LayoutGroup>();
        g.kind = LayoutKind::Horizontal, g.padding = 10, g.spacing = 20;
        row->AddComponent<ContentSizeFitter>().horizontalFit = true;
        for (const char* n : {"A", "B", "C", "D", "E"}) ui.Element(n, {0, 0}, {180, 180}, row);
    });
    // Set while the row is still 2800 wide. The end position must hold after the row has shrunk,
    // otherwise the last entry would not meet the view's edge.
    scroll->SetHorizontalNormalizedPosition(1);
    tw.Step();
    auto rightEdge = [&](const char* n) {
        Vec2 mn, sz;
        row->FindChild(n)->GetComponent<UiRect>()->CanvasRect(mn, sz);
        return mn.x + sz.x;
    };
    EXPECT_NEAR(row->GetComponent<UiRect>()->RectSize().x, 20 + 5 * 180 + 4 * 20, 1e-3f);
    EXPECT_NEAR(rightEdge("E"), 960 + 250 - 10, 1e-3f);  // the view's right edge, less the padding
    // The row shrinks to 20 + 4 x 180 + 3 x 20 = 800, still wider than the view's 500, so it stays
    // at its end and D takes the place E had.
    row->FindChild("E")->SetActive(false);
    tw.Step();
    EXPECT_NEAR(rightEdge("D"), 960 + 250 - 10, 1e-3f);
}

TEST_F(Widgets, ScrollViewPositionsAreNotClampedAndDragMovesContent) {
    ScrollRect* scroll = nullptr;
    UiRect* content = nullptr;
    ui.Load([&](World&) {
        auto& view = ui.Element("View", {960, 540}, {1000, 200});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->vertical = false;
        auto& c = ui.Element("Content", {0, 0}, {3000, 200}, &view);
        content = c.GetComponent<UiRect>();
        scroll->content = content;
        MakeButton("Item", {500, 540}, {100, 100}, &c);
    });
    // Reads the rectangle anew at each call, so it shows the effect of a position change without a
    // step in between.
    auto leftEdge = [&] {
        Vec2 mn, sz;
        content->CanvasRect(mn, sz);
        return mn.x;
    };
    scroll->SetHorizontalNormalizedPosition(0);
    EXPECT_NEAR(leftEdge(), 460, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(1);
    // The content is 3000 wide and the view 1000, so positions 0 to 1 cover 2000 px of travel.
    EXPECT_NEAR(leftEdge(), 460 - 2000, 1e-3f);
    // Code may set a position beyond the range: 1.1 is kept as given and moves the content 2200
    // px.
    scroll->SetHorizontalNormalizedPosition(1.1f);  // one step past the end
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.1f);
    EXPECT_NEAR(leftEdge(), 460 - 2200, 1e-3f);

    // Press on a button inside and drag: the view scrolls and the button is not clicked.
    scroll->SetHorizontalNormalizedPosition(0);
    // Lets the interface settle after the jump before the item's screen position is asked for and
    // pressed.
    tw.Step();
    Vec2 item = *UiInput::ScreenPositionOf(*tw->FindByPath("Canvas/View/Content/Item"));
    ui.Down(item);
    ui.Move(item + Vec2(-100, 0));
    // Moves are given from the point of the press, so the drag totals 500 px to the left. Out of
    // 2000 px of travel that is the 0.25 expected below.
    ui.Move(item + Vec2(-500, 0));
    ui.Up();
    ui.Run();
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-4f);
    // The item has moved with the content, so its position has to be looked up again. A press
    // without a drag still clicks it.
    ui.Click(*UiInput::ScreenPositionOf(*tw->FindByPath("Canvas/View/Content/Item")));
    EXPECT_EQ(log, (std::vector<std::string>{"Item.click"}));
}

TEST(UiRegistry, ComponentsExposeTheirFieldsAndActions) {
    // Scene data reaches components by these names, so renaming one in the registration breaks
    // existing scenes. Only presence is checked; a type may register more than is listed here.
    struct Case {
        const char* type;
        std::vector<const char*> fields, actions;
    } cases[] = {
        {"UiRect", {"anchorMin", "anchorMax", "pivot", "sizeDelta"}, {}},
        {"Canvas", {"sortOrder"}, {}},
        {"Image", {"sprite", "color", "raycastTarget", "fillMethod", "fillAmount", "preserveAspect"}, {}},
        {"RawImage", {"texture", "color", "raycastTarget", "uvRect"}, {}},
        {"Text", {"text", "font", "fontSize", "color", "alignment", "wrap", "richText"}, {}},
        {"Button", {"interactable", "targetGraphic", "normalColor", "onClick"}, {"SetInteractable", "Click"}},
        {"Slider",
         {"minValue", "maxValue", "wholeNumbers", "value", "fillRect", "handleRect", "onValueChanged"},
         {"SetValue"}},
        {"Toggle", {"isOn", "graphic", "onValueChanged"}, {"SetIsOn", "SetInteractable"}},
        {"ScrollRect", {"content", "viewport", "horizontal", "vertical"}, {}},
        {"LayoutGroup",
         {"kind", "spacing", "cellSize", "constraintCount", "padding", "controlChildSize"},
         {}},
        {"ContentSizeFitter", {"horizontalFit", "verticalFit"}, {}},
        {"Animator", {"states", "transitions", "realTime"}, {"SetTrigger", "Play"}},
        {"Animation", {"clips", "playAutomatically", "realTime"}, {"Play"}},
    };
    for (auto& c : cases) {
        const TypeInfo* t = Registry::Find(c.type);
        // Ends the test here, because the lookups below go through this pointer.
        ASSERT_NE(t, nullptr) << c.type;
        for (auto* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
        for (auto* a : c.actions) EXPECT_NE(t->FindAction(a), nullptr) << c.type << "." << a;
    }
}

}  // namespace

namespace {

TEST(ScriptedClick, ClickPathPressesTheElementWhereItIsDrawn) {
    // The process id in the name keeps test runs going on at the same time from sharing a script.
    auto script =
        std::filesystem::temp_directory_path() / ("ui-click-" + std::to_string(::getpid()) + ".txt");
    // Each command line has a time in seconds, an action and an entity path. The stream is a
    // temporary, so the file is complete and closed before the world is created with it.
    std::ofstream(script) << "# press the corner button, then the centred one\n0.05 click Canvas/Corner\n0.2 "
                             "click Canvas/Middle\n";
    Options options;
    options.inputFile = script.string();
    TestWorld tw(options);
    ui_test::UiScene ui(tw);
    std::vector<std::string> clicks;
    // Has to come after UiScene, whose constructor sets 1920x1080, and before Load, which lays out
    // the canvas. Corner at (1800, 1000) is then drawn near (1200, 667) on the screen, so a click
    // at its unscaled canvas position would miss it.
    Input::SetScreenSize(1280, 720);  // drawn at 2/3 scale: the script still finds them
    ui.Load([&](World&) {
        for (auto [name, centre] : {std::pair{"Corner", Vec2(1800, 1000)}, {"Middle", Vec2(960, 540)}}) {
            auto& b = ui.Element(name, centre, {100, 100}).AddComponent<Button>();
            b.onClick.AddListener([&clicks, n = std::string(name)] { clicks.push_back(n); });
        }
    });
    // Runs well past the second command at 0.2 s, leaving frames for its press and release.
    tw.StepSeconds(0.5);
    std::filesystem::remove(script);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Corner", "Middle"}));
}

}  // namespace
