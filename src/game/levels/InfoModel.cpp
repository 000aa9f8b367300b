/*
 * Labels a popup entry from its chapter number, so that chapter 3 reads "Chapter 3", and names the
 * fields its record carries.
 */
#include "game/levels/InfoModel.h"

#include "engine/core/Text.h"
#include "engine/render/Sprite.h"

namespace game {

void InfoModel::UpdateChapterName() {
    chapterName = "Chapter " + engine::text::IntToText(chapterNo);
}

void InfoModel::Reflect(engine::RecordBuilder<InfoModel>& r) {
    r.Field("chapterName", &InfoModel::chapterName);
    r.Field("chapterNo", &InfoModel::chapterNo);
    r.Field("message", &InfoModel::message);
    r.Field("sprite", &InfoModel::sprite);
}

}  // namespace game
