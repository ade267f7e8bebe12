import { firstState } from "./shell/firstState";
import { mount } from "svelte";
import "./styles/global.css";
import App from "./App.svelte";
import { initShell } from "./shell/init.svelte";
import "./shell/noticeFeed";
import { suppressBrowserDefaults } from "./shell/keys";
import { dataRole, viewFor } from "./shell/views";

suppressBrowserDefaults();
const label = new URLSearchParams(window.location.search).get("label") ?? "";
document.documentElement.dataset.role = dataRole(label);
const target = document.getElementById("app");
// When the native state cannot be had, the page stays empty: a view without state would mislead.
if (target) {
  initShell(firstState).then(
    () => mount(App, { target, props: { label, view: viewFor(label) } }),
    (reason: unknown) => console.error("page shell:", reason),
  );
}
