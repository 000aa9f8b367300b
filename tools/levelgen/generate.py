#!/usr/bin/env python3
"""Writes the campaign scenes: the 36 level scenes from level_template.json and the goal table,
and the campaign map (scene "Level1") from the goal table and the chapter unlock conditions
(chapter_unlock_conditions.json here).

Run by hand from the repository root after changing the template or the tables:

    python3 tools/levelgen/generate.py

The written files are committed, so the scenes can be read without running this.
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_template.json")
# Written into the campaign map's scene data, which is what the game reads.
UNLOCK_CONDITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chapter_unlock_conditions.json")

CHAPTERS = 3
LEVELS = 12

# What changes with the chapter: the background and the fruit thrown.
CHAPTER_LOOK = {
    1: {"background": "art/bg/chapter1.png",
        "fruits": ["apple", "orange", "banana", "watermelon", "strawberry", "lemon"]},
    2: {"background": "art/bg/chapter2.png",
        "fruits": ["tomato", "carrot", "aubergine", "pepper", "cucumber", "plum"]},
    3: {"background": "art/bg/chapter3.png",
        "fruits": ["pineapple", "coconut", "kiwi", "mango", "dragonfruit", "peach"]},
}


# How hard the launcher and the goal keeper press, rising level by level through the campaign:
# the combo window shrinks from 1.0 s to 0.6 s and the launch line widens from 4 to 6 units
# either side (fruit further apart ask more of the blade). The chapters' fruit themselves fly
# slower in chapter 1 and faster in chapter 3 (their templates' mass and gravity keep the arc).
def pressure(c, l):
    step = (LEVELS * (c - 1) + l - 1) / (CHAPTERS * LEVELS - 1)
    return {"COMBO_TIMER": round(1.0 - 0.4 * step, 2), "MAX_X": round(4.0 + 2.0 * step, 2)}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def stamp(node, values, fruits):
    """A copy of the template with ${NAME} replaced; a list entry "${FRUITS}" becomes the fruit list,
    and a text that is a placeholder alone for a number becomes that number."""
    if isinstance(node, dict):
        return {k: stamp(v, values, fruits) for k, v in node.items()}
    if isinstance(node, list):
        out = []
        for item in node:
            if item == "${FRUITS}":
                out.extend("@templates/fruit_" + f for f in fruits)
            else:
                out.append(stamp(item, values, fruits))
        return out
    if isinstance(node, str):
        alone = re.fullmatch(r"\$\{(\w+)\}", node)
        if alone and isinstance(values.get(alone.group(1)), (int, float)):
            return values[alone.group(1)]
        for key, value in values.items():
            node = node.replace("${" + key + "}", str(value))
        if "${" in node:
            raise SystemExit("unknown placeholder in template: " + node)
        return node
    return node


def goal_table():
    table = load(os.path.join(CONTENT, "data", "level_objectives.json"))["levelObjectives"]
    goals = {(o["chapterNo"], o["levelNo"]): o for o in table}
    for c in range(1, CHAPTERS + 1):
        for l in range(1, LEVELS + 1):
            if (c, l) not in goals:
                raise SystemExit(f"the goal table has no entry for chapter {c} level {l}")
    return goals


def write_levels(goals):
    template = load(TEMPLATE)
    for c in range(1, CHAPTERS + 1):
        look = CHAPTER_LOOK[c]
        for l in range(1, LEVELS + 1):
            g = goals[(c, l)]
            values = {"SCENE": f"Level{c}-{l}", "CHAPTER": c, "LEVEL": l, "BACKGROUND": look["background"],
                      "COMBO": g["comboRequired"], "SCORE": g["scoreRequired"], "XP": g["xpRequired"],
                      **pressure(c, l)}
            write(os.path.join(CONTENT, "scenes", f"Level{c}-{l}.json"), stamp(template, values, look["fruits"]))


# ---- the campaign map


def rect(amin, amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "position": list(pos), "size": list(size)}


def image(sprite, color=None, raycast=None):
    fields = {"sprite": "asset:" + sprite}
    if color:
        fields["color"] = color
    if raycast is not None:
        fields["raycastTarget"] = raycast
    return {"type": "Image", "fields": fields}


def text(value, size, color="#FFFFFF", outline=0):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": 4}
    if outline:
        # Over the map itself, not a panel: outlined to stay readable.
        fields["outlineWidth"] = outline
    return {"type": "Text", "fields": fields}


def label(name, value, size, r, color="#FFFFFF", outline=0):
    return {"name": name, "rect": r, "components": [text(value, size, color, outline)]}


def button(name, caption, actions, r, sprite="art/ui/button.png", font=44, children=(),
           caption_rect=None, caption_color="#FFFFFF"):
    kids = [label("Label", caption, font, caption_rect or rect((0, 0), (1, 1), size=(0, 0)),
                  caption_color)] + list(children)
    return {"name": name, "rect": r,
            "components": [image(sprite), {"type": "Button", "fields": {"onClick": actions}}],
            "children": kids}


def level_action(c, l):
    # The menu's loaders: Level1..Level12 for the first chapter, Level2_N and Level3_N after.
    return {"target": "#MapActions:MainMenu", "method": f"Level{l}" if c == 1 else f"Level{c}_{l}"}


# The map's scene-changing buttons click first, on the scene's root click sound.
CLICK = {"target": "#ClickSound:PlaySound", "method": "buttonSoundVFX"}
CLICK_SOUND = {"name": "ClickSound",
               "components": [{"type": "AudioSource", "fields": {"clip": "asset:audio/click.wav"}},
                              {"type": "PlaySound", "fields": {"buttonVFX": "#ClickSound:AudioSource"}}]}


# The chapter greetings: shown once per chapter, for the highest chapter open.
POPUP_MESSAGES = {
    1: "Bienvenue, apprenti ! Tranche les fruits, évite les bombes.",
    2: "Chapitre 2 : les légumes contre-attaquent !",
    3: "Chapitre 3 : le verger exotique t'attend !",
}


def chapter_popup():
    """The popup's own canvas (hidden; the manager shows it) and the manager that runs it.

    The panel hangs from the top-right corner and rests off screen to the right; the manager
    slides it in to that corner, above the level panels and clear of every button."""
    panel = {"name": "InfoPanel", "rect": rect((1, 1), pivot=(1, 1), pos=(1493, -20), size=(700, 160)),
             "components": [image("art/ui/panel_dark.png", raycast=False)],
             "children": [{"name": "Avatar", "rect": rect((0, 0.5), pos=(80, 0), size=(130, 130)),
                           "components": [image("art/story/popup_ch1.png", raycast=False)]},
                          {"name": "Message", "rect": rect((0, 0.5), pivot=(0, 0.5), pos=(160, 0), size=(520, 140)),
                           "components": [{"type": "Text", "fields": {"text": "", "fontSize": 30, "color": "#FFFFFF",
                                                                      "alignment": 3}}]}]}
    canvas = {"name": "InfoCanvas", "active": False,
              "components": [{"type": "Canvas", "fields": {"sortOrder": 3}}], "children": [panel]}
    models = [{"chapterName": f"Chapter {c}", "chapterNo": c, "message": POPUP_MESSAGES[c],
               "sprite": f"asset:art/story/popup_ch{c}.png"} for c in range(1, CHAPTERS + 1)]
    manager = {"name": "InfoPopUp", "components": [{"type": "InfoPopUpManager", "fields": {
        "messageSpeed": 30, "infoModels": models, "avatarImage": "#InfoCanvas/InfoPanel/Avatar:Image",
        "messageText": "#InfoCanvas/InfoPanel/Message:Text", "infoCanvas": "#InfoCanvas",
        "infoPanel": "#InfoCanvas/InfoPanel:UiRect"}}]}
    return [canvas, manager]


def landscapes():
    """A carousel over the map's backdrop: the background chosen for the map first, then two of
    the chapters' landscapes, paged with two arrows; a slowly turning ray burst above it also puts
    time back to 1 when the map is entered."""
    pictures = [{"name": f"Chapter{c}", "active": False, "transform": {"position": [0, 0, 4]},
                 "components": [{"type": "SpriteRenderer", "fields": {"sprite": f"asset:art/bg/chapter{c}.png",
                                                                      "drawnSize": [17.8, 10], "sortingLayer": -10,
                                                                      "orderInLayer": 1}},
                                {"type": "ScaleBackground", "fields": {"isAspectRatio": True}}]}
                for c in (1, 2)]
    return [{"name": "Landscapes", "components": [{"type": "Switch", "fields": {
                "background": ["#Background", "#Landscapes/Chapter1", "#Landscapes/Chapter2"]}}],
             "children": pictures},
            {"name": "Rays", "transform": {"position": [-5.6, 3.2, 3]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "asset:art/decor/rays.png", "drawnSize": [7, 7],
                                                                  "sortingLayer": -9, "color": [1, 1, 0.8, 0.3]}},
                            {"type": "Rotation", "fields": {"rotationSpeed": 6}}]}]


def landscape_buttons():
    step = lambda name, caption, x: button(name, caption, [{"target": "#Landscapes:Switch", "method": name}],
                                           rect((0, 0), pos=(x, 90), size=(140, 100)), font=52)
    return [step("Previous", "◀", 160), step("Next", "▶", 440)]


def lock_hint(c, unlock):
    """Under a locked chapter's caption, what opens it; written from the map's own unlock
    conditions at run time and hidden once the chapter is open."""
    if not any(u["chapterNumber"] == c for u in unlock):
        return []
    return [{"name": "LockHint", "rect": rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(-120, 12), size=(-260, 66)),
             "components": [{"type": "Text", "fields": {"text": "", "fontSize": 25, "color": "#FFFFFF",
                                                        "alignment": 4, "raycastTarget": False}},
                            {"type": "ChapterLockHint", "fields": {
                                "levelManager": "#LevelManager:LevelManager", "chapterNumber": c,
                                "hintText": f"#Canvas/Chapter{c}Button/LockHint:Text"}}]}]


def write_map():
    unlock = load(UNLOCK_CONDITIONS)["chapterUnlockConditions"]
    chapter_buttons, panels, records = [], [], []
    for c in range(1, CHAPTERS + 1):
        others = [{"target": f"#Canvas/Chapter{o}Levels", "method": "SetActive", "arg": False}
                  for o in range(1, CHAPTERS + 1) if o != c]
        chapter_buttons.append(button(f"Chapter{c}Button", f"Chapitre {c}", others,
                                      rect((0, 0.5), pos=(340, 270 - 270 * (c - 1)), size=(600, 240)),
                                      font=52,
                                      # The caption keeps to the left: a locked chapter's lock
                                      # stands in the right part.
                                      caption_rect=rect((0, 0), (1, 1), pos=(-120, 0), size=(-240, 0)),
                                      children=lock_hint(c, unlock)))
        levels = []
        for l in range(1, LEVELS + 1):
            row, col = (l - 1) // 4, (l - 1) % 4
            stars = [{"name": f"WinStar{n}", "active": False,
                      "rect": rect((0.5, 0), pos=(-40 + 40 * (n - 1), 22), size=(36, 36)),
                      "components": [image("art/ui/star_small.png", raycast=False)]} for n in (1, 2, 3)]
            levels.append(button(f"Level{c}-{l}Button", str(l), [CLICK, level_action(c, l)],
                                 rect((0.5, 0.5), pos=(-270 + 180 * col, 150 - 190 * row), size=(150, 150)),
                                 sprite="art/ui/button_round_white.png", font=56, children=stars,
                                 caption_color="#5D2E0C"))
        panels.append({"name": f"Chapter{c}Levels", "active": False,
                       "rect": rect((0.5, 0.5), pos=(260, -20), size=(900, 760)),
                       "components": [image("art/ui/panel_dark.png")],
                       "children": [label("Title", f"Chapitre {c}", 56, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(600, 80)),
                                          "#FFD34A"),
                                    {"name": "Levels", "rect": rect((0.5, 0.5), pos=(0, -40), size=(760, 640)),
                                     "children": levels}]})
        records.append({"chapterButton": f"#Canvas/Chapter{c}Button:Button",
                        "levelParent": f"#Canvas/Chapter{c}Levels",
                        "levelButtons": [f"#Canvas/Chapter{c}Levels/Levels/Level{c}-{l}Button:Button"
                                         for l in range(1, LEVELS + 1)]})
    scene = {"entities": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
        {"name": "Background", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "asset:art/bg/map.png", "drawnSize": [17.8, 10],
                                                             "sortingLayer": -10}},
                        {"type": "ScaleBackground", "fields": {"isAspectRatio": True}}]},
        # The background chosen for the map in the skin inventory.
        {"name": "BackNLogo",
         "components": [{"type": "BackNLogoManager", "fields": {"backgroundImage": "#Background:SpriteRenderer"}}]},
    ] + landscapes() + [
        {"name": "MapActions", "components": [{"type": "MainMenu"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [label("Title", "Campagne", 72, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(900, 110)), "#FFD34A",
                            outline=3),
                      button("Retour", "Retour", [CLICK, {"target": "#MapActions:MainMenu", "method": "GoToMainMenu"}],
                             rect((0, 1), pivot=(0, 1), pos=(40, -40), size=(280, 100)))]
         + chapter_buttons + landscape_buttons() + panels},
        # Enabled at load: the map opens chapters and levels each time it is enabled.
        {"name": "LevelManager", "components": [{"type": "LevelManager", "fields": {
            "lockImage": "@templates/lock_image", "chapterButtons": records, "chapterUnlockConditions": unlock}}]},
        # After the manager: a chapter it opens on this visit is greeted at once.
    ] + chapter_popup() + [CLICK_SOUND]}
    write(os.path.join(CONTENT, "scenes", "Level1.json"), scene)


def main():
    goals = goal_table()
    write_levels(goals)
    write_map()
    print(f"wrote {CHAPTERS * LEVELS} levels and the campaign map")


if __name__ == "__main__":
    main()
