/*
 * Plays a panel's entrance each time it is enabled. OnEnable builds one sequence: the background
 * fades in while EnterGroup slides the two groups to their homes, then the right-hand element
 * follows.
 */
#include "game/presentation/AnimatePanel.h"

#include "engine/core/Tween.h"

namespace game {

namespace {
constexpr float kBackgroundAlpha = 235.0f / 255.0f;
constexpr float kFadeDuration = 0.5f;
constexpr float kMoveDuration = 1.0f;
constexpr float kTopRise = 500;
constexpr float kBottomDrop = 150;
constexpr float kRightShift = 600;
}  // namespace

ENGINE_REGISTER_COMPONENT(AnimatePanel) {
    t.Field("panelBg", &AnimatePanel::panelBg);
    t.Field("topToBottomElements", &AnimatePanel::topToBottomElements);
    t.Field("bottomToTopElements", &AnimatePanel::bottomToTopElements);
    t.Field("rightToLeftElement", &AnimatePanel::rightToLeftElement);
}

void AnimatePanel::OnEnable() {
    if (panelBg) panelBg->color.a = 0;

    auto sequence = engine::Tweens::NewSequence();
    // Unscaled, so the entrance also plays while the time scale is 0.
    sequence->SetUnscaled(true);

    // The background fade opens the timeline; the group moves are joined to it.
    engine::Ref<engine::Image> bg = panelBg;
    // The callbacks run after OnEnable has returned, so they hold their own reference and test it
    // at each use.
    auto fade = engine::Tweens::DoFade([bg] { return bg ? bg->color : engine::Color::White(); },
                                       [bg](engine::Color c) {
                                           if (bg) bg->color = c;
                                       },
                                       kBackgroundAlpha, kFadeDuration);
    fade->SetEase(engine::Ease::Linear);
    sequence->Append(fade);

    EnterGroup(*sequence, topToBottomElements, _topToBottomElementsPositions, {0, kTopRise, 0});
    EnterGroup(*sequence, bottomToTopElements, _bottomToTopElementsPositions, {0, -kBottomDrop, 0});

    if (rightToLeftElement) {
        engine::Transform& right = rightToLeftElement->GetTransform();
        _rightToLeftElementPosition = right.Position();
        // Starts 600 units to the right of its place and is moved back to it.
        right.SetPosition(_rightToLeftElementPosition + engine::Vec3(kRightShift, 0, 0));
        sequence->Append(engine::Tweens::DoMove(right, _rightToLeftElementPosition, kMoveDuration));
    }
}

// Stacks the group at its first element's position plus the offset, then spreads it out to the
// homes. With the first element at y 100 and an offset of 500, all start at y 600.
void AnimatePanel::EnterGroup(engine::Sequence& sequence,
                              const std::vector<engine::Ref<engine::Entity>>& group,
                              std::vector<engine::Vec3>& homes, engine::Vec3 offset) {
    // Homes are recorded once, so a later enable cannot take a half-finished move for a home. A
    // missing element gets a placeholder to keep the indexes matched.
    if (homes.empty())
        for (const auto& element : group)
            homes.push_back(element ? element->GetTransform().Position() : engine::Vec3(0));
    if (group.empty() || !group[0]) return;

    engine::Vec3 stacked = group[0]->GetTransform().Position() + offset;
    for (const auto& element : group)
        if (element) element->GetTransform().SetPosition(stacked);
    for (size_t i = 0; i < group.size() && i < homes.size(); ++i)
        if (group[i])
            sequence.Join(engine::Tweens::DoMove(group[i]->GetTransform(), homes[i], kMoveDuration));
}

}  // namespace game
