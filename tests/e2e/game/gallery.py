"""Every screen in every state a player can reach, as scripted runs of the binary.

`make screens` renders each state in each language into out/screens/LANG/NAME.png; the
layout test runs the same states with a `layout` line instead of a shot. A state is a
start scene, a save, a script that reaches the state, and the resources it needs.
"""
import concurrent.futures
import json
import os

import harness
import test_results

EPOCH = harness.EPOCH
LANGUAGES = ("BR", "ES", "FR", "IT", "US")
SPLASH = "wait 310\n"      # four seconds of logo and the fade
SETTLED = "wait 40\n"      # past every screen's tap guard and entry fade
GUARD = "wait 40\n"        # the match takes keys after 20 frames
TO_RESULT = "wait 200\n"   # the closing pause and the fade
TO_BUTTON = "wait 60\n"    # the result's button shows after 700 ms

# Every category of the small fixture has words made of A and B (won by "a", "b") and one
# single-word category, so wins and losses are known whatever is drawn.
WIN = "key a\nkey b\n"
MISSES = "".join("key %s\n" % k for k in "cdghij")


def content(code):
    with open(os.path.join(harness.SOURCE, "data", "json", "categorias", code,
                           "categorias.json"), encoding="utf-8") as f:
        index = json.load(f)["categories"]
    words = {}
    for c in index:
        with open(os.path.join(harness.SOURCE, "data", "json", "categorias", code,
                               c["file"] + ".json"), encoding="utf-8") as f:
            words[c["file"]] = json.load(f)
    return index, words


def longest(code):
    """The longest category name and the longest word of a language's content."""
    index, words = content(code)
    name = max((c["name"] for c in index), key=len)
    word = max((w for ws in words.values() for w in ws), key=len)
    return name, word


def small_fixture():
    cats = {}
    for code in LANGUAGES:
        name, _ = longest(code)
        cats[code] = [(name, "pairs", ["AB", "BA"]), ("Single", "single", ["AB"])]
    return cats


def long_fixture():
    """The longest word under a name longer than any of the content: two names joined."""
    cats = {}
    for code in LANGUAGES:
        index, _ = content(code)
        names = sorted((c["name"] for c in index), key=len)
        _, word = longest(code)
        cats[code] = [(names[-1] + " & " + names[-2], "longest", [word]),
                      (names[-1], "second", [word])]
    return cats


def player(code, **fields):
    save = {"languageSelected": code, "language": code, "privacyPolicy": True, "version": "",
            "timerRecover": EPOCH, "idCategory": 1, "money": 200}
    save.update(fields)
    return save


def level_record(code, **fields):
    return {code: dict({"level": {"id": 0, "count": 4, "destino": 5}}, **fields)}


class State:
    def __init__(self, name, scene=None, script="", save=None, fixture=None, extra=(),
                 server=None, platform=None, frames_after=3, documents=None, env=None):
        self.name = name
        self.scene = scene
        self.script = script
        self.save = save or (lambda code: player(code))
        self.fixture = fixture  # None: the real content; "small" or "long"
        self.extra = tuple(extra)
        self.server = server    # "policy": a local policy page server
        self.platform = platform
        self.frames_after = frames_after
        self.documents = documents  # code -> {file name: text} laid out beside the save
        self.env = env or {}        # variables the run adds to its environment


# The player's own words: a list with a bad line or two, long enough for two pages.
MY_WORDS = lambda code: {"my-words-%s.txt" % code: "gato\nx\nbola de neve\nr2d2\nguarda-chuva\n"
                         "sol\nlua\nestrela\nbem-te-vi\n"}
TO_MY_WORDS = SETTLED + "key right\nwait 90\nkey right\nwait 90\n"  # past the two of "small"
TWO_PLAYERS = "wait 40\ntap 320 760\nwait 60\n" + "key o\nkey v\nkey o\n"
TO_HAND_OVER = TWO_PLAYERS + "tap 535 470\nwait 5\ntap 565 662\nwait 60\n"
TO_DUEL = TO_HAND_OVER + "tap 320 760\nwait 60\n"

