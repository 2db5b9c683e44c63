// The accessible layer beside the canvas: what the game tells a screen reader (the screen's
// name, the focused button's label, announcements) kept in elements a reader finds, off
// screen for the eye. Polite news waits for the reader; an alert interrupts it. The game
// calls window.qhA11y.publish(kind, text) (engine/platform/accessibility_web.cpp).
"use strict";
(() => {
  const hidden = "position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;" +
                 "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;";
  const layer = document.createElement("div");
  layer.id = "qh-a11y";
  layer.setAttribute("style", hidden);
  const screen = document.createElement("h1");
  const focus = document.createElement("p");
  const polite = document.createElement("div");
  polite.setAttribute("role", "status");
  polite.setAttribute("aria-live", "polite");
  const assertive = document.createElement("div");
  assertive.setAttribute("role", "alert");
  assertive.setAttribute("aria-live", "assertive");
  layer.append(screen, focus, polite, assertive);

  // A live region speaks what changes in it: the same words twice are made new by clearing
  // first and writing on the next turn. News that comes in the same turn (a screen's name,
  // its word, its first focus) is written as one text, so none overwrites another unheard.
  const pending = new Map();
  const say = (region, text) => {
    if (pending.has(region)) {
      pending.get(region).push(text);
      return;
    }
    pending.set(region, [text]);
    region.textContent = "";
    setTimeout(() => {
      const news = pending.get(region);
      pending.delete(region);
      region.textContent = news.reduce((all, t) => all + (/[.!?:;…]$/.test(all) ? " " : ". ") + t);
    }, 30);
  };
  const publish = (kind, text) => {
    if (kind === "screen") {
      screen.textContent = text;
      say(polite, text);
    } else if (kind === "focus") {
      focus.textContent = text;
      say(polite, text);
    } else if (kind === "assertive") {
      say(assertive, text);
    } else {
      say(polite, text);
    }
  };
  window.qhA11y = { publish };
  const attach = () => document.body.appendChild(layer);
  if (document.body) attach();
  else document.addEventListener("DOMContentLoaded", attach);
})();
