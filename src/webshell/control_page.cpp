/*
 * Serves a complete control page from one constant string, so what changes at run time is fetched
 * by the script in the browser. The script takes the token from its own address and sends it with
 * each request. refresh() runs at load, once a second and after an action; it reads the shell
 * status, rebuilds the window, menu and dialog lists from it and then calls refreshInput() for the
 * keyboard and mouse section. When the status cannot be fetched, ended() stops the timer, disables
 * the controls and redraws the last window list, kept in shownWindows, as closed.
 */
#include "webshell/control_page.hpp"

namespace orivane::webshell {

// Names from outside (titles, paths) are written with textContent, never as HTML. The empty inline icon keeps the
// browser from asking for /favicon.ico, which carries no token and would be refused.
std::string_view control_page_html() {
  // The html delimiter is needed because the script itself contains a parenthesis followed by a
  // quote, as in "(untitled)", which would end a plain raw string. In the script, post() ends the
  // page only when the request itself fails; an HTTP error status still leads to refresh(), whose
  // own check of the status decides. A shortcut travels as one request: "Alt+Q (pie)" becomes the
  // steps 164.down,81.down,81.up,164.up. The press button instead sends two requests, the up only
  // after the down was answered. The input section stays hidden unless its status request answers
  // 200.
  return R"html(<!doctype html>
<html lang="zh-CN"><head><meta charset="UTF-8"><title>Orivane shell</title><link rel="icon" href="data:,">
<style>body{font:14px system-ui,sans-serif;margin:24px;background:#111;color:#eee}button{margin:2px}
section{margin-bottom:18px}a{color:#9cf}li{margin:4px 0}#ended{color:#fc6}</style></head>
<body><h1>Orivane shell</h1>
<p id="ended" role="status" hidden></p>
<section><h2>Windows</h2><ul id="windows"></ul></section>
<section><h2>Tray</h2><button id="left-click">Left click on the icon</button><div id="menu"></div></section>
<section><h2>Dialogs</h2><ul id="dialogs"></ul></section>
<section><h2>Start at logon</h2><label><input type="checkbox" id="autostart"> enabled</label></section>
<section id="input" hidden><h2>Keyboard and mouse</h2>
<div><label>Key <input id="vk" size="12" placeholder="Q, Left Alt, F5"></label> <button id="vk-down">down</button>
<button id="vk-up">up</button><button id="vk-press">press</button> <span id="input-error"></span></div>
<div id="input-shortcuts"></div>
<div>In front: <span id="foreground"></span></div>
<div>Held: <span id="held"></span> &nbsp; Hooks: <span id="hooks"></span> &nbsp; <span id="dropped"></span></div>
<h3>Verdicts</h3><ol id="delivered"></ol><h3>Injected</h3><ol id="sent"></ol></section>
<script>
const token = new URLSearchParams(location.search).get("token") ?? "";
const post = (path, params) =>
  fetch(path + "?" + new URLSearchParams({ ...params, token }), { method: "POST" }).then(refresh, ended);
function item(text, ...children) {
  const li = document.createElement("li");
  li.append(text, ...children);
  return li;
}
function button(text, onclick) {
  const b = document.createElement("button");
  b.textContent = text;
  b.onclick = onclick;
  return b;
}
// Once the program has gone, nothing here can reach it: say so, show its windows closed and stop asking.
let poll;
let shownWindows = [];
function ended() {
  clearInterval(poll);
  const note = document.getElementById("ended");
  note.textContent = "Orivane has ended. This page no longer drives it; start the program again for a new address.";
  note.hidden = false;
  for (const control of document.querySelectorAll("button, input")) control.disabled = true;
  showWindows(shownWindows, true);
}
// A closed window's address leads nowhere, so it is no longer a link.
function showWindows(windows, programEnded) {
  shownWindows = windows;
  document.getElementById("windows").replaceChildren(...windows.map((w) => {
    if (programEnded) return item(w.label + " closed");
    const a = document.createElement("a");
    a.href = w.address;
    a.textContent = w.label;
    a.target = "_blank";
    return item(a, " " + (w.visible ? "shown" : "hidden") + (w.minimised ? ", minimised" : ""));
  }));
}
async function refresh() {
  let status;
  try {
    const response = await fetch("/shell/status?token=" + token);
    if (!response.ok) throw new Error(String(response.status));
    status = await response.json();
  } catch {
    return ended();
  }
  showWindows(status.windows, false);
  document.getElementById("menu").replaceChildren(...(status.tray?.menu ?? []).filter((m) => m.id)
    .map((m) => button(m.text, () => post("/shell/tray/menu", { id: m.id }))));
  document.getElementById("dialogs").replaceChildren(...status.dialogs.map((d) => {
    const path = document.createElement("input");
    path.placeholder = "path";
    return item(d.kind + ": " + d.title + " " + d.text + " ", path,
      button("OK", () => post("/shell/dialogs/answer", { id: d.id, accepted: "true", path: path.value })),
      button("Cancel", () => post("/shell/dialogs/answer", { id: d.id, accepted: "false" })));
  }));
  document.getElementById("autostart").checked = status.autostart;
  await refreshInput();
}
const inputPost = async (path, params) => {
  const answer = await fetch(path + "?" + new URLSearchParams({ ...params, token }), { method: "POST" });
  document.getElementById("input-error").textContent = answer.ok ? "" : await answer.text();
};
// One run, so that a shortcut's keys arrive together as they would from a keyboard.
const keys = async (steps) => {
  await inputPost("/shell/input/keys", { steps: steps.map(([vk, up]) => vk + (up ? ".up" : ".down")).join(",") });
  refresh();
};
// The field takes a key by its name, as the lists show it.
const typeKey = async (...edges) => {
  for (const up of edges) await inputPost("/shell/input/key", { key: document.getElementById("vk").value, up });
  refresh();
};
document.getElementById("vk-down").onclick = () => typeKey(false);
document.getElementById("vk-up").onclick = () => typeKey(true);
document.getElementById("vk-press").onclick = () => typeKey(false, true);
const shortcuts = {
  "Bare Alt": [[164, false], [164, true]],
  "Ctrl+Alt+2": [[162, false], [164, false], [50, false], [50, true], [164, true], [162, true]],
  "Alt+Tab": [[164, false], [9, false], [9, true], [164, true]],
  "Alt+Q (pie)": [[164, false], [81, false], [81, true], [164, true]],
  "Esc": [[27, false], [27, true]],
};
document.getElementById("input-shortcuts").replaceChildren(
  ...Object.entries(shortcuts).map(([name, steps]) => button(name, () => keys(steps))),
  button("Left click", async () => {
    await inputPost("/shell/input/mouse", { action: "left", up: "false" });
    await inputPost("/shell/input/mouse", { action: "left", up: "true" });
    refresh();
  }));
async function refreshInput() {
  const answer = await fetch("/shell/input/status?token=" + token);
  document.getElementById("input").hidden = answer.status !== 200;
  if (answer.status !== 200) return;
  const record = await answer.json();
  const key = (code) => record.names[code] ?? String(code);
  const edge = (up) => (up ? " up" : " down");
  const front = record.foreground;
  document.getElementById("foreground").textContent = !front ? "no window"
    : (front.title || "(untitled)") + " [" + front.class + "]" + (front.orivane ? ", an Orivane window" : "");
  document.getElementById("held").textContent = record.held.map(key).join(", ") || "none";
  // "keyboard on desktop-alt-hook (Orivane)": the thread that holds the hook, and whose process it is.
  const hook = (h) => h.kind + " on " + (h.thread || "an unnamed thread") + " (" + (h.orivane ? "Orivane" : "process " + h.pid) + ")";
  document.getElementById("hooks").textContent = record.hooks.map(hook).join(", ") || "none";
  document.getElementById("dropped").textContent = record.dropped;
  // "Alt+Q down: pass (why)", the key named with the modifiers held before it; an event the world could not read is
  // shown as it was queued.
  const verdict = (e) => {
    const event = typeof e.key === "number" ? (e.chord ?? key(e.key)) + edge(e.up) + (e.injected ? " (injected)" : "")
      : typeof e.mouse === "string" ? "mouse " + e.mouse + edge(e.up) + ("x" in e ? " at " + e.x + ", " + e.y : "")
      : JSON.stringify(e.event ?? e);
    const why = e.why ?? e.reason;
    return item(event + ": " + e.verdict + (why ? " (" + why + ")" : ""));
  };
  const batch = (b) => item("process " + b.pid + ": " + b.steps.map((s) => key(s.key) + edge(s.up)).join(", "));
  document.getElementById("delivered").replaceChildren(...record.delivered.slice().reverse().map(verdict));
  document.getElementById("sent").replaceChildren(...record.sent.slice().reverse().map(batch));
}
document.getElementById("left-click").onclick = () => post("/shell/tray/icon", { button: "left" });
document.getElementById("autostart").onchange = (e) => post("/shell/autostart", { on: String(e.target.checked) });
poll = setInterval(refresh, 1000);
refresh();
</script></body></html>)html";
}

}  // namespace orivane::webshell