# Switches on, Speak among them: a run with a speaker (QUENDO_SPEECH=trace) offers it.
ACCESSIBILITY_ON = dict(
    documents=lambda code: {"accessibility.json":
                            '{"reducedMotion": true, "keyMarks": true, "speak": true}'},
    env={"QUENDO_SPEECH": "trace"})

KEY_MARKS = lambda code: {"accessibility.json": '{"keyMarks": true}'}
PHONE = dict(platform="android", extra=("--ads", "loaded"))
PHONE_EMPTY = dict(platform="android", extra=("--ads", "empty"))

STATES = [
    State("splash", None, "wait 150\n", save=lambda c: player(c, privacyPolicy=False)),
    State("language", "gameLanguageSelector", SETTLED),
    State("privacy-loading", "gamePrivacityPolice", "wait 20\n", server="policy",
          extra=("--online",)),
    State("privacy-online", "gamePrivacityPolice", "wait 200\n", server="policy",
          extra=("--online",)),
    State("privacy-offline", "gamePrivacityPolice", "wait 200\n", extra=("--offline",)),
    State("title", "gameTitle", "wait 60\n"),
    State("settings", "gameSettings", SETTLED),
    State("settings-notifications-off", "gameSettings", SETTLED + "tap 100 755\nwait 5\n"),
    State("statistics", "gameStatus", SETTLED),
    State("rating", "goToRating", SETTLED),
    State("category", "gameCategory", SETTLED),
    State("category-long", "gameCategory", SETTLED, fixture="long"),
    State("category-locked", "gameCategory", SETTLED + "tap 598 466\nwait 80\n",
          save=lambda c: player(c, cadeado=0), fixture="small"),
    State("alert-no-keys", "gameCategory", SETTLED + "tap 598 466\nwait 80\n"
          "press 320 445\nwait 2\nrelease 320 445\nwait 5\n",
          save=lambda c: player(c, cadeado=0), fixture="small"),
    State("alert-no-lives", "gameCategory", SETTLED + "tap 200 300\nwait 5\n",
          save=lambda c: player(c, life=0), fixture="small"),
    State("alert-reset", "gameCategory", SETTLED + "tap 200 300\nwait 5\n",
          save=lambda c: player(c, linguagem={c: {"check": [[1, 1], [0]]}}), fixture="small"),
    State("match", "gamePlay", GUARD, fixture="small"),
    State("match-long", "gamePlay", GUARD, fixture="long"),
    State("match-hints", "gamePlay", GUARD + "tap 448 248\nwait 30\n", fixture="small",
          save=lambda c: player(c, allLetter=3, allWord=2, allTimer=1)),
    State("match-hint-letter", "gamePlay", GUARD + "tap 448 248\nwait 30\ntap 572 362\n"
          "wait 30\n", fixture="long", save=lambda c: player(c, allLetter=3)),
    State("match-hint-clock", "gamePlay", GUARD + "tap 448 248\nwait 30\ntap 572 558\n"
          "wait 30\n", fixture="small", save=lambda c: player(c, allTimer=2)),
    State("match-hint-word", "gamePlay", GUARD + "tap 448 248\nwait 30\ntap 572 460\n"
          "wait 60\n", fixture="long", save=lambda c: player(c, allWord=2)),
    # Key marks on: a tick on the right key, crosses on the wrong ones.
    State("match-key-marks", "gamePlay", GUARD + "key a\nkey c\nkey d\nwait 5\n",
          fixture="small", documents=KEY_MARKS),
    State("match-leave", "gamePlay", GUARD + "key a\nwait 5\nkey back\nwait 20\n",
          fixture="small"),
    State("win", "gamePlay", GUARD + WIN + TO_RESULT + TO_BUTTON, fixture="small"),
    State("loss", "gamePlay", GUARD + MISSES + TO_RESULT + TO_BUTTON, fixture="long",
          save=lambda c: player(c, life=3)),
    State("time-out", "gamePlay", "wait 3900\n" + TO_RESULT + TO_BUTTON, fixture="long"),
    # The board's own beat, half a second into the closing pause.
    State("win-board", "gamePlay", GUARD + "key c\n" + WIN + "wait 30\n", fixture="small"),
    State("loss-board", "gamePlay", GUARD + "key a\n" + MISSES + "wait 40\n", fixture="small"),
    State("time-out-board", "gamePlay", GUARD + "key a\nwait 3630\n", fixture="long"),
    State("level-up", "gamePlay", GUARD + WIN + TO_RESULT + "key back\nwait 90\n",
          fixture="small", save=lambda c: player(c, linguagem=level_record(c))),
    State("cleared", "gameClearCategory", "wait 90\n", fixture="small",
          save=lambda c: player(c, idCategory=2,
                                linguagem={c: {"check": [[0, 0], [1]], "textTrofeu": [0, 3]}})),
    State("shop", "gameShop", SETTLED),
    State("shop-no-coins", "gameShop", SETTLED, save=lambda c: player(c, money=0)),
    State("shop-no-coins-tap", "gameShop", SETTLED + "tap 100 292\nwait 5\n",
          save=lambda c: player(c, money=0)),
    State("shop-video-offer", "gameShop", SETTLED + "tap 100 292\nwait 5\n",
          save=lambda c: player(c, money=0), **PHONE),
    State("shop-no-video", "gameShop", SETTLED + "tap 100 292\nwait 5\n",
          save=lambda c: player(c, money=0), **PHONE_EMPTY),
    State("shop-full-lives", "gameShop", SETTLED + "tap 100 804\nwait 5\n"),
    State("shop-countdown", "gameShop", SETTLED, save=lambda c: player(c, life=0, money=0)),
    State("characters", "gameShopPerson", SETTLED, save=lambda c: player(c, money=5000)),
    State("characters-no-coins", "gameShopPerson", SETTLED + "tap 320 335\nwait 5\n",
          save=lambda c: player(c, money=0)),
    State("lobby", "gameMiniPuzzleOpen", SETTLED,
          save=lambda c: player(c, kmPercorrido=60, kmPercorridoUltimoJogo=40)),
    State("lobby-flags", "gameMiniPuzzleOpen", SETTLED,
          save=lambda c: player(c, kmPercorrido=350, kmPercorridoUltimoJogo=350, lastCheckPoint=3)),
    State("race-start", "gameMiniPuzzle", "wait 25\n", fixture="small", extra=("--offline",)),
    State("race-solve", "gameMiniPuzzle", "wait 25\n" + WIN + "wait 30\n", fixture="small",
          extra=("--offline",)),
    State("race-leave", "gameMiniPuzzle", "wait 25\nkey back\nwait 10\n", fixture="small",
          extra=("--offline",)),
    State("race-time-out", "gameMiniPuzzle", "wait 3700\n", fixture="long",
          extra=("--offline",)),
    State("reward-lives", None, SPLASH + "wait 90\n",
          extra=("--launch-notification", json.dumps({"action": "restoreLifes"}))),
    State("reward-words", None, SPLASH + "wait 90\n",
          extra=("--launch-notification", json.dumps({"action": "2words", "value": 2}))),
    State("reward-coins", None, SPLASH + "wait 90\n",
          extra=("--launch-notification", json.dumps({"action": "getCoins", "value": 500}))),
    State("my-words-empty", "gameCategory", TO_MY_WORDS, fixture="small"),
    State("my-words-from-title", "gameTitle", "wait 40\ntap 535 838\nwait 60\n",
          documents=MY_WORDS),
    State("my-words-page", "gameCategory", TO_MY_WORDS, fixture="small", documents=MY_WORDS),
    State("my-words-editor-empty", "gameMyWords", SETTLED),
    State("my-words-editor", "gameMyWords", SETTLED, documents=MY_WORDS),
    State("my-words-refused", "gameMyWords", SETTLED + "key g\nkey a\nkey t\nkey o\n"
          "tap 565 662\nwait 5\n", documents=MY_WORDS),
    State("my-words-page-2", "gameMyWords", SETTLED + "tap 550 576\nwait 5\n",
          documents=MY_WORDS),
    State("my-words-match", "gamePlay", GUARD, fixture="small", documents=MY_WORDS,
          save=lambda c: player(c, idCategory=3)),
    State("two-players", "gameTwoPlayers", SETTLED),
    State("two-players-name", "gameTwoPlayers", SETTLED + "tap 175 380\nwait 60\n"
          "key a\nkey n\nkey a\n"),
    State("two-players-secret", "gameTwoPlayers", TWO_PLAYERS + "tap 535 470\nwait 5\n"),
    State("two-players-refused", "gameTwoPlayers", "wait 40\ntap 320 760\nwait 60\nkey x\n"
          "tap 565 662\nwait 5\n"),
    State("two-players-hand-over", "gameTwoPlayers", TO_HAND_OVER),
    State("two-players-match", "gameTwoPlayers", TO_DUEL + GUARD + "key o\n"),
    State("two-players-result", "gameTwoPlayers", TO_DUEL + GUARD + MISSES + TO_RESULT),
    State("accessibility", "gameAccessibility", SETTLED),
    State("accessibility-on", "gameAccessibility", SETTLED, **ACCESSIBILITY_ON),
    State("accessibility-focus", "gameAccessibility",
          SETTLED + "key down\nwait 2\nkey down\nwait 5\n", **ACCESSIBILITY_ON),
    State("banner", "gamePlay", GUARD + WIN + TO_RESULT + TO_BUTTON + "tap 320 770\nwait 120\n",
          fixture="small", server="banner", extra=("--online",),
          save=lambda c: player(c, **test_results.DUE_HOUSE_BANNER)),
]


def high_contrast(state):
    """The state with the high-contrast look chosen (its options file beside the save)."""
    def documents(code):
        files = dict(state.documents(code) if state.documents else {})
        files["accessibility.json"] = json.dumps({"highContrast": True})
        return files
    return State(state.name + "-hc", state.scene, state.script, save=state.save,
                 fixture=state.fixture, extra=state.extra, server=state.server,
                 platform=state.platform, frames_after=state.frames_after, documents=documents)


# The busy screens (texts over the meadow, the sea, wood and pictures) with the
# high-contrast look on: `tools/screens --high-contrast` adds them to the gallery.
HIGH_CONTRAST_STATES = [high_contrast(s) for s in STATES if s.name in (
    "title", "settings", "statistics", "category", "category-locked", "match", "match-hints",
    "win", "loss", "level-up", "cleared", "shop", "characters", "lobby", "race-start",
    "my-words-page", "my-words-editor", "two-players", "two-players-hand-over")]

class PolicyServer(harness.LoopbackServer):
    """One local policy page server for a whole gallery run."""

    def __init__(self):
        body = ("<html><body><h1>Privacy</h1><p>%s</p></body></html>"
                % ("Your progress stays on this phone. " * 12)).encode()
        super().__init__(lambda path: (200, {"Content-Type": "text/html"}, body))


def run_state(state, code, tail, servers):
    """Runs one state in one language with `tail` (a shot or a layout line) at its end."""
    box = harness.Sandbox()
    try:
        if state.fixture == "small":
            box.fixture_resources(small_fixture())
        elif state.fixture == "long":
            box.fixture_resources(long_fixture())
        box.write_save(state.save(code))
        for name, text in (state.documents(code) if state.documents else {}).items():
            with open(os.path.join(box.documents, name), "w", encoding="utf-8") as f:
                f.write(text)
        extra = list(state.extra)
        if state.server:
            extra += ["--server", servers[state.server].url]
        script = state.script + tail + "wait %d\n" % state.frames_after
        return box.run(script, start_scene=state.scene, platform=state.platform, extra=extra,
                       env=box.env(**state.env) if state.env else None)
    finally:
        box.cleanup()


def run_all(tail_for, jobs=None, languages=LANGUAGES, states=None):
    """{(state name, language): Run} for every state and language, in parallel."""
    servers = {"policy": PolicyServer(), "banner": test_results.BannerServer(test_results.RECORD)}
    try:
        work = [(s, c) for s in (states or STATES) for c in languages]
        with concurrent.futures.ThreadPoolExecutor(jobs or os.cpu_count()) as pool:
            runs = pool.map(lambda sc: run_state(sc[0], sc[1], tail_for(sc[0], sc[1]), servers),
                            work)
            return {(s.name, c): r for (s, c), r in zip(work, runs)}
    finally:
        for server in servers.values():
            server.stop()
